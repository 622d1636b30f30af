// The stock floor of bench/endmessage_harness, as a program of its own.
#include "stockend.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    useClassicStyle(app);
    StockEnd window;
    window.setWindowTitle(QStringLiteral("Тестирование №1"));
    window.show();
    return app.exec();
}
