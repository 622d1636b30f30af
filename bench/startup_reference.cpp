// What the start-up goal is up against: the bare window (barewindow.h) with, on its pages, a stock
// Qt control in the box of each of the form's controls and the form's own picture boxes holding
// their built-in pictures (metafiles parsed while the window is built, Image1 decoded at the first
// paint), and nothing else of the quiz: no designed fonts, no classic look beyond the style, no
// logic. Ended at its first painted frame.
#include "barewindow.h"
#include "builtinpictures.h"
#include "firstpaint.h"
#include "formcontrols.h"
#include "picturebox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

QWidget *stockControl(const QString &kind, const QString &name, QWidget *page)
{
    if (kind == QLatin1String("PictureBox")) {
        auto *box = new PictureBox(page);
        box->setObjectName(name);
        return box;
    }
    if (kind == QLatin1String("TickBox"))
        return new QCheckBox(QStringLiteral("Утверждение"), page);
    if (kind == QLatin1String("QLineEdit"))
        return new QLineEdit(page);
    if (kind == QLatin1String("ConfirmButton"))
        return new QPushButton(QStringLiteral("Я выбрал правильный ответ"), page);
    if (kind == QLatin1String("RadioGroup")) {
        auto *group = new QGroupBox(QStringLiteral("Выберите"), page);
        for (int i = 0; i < 5; ++i)
            (new QRadioButton(QStringLiteral("Вариант ответа"), group))->setGeometry(8, 20 + 30 * i, 200, 28);
        return group;
    }
    return new QLabel(QStringLiteral("Текст вопроса"), page);
}

// Every control placed on a page of the form, in its box.
void addControls(QTabWidget *pages)
{
    for (const FormControl &control : formControls) {
        const QString kind = QString::fromLatin1(control.kind), name = QString::fromLatin1(control.name);
        QWidget *widget = stockControl(kind, name, pages->widget(control.page - 1));
        widget->setGeometry(control.box[0], control.box[1], control.box[2], control.box[3]);
        if (auto *picture = qobject_cast<PictureBox *>(widget))
            showBuiltInPicture(picture, 96);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const bool allPages = wantsAllPages(argc, argv);
    QApplication app(argc, argv);
    useClassicStyle(app);
    BareWindow window;
    addControls(window.pages);
    FirstPaint watch(&window, window.pages, allPages);
    window.show();
    return app.exec();
}
