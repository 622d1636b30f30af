#include "applicationtitle.h"
#include "classiclook.h"
#include "form1.h"
#ifdef QUIZ_TRACE_INPUT
#include "inputtrace.h"
#endif
#include "programicon.h"
#include "qttranslation.h"
#include "score.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Qt joins the accessibility bus only if the desktop's accessibility was on when the program
    // started; a screen reader started later would hear nothing. Joined always, it costs a sighted
    // session next to nothing while no client listens (bench/README.md).
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(applicationTitle(QCoreApplication::applicationFilePath()));
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.shkola.testirovanie1"));
    installQtTranslation(app);
    setUpClassicLook(app);
#ifdef QUIZ_TRACE_INPUT
    installInputTrace(app);
#endif
    app.setWindowIcon(programIcon());

    quiz::Score score;
    TForm1 form1(score);
    form1.show();
    return app.exec();
}
