// The program's own start-up (as in window/main.cpp), ended at its first painted frame. It joins
// the accessibility bus only where the environment says so (QT_LINUX_ACCESSIBILITY_ALWAYS_ON, which
// main.cpp sets), so that accessibility_bus.py can measure both.
#include "applicationtitle.h"
#include "classiclook.h"
#include "firstpaint.h"
#include "form1.h"
#include "programicon.h"
#include "qttranslation.h"
#include "score.h"

int main(int argc, char *argv[])
{
    const bool allPages = wantsAllPages(argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(applicationTitle(QCoreApplication::applicationFilePath()));
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.shkola.testirovanie1"));
    installQtTranslation(app);
    setUpClassicLook(app);
    app.setWindowIcon(programIcon());

    quiz::Score score;
    TForm1 form1(score);
    FirstPaint watch(&form1, form1.findChild<QTabWidget *>(QStringLiteral("PageControl1")), allPages);
    form1.show();
    return app.exec();
}
