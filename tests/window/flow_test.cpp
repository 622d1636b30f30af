// Whole attempts driven as a pupil drives the window: each confirm scores its page once, locks
// it and brings the next one to the front; the tenth ends the quiz with the verdict.
#include "answering.h"
#include "quizwindow.h"

#include "classiclabel.h"
#include "radiogroup.h"
#include "tickbox.h"

#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

namespace {

using quiz::AnswerKey;
// Pages are numbered from 1 throughout, as in the key, while the tab widget counts from 0: page p
// sits at index p - 1, so page 10 is index 9, and after page 3 is confirmed the expected index is
// 3, which is page 4.
constexpr int pageCount = AnswerKey::pageCount;

// What the end message looked like while it was up, and what the window showed behind it.
struct EndMessage
{
    bool seen = false;
    QString text, title, buttonText, verdictText;
    // This starts as an icon the tests do not expect, and the flags below start false, so a
    // property that was not read from a real message fails its check instead of passing by
    // default.
    QMessageBox::Icon icon = QMessageBox::Information;
    int buttons = 0;
    bool modal = false, fixedSize = false, centred = false, transient = false, pagesHidden = false;
    bool desktopFont = false; // the message written in the desktop's font, not the pages'
    QColor verdictColour;
};

// Waits for the modal end message, notes what it shows and dismisses it with `key`.
class MessageCloser : public QObject
{
public:
    // A closer has to exist before the last page is confirmed. The message is modal, and the tests
    // look at the notes as soon as the click or key returns, so the timer must already be running
    // to fire while the message is up.
    MessageCloser(const QuizWindow &window, Qt::Key key) : m_window(window), m_key(key)
    {
        connect(&m_timer, &QTimer::timeout, this, &MessageCloser::check);
        m_timer.start(5);
    }
    EndMessage message;

private:
    void check()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Until a visible message box is the active modal widget this does nothing, and the timer
        // tries again 5 ms later. Another kind of modal widget fails the cast and is left alone.
        if (!box || !box->isVisible())
            return;
        // Nothing restarts the timer, so a closer handles one message. A second message would need
        // a closer of its own to dismiss it.
        m_timer.stop();
        message.seen = true;
        message.text = box->text();
        message.title = box->windowTitle();
        message.icon = box->icon();
        message.buttons = int(box->buttons().size());
        // value(0) gives a null pointer when the box has no buttons, so the text then stays empty
        // and the comparison in the test fails without a crash.
        message.buttonText = box->buttons().value(0) ? box->buttons().value(0)->text() : QString();
        message.modal = box->windowModality() == Qt::ApplicationModal;
        message.fixedSize = box->minimumSize() == box->maximumSize();
        const QPoint screenCentre = box->screen()->availableGeometry().center();
        // The box has a window handle only once its native window exists, so that is tested before
        // its transient parent is compared with the quiz form's window.
        message.transient = box->windowHandle() &&
                            box->windowHandle()->transientParent() == m_window.form.windowHandle();
        // Centres are whole pixels and halves are rounded, so a small difference is allowed: one
        // pixel off on both axes adds up to 2 and passes, one pixel on one axis and two on the
        // other adds up to 3 and fails.
        message.centred = (box->frameGeometry().center() - screenCentre).manhattanLength() <= 2;
        // The text label inside a QMessageBox is found by the object name Qt gives it. If there is
        // no such child, desktopFont stays false and the test that checks it fails.
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            const QFontInfo written(label->font());
            const QFontInfo desktop(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
            message.desktopFont = written.family() == desktop.family() &&
                                  written.pixelSize() == desktop.pixelSize() && !written.bold();
        }
        // The verdict and the pages' visibility are read while the message is still up, which
        // shows that the window had set both before the message appeared, not after it was
        // dismissed.
        auto *panel = m_window.get<QLabel>(QStringLiteral("Panel1"));
        message.verdictText = panel->text();
        message.verdictColour = panel->palette().color(QPalette::WindowText);
        message.pagesHidden = !m_window.pages()->isVisible();
        QTest::keyClick(box, m_key);
    }

    const QuizWindow &m_window;
    Qt::Key m_key;
    QTimer m_timer;
};

// Indexed by page number, with an empty entry at 0 so that no subtraction is needed. The button
// numbers do not follow the pages: page 4 is confirmed with BitBtn8 and page 10 with BitBtn11.
const char *const buttonOf[] = {"",        "BitBtn1", "BitBtn2",  "BitBtn3", "BitBtn8", "BitBtn4",
                                "BitBtn9", "BitBtn5", "BitBtn10", "BitBtn6", "BitBtn11"};

struct Pupil
{
    QuizWindow &window;
    const AnswerKey key{};

    // Brings a page to the front as a mouse user would, scrolling first if the tab is not wholly
    // on show. After 20 rounds it stops scrolling and clicks anyway, and the comparison at the end
    // reports a tab that was not reached.
    void clickTab(int page)
    {
        QTabBar *tabs = window.pages()->tabBar();
        const int index = page - 1;
        // The part of the row on show: a scrolled row is cut at the arrows.
        const auto shown = [tabs] { return tabs->mask().isEmpty() ? tabs->rect() : tabs->mask().boundingRect(); };
        // scroll the tab row with its arrows until the tab shows
        for (int guard = 0; guard < 20 && !shown().contains(tabs->tabRect(index)); ++guard) {
            // The tab lies to the right if its left edge is at or past the middle of the part on
            // show. With 0 to 199 on show the middle is 99: a tab starting at 150 needs the right
            // arrow, one starting at -40 the left.
            const bool right = tabs->tabRect(index).left() >= shown().center().x();
            for (QToolButton *arrow : window.pages()->findChildren<QToolButton *>()) {
                if (arrow->isVisible() && (arrow->arrowType() == Qt::RightArrow) == right)
                    QTest::mouseClick(arrow, Qt::LeftButton);
            }
        }
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        QCOMPARE(window.pages()->currentIndex(), index);
    }

    void choose(const QString &group, int index) { clickOption(window.get<RadioGroup>(group)->buttons().at(index)); }

    void type(const QString &edit, const QString &text) { typeInto(window.get<QLineEdit>(edit), text); }

    void tick(const QList<int> &boxes)
    {
        for (int n : boxes)
            clickTick(window.get<TickBox>(QStringLiteral("CheckBox%1").arg(n)));
    }

    // Only fills in the page and does not turn to it, so the page must already be in front, either
    // through clickTab or because the previous confirm brought it there.
    void answer(int page, const quiz::AnswerState &answer)
    {
        giveAnswer(window.sheet(page), key.entry(page), answer);
    }

    void confirmByMouse(int page)
    {
        QTest::mouseClick(window.get<QPushButton>(buttonOf[page]), Qt::LeftButton);
    }
};

// The statement page of the key, and its statements of a weight.
int statementsPage(const AnswerKey &key)
{
    for (int page = 1; page <= pageCount; ++page) {
        if (std::holds_alternative<quiz::StatementsRule>(key.entry(page).rule))
            return page;
    }
    // qFatal ends the program, so no value has to be returned when no page of the key has a
    // statements rule.
    qFatal("the key has no statements");
}

// The page must carry a statements rule, otherwise std::get throws. The numbers come out of a
// std::set, so they are ascending and without repeats, and mid(0, 1) picks the lowest-numbered box
// of that weight.
QList<int> statementsWeighing(const AnswerKey &key, int page, int weight)
{
    const std::set<int> boxes = keyed::boxesWeighing(std::get<quiz::StatementsRule>(key.entry(page).rule), weight);
    return {boxes.begin(), boxes.end()};
}

} // namespace

// Every test function, and every data row of one, gets a fresh window from init(), so scores and
// locked pages do not carry over from one to the next.
class FlowTest : public QObject
{
    Q_OBJECT

    QuizWindow *window = nullptr;

    // A failed check in here records the failure and returns from this helper alone; the calling
    // test runs on. The page number in the message tells which page of a loop it was.
    void checkLocked(int page)
    {
        QVERIFY2(!window->sheet(page)->isEnabled(), qPrintable(QString::number(page)));
        QVERIFY(window->pages()->isTabEnabled(page - 1)); // its tab still works
    }

private slots:
    void init() { window = new QuizWindow; }
    void cleanup()
    {
        delete window;
        // Cleared so that no test can meet a dangling pointer, and so that deleting twice is
        // harmless; oneThreadThroughout() also deletes and replaces the window itself.
        window = nullptr;
    }

    // Answers each page with the key's full marks and keeps its own running total from the same
    // key, comparing it with the window's score after each confirm. The tenth page is handled
    // after the loop because confirming it opens the end message instead of a further page.
    void everythingRight()
    {
        Pupil pupil{*window};
        std::int32_t total = 0;
        for (int page = 1; page < pageCount; ++page) {
            const quiz::AnswerState answer = keyed::fullMarks(pupil.key.entry(page));
            pupil.answer(page, answer);
            total += pupil.key.points(page, answer);
            // confirmed by a click, by Enter in an entry box, by the keypad's Enter there
            if (page == 2)
                pressKey(Qt::Key_Return);
            else if (page == 8)
                pressKey(Qt::Key_Enter, Qt::KeypadModifier);
            else
                pupil.confirmByMouse(page);
            QCOMPARE(window->score.value(), total);
            checkLocked(page);
            QCOMPARE(window->pages()->currentIndex(), page);
            if (page == 1) {
                QVERIFY(!window->get("RadioGroup1")->isEnabled());
                QCOMPARE(QApplication::focusWidget(), nullptr); // the focus rests on the window itself
            }
        }
        const quiz::AnswerState last = keyed::fullMarks(pupil.key.entry(pageCount));
        pupil.answer(pageCount, last);
        total += pupil.key.points(pageCount, last);

        MessageCloser closer(*window, Qt::Key_Return);
        pupil.confirmByMouse(pageCount);
        QVERIFY(closer.message.seen);
        QCOMPARE(window->score.value(), total);
        QCOMPARE(closer.message.verdictText, QStringLiteral("ОТЛИЧНО!!! %1").arg(total));
        QCOMPARE(closer.message.verdictColour, QColor(255, 0, 0));
        QVERIFY(closer.message.pagesHidden);
        QCOMPARE(closer.message.text, QStringLiteral("КОНЕЦ ТЕСТИРОВАНИЯ!!!"));
        QCOMPARE(closer.message.title, QCoreApplication::applicationName());
        QCOMPARE(closer.message.icon, QMessageBox::NoIcon);
        QCOMPARE(closer.message.buttons, 1);
        QCOMPARE(closer.message.buttonText, QStringLiteral("OK"));
        QVERIFY(closer.message.modal);
        QVERIFY(closer.message.fixedSize);
        QVERIFY(closer.message.centred);
        QVERIFY(closer.message.transient);
        QVERIFY(closer.message.desktopFont);

        // afterwards nothing changes any more
        for (int page = 1; page <= pageCount; ++page)
            checkLocked(page);
        QVERIFY(!window->pages()->isVisible());
        auto *rules = window->get<ClassicLabel>("Label28");
        QVERIFY(rules->isVisible());
        // The height must be exactly the number of lines times the line height, so the rules are
        // shown whole with no space left over: 5 lines of 16 pixels would need 80.
        QCOMPARE(rules->height(), int(rules->lines().size()) * rules->fontMetrics().height());
        QDir().mkpath(QStringLiteral(ARTIFACTS_DIR));
        QVERIFY(window->form.grab().save(QStringLiteral(ARTIFACTS_DIR "/end.png")));
        // The message box was the active window, so the form is activated again before the key is
        // pressed. Otherwise Enter might not reach the form, and the unchanged score below would
        // prove nothing.
        window->form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window->form));
        pressKey(Qt::Key_Return);
        QCOMPARE(window->score.value(), total);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // Qt blends big images and fills under a clip of many rectangles on a pool of threads it
    // starts for that; at the designed scale the program keeps to its one thread on every page
    // and on the end screen (a picture drawn scaled for a dense screen is left to Qt).
    void oneThreadThroughout()
    {
        // Linux lists one directory for each thread of the process under /proc/self/task, so
        // counting them without the two dot entries gives the number of threads at that moment.
        const auto threads = [] {
            return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
        };
        delete window; // counted from before a window is first painted
        window = nullptr;
        const qsizetype before = threads();
        window = new QuizWindow;
        QCOMPARE(threads(), before);
        for (int page = 1; page <= pageCount; ++page) {
            window->pages()->setCurrentIndex(page - 1);
            window->form.repaint();
            QCOMPARE(threads(), before);
        }
        MessageCloser closer(*window, Qt::Key_Return);
        for (int page = 1; page <= pageCount; ++page) {
            window->pages()->setCurrentIndex(page - 1);
            QTest::keyClick(window->get<QPushButton>(buttonOf[page]), Qt::Key_Space);
        }
        QVERIFY(closer.message.seen);
        window->form.repaint();
        QCOMPARE(threads(), before);
    }

    void anEnterPerPageFromTheStart()
    {
        // The closer uses Escape here where the other tests use Enter, so this run also shows that
        // the message can be dismissed that way.
        MessageCloser closer(*window, Qt::Key_Escape);
        for (int i = 1; i <= pageCount; ++i) {
            QCOMPARE(window->pages()->currentIndex(), i - 1);
            QCOMPARE(QApplication::focusWidget(),
                     window->tabRow()); // Enter from the tab row keeps it there
            pressKey(Qt::Key_Return);
        }
        QVERIFY(closer.message.seen);
        QCOMPARE(window->score.value(), 0);
        QCOMPARE(closer.message.verdictText, QStringLiteral("ПЛОХО!!! 0"));
        QCOMPARE(closer.message.verdictColour, QColor(0, 0, 0));
        for (const char *group : {"RadioGroup1", "RadioGroup2", "RadioGroup3"})
            QVERIFY(!window->get(group)->isEnabled());
        // the focus left the hidden tab row: no key reaches the pages any more
        window->form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window->form));
        QCOMPARE(QApplication::focusWidget(), nullptr);
        pressKey(Qt::Key_Left);
        pressKey(Qt::Key_Tab, Qt::ControlModifier);
        pressKey(Qt::Key_Tab);
        pressKey(Qt::Key_Right);
        // Arrow keys, Ctrl+Tab and Tab would move through the pages if the hidden tab row still
        // had the focus; the index staying at 9 shows that none of them arrived.
        QCOMPARE(window->pages()->currentIndex(), pageCount - 1);
    }

    void negativeTotalLeavesThePanelEmpty()
    {
        Pupil pupil{*window};
        const int page = statementsPage(pupil.key);
        pupil.clickTab(page);
        // One ticked statement of weight -1 and nothing else makes the page worth -1. The last
        // page is then confirmed unanswered and adds 0, so the quiz ends on a negative total.
        pupil.tick(statementsWeighing(pupil.key, page, -1).mid(0, 1));
        pupil.confirmByMouse(page);
        QCOMPARE(window->score.value(), -1);
        pupil.clickTab(pageCount);
        MessageCloser closer(*window, Qt::Key_Return);
        pupil.confirmByMouse(pageCount);
        QVERIFY(closer.message.seen);
        QVERIFY(closer.message.pagesHidden);
        QCOMPARE(closer.message.verdictText, QString());
        QCOMPARE(closer.message.verdictColour, QColor(0, 0, 0));
        QCOMPARE(window->get<QLabel>("Panel1")->text(), QString());
    }

    void pagesOutOfOrder()
    {
        Pupil pupil{*window};
        pupil.clickTab(4);
        pupil.answer(4, keyed::fullMarks(pupil.key.entry(4)));
        pupil.confirmByMouse(4);
        QCOMPARE(window->pages()->currentIndex(), 4);
        pupil.clickTab(3);
        pupil.answer(3, keyed::fullMarks(pupil.key.entry(3)));
        pupil.confirmByMouse(3);
        // page 4 comes to the front again, locked
        QCOMPARE(window->pages()->currentIndex(), 3);
        checkLocked(4);
        // Pages 3 and 4 are worth 2 together at full marks. The same figure after the extra Enter
        // shows that the locked page was not scored again.
        QCOMPARE(window->score.value(), 2);
        pressKey(Qt::Key_Return); // a locked page's button cannot be pressed
        QCOMPARE(window->score.value(), 2);
        QCOMPARE(window->pages()->currentIndex(), 3);
    }

    void pageTenFirstEndsTheQuiz()
    {
        Pupil pupil{*window};
        pupil.answer(1, keyed::fullMarks(pupil.key.entry(1))); // answered but never confirmed
        pupil.clickTab(pageCount);
        // Two statements of +1 and one of -1 make 1. Page 1 holds a right answer too, but it was
        // not confirmed, so a total of 2 or more would mean it had been counted.
        pupil.tick(statementsWeighing(pupil.key, pageCount, +1).mid(0, 2)
                   + statementsWeighing(pupil.key, pageCount, -1).mid(0, 1));
        MessageCloser closer(*window, Qt::Key_Return);
        pupil.confirmByMouse(pageCount);
        QVERIFY(closer.message.seen);
        QCOMPARE(window->score.value(), 1);
        QCOMPARE(closer.message.verdictText, QStringLiteral("ПЛОХО!!! 1"));
        QVERIFY(window->sheet(1)->isEnabled()); // still open, but out of reach
        QVERIFY(!window->pages()->isVisible());
    }

    void lockedPageKeepsItsAnswerAndTakesNoChange()
    {
        Pupil pupil{*window};
        pupil.clickTab(2);
        pupil.type("Edit1", " Диск ");
        pupil.confirmByMouse(2);
        QCOMPARE(window->score.value(), 0);
        pupil.clickTab(2);
        auto *edit = window->get<QLineEdit>("Edit1");
        QCOMPARE(edit->text(), QStringLiteral(" Диск "));
        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY(!edit->hasFocus());
        typeText(edit, firstAccepted(pupil.key.entry(2)));
        QCOMPARE(edit->text(), QStringLiteral(" Диск "));
        auto *button = window->get<QPushButton>("BitBtn2");
        QSignalSpy pressed(button, &QPushButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        // click() does nothing on a disabled button, just as a mouse click gives no clicked
        // signal, so the spy must have counted none from either route.
        button->click();
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(window->score.value(), 0);

        // a locked choice page shows its greyed choice and takes no other
        const int right = std::get<quiz::ChoiceRule>(pupil.key.entry(1).rule).rightIndex;
        pupil.clickTab(1);
        pupil.choose("RadioGroup1", right);
        pupil.confirmByMouse(1);
        pupil.clickTab(1);
        // Two further on, wrapping round the five options, is a different option whatever the
        // right one is: 0 gives 2, and 4 gives 1.
        pupil.choose("RadioGroup1", (right + 2) % 5);
        QCOMPARE(window->get<RadioGroup>("RadioGroup1")->itemIndex(), right);
        pupil.tick({});
        QCOMPARE(window->score.value(), 1);
    }

    // Locking a page keeps the look of everything on it but its radio group, which greys.
    void lockedPageKeepsItsLook_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("choice") << 1;
        QTest::newRow("entry") << 2;
        QTest::newRow("tick boxes") << 6;
    }

    void lockedPageKeepsItsLook()
    {
        QFETCH(int, page);
        Pupil pupil{*window};
        pupil.clickTab(page);
        if (page == 1)
            pupil.choose("RadioGroup1", 2);
        if (page == 2)
            pupil.type("Edit1", "Мышка");
        if (page == 6)
            pupil.tick({2, 3});
        // With the focus on the tab row there is no caret or focus mark on the page to differ
        // between the two pictures, and the Enter below confirms the page from there. The focus is
        // set the same way before the second picture.
        window->tabRow()->setFocus();
        const QImage before = window->sheet(page)->grab().toImage();
        pressKey(Qt::Key_Return);
        checkLocked(page);
        pupil.clickTab(page);
        window->tabRow()->setFocus();
        const QImage after = window->sheet(page)->grab().toImage();
        QCOMPARE(after.size(), before.size());
        // For the other pages this is an empty rectangle, which contains no point, so a single
        // changed pixel fails the test there.
        const QRect greyed = page == 1 ? window->get("RadioGroup1")->geometry() : QRect();
        int changed = 0;
        for (int y = 0; y < before.height(); ++y) {
            for (int x = 0; x < before.width(); ++x) {
                if (before.pixel(x, y) != after.pixel(x, y)) {
                    QVERIFY2(greyed.contains(x, y),
                             qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                    ++changed;
                }
            }
        }
        // Works both ways: the choice page must have changed somewhere, so a group that failed to
        // grey is caught too, while the other pages must show no change at all.
        QCOMPARE(changed > 0, page == 1);
    }

    void focusAfterAConfirm()
    {
        Pupil pupil{*window};
        pupil.confirmByMouse(1);
        QCOMPARE(QApplication::focusWidget(), nullptr);
        // After a mouse confirm no widget has the focus, so Ctrl+Tab leaves the index at 1. Once
        // Tab has put the focus on the tab row, the same key moves on to index 2, which is page 3.
        pressKey(Qt::Key_Tab, Qt::ControlModifier); // does nothing without a focus
        QCOMPARE(window->pages()->currentIndex(), 1);
        pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->tabRow()); // first in the tab order
        pressKey(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(window->pages()->currentIndex(), 2);

        window->tabRow()->setFocus();
        pressKey(Qt::Key_Return); // confirms page 3 from the tab row
        QCOMPARE(window->pages()->currentIndex(), 3);
        QCOMPARE(QApplication::focusWidget(), window->tabRow());
        pressKey(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(window->pages()->currentIndex(), 4);
    }

    // Totals at the borders of the verdict scale, made of right, wrong and zero-weight answers.
    void verdictBorders_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QColor>("colour");
        const QColor black(0, 0, 0), navy(0, 0, 128), yellow(255, 255, 0), red(255, 0, 0);
        // The totals come in neighbouring pairs on either side of each border: 7 and 8, 14 and 15,
        // 19 and 20. Moving a border by one point makes at least one row fail.
        QTest::newRow("7") << 7 << "ПЛОХО!!! 7" << black;
        QTest::newRow("8") << 8 << "УДОВЛЕТВОРИТЕЛЬНО 8" << navy;
        QTest::newRow("14") << 14 << "УДОВЛЕТВОРИТЕЛЬНО 14" << navy;
        QTest::newRow("15") << 15 << "ХОРОШО 15" << yellow;
        QTest::newRow("19") << 19 << "ХОРОШО 19" << yellow;
        QTest::newRow("20") << 20 << "ОТЛИЧНО!!! 20" << red;
    }

    void verdictBorders()
    {
        QFETCH(int, total);
        QFETCH(QString, verdict);
        QFETCH(QColor, colour);
        Pupil pupil{*window};
        const keyed::Attempt answers = keyed::attemptWorth(pupil.key, total, keyed::Rest::wrong);
        // Made before the loop because the Enter for page 10, inside it, is what opens the
        // message. The loop does not click tabs: each confirm brings the next page to the front,
        // ready for its answer.
        MessageCloser closer(*window, Qt::Key_Return);
        for (int page = 1; page <= pageCount; ++page) {
            pupil.answer(page, answers[std::size_t(page - 1)]);
            pressKey(Qt::Key_Return);
        }
        QVERIFY(closer.message.seen);
        QCOMPARE(window->score.value(), total);
        QCOMPARE(closer.message.verdictText, verdict);
        QCOMPARE(closer.message.verdictColour, colour);
    }
};

QUIZ_TEST_MAIN(FlowTest)
#include "flow_test.moc"
