// What a pupil with a screen reader reaches and hears: the tab order while assistive technology
// is in use, the pages' and pictures' names, locked pages, and what is announced on its own.
#include "quizwindow.h"

#include "answerkey.h"
#include "announcement.h"
#include "assistivetechnology.h"
#include "picturebox.h"
#include "radiogroup.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

#include <functional>

namespace {

QString tabName(QuizWindow *window, int page)
{
    QAccessibleInterface *row = QAccessible::queryAccessibleInterface(window->tabRow());
    return row->child(page - 1)->text(QAccessible::Name);
}

// Closes the end message as soon as it is up.
void dismissEndMessage()
{
    QTimer::singleShot(0, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->accept();
        else
            dismissEndMessage();
    });
}

} // namespace

class ScreenReaderTest : public QObject
{
    Q_OBJECT

    QuizWindow *window = nullptr;
    QStringList events; // what was announced

    void confirm(int page)
    {
        window->pages()->setCurrentIndex(page - 1);
        window->sheet(page)->findChild<QPushButton *>()->click();
    }

    QString nameOf(QWidget *focus) const
    {
        if (focus == window->tabRow())
            return QStringLiteral("tab row");
        if (auto *group = qobject_cast<RadioGroup *>(focus->parentWidget())) // an option
            return group->objectName() + QLatin1Char(':') +
                   QString::number(group->buttons().indexOf(static_cast<QRadioButton *>(focus)));
        return focus->objectName();
    }

    // The end message came and went (a moment after the confirm, with a screen reader).
    void waitForTheEnd()
    {
        QTRY_VERIFY(window->get(QStringLiteral("Label28"))->isVisible() &&
                    !QApplication::activeModalWidget());
    }

    QStringList tabsFromTheTabRow(int page, int presses)
    {
        window->pages()->setCurrentIndex(page - 1);
        window->tabRow()->setFocus();
        QStringList order;
        for (int i = 0; i < presses; ++i) {
            pressKey(Qt::Key_Tab);
            order << nameOf(QApplication::focusWidget());
        }
        return order;
    }

private slots:
    void init()
    {
        window = new QuizWindow;
        events.clear();
        auto *announcement = window->form.findChild<Announcement *>();
        connect(announcement, &Announcement::spoken, this, [this](const QString &text) { events << text; });
        // Heard as a notification, named by what it says.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(announcement);
        QCOMPARE(iface->role(), QAccessible::Notification);
        announcement->say(QStringLiteral("проба"));
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("проба"));
        events.clear();
    }

    void cleanup()
    {
        AssistiveTechnology::instance()->setActive(false);
        delete window;
        window = nullptr;
    }

    // Pictures in reading order, then the page's controls in their designed order, where an
    // option group with none chosen is reached through its first option.
    void tabOrderWithAScreenReader_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("page 1") << 1 << QStringList{"Image1", "BitBtn1", "RadioGroup1:0", "tab row"};
        QTest::newRow("page 2") << 2
                                << QStringList{"Image2", "Image14", "Image12", "Image11", "Image10",
                                               "Image13", "Edit1", "BitBtn2", "tab row"};
        QTest::newRow("page 5") << 5 << QStringList{"Image5", "BitBtn4", "RadioGroup3:0", "tab row"};
        QTest::newRow("page 7") << 7
                                << QStringList{"Image22", "Image7", "Image23", "BitBtn5", "Edit3", "tab row"};
        QTest::newRow("page 8") << 8
                                << QStringList{"Image24", "Image8", "Image28", "Image31", "Image30",
                                               "Image27", "Image25", "Image26", "Image29", "BitBtn10",
                                               "Edit4", "tab row"};
        QTest::newRow("page 9") << 9
                                << QStringList{"Image38", "Image34", "Image32", "Image37", "Image33",
                                               "Image36", "Image9", "Image35", "BitBtn6", "Edit5",
                                               "tab row"};
        QTest::newRow("page 10") << 10 << QStringList{"BitBtn11", "CheckBox7", "CheckBox8"};
    }

    void tabOrderWithAScreenReader()
    {
        QFETCH(int, page);
        QFETCH(QStringList, order);
        AssistiveTechnology::instance()->setActive(true);
        QCOMPARE(tabsFromTheTabRow(page, int(order.size())), order);
    }

    // Once the screen reader is gone, the designed order is back.
    void designedTabOrderWithoutAScreenReader()
    {
        AssistiveTechnology::instance()->setActive(true);
        AssistiveTechnology::instance()->setActive(false);
        QCOMPARE(tabsFromTheTabRow(1, 2), (QStringList{"BitBtn1", "tab row"}));
        QCOMPARE(tabsFromTheTabRow(2, 3), (QStringList{"Edit1", "BitBtn2", "tab row"}));
        for (PictureBox *box : window->form.findChildren<PictureBox *>())
            QCOMPARE(box->focusPolicy(), Qt::NoFocus);
    }

    // One rule for the arrows with a screen reader: they choose the option they move to, from the
    // unchosen first option that Tab reached as much as from a chosen one.
    void optionsAreHeardAndChosenByKeyboard_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("chosen");
        QTest::newRow("reached only") << QList<int>{} << -1;
        QTest::newRow("Down") << QList<int>{Qt::Key_Down} << 1;
        QTest::newRow("Down, Down") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 2;
        QTest::newRow("Down, Up") << QList<int>{Qt::Key_Down, Qt::Key_Up} << 0;
        QTest::newRow("Up at the first") << QList<int>{Qt::Key_Up} << -1;
        QTest::newRow("Space") << QList<int>{Qt::Key_Space} << 0;
    }

    void optionsAreHeardAndChosenByKeyboard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, chosen);
        AssistiveTechnology::instance()->setActive(true);
        auto *group = window->get<RadioGroup>(QStringLiteral("RadioGroup1"));
        tabsFromTheTabRow(1, 3);
        QCOMPARE(QApplication::focusWidget(), group->buttons()[0]);
        QCOMPARE(group->itemIndex(), -1); // reaching an option does not choose it
        for (const int key : keys)
            pressKey(Qt::Key(key));
        QCOMPARE(group->itemIndex(), chosen);
        if (chosen >= 0) {
            QCOMPARE(QApplication::focusWidget(), group->buttons()[chosen]);
            // From now on Tab reaches the group through its chosen option only, as for anyone.
            QCOMPARE(group->buttons()[chosen == 0 ? 1 : 0]->focusPolicy() & Qt::TabFocus, 0);
        }
        pressKey(Qt::Key_Return);
        // scored at once, locked a moment later
        QCOMPARE(window->score.value(), quiz::AnswerKey().points(1, quiz::ChoiceAnswer{chosen}));
        QTRY_COMPARE(window->pages()->currentIndex(), 1);
    }

    // Without a screen reader the arrows keep Qt's rule: from an option not chosen they only move.
    void optionsKeepTheirRuleWithoutAScreenReader()
    {
        auto *group = window->get<RadioGroup>(QStringLiteral("RadioGroup1"));
        window->pages()->setCurrentIndex(0);
        group->buttons()[0]->setFocus();
        pressKey(Qt::Key_Down);
        QCOMPARE(group->itemIndex(), -1);
    }

    // The tab row counts its ten tabs, not its scroll arrows, and each tab says its page.
    void tabRowListsItsTabsOnly()
    {
        QAccessibleInterface *row = QAccessible::queryAccessibleInterface(window->tabRow());
        QCOMPARE(row->role(), QAccessible::PageTabList);
        QCOMPARE(row->childCount(), quiz::AnswerKey::pageCount);
        for (int page = 1; page <= quiz::AnswerKey::pageCount; ++page) {
            QAccessibleInterface *tab = row->child(page - 1);
            QCOMPARE(tab->role(), QAccessible::PageTab);
            QCOMPARE(tab->text(QAccessible::Name), QStringLiteral("Страница %1").arg(page));
            QCOMPARE(tab->parent(), row);
            QCOMPARE(row->indexOfChild(tab), page - 1);
            QCOMPARE(tab->state().selected, page == 1);
        }
        QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Страница 1"));
        row->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(window->pages()->currentIndex(), 3);
        QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Страница 4"));
    }

    // A screen reader asks each ancestor of the focused control about itself on every Tab: the
    // containers that only place things are left out, and the tree stays whole without them.
    void placingContainersAreLeftOut()
    {
        QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(&window->form);
        int nodes = 0;
        std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface *child = node->child(i);
                QVERIFY(child);
                QCOMPARE(child->parent(), node);
                QCOMPARE(node->indexOfChild(child), i);
                QVERIFY(!child->object() || !child->object()->inherits("QAbstractScrollArea"));
                QVERIFY(!child->object() || !child->object()->inherits("QStackedWidget"));
                ++nodes;
                walk(child);
            }
        };
        walk(frame);
        QVERIFY(nodes > 100);

        // The window holds its content alone; a page's controls have the page, the content and
        // the window above them; the page area keeps the tab row.
        QCOMPARE(frame->childCount(), 1);
        QAccessibleInterface *content = frame->child(0);
        QAccessibleInterface *area = QAccessible::queryAccessibleInterface(window->pages());
        QCOMPARE(area->parent(), content);
        QCOMPARE(QAccessible::queryAccessibleInterface(window->tabRow())->parent(), area);
        for (int page = 1; page <= quiz::AnswerKey::pageCount; ++page) {
            QAccessibleInterface *sheet = QAccessible::queryAccessibleInterface(window->sheet(page));
            QCOMPARE(sheet->parent(), content);
            QCOMPARE(content->child(content->indexOfChild(sheet)), sheet);
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(window->form.findChild<Announcement *>())->parent(),
                 content);
        // Only the page in front is found where the pages lie, over the page area.
        window->pages()->setCurrentIndex(2);
        const QPoint middle = window->sheet(3)->mapToGlobal(window->sheet(3)->rect().center());
        QCOMPARE(content->childAt(middle.x(), middle.y()),
                 QAccessible::queryAccessibleInterface(window->sheet(3)));
    }

    // The page's question is said once, as the page's name: the entry boxes do not repeat it.
    void entryBoxesDoNotRepeatTheQuestion()
    {
        for (QLineEdit *edit : window->form.findChildren<QLineEdit *>())
            QVERIFY2(QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Description).isEmpty(),
                     qPrintable(edit->objectName()));
    }

    // A picture that takes the focus shows it; without a screen reader none takes it, and none
    // looks any different.
    void focusedPictureIsMarked()
    {
        window->pages()->setCurrentIndex(1);
        auto *box = window->get<PictureBox>(QStringLiteral("Image2"));
        const QImage before = box->grab().toImage();
        AssistiveTechnology::instance()->setActive(true);
        QCOMPARE(box->grab().toImage(), before); // marked only while it has the focus
        tabsFromTheTabRow(2, 1);
        QCOMPARE(QApplication::focusWidget(), box);
        const QImage marked = box->grab().toImage();
        const QColor mark = box->palette().color(QPalette::Highlight);
        QCOMPARE(marked.pixelColor(0, marked.height() / 2), mark);
        QCOMPARE(marked.pixelColor(marked.width() / 2, marked.height() - 1), mark);
        QCOMPARE(marked.pixelColor(marked.width() / 2, marked.height() / 2),
                 before.pixelColor(before.width() / 2, before.height() / 2));
        // The screen reader goes: the picture gives up the focus and its mark.
        AssistiveTechnology::instance()->setActive(false);
        QCOMPARE(QApplication::focusWidget(), nullptr);
        QCOMPARE(box->grab().toImage(), before);
    }

    void pagesAreNamedByTheirQuestion_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("name");
        QTest::newRow("page 1") << 1 << "Страница 1: Исключите пункт, который не является транспортным средством:";
        QTest::newRow("page 4, a label") << 4 << "Страница 4: Обобщите одним словом, ниже приведенные рисунки (предмет мебели, канцелярские товары, кухонная утварь, предметы быта, продукты питания, имена, животные, одежда) и впишите в поле ввода:";
        QTest::newRow("page 5, quotes") << 5 << "Страница 5: Подберите нужное понятие \"геометрические фигуры\" из предложенных ниже:";
        QTest::newRow("page 10") << 10 << "Страница 10: Сравните и выбирете правильное утверждение:";
    }

    void pagesAreNamedByTheirQuestion()
    {
        QFETCH(int, page);
        QFETCH(QString, name);
        window->pages()->setCurrentIndex(5); // the stack still lists its pages in page order
        QAccessibleInterface *stack =
            QAccessible::queryAccessibleInterface(window->pages()->findChild<QStackedWidget *>());
        QVERIFY(stack->text(QAccessible::Name).isEmpty());
        QCOMPARE(stack->childCount(), quiz::AnswerKey::pageCount);
        QAccessibleInterface *sheet = stack->child(page - 1);
        QCOMPARE(sheet->object(), window->sheet(page));
        QCOMPARE(sheet->role(), QAccessible::Pane);
        QCOMPARE(sheet->text(QAccessible::Name), name);
        QCOMPARE(stack->indexOfChild(sheet), page - 1);
    }

    // Each picture is named by what it shows, with its tag where it has one.
    void picturesAreNamedWithTheirTags_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("tag");
        const std::pair<const char *, const char *> tags[] = {
            {"Image2", "«Дискета»"},  {"Image14", "«Будильник»"}, {"Image13", "«Диск»"},
            {"Image11", "«Компьютер»"}, {"Image12", "«Принтер»"}, {"Image10", "«Мышка»"},
            {"Image22", "1"}, {"Image7", "2"}, {"Image23", "3"},
            {"Image24", "1"}, {"Image8", "2"}, {"Image28", "3"}, {"Image31", "4"}, {"Image30", "5"},
            {"Image27", "6"}, {"Image25", "7"}, {"Image26", "8"}, {"Image29", "9"},
            {"Image1", ""}, {"Image38", ""}};
        for (const auto &[box, tag] : tags)
            QTest::newRow(box) << box << tag;
    }

    void picturesAreNamedWithTheirTags()
    {
        QFETCH(QString, box);
        QFETCH(QString, tag);
        QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(window->get(box));
        QCOMPARE(picture->role(), QAccessible::Graphic);
        const QString name = picture->text(QAccessible::Name);
        if (tag.isEmpty())
            QVERIFY2(!name.startsWith(QLatin1String("Картинка")) && name.size() > 10, qPrintable(name));
        else
            QVERIFY2(name.startsWith(QStringLiteral("Картинка %1: ").arg(tag)), qPrintable(name));
    }

    void everyPictureHasItsOwnName()
    {
        QSet<QString> names;
        const QList<PictureBox *> boxes = window->form.findChildren<PictureBox *>();
        QCOMPARE(boxes.size(), 38);
        for (PictureBox *box : boxes) {
            const QString name = QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name);
            QVERIFY2(name.size() > 4, qPrintable(box->objectName()));
            names.insert(name);
        }
        QCOMPARE(names.size(), 38);
    }

    void lockedPageNamesItsAnswer_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("answer"); // an option, a text, or tick boxes by number
        QTest::addColumn<QString>("name");
        QTest::newRow("option") << 1 << "1" << "Страница 1, заблокирована, выбрано «Спасательный круг»";
        QTest::newRow("no option") << 3 << "" << "Страница 3, заблокирована, ничего не выбрано";
        QTest::newRow("text") << 2 << "  Будильник " << "Страница 2, заблокирована, введено «  Будильник »";
        QTest::newRow("empty text") << 9 << "" << "Страница 9, заблокирована, поле пусто";
        QTest::newRow("ticks") << 6 << "1 4"
                               << "Страница 6, заблокирована, отмечено: Заяц, лопата, мячик - имена "
                                  "существительные; Стул, мясо, молоко - продукты питания";
        QTest::newRow("no ticks") << 6 << "" << "Страница 6, заблокирована, ничего не отмечено";
    }

    void lockedPageNamesItsAnswer()
    {
        QFETCH(int, page);
        QFETCH(QString, answer);
        QFETCH(QString, name);
        QWidget *sheet = window->sheet(page);
        if (auto *group = sheet->findChild<RadioGroup *>(); group && !answer.isEmpty())
            group->buttons()[answer.toInt()]->click();
        else if (auto *edit = sheet->findChild<QLineEdit *>())
            edit->setText(answer);
        else
            for (const QString &box : answer.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                window->get<QCheckBox>(QStringLiteral("CheckBox") + box)->setChecked(true);
        QCOMPARE(tabName(window, page), QStringLiteral("Страница %1").arg(page));
        confirm(page);
        QCOMPARE(tabName(window, page), name);
        QCOMPARE(window->pages()->tabText(page - 1), QStringLiteral("Страница %1").arg(page)); // seen unchanged
    }

    // Heard before the page's controls report that they are locked, so that it is said first.
    void confirmIsAnnouncedBeforeTheLock()
    {
        QStringList enabled;
        connect(window->form.findChild<Announcement *>(), &Announcement::spoken, this,
                [&] { enabled << (window->sheet(1)->isEnabled() ? "enabled" : "locked"); });
        confirm(1);
        QCOMPARE(events, QStringList{"Ответ принят, страница 1 заблокирована."});
        QCOMPARE(enabled, QStringList{"enabled"});
        // A locked page's confirm button does nothing, and says nothing.
        confirm(1);
        QCOMPARE(events.size(), 1);
    }

    // With a screen reader the page is scored at once and locked a moment later, once the
    // announcement had its moment; an Enter meanwhile scores nothing more.
    void confirmWaitsForTheAnnouncementWithAScreenReader()
    {
        AssistiveTechnology::instance()->setActive(true);
        window->get<RadioGroup>(QStringLiteral("RadioGroup1"))->buttons()[1]->click();
        confirm(1);
        QCOMPARE(events, QStringList{"Ответ принят, страница 1 заблокирована."});
        QCOMPARE(window->score.value(), 1);
        QVERIFY(window->sheet(1)->isEnabled());
        window->get<RadioGroup>(QStringLiteral("RadioGroup1"))->buttons()[0]->click();
        confirm(1);
        QCOMPARE(window->score.value(), 1);
        QCOMPARE(events.size(), 1);
        QTRY_VERIFY(!window->sheet(1)->isEnabled());
        QCOMPARE(window->pages()->currentIndex(), 1);
        // The tab says what was scored.
        QCOMPARE(tabName(window, 1), "Страница 1, заблокирована, выбрано «Спасательный круг»");
    }

    // With a screen reader the focus goes on to the next page's first control, or to the tab row
    // when that page is locked; without one it stays where locking left it.
    void focusAfterAConfirm_data()
    {
        QTest::addColumn<bool>("screenReader");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("lockedNext");
        QTest::addColumn<QString>("focus");
        QTest::newRow("page 2 next") << true << 1 << false << "Image2";
        QTest::newRow("page 10 next") << true << 9 << false << "BitBtn11";
        QTest::newRow("a locked page next") << true << 3 << true << "tab row";
        QTest::newRow("without a screen reader") << false << 1 << false << "";
        QTest::newRow("without, a locked page next") << false << 3 << true << "";
    }

    void focusAfterAConfirm()
    {
        QFETCH(bool, screenReader);
        QFETCH(int, page);
        QFETCH(bool, lockedNext);
        QFETCH(QString, focus);
        AssistiveTechnology::instance()->setActive(screenReader);
        if (lockedNext) {
            confirm(page + 1);
            QTRY_VERIFY(!window->sheet(page + 1)->isEnabled());
        }
        window->pages()->setCurrentIndex(page - 1);
        window->sheet(page)->findChild<QPushButton *>()->setFocus();
        pressKey(Qt::Key_Return);
        QTRY_COMPARE(window->pages()->currentIndex(), page);
        QWidget *now = QApplication::focusWidget();
        QCOMPARE(now ? nameOf(now) : QString(), focus);
    }

    // Enter on the tab row confirms; the focus stays on the row, which says the next page.
    void confirmFromTheTabRowKeepsTheFocusThere()
    {
        AssistiveTechnology::instance()->setActive(true);
        window->tabRow()->setFocus();
        pressKey(Qt::Key_Return);
        QTRY_COMPARE(window->pages()->currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), window->tabRow());
    }

    void verdictIsAnnouncedAndReachable_data()
    {
        QTest::addColumn<bool>("screenReader");
        QTest::newRow("with a screen reader") << true;
        QTest::newRow("without") << false;
    }

    void verdictIsAnnouncedAndReachable()
    {
        QFETCH(bool, screenReader);
        AssistiveTechnology::instance()->setActive(screenReader);
        dismissEndMessage();
        confirm(10);
        QCOMPARE(events.last(), "Ответ принят. Тестирование окончено. Результат: ПЛОХО!!! 0");
        QWidget *panel = window->get(QStringLiteral("Panel1"));
        QWidget *rules = window->get(QStringLiteral("Label28"));
        if (!screenReader) {
            QCOMPARE(QApplication::focusWidget(), nullptr); // nothing takes the focus after the end
            QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
            return;
        }
        waitForTheEnd();
        // Offscreen, no window manager gives the window back its activation after the message.
        window->form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window->form));
        QTRY_COMPARE(QApplication::focusWidget(), panel);
        pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rules);
        pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), panel);
    }

    // A total without a verdict leaves the panel empty: the focus goes to the rules, and Tab never
    // stops at the empty panel.
    void negativeTotalAnnouncesNoVerdict_data()
    {
        verdictIsAnnouncedAndReachable_data();
    }

    void negativeTotalAnnouncesNoVerdict()
    {
        QFETCH(bool, screenReader);
        AssistiveTechnology::instance()->setActive(screenReader);
        window->score.add(-5);
        dismissEndMessage();
        confirm(10);
        QCOMPARE(events.last(), "Ответ принят. Тестирование окончено.");
        QWidget *panel = window->get(QStringLiteral("Panel1"));
        QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
        if (!screenReader) {
            QCOMPARE(QApplication::focusWidget(), nullptr);
            return;
        }
        waitForTheEnd();
        window->form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window->form));
        QWidget *rules = window->get(QStringLiteral("Label28"));
        QTRY_COMPARE(QApplication::focusWidget(), rules);
        pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rules);
    }
};

QUIZ_TEST_MAIN(ScreenReaderTest)
#include "screenreader_test.moc"
