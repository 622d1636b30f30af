// The controls that keep their painted pixels must, after any change to what they show, paint
// exactly what a fresh control in the same state paints; and while nothing changes, put back
// exactly what they painted.
#include "quizwindow.h"

#include "classiclabel.h"
#include "confirmbutton.h"
#include "keptlook.h"
#include "panel.h"
#include "radiogroup.h"
#include "tickbox.h"

#include <QAbstractButton>
#include <QDialog>
#include <QTimer>
#include <QRadioButton>

#include <functional>
#include <memory>

namespace {

using Change = std::function<void(QWidget *)>;

// One control under test. Rows refer to a kind by its index in kinds, and the same kind is built
// twice per row, once to be painted before the change and once to be changed first.
struct Kind
{
    const char *name;
    // Must give the same look on every call, since the two controls built by it are compared pixel
    // by pixel. The parent passed in owns the result.
    std::function<QWidget *(QWidget *parent)> make;
};

// The filled background lets a change of the palette's Window colour show. The odd width matters
// at scale 1.5: 249 x 1.5 = 373.5, so the right edge falls between device pixels.
QWidget *tickBox(QWidget *parent)
{
    auto *box = new TickBox(parent);
    box->setText(QStringLiteral("Заяц, лопата, мячик - имена существительные"));
    box->setAutoFillBackground(true);
    box->setGeometry(8, 10, 249, 49);
    return box;
}

QWidget *panel(QWidget *parent)
{
    auto *panel = new Panel(parent);
    panel->setText(QStringLiteral("Что лишнее?"));
    panel->setAutoFillBackground(true);
    panel->setGeometry(8, 10, 180, 30);
    return panel;
}

QWidget *label(QWidget *parent)
{
    auto *label = new ClassicLabel(parent);
    label->setText(QStringLiteral("Обобщите одним словом, нажмите на кнопку"));
    label->setAutoFillBackground(true);
    label->setGeometry(8, 10, 160, 70);
    return label;
}

// Unlike the other kinds this one gets no filled background, and the table below has no
// "background" or "style sheet" row for it.
QWidget *confirmButton(QWidget *parent)
{
    auto *button = new ConfirmButton(parent);
    button->setText(QStringLiteral("Я выбрал правильный ответ"));
    button->setGeometry(8, 10, 250, 40);
    return button;
}

// Needs at least one item, because firstOption takes the first of the group's buttons without
// checking that there is one.
QWidget *radioGroup(QWidget *parent)
{
    auto *group = new RadioGroup(parent);
    group->setAutoFillBackground(true);
    group->setGeometry(8, 10, 220, 120);
    group->setItems({QStringLiteral("Хлеб"), QStringLiteral("Молоко"), QStringLiteral("Стул")});
    return group;
}

// The order is fixed by the numbers in the case table: 0 is the tick box, 4 the radio group. After
// a reorder, a change that casts its control would abort, but a plain font or width change would
// quietly run on the wrong one.
const Kind kinds[] = {{"tick box", tickBox}, {"panel", panel}, {"label", label},
                      {"confirm button", confirmButton}, {"radio group", radioGroup}};

// A window of the pages' colour holding one control, shown as the quiz's pages are.
struct Holder
{
    // Owns the control as its parent, so the control goes when the holder does and must not be
    // deleted separately.
    QWidget window;
    QWidget *control;

    explicit Holder(const Kind &kind)
    {
        window.resize(280, 150);
        window.setAutoFillBackground(true);
        control = kind.make(&window);
        window.show();
    }

    // Paints the window with its control into a new image. At scale 1.5 the 280 x 150 window
    // becomes 420 x 225 device pixels, and the device pixel ratio lets the painting go on in the
    // window's own coordinates.
    QImage rendered(qreal scale, QImage::Format format)
    {
        QImage image(window.size() * scale, format);
        image.setDevicePixelRatio(scale);
        // A new QImage holds whatever was in memory. One loud colour everywhere makes pixels that
        // nothing paints equal in both images, and easy to spot.
        image.fill(Qt::magenta);
        window.render(&image);
        return image;
    }
};

// Stops the whole run when a row's kind number and its change don't match, instead of letting the
// change work on a null pointer.
template<typename T>
T *as(QWidget *widget)
{
    auto *typed = qobject_cast<T *>(widget);
    if (!typed)
        qFatal("%s is not the control the change was written for", widget->metaObject()->className());
    return typed;
}

// Gives the changes a button inside the group. They touch the child and not the group itself, so
// the picture has to follow a change the group's own setters never see.
QAbstractButton *firstOption(QWidget *group)
{
    return as<RadioGroup>(group)->buttons().first();
}

} // namespace

// Each test takes the same steps in two windows: one rendered before and after them, the other
// rendered only after. The two last pictures must be equal, so pixels kept from before a change
// show up as a difference.
class KeptLookTest : public QObject
{
    Q_OBJECT

private slots:
    void changedControlPaintsAsAFreshOne_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Change>("change");
        // Whether the change must alter the picture. Without it, a change that did nothing would
        // pass, as both controls would look alike anyway; false marks changes that have to leave
        // the look as it was.
        QTest::addColumn<bool>("looksDifferent");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("format");

        const auto font = [](QWidget *w) { w->setFont(designedFont(QStringLiteral("MS Sans Serif"), 15, true)); };
        // Narrows the control, the tick box from 249 to 209 for example, so the strip it gives up
        // must show the window's colour again.
        const auto width = [](QWidget *w) { w->resize(w->width() - 40, w->height()); };
        // Both text roles are set, so one change serves a control whichever of the two it draws
        // its text with.
        const auto colour = [](QWidget *w) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::WindowText, Qt::darkRed);
            palette.setColor(QPalette::ButtonText, Qt::darkRed);
            w->setPalette(palette);
        };
        const auto background = [](QWidget *w) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::Window, QColor(255, 255, 225));
            w->setPalette(palette);
        };
        // A style sheet's background is drawn by the style, not filled plainly by Qt.
        const auto styleSheet = [](QWidget *w) {
            w->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 white, stop:1 grey)"));
        };
        // Disables the control itself, which is expected to change its look, unlike disabling its
        // parent below.
        const auto disabled = [](QWidget *w) { w->setEnabled(false); };
        // A locked page disables its controls through itself: they keep their look.
        const auto locked = [](QWidget *w) { w->parentWidget()->setEnabled(false); };
        // Ends in the state it began in, so its rows expect the same picture as before.
        const auto hideAndShow = [](QWidget *w) {
            w->hide();
            w->show();
        };
        struct Case
        {
            int kind;
            const char *name;
            Change change;
            bool looksDifferent;
        };
        const Case cases[] = {
            {0, "text", [](QWidget *w) { as<TickBox>(w)->setText(QStringLiteral("Бегать, рысь, компот - цвета")); }, true},
            {0, "ticked", [](QWidget *w) { as<TickBox>(w)->setChecked(true); }, true},
            {0, "pressed", [](QWidget *w) { as<TickBox>(w)->setDown(true); }, true},
            {0, "font", font, true},
            {0, "width", width, true},
            {0, "colour", colour, true},
            {0, "background", background, true},
            {0, "disabled", disabled, true},
            {0, "style sheet", styleSheet, true},
            {0, "locked page", locked, false},
            {0, "hidden and shown", hideAndShow, false},
            {1, "text", [](QWidget *w) { as<Panel>(w)->setText(QStringLiteral("Ответ неверный")); }, true},
            {1, "font", font, true},
            {1, "width", width, true},
            {1, "colour", colour, true},
            {1, "background", background, true},
            {1, "disabled", disabled, true},
            {1, "style sheet", styleSheet, true},
            {1, "locked page", locked, false},
            {1, "sunken", [](QWidget *w) { as<Panel>(w)->setFrameShadow(QFrame::Sunken); }, true},
            {1, "aligned left", [](QWidget *w) { as<Panel>(w)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter); }, true},
            {2, "text", [](QWidget *w) { as<ClassicLabel>(w)->setText(QStringLiteral("Что было раньше, впишите")); }, true},
            {2, "font", font, true},
            {2, "width", width, true},
            {2, "colour", colour, true},
            {2, "background", background, true},
            {2, "style sheet", styleSheet, true},
            {3, "text", [](QWidget *w) { as<ConfirmButton>(w)->setText(QStringLiteral("Дальше")); }, true},
            {3, "pressed", [](QWidget *w) { as<ConfirmButton>(w)->setDown(true); }, true},
            {3, "toggled", [](QWidget *w) {
                // Must come first: Qt ignores setChecked on a button that is not checkable, and
                // the row would then find no difference.
                as<ConfirmButton>(w)->setCheckable(true);
                as<ConfirmButton>(w)->setChecked(true);
            }, true},
            {3, "font", font, true},
            {3, "width", width, true},
            {3, "colour", colour, true},
            {3, "disabled", disabled, true},
            {3, "locked page", locked, false},
            {4, "option chosen", [](QWidget *w) { firstOption(w)->setChecked(true); }, true},
            {4, "option text", [](QWidget *w) { firstOption(w)->setText(QStringLiteral("Сыр")); }, true},
            {4, "option pressed", [](QWidget *w) { firstOption(w)->setDown(true); }, true},
            {4, "font", font, true},
            {4, "colour", colour, true},
            {4, "background", background, true},
            {4, "disabled", disabled, true},
        };
        // Makes six rows of each case, three scales by two pixel formats, with names such as "tick
        // box text x1.0 RGB32".
        for (const Case &c : cases)
            for (qreal scale : {1.0, 1.5, 2.0})
                for (auto format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
                    QTest::addRow("%s %s x%.1f %s", kinds[c.kind].name, c.name, scale,
                                  format == QImage::Format_RGB32 ? "RGB32" : "ARGB32PM")
                        << c.kind << c.change << c.looksDifferent << scale << int(format);
    }

    void changedControlPaintsAsAFreshOne()
    {
        QFETCH(int, kind);
        QFETCH(Change, change);
        QFETCH(bool, looksDifferent);
        QFETCH(qreal, scale);
        QFETCH(int, format);
        const auto pixelFormat = QImage::Format(format);

        Holder kept(kinds[kind]);
        // The first rendering gives the control the chance to keep its pixels; the next one is
        // where they should be put back.
        const QImage before = kept.rendered(scale, pixelFormat);
        // The counter is shared by all controls and runs on from row to row, so only its growth
        // from here on says something about the second rendering.
        const quint64 putBacks = KeptLook::putBacks();
        QCOMPARE(kept.rendered(scale, pixelFormat), before);
        if (scale != 1.5) // at 1.5 a control off whole device pixels paints afresh every time
            QVERIFY2(KeptLook::putBacks() > putBacks, "the unchanged control was painted afresh");

        change(kept.control);
        const QImage after = kept.rendered(scale, pixelFormat);
        // Built anew and changed before its first rendering, so that rendering can't draw on one
        // made in the old state.
        Holder fresh(kinds[kind]);
        change(fresh.control);
        QCOMPARE(after, fresh.rendered(scale, pixelFormat));
        // Checked in both directions: "text" must differ from the picture before, "locked page"
        // must equal it.
        QCOMPARE(after != before, looksDifferent);
    }

    // The pages as a pupil changes them: what the window shows after each step is what a window
    // that took the same steps, painted only at the end, shows.
    void answeredPagesPaintAsFreshOnes_data()
    {
        // Pages count from 1 here, while the tab index counts from 0, hence the page - 1 wherever
        // a page is brought to the front.
        QTest::addColumn<int>("page");
        QTest::addColumn<std::function<void(QuizWindow &)>>("steps");
        // The returned steps run after this function has ended and hold only the pointer to the
        // name, so names must be string literals or live as long.
        const auto tick = [](const char *name) {
            return [name](QuizWindow &w) { QTest::mouseClick(w.get(QString::fromLatin1(name)), Qt::LeftButton); };
        };
        const auto confirm = [](const char *name) {
            return [name](QuizWindow &w) { w.get<QAbstractButton>(QString::fromLatin1(name))->click(); };
        };
        // Options count from 0: choose("RadioGroup1", 2) clicks the third button.
        const auto choose = [](const char *group, int option) {
            return [group, option](QuizWindow &w) {
                QTest::mouseClick(w.get<RadioGroup>(QString::fromLatin1(group))->buttons().at(option), Qt::LeftButton);
            };
        };
        using Steps = std::function<void(QuizWindow &)>;
        // Joins two steps into one, run in order. Both are captured by value because the
        // parameters are gone by the time the row runs.
        const auto both = [](Steps a, Steps b) {
            return Steps([a, b](QuizWindow &w) {
                a(w);
                b(w);
            });
        };
        // A row's value must have exactly the column's type, so a bare lambda is wrapped in Steps;
        // both() already returns one.
        QTest::newRow("page 6 ticked") << 6 << Steps(tick("CheckBox2"));
        // Confirming brings the next page to the front; the locked page is brought back.
        const auto back = [](int page) { return [page](QuizWindow &w) { w.pages()->setCurrentIndex(page - 1); }; };
        QTest::newRow("page 6 ticked and confirmed") << 6 << both(both(tick("CheckBox2"), confirm("BitBtn9")), back(6));
        QTest::newRow("page 10 ticked twice") << 10 << both(tick("CheckBox7"), tick("CheckBox7"));
        QTest::newRow("page 1 option chosen") << 1 << Steps(choose("RadioGroup1", 2));
        QTest::newRow("page 1 chosen and confirmed") << 1 << both(both(choose("RadioGroup1", 2), confirm("BitBtn1")), back(1));
        QTest::newRow("page 5 option changed") << 5 << both(choose("RadioGroup3", 0), choose("RadioGroup3", 3));
    }

    void answeredPagesPaintAsFreshOnes()
    {
        QFETCH(int, page);
        QFETCH(std::function<void(QuizWindow &)>, steps);
        const auto shown = [page](QuizWindow &w) {
            QImage image(w.sheet(page)->size(), QImage::Format_RGB32);
            w.sheet(page)->render(&image);
            return image;
        };
        QuizWindow kept;
        kept.pages()->setCurrentIndex(page - 1);
        const QImage before = shown(kept);
        // The picture is not needed. Painting the unchanged page a second time lets its controls
        // put back kept pixels before the steps come.
        shown(kept);
        steps(kept);
        const QImage after = shown(kept);

        QuizWindow fresh;
        fresh.pages()->setCurrentIndex(page - 1);
        // No rendering comes before the steps here; that is the one difference from the kept
        // window.
        steps(fresh);
        QCOMPARE(after, shown(fresh));
        // Guards against steps that reach nothing, for then both windows would match without
        // having shown anything.
        QVERIFY(after != before);
    }

    // The end screen writes the verdict into a panel painted before, and paints it between the
    // text and the colour; then the rules label shows over the pages.
    void endScreenPaintsAsAFreshOne_data()
    {
        QTest::addColumn<int>("rightAnswers");
        QTest::newRow("none right") << 0;
        QTest::newRow("first page right") << 1;
    }

    void endScreenPaintsAsAFreshOne()
    {
        QFETCH(int, rightAnswers);
        // Sets the page itself, so both windows end alike although the kept one starts from the
        // last page painted and the fresh one from its first state.
        const auto finish = [rightAnswers](QuizWindow &w) {
            if (rightAnswers > 0)
                QTest::mouseClick(w.get<RadioGroup>(QStringLiteral("RadioGroup1"))->buttons().at(3), Qt::LeftButton);
            // Accepts the dialog that confirming brings up. It repeats every 5 ms, so it also
            // catches a dialog that is not yet visible at the first tick, and it stops when finish
            // returns.
            QTimer closer;
            connect(&closer, &QTimer::timeout, [] {
                if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget()); box && box->isVisible())
                    box->accept();
            });
            // Has to run before the click below: a modal dialog with its own event loop holds
            // click() until something closes it.
            closer.start(5);
            w.pages()->setCurrentIndex(9);
            w.get<QAbstractButton>(QStringLiteral("BitBtn11"))->click();
        };
        const auto shown = [](QuizWindow &w) {
            QImage image(w.form.size(), QImage::Format_RGB32);
            w.form.render(&image);
            return image;
        };
        QuizWindow kept;
        // Paints every page once, so controls on all of them, not just on the one in front, have
        // been painted before the verdict is written.
        for (int page = 0; page < quiz::AnswerKey::pageCount; ++page) {
            kept.pages()->setCurrentIndex(page);
            shown(kept);
        }
        // Taken with the last page still in front, the state that finish then changes.
        const QImage before = shown(kept);
        finish(kept);
        const QImage after = shown(kept);

        QuizWindow fresh;
        finish(fresh);
        QCOMPARE(after, shown(fresh));
        QVERIFY(after != before);
    }
};

QUIZ_TEST_MAIN(KeptLookTest)
#include "keptlook_test.moc"
