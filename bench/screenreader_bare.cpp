// The bare Qt window the screen reader's latencies are measured against: a line edit and two
// buttons, stock Qt. Enter on the first button moves the focus to the line edit, as a confirm moves
// it on; on the second it opens a message box, as the end does.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Окно для сравнения"));
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit(&window);
    edit->setAccessibleName(QStringLiteral("Поле"));
    auto *next = new QPushButton(QStringLiteral("Дальше"), &window);
    auto *end = new QPushButton(QStringLiteral("Конец"), &window);
    for (QPushButton *button : {next, end}) {
        button->setAutoDefault(true); // Enter presses it, as in a dialog
        layout->addWidget(button);
    }
    layout->insertWidget(0, edit);
    QObject::connect(next, &QPushButton::clicked, edit, [edit] { edit->setFocus(); });
    QObject::connect(end, &QPushButton::clicked, &window, [&window] {
        QMessageBox::information(&window, window.windowTitle(), QStringLiteral("Конец"));
    });
    window.resize(400, 200);
    window.show();
    return app.exec();
}
