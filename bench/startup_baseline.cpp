// The same Qt showing the bare ten-tab window in the quiz's style, ended at its first painted frame.
#include "barewindow.h"
#include "firstpaint.h"

int main(int argc, char *argv[])
{
    const bool allPages = wantsAllPages(argc, argv);
    QApplication app(argc, argv);
    useClassicStyle(app);
    BareWindow window;
    FirstPaint watch(&window, window.pages, allPages);
    window.show();
    return app.exec();
}
