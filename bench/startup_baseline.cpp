// The same Qt showing the bare ten-tab window, ended at its first painted frame.
#include "barewindow.h"
#include "firstpaint.h"

int main(int argc, char *argv[])
{
    const bool allPages = wantsAllPages(argc, argv);
    QApplication app(argc, argv);
    BareWindow window;
    FirstPaint watch(&window, window.pages, allPages);
    window.show();
    return app.exec();
}
