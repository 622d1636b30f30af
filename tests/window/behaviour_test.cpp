// What the pupil can do with the controls before anything is confirmed: choosing, ticking,
// typing, moving the focus and between pages, Enter, and the window's scrolling.
#include "quizwindow.h"

#include "applicationtitle.h"
#include "classiclabel.h"
#include "radiogroup.h"
#include "tickbox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

// Each test function, and each row of a table, gets a window of its own: Qt Test calls init()
// before it and cleanup() after it. No choice, tick, focus or locked page carries over, so a test
// may count on the state that startsEmpty() checks.
class BehaviourTest : public QObject
{
    Q_OBJECT

    QuizWindow *window = nullptr;

private slots:
    void init() { window = new QuizWindow; }
    // A failed QCOMPARE or QVERIFY returns from the test at once, so the window is deleted here,
    // where Qt Test still comes after a failure, and not at the end of each test.
    void cleanup()
    {
        delete window;
        window = nullptr;
    }

    void startsEmpty()
    {
        // An index of -1 means that no option is chosen.
        for (const char *name : {"RadioGroup1", "RadioGroup2", "RadioGroup3"})
            QCOMPARE(window->get<RadioGroup>(name)->itemIndex(), -1);
        for (int box = 1; box <= 24; ++box)
            QVERIFY(!window->get<TickBox>(QStringLiteral("CheckBox%1").arg(box))->isChecked());
        for (int edit = 1; edit <= 5; ++edit)
            QCOMPARE(window->get<QLineEdit>(QStringLiteral("Edit%1").arg(edit))->text(), QString());
        QCOMPARE(window->pages()->currentIndex(), 0);
        // The tab row holds the focus in a new window. The tests of the tab order and of Ctrl+Tab
        // start from there.
        QCOMPARE(QApplication::focusWidget(), window->tabRow());
    }

    void radioChoiceCannotBeCleared()
    {
        auto *group = window->get<RadioGroup>(QStringLiteral("RadioGroup1"));
        const auto options = group->buttons();
        QTest::mouseClick(options[2], Qt::LeftButton, {}, QPoint(30, options[2]->height() / 2));
        QCOMPARE(group->itemIndex(), 2);
        QTest::mouseClick(options[1], Qt::LeftButton, {}, QPoint(30, options[1]->height() / 2));
        QCOMPARE(group->itemIndex(), 1);
        // Choosing another option must release the earlier one, which itemIndex() alone would not
        // show.
        QVERIFY(!options[2]->isChecked());
        // clicking or pressing space on the chosen option keeps it chosen
        QTest::mouseClick(options[1], Qt::LeftButton, {}, QPoint(30, options[1]->height() / 2));
        QTest::keyClick(options[1], Qt::Key_Space);
        QCOMPARE(group->itemIndex(), 1);
    }

    void radioOptionsFollowTheLayoutRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("page 1") << "RadioGroup1";
        QTest::newRow("page 3") << "RadioGroup2";
        QTest::newRow("page 5") << "RadioGroup3";
    }

    void radioOptionsFollowTheLayoutRule()
    {
        // The rule takes the title's text height and 5 more pixels off the group's height and
        // divides the rest by five in whole pixels; half of what the division leaves goes above
        // the first option. With a height of 208 and a text height of 15, the share is 188 / 5 =
        // 37, 3 pixels are left, and the first option starts at 15 + 1 + 1 = 17, the next at 54.
        QFETCH(QString, name);
        auto *group = window->get<RadioGroup>(name);
        const int t = group->fontMetrics().height();
        const int share = (group->height() - t - 5) / 5;
        const int first = t + 1 + (group->height() - t - 5 - 5 * share) / 2;
        const auto options = group->buttons();
        QCOMPARE(options.size(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(options[i]->geometry(), QRect(8, first + i * share, group->width() - 10, share));
    }

    void tickBoxTogglesByClickAnywhereAndSpace()
    {
        // Index 5 is page 6, which holds CheckBox1; it is brought to the front so that the box is
        // visible and can take the focus.
        window->pages()->setCurrentIndex(5);
        auto *box = window->get<TickBox>(QStringLiteral("CheckBox1"));
        // the second line of the statement, far from the square
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 20, box->height() - 8));
        QVERIFY(box->isChecked());
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(!box->isChecked());
        // The box is clear here, so three clicks take it through ticked and clear to ticked. An
        // odd count ends on the opposite state, and checkState() also rules out a partial tick.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(box->checkState(), Qt::Checked);
    }

    void entryKeepsTextExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("cyrillic") << "Будильник";
        QTest::newRow("spaces around") << "  будильник ";
        QTest::newRow("doubled spaces") << "2  3   1";
        QTest::newRow("mixed") << " Ёлка,ёж; 3 5 7 ";
    }

    // Types through the keyboard path and compares without trimming, since spaces count:
    // keyed::wrong() makes its wrong text by adding one space to an accepted one.
    void entryKeepsTextExactly()
    {
        QFETCH(QString, text);
        window->pages()->setCurrentIndex(1);
        auto *edit = window->get<QLineEdit>(QStringLiteral("Edit1"));
        QTest::mouseClick(edit, Qt::LeftButton);
        typeText(edit, text);
        QCOMPARE(edit->text(), text);
    }

    // Walks the focus round page 1 twice, first with no option chosen and then with one. The group
    // is a single stop in the round, and that stop is its chosen option.
    void tabOrderOfPageOne()
    {
        QWidget *tabs = window->tabRow();
        auto *button = window->get(QStringLiteral("BitBtn1"));
        auto *group = window->get<RadioGroup>(QStringLiteral("RadioGroup1"));
        QCOMPARE(QApplication::focusWidget(), tabs);
        pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button);
        pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tabs); // the group has no chosen option: passed over
        QTest::mouseClick(group->buttons()[3], Qt::LeftButton, {}, QPoint(30, 10));
        // The click left the focus on the option, so it goes back to the button for Tab to enter
        // the group from outside.
        button->setFocus();
        pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), group->buttons()[3]);
        pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tabs);
        // Going backwards from the tab row wraps round to the last stop of the page, which is the
        // chosen option.
        pressKey(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), group->buttons()[3]);
    }

    // The order is not the same on every page: on page 2 the entry box comes before the button, on
    // the other four the button comes first.
    void tabOrderBetweenEntryAndButton_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("page 2") << 2 << "Edit1" << "BitBtn2";
        QTest::newRow("page 4") << 4 << "BitBtn8" << "Edit2";
        QTest::newRow("page 7") << 7 << "BitBtn5" << "Edit3";
        QTest::newRow("page 8") << 8 << "BitBtn10" << "Edit4";
        QTest::newRow("page 9") << 9 << "BitBtn6" << "Edit5";
    }

    void tabOrderBetweenEntryAndButton()
    {
        QFETCH(int, page);
        QFETCH(QString, first);
        QFETCH(QString, second);
        window->pages()->setCurrentIndex(page - 1);
        window->tabRow()->setFocus();
        pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), first);
        pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), second);
        // A third Tab must be back on the tab row, which shows that the page has no further stop.
        pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->tabRow());
    }

    void tabOrderOfTickBoxes()
    {
        window->pages()->setCurrentIndex(9);
        window->tabRow()->setFocus();
        QStringList order;
        // Nineteen steps cover the button and the eighteen boxes from 7 to 24, one stop each.
        for (int i = 0; i < 19; ++i) {
            pressKey(Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QStringList expected{"BitBtn11"};
        for (int box = 7; box <= 24; ++box)
            expected << QStringLiteral("CheckBox%1").arg(box);
        QCOMPARE(order, expected);
    }

    void ctrlTabWrapsAndIncludesDisabledPages()
    {
        QTabWidget *pages = window->pages();
        // Page 2 is the very next page, so the first Ctrl+Tab would skip to index 2 if disabled
        // pages were passed over.
        window->sheet(2)->setEnabled(false); // as a confirmed page is
        QCOMPARE(QApplication::focusWidget(), window->tabRow());
        pressKey(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages->currentIndex(), 1);
        // The first step goes from index 1 to 0, the second wraps from 0 to 9; the Ctrl+Tab after
        // them wraps the other way.
        pressKey(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        pressKey(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(pages->currentIndex(), 9);
        pressKey(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages->currentIndex(), 0);
        // from a control inside the page area too
        auto *box = window->get(QStringLiteral("BitBtn1"));
        box->setFocus();
        pressKey(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages->currentIndex(), 1);
        // arrows on the tab row
        window->tabRow()->setFocus();
        // The row stands at index 1 after the step before, so Right gives 2 and the two Lefts give
        // 1 and then 0.
        pressKey(Qt::Key_Right);
        QCOMPARE(pages->currentIndex(), 2);
        pressKey(Qt::Key_Left);
        pressKey(Qt::Key_Left);
        QCOMPARE(pages->currentIndex(), 0);
    }

    // Leaving a page whose control has the focus puts the focus on the new page's first control,
    // or on the tab row when the new page is locked; a focus elsewhere stays where it is.
    void focusFollowsThePageChange()
    {
        QTabWidget *pages = window->pages();
        // The focus has to be on a control of page 1, since a focus on the tab row would stay
        // there through every page change.
        window->get(QStringLiteral("BitBtn1"))->setFocus();
        pressKey(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit1"));
        // Locked while page 2 is in front, so that disabling the sheet does not itself move the
        // focus.
        window->sheet(4)->setEnabled(false);
        pressKey(Qt::Key_Tab, Qt::ControlModifier); // page 3
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("BitBtn3"));
        pressKey(Qt::Key_Tab, Qt::ControlModifier); // page 4, locked
        QCOMPARE(pages->currentIndex(), 3);
        QCOMPARE(QApplication::focusWidget(), window->tabRow());
        pressKey(Qt::Key_Tab, Qt::ControlModifier); // page 5: the focus was not on a page
        QCOMPARE(pages->currentIndex(), 4);
        // Page 5 is open, yet the focus stays on the tab row: it moves into a page only when it
        // was inside the page being left.
        QCOMPARE(QApplication::focusWidget(), window->tabRow());
    }

    // Each row puts the focus in a different kind of place and names the button that must react.
    // The button's number does not follow the page's: page 6 has BitBtn9 and page 7 has BitBtn5.
    void enterPressesTheConfirmButtonOfThePageInFront_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("focus"); // empty: the window itself
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::newRow("entry box") << 2 << "Edit1" << "BitBtn2" << int(Qt::Key_Return);
        QTest::newRow("tick box") << 6 << "CheckBox3" << "BitBtn9" << int(Qt::Key_Return);
        QTest::newRow("tab row") << 3 << "PageControl1" << "BitBtn3" << int(Qt::Key_Return);
        QTest::newRow("window") << 7 << "" << "BitBtn5" << int(Qt::Key_Return);
        QTest::newRow("keypad") << 8 << "Edit4" << "BitBtn10" << int(Qt::Key_Enter);
        QTest::newRow("button itself") << 9 << "BitBtn6" << "BitBtn6" << int(Qt::Key_Return);
    }

    void enterPressesTheConfirmButtonOfThePageInFront()
    {
        QFETCH(int, page);
        QFETCH(QString, focus);
        QFETCH(QString, button);
        QFETCH(int, key);
        // The page comes to the front before the focus is set, because a control on a hidden page
        // cannot take the focus yet.
        window->pages()->setCurrentIndex(page - 1);
        if (focus.isEmpty()) {
            // A new window has its focus on the tab row, so it must be cleared for the row that
            // tests the window itself.
            if (QApplication::focusWidget())
                QApplication::focusWidget()->clearFocus();
            QCOMPARE(QApplication::focusWidget(), nullptr);
        } else {
            window->get(focus)->setFocus();
        }
        QSignalSpy pressed(window->get<QPushButton>(button), &QPushButton::clicked);
        // The Enter key of the keypad arrives with the keypad modifier set, so a handler that
        // accepts only an empty set of modifiers would miss it.
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        // Shift, Ctrl, Alt and Escape press nothing
        pressKey(Qt::Key(key), Qt::ShiftModifier);
        pressKey(Qt::Key(key), Qt::ControlModifier);
        pressKey(Qt::Key_Escape);
        QCOMPARE(pressed.count(), 0);
        pressKey(Qt::Key(key), modifiers);
        // Exactly one click: with the button itself in focus, the button and the window must not
        // both answer the same key.
        QCOMPARE(pressed.count(), 1);
    }

    void enterFromARadioOption()
    {
        auto *group = window->get<RadioGroup>(QStringLiteral("RadioGroup2"));
        // RadioGroup2 is on page 3, so that page has to be in front before its option can be
        // clicked. The click gives the option the focus from which Enter must still reach the
        // page's button.
        window->pages()->setCurrentIndex(2);
        QTest::mouseClick(group->buttons()[3], Qt::LeftButton, {}, QPoint(30, 10));
        QCOMPARE(QApplication::focusWidget(), group->buttons()[3]);
        QSignalSpy pressed(window->get<QPushButton>(QStringLiteral("BitBtn3")), &QPushButton::clicked);
        pressKey(Qt::Key_Return);
        QCOMPARE(pressed.count(), 1);
    }

    void spacePressesAFocusedConfirmButton()
    {
        auto *button = window->get<QPushButton>(QStringLiteral("BitBtn1"));
        button->setFocus();
        QSignalSpy pressed(button, &QPushButton::clicked);
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(pressed.count(), 1);
    }

    // The limit comes from the designed places: the page area ends at 16 + 801 = 817 across and
    // Panel1 at 632 + 49 = 681 down. One pixel less in one direction brings that direction's bar
    // alone, because 900 and 1000 leave ample room for the bar's own thickness in the other.
    void scrollBarsWhileTheClientIsTooSmall_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("designed") << QSize(817, 681) << false << false;
        QTest::newRow("maximised") << QSize(1200, 900) << false << false;
        QTest::newRow("one column short") << QSize(816, 900) << true << false;
        QTest::newRow("one row short") << QSize(1000, 680) << false << true;
        QTest::newRow("both") << QSize(500, 400) << true << true;
    }

    void scrollBarsWhileTheClientIsTooSmall()
    {
        QFETCH(QSize, client);
        QFETCH(bool, horizontal);
        QFETCH(bool, vertical);
        window->form.resize(client);
        // The window system may apply a new size later, and the bars follow with the layout, so
        // these checks retry while events are handled.
        QTRY_COMPARE(window->form.size(), client);
        auto *area = window->get<QScrollArea>(QStringLiteral("scrollArea"));
        QTRY_COMPARE(area->horizontalScrollBar()->isVisible(), horizontal);
        QTRY_COMPARE(area->verticalScrollBar()->isVisible(), vertical);
        // every control keeps its designed place
        QCOMPARE(window->pages()->geometry(), QRect(16, 16, 801, 601));
        // The geometry is relative to the parent, so it stays the same however far the area is
        // scrolled; a layout that stretched or moved the controls would show here.
        QCOMPARE(window->get(QStringLiteral("Panel1"))->geometry(), QRect(16, 632, 801, 49));
    }

    // Checks the wrapped lines by the rule rather than against a fixed list, so the test does not
    // depend on where a certain font breaks the text: no line is wider than 757 pixels, and none
    // ends earlier than it had to.
    void scoringRulesWrapTheClassicWay()
    {
        auto *label = window->get<ClassicLabel>(QStringLiteral("Label28"));
        const QFontMetrics metrics = label->fontMetrics();
        const QStringList lines = label->lines();
        QCOMPARE(lines.join(QString()), label->text()); // nothing dropped, nothing added
        for (int i = 0; i < lines.size(); ++i) {
            QVERIFY2(metrics.horizontalAdvance(lines[i]) <= 757, qPrintable(lines[i]));
            if (i + 1 < lines.size()) {
                // the next line's first word, or first space, would not have fitted
                const QString &next = lines[i + 1];
                // A line that starts with a space needs only that one space to have been too much,
                // as spaces are carried over one at a time.
                const QString head = next.startsWith(u' ') ? QStringLiteral(" ")
                                                           : next.section(u' ', 0, 0);
                QVERIFY2(metrics.horizontalAdvance(lines[i] + head) > 757, qPrintable(lines[i]));
            }
        }
        // The 13 leading spaces must survive the wrapping, as an indent of the first line.
        QVERIFY(lines.first().startsWith(QString(13, u' ') + "Обработка"));
        // the runs of spaces push the verdicts onto lines of their own
        const auto lineWith = [&](const QString &word) {
            // Gives the first line that holds the word, or an empty string when none does, on
            // which the startsWith() checks below fail.
            for (const QString &line : lines)
                if (line.contains(word))
                    return line;
            return QString();
        };
        // The line may begin with spaces carried over from the one before, so they are trimmed
        // before looking at its first word.
        QVERIFY(lineWith("\"Плохо\"").trimmed().startsWith("\"Плохо\""));
        QVERIFY(lineWith("\"Хорошо\"").trimmed().startsWith("\"Хорошо\""));
    }

    // The rows fix the rule: the directory goes, the name is cut at its first dot, and a name in
    // capitals keeps only the first one, in Cyrillic as well. A name in small letters stays as it
    // is, and a leading dot leaves nothing.
    void applicationTitleFromTheFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/bin/testirovanie1" << "testirovanie1";
        QTest::newRow("capitals") << "/opt/QUIZ" << "Quiz";
        QTest::newRow("extension") << "/tmp/PROJECT1.EXE" << "Project1";
        QTest::newRow("first dot") << "/x/my.quiz.app" << "my";
        QTest::newRow("cyrillic") << "/x/ТЕСТ.bin" << "Тест";
        QTest::newRow("starts with a dot") << "/x/.hidden" << "";
    }

    void applicationTitleFromTheFileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(applicationTitle(path), title);
    }

    void classicWrapCarriesSpacesInsteadOfHanging()
    {
        const QFontMetrics metrics(QFont(QStringLiteral("Liberation Mono")));
        // In a monospaced font this is the width of exactly ten characters, so the cases below can
        // be counted by hand.
        const int w = metrics.horizontalAdvance(QStringLiteral("abcdefghij"));
        QCOMPARE(classicWrap("abc de", metrics, w), QStringList{"abc de"});
        // Eight letters and two of the five spaces fill the ten places; the other three spaces
        // open the next line.
        QCOMPARE(classicWrap("abcdefgh     xy", metrics, w), (QStringList{"abcdefgh  ", "   xy"}));
        // The word hijk would make twelve characters, so the line breaks before it and the space
        // stays at the end of the first line.
        QCOMPARE(classicWrap("abcdefg hijk", metrics, w), (QStringList{"abcdefg ", "hijk"}));
        // A word of fourteen letters is not split but runs past the width, and the space after it
        // moves to the next line.
        QCOMPARE(classicWrap("abcdefghijklmn op", metrics, w), (QStringList{"abcdefghijklmn", " op"}));
        // An empty text still gives one line, an empty one, and not an empty list.
        QCOMPARE(classicWrap("", metrics, w), QStringList{""});
    }
};

QUIZ_TEST_MAIN(BehaviourTest)
#include "behaviour_test.moc"
