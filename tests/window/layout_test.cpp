// Every control of the window against the designed layout: name, kind, box, text, font, colour,
// creation order and tab order.
#include "answering.h"
#include "quizwindow.h"

#include "classiclabel.h"
#include "radiogroup.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFontInfo>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace {

// Rows of this type are the expected side of the layout checks. pageControl makes one data-driven
// case from each row and compares the live widget with it, while creationOrder and tabOrder filter
// the same rows by page and compare whole lists of names. A widget added directly to a page
// therefore needs a row with the next order number, or creationOrder fails for that page.
struct Control
{
    // Counts from 1 and is handed to window->sheet() as it stands.
    int page;
    int order; // creation order on its page, from 1
    // Object name used for the lookup; it is also the tag of the test case, so a single control
    // can be run or found in the log by name.
    const char *name;
    // Must equal the class name in the widget's meta-object exactly; a subclass under another name
    // does not match.
    const char *kind;
    // x, y, width, height relative to the page, not the window. {496, 512, 265, 49} spans x 496 to
    // 760 and y 512 to 560. Negative positions are valid: Image25 starts at x = -64.
    QRect box;
    const char *text; // radio groups: the items, one per line
    int tab;          // -1: not a window of its own
};

// clang-format off
const Control controls[] = {
{1, 1, "Image1", "PictureBox", {296, 72, 465, 425}, "", -1},
    {1, 2, "BitBtn1", "ConfirmButton", {496, 512, 265, 49}, "Я выбрал правильный ответ", 0},
    {1, 3, "RadioGroup1", "RadioGroup", {8, 72, 273, 425}, "Машина\nСпасательный круг\nКорабль\nСамолет\nМотоцикл", 1},
    {1, 4, "Panel2", "Panel", {8, 12, 777, 49}, "Исключите пункт, который не является транспортным средством:", 2},
    {2, 1, "Image2", "PictureBox", {24, 80, 161, 153}, "", -1},
    {2, 2, "Image11", "PictureBox", {32, 296, 153, 153}, "", -1},
    {2, 3, "Image12", "PictureBox", {512, 72, 209, 177}, "", -1},
    {2, 4, "Image13", "PictureBox", {544, 280, 161, 177}, "", -1},
    {2, 5, "Image14", "PictureBox", {280, 80, 145, 201}, "", -1},
    {2, 6, "Image10", "PictureBox", {240, 336, 233, 153}, "", -1},
    {2, 7, "Edit1", "QLineEdit", {496, 472, 265, 29}, "", 0},
    {2, 8, "BitBtn2", "ConfirmButton", {496, 512, 265, 49}, "Я выбрал правильный ответ", 1},
    {2, 9, "Panel3", "Panel", {8, 12, 777, 49}, "Что лишнее? Введите в поле ввода.", 2},
    {2, 10, "Panel11", "Panel", {48, 252, 105, 29}, "Дискета", 3},
    {2, 11, "Panel12", "Panel", {296, 292, 105, 29}, "Будильник", 4},
    {2, 12, "Panel13", "Panel", {568, 436, 105, 29}, "Диск", 5},
    {2, 13, "Panel14", "Panel", {48, 468, 105, 29}, "Компьютер", 6},
    {2, 14, "Panel15", "Panel", {568, 244, 105, 29}, "Принтер", 7},
    {2, 15, "Panel16", "Panel", {312, 500, 105, 29}, "Мышка", 8},
    {3, 1, "Image3", "PictureBox", {392, 112, 265, 345}, "", -1},
    {3, 2, "BitBtn3", "ConfirmButton", {496, 512, 265, 49}, "Я выбрал правильный ответ", 0},
    {3, 3, "RadioGroup2", "RadioGroup", {8, 72, 273, 425}, "Канцелярские товары\nЖивотные\nПредметы мебели\nКухонная утварь\nИмена", 1},
    {3, 4, "Panel4", "Panel", {8, 12, 777, 49}, "Обобщите одним словом: чайник, ложка, кастрюля, тарелка, скалка.", 2},
    {4, 1, "Label4", "ClassicLabel", {8, 16, 777, 65}, "Обобщите одним словом, ниже приведенные рисунки (предмет мебели, канцелярские товары, кухонная утварь, предметы быта, продукты питания, имена, животные, одежда) и впишите в поле ввода:", -1},
    {4, 2, "Image4", "PictureBox", {32, 128, 153, 145}, "", -1},
    {4, 3, "Image15", "PictureBox", {440, 112, 153, 145}, "", -1},
    {4, 4, "Image16", "PictureBox", {248, 192, 153, 145}, "", -1},
    {4, 5, "Image17", "PictureBox", {88, 344, 153, 145}, "", -1},
    {4, 6, "Image18", "PictureBox", {608, 192, 153, 145}, "", -1},
    {4, 7, "Image19", "PictureBox", {344, 352, 153, 145}, "", -1},
    {4, 8, "BitBtn8", "ConfirmButton", {496, 512, 265, 49}, "Я выбрал правильный ответ", 0},
    {4, 9, "Edit2", "QLineEdit", {496, 472, 265, 29}, "", 1},
    {5, 1, "Image5", "PictureBox", {392, 128, 377, 281}, "", -1},
    {5, 2, "BitBtn4", "ConfirmButton", {496, 512, 265, 49}, "Я выбрал правильный ответ", 0},
    {5, 3, "RadioGroup3", "RadioGroup", {8, 72, 321, 361}, "Стол, стул, диван\nТреугольник, квадрат,круг\nВоздушный шар, пирамида, конус\nДверь, шкаф,зеркало\nАпельсин, овал, точка", 1},
    {5, 4, "Panel17", "Panel", {8, 12, 777, 49}, "Подберите нужное понятие \"геометрические фигуры\" из предложенных ниже:", 2},
    {6, 1, "Image6", "PictureBox", {264, 72, 257, 473}, "", -1},
    {6, 2, "Image20", "PictureBox", {552, 104, 217, 185}, "", -1},
    {6, 3, "Image21", "PictureBox", {552, 304, 209, 169}, "", -1},
    {6, 4, "BitBtn9", "ConfirmButton", {496, 512, 265, 49}, "Я выбрал правильный ответ", 0},
    {6, 5, "CheckBox1", "TickBox", {8, 72, 249, 49}, "Заяц, лопата, мячик - имена существительные", 1},
    {6, 6, "CheckBox2", "TickBox", {8, 128, 249, 49}, "Бегать, рысь, компот - цветы", 2},
    {6, 7, "CheckBox3", "TickBox", {8, 184, 249, 49}, "Гимнастика, атлетика, футбол - виды спорта", 3},
    {6, 8, "CheckBox4", "TickBox", {8, 240, 249, 49}, "Стул, мясо, молоко - продукты питания ", 4},
    {6, 9, "CheckBox5", "TickBox", {8, 296, 249, 49}, "Марина, Миша, ручка, машина - животные", 5},
    {6, 10, "CheckBox6", "TickBox", {8, 352, 249, 49}, "Кошка, ночь, вишня - женский род", 6},
    {6, 11, "Panel6", "Panel", {8, 12, 777, 49}, "Выбирете правильные утверждения из предложенных:", 7},
    {7, 1, "Image7", "PictureBox", {312, 176, 225, 193}, "", -1},
    {7, 2, "Image22", "PictureBox", {72, 176, 225, 193}, "", -1},
    {7, 3, "Image23", "PictureBox", {552, 176, 225, 193}, "", -1},
    {7, 4, "BitBtn5", "ConfirmButton", {496, 512, 265, 49}, "Я выбрал правильный ответ", 0},
    {7, 5, "Edit3", "QLineEdit", {496, 472, 265, 29}, "", 1},
    {7, 6, "Panel7", "Panel", {8, 12, 777, 49}, "Что было раньше, впишите номера картинок, разделяя пробелом.", 2},
    {7, 7, "Panel5", "Panel", {144, 380, 49, 29}, "1", 3},
    {7, 8, "Panel18", "Panel", {384, 380, 49, 29}, "2", 4},
    {7, 9, "Panel19", "Panel", {624, 380, 49, 29}, "3", 5},
    {8, 1, "Image24", "PictureBox", {16, 80, 145, 209}, "", -1},
    {8, 2, "Image25", "PictureBox", {-64, 312, 313, 353}, "", -1},
    {8, 3, "Image26", "PictureBox", {256, 416, 121, 129}, "", -1},
    {8, 4, "Image27", "PictureBox", {608, 56, 193, 233}, "", -1},
    {8, 5, "Image28", "PictureBox", {296, 72, 121, 129}, "", -1},
    {8, 6, "Image29", "PictureBox", {376, 360, 121, 129}, "", -1},
    {8, 7, "Image30", "PictureBox", {608, 320, 121, 129}, "", -1},
    {8, 8, "Image31", "PictureBox", {400, 88, 281, 281}, "", -1},
    {8, 9, "Image8", "PictureBox", {184, 152, 201, 249}, "", -1},
    {8, 10, "BitBtn10", "ConfirmButton", {496, 512, 265, 49}, "Я выбрал правильный ответ", 0},
    {8, 11, "Edit4", "QLineEdit", {496, 472, 265, 29}, "", 1},
    {8, 12, "Panel8", "Panel", {8, 12, 777, 49}, "Что лишнее? Впешите в поле ввода номер картинок, разделяя пробелом, по порядку.", 2},
    {8, 13, "Panel20", "Panel", {104, 164, 49, 29}, "1", 3},
    {8, 14, "Panel21", "Panel", {296, 332, 49, 29}, "2", 4},
    {8, 15, "Panel22", "Panel", {352, 172, 49, 29}, "3", 5},
    {8, 16, "Panel23", "Panel", {544, 332, 49, 29}, "4", 6},
    {8, 17, "Panel24", "Panel", {672, 380, 49, 29}, "5", 7},
    {8, 18, "Panel25", "Panel", {720, 236, 49, 29}, "6", 8},
    {8, 19, "Panel26", "Panel", {184, 524, 49, 29}, "7", 9},
    {8, 20, "Panel27", "Panel", {328, 516, 49, 29}, "8", 10},
    {8, 21, "Panel28", "Panel", {440, 460, 49, 29}, "9", 11},
    {9, 1, "Image9", "PictureBox", {600, 312, 137, 153}, "", -1},
    {9, 2, "Image32", "PictureBox", {584, 112, 209, 201}, "", -1},
    {9, 3, "Image33", "PictureBox", {488, 216, 137, 153}, "", -1},
    {9, 4, "Image34", "PictureBox", {392, 80, 137, 153}, "", -1},
    {9, 5, "Image35", "PictureBox", {96, 440, 81, 105}, "", -1},
    {9, 6, "Image36", "PictureBox", {0, 272, 193, 153}, "", -1},
    {9, 7, "Image37", "PictureBox", {168, 208, 345, 369}, "", -1},
    {9, 8, "Image38", "PictureBox", {24, 64, 345, 321}, "", -1},
    {9, 9, "BitBtn6", "ConfirmButton", {496, 512, 265, 49}, "Я выбрал правильный ответ", 0},
    {9, 10, "Edit5", "QLineEdit", {496, 472, 265, 29}, "", 1},
    {9, 11, "Panel9", "Panel", {8, 12, 777, 49}, "Обобщите одним словом и впишите в поле ввода:", 2},
    {10, 1, "BitBtn11", "ConfirmButton", {496, 512, 265, 49}, "Я выбрал правильный ответ", 0},
    {10, 2, "CheckBox7", "TickBox", {8, 72, 249, 49}, "1дм=10см", 1},
    {10, 3, "CheckBox8", "TickBox", {8, 128, 249, 49}, "7*2+2>16", 2},
    {10, 4, "CheckBox9", "TickBox", {8, 184, 249, 49}, "1 км = 1000 м", 3},
    {10, 5, "CheckBox10", "TickBox", {8, 240, 249, 49}, "1 га = 10000 м ", 4},
    {10, 6, "CheckBox11", "TickBox", {8, 296, 249, 49}, "1 т = 1000 кг", 5},
    {10, 7, "CheckBox12", "TickBox", {8, 352, 249, 49}, "2*2+2=8", 6},
    {10, 8, "CheckBox13", "TickBox", {272, 72, 249, 49}, "14+2=9+7", 7},
    {10, 9, "CheckBox14", "TickBox", {272, 128, 249, 49}, "10000 кв.м > 100 кв. дм", 8},
    {10, 10, "CheckBox15", "TickBox", {272, 184, 249, 49}, "10 руб = 500 коп", 9},
    {10, 11, "CheckBox16", "TickBox", {272, 240, 249, 49}, "10000 коп  = 100 руб ", 10},
    {10, 12, "CheckBox17", "TickBox", {272, 296, 249, 49}, "1000 м > 1 км ", 11},
    {10, 13, "CheckBox18", "TickBox", {272, 352, 249, 49}, "10 мм = 1 см", 12},
    {10, 14, "CheckBox19", "TickBox", {536, 72, 249, 49}, "100 кг = 1 ц", 13},
    {10, 15, "CheckBox20", "TickBox", {536, 128, 249, 49}, "4 - 2 + 8 > 12 + 5 - 8 ", 14},
    {10, 16, "CheckBox21", "TickBox", {536, 184, 249, 49}, "10 км = 20 м", 15},
    {10, 17, "CheckBox22", "TickBox", {536, 240, 249, 49}, "5 * 5  = 3 * 3 * 4- (1*10+1)", 16},
    {10, 18, "CheckBox23", "TickBox", {536, 296, 249, 49}, "12<-12", 17},
    {10, 19, "CheckBox24", "TickBox", {536, 352, 249, 49}, "1 ц = 100 кг", 18},
    {10, 20, "Panel10", "Panel", {8, 12, 777, 49}, "Сравните и выбирете правильное утверждение:", 19},
};
// clang-format on

const QColor skyBlue(166, 202, 240);
// Expected background of the kinds isFilled accepts, and of the rules label.
const QColor activeCaption(153, 180, 209);

// Finds the text by trying one widget type after another, so a single comparison in pageControl
// serves every row. A new kind that carries text but derives from none of these types needs its
// own branch, or it is reported as empty.
QString textOf(const QWidget *widget)
{
    // Joined the same way as the table writes it: the five options of RadioGroup1 become one
    // string with four line breaks.
    if (auto *group = qobject_cast<const RadioGroup *>(widget))
        return group->items().join(u'\n');
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    // The common base of push buttons and check boxes, so one branch serves both.
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    // A null QString compares equal to an empty one, so a widget without text matches a row whose
    // text is "".
    return {};
}

// Decides by exact class name, not by cast, so a derived class would not count as filled. Picture
// boxes, confirm buttons and line edits give false, and pageControl then skips the background
// check for them.
bool isFilled(const QWidget *widget)
{
    const char *kind = widget->metaObject()->className();
    return qstrcmp(kind, "Panel") == 0 || qstrcmp(kind, "ClassicLabel") == 0 ||
           qstrcmp(kind, "RadioGroup") == 0 || qstrcmp(kind, "TickBox") == 0;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and takes the rows for a slot X
// from X_data. The cases share one window, so a slot that changes it has to put it back. A failed
// QCOMPARE or QVERIFY returns from the running function: the rest of that row is skipped, but the
// next row still runs.
class LayoutTest : public QObject
{
    Q_OBJECT

    QuizWindow *window = nullptr;

private slots:
    // Called once before the first case, with cleanupTestCase called once after the last, so the
    // same window lives through the whole run.
    void initTestCase() { window = new QuizWindow; }
    void cleanupTestCase() { delete window; }

    // Passes only the index into controls; an int is already known to Qt's meta-type system, so
    // Control need not be declared to it.
    void pageControl_data()
    {
        QTest::addColumn<int>("row");
        for (int row = 0; row < int(std::size(controls)); ++row)
            QTest::newRow(controls[row].name) << row;
    }

    // Checks one table row. Identity, parent and box come first, then font and accessibility, and
    // last the properties that depend on the kind.
    void pageControl()
    {
        QFETCH(int, row);
        const Control &expected = controls[row];
        QWidget *widget = window->get(QString::fromLatin1(expected.name));
        // QCOMPARE on two const char pointers compares the characters, not the addresses.
        QCOMPARE(widget->metaObject()->className(), expected.kind);
        // geometry() is relative to the parent, so the box on the next line means something only
        // once the parent is known to be the page itself.
        QCOMPARE(widget->parentWidget(), window->sheet(expected.page));
        QCOMPARE(widget->geometry(), expected.box);
        QCOMPARE(textOf(widget), QString::fromUtf8(expected.text));
        // Asks whether the control would show if its page did. Plain isVisible() would be false
        // for controls on every tab but the current one.
        QVERIFY(widget->isVisibleTo(window->sheet(expected.page)));
        QVERIFY(widget->isEnabled());

        // QFontInfo describes the font the system really matched, not the one requested, so this
        // also fails where Liberation Serif is not installed.
        const QFontInfo font(widget->font());
        QCOMPARE(font.family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(font.pixelSize(), 19);
        QVERIFY(!font.bold() && !font.italic() && !font.underline());
        QCOMPARE(widget->palette().color(QPalette::WindowText), QColor(Qt::black));

        // what a screen reader is told
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        // The query can return null, and the pointer is dereferenced from here on.
        QVERIFY(accessible);
        const QString kind = QString::fromLatin1(expected.kind);
        // A new kind in the table needs an entry here: value() yields a default Role, which is
        // NoRole, for a key it does not find.
        const QMap<QString, QAccessible::Role> roles{
            {"PictureBox", QAccessible::Graphic},    {"ConfirmButton", QAccessible::Button},
            {"TickBox", QAccessible::CheckBox},      {"QLineEdit", QAccessible::EditableText},
            {"Panel", QAccessible::StaticText},     {"ClassicLabel", QAccessible::StaticText},
            {"RadioGroup", QAccessible::Grouping}};
        QCOMPARE(accessible->role(), roles.value(kind));
        // Pictures have no text to compare, so having some name is enough. The edit and the radio
        // group carry fixed names, and the remaining kinds must be announced with the text they
        // show.
        if (kind == "PictureBox")
            QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
        else if (kind == "QLineEdit")
            QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Поле ввода ответа"));
        else if (kind == "RadioGroup")
            QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Варианты ответа"));
        else if (kind != "QLineEdit" && kind != "RadioGroup")
            QCOMPARE(accessible->text(QAccessible::Name), QString::fromUtf8(expected.text));
        // The table has no rows for the single radio buttons, so they are checked here through
        // their group, each named after its own text.
        if (auto *group = qobject_cast<RadioGroup *>(widget)) {
            for (QRadioButton *option : group->buttons()) {
                QAccessibleInterface *item = QAccessible::queryAccessibleInterface(option);
                QCOMPARE(item->role(), QAccessible::RadioButton);
                QCOMPARE(item->text(QAccessible::Name), option->text());
            }
        }

        // The palette colour alone proves little: a child widget paints its background by itself
        // only when autoFillBackground is set, so both are required.
        if (isFilled(widget)) {
            QVERIFY(widget->autoFillBackground());
            QCOMPARE(widget->palette().color(widget->backgroundRole()), activeCaption);
        }
        // Panels have a tab number yet must not take the keyboard focus; for them the number only
        // fixes a place in the focus chain that tabOrder walks.
        if (expected.tab < 0 || qstrcmp(expected.kind, "Panel") == 0)
            QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
        // The tab condition narrows the labels to the Panel rows. Label4, with tab -1, is left out
        // and its alignment, wrapping and frame are not checked.
        if (auto *label = qobject_cast<QLabel *>(widget); label && expected.tab >= 0) {
            QCOMPARE(label->alignment(), Qt::AlignCenter);
            QCOMPARE(label->wordWrap(), false);
            QCOMPARE(label->frameShape(), QFrame::Panel);
            QCOMPARE(label->frameShadow(), QFrame::Raised);
            QCOMPARE(label->lineWidth(), 1);
        }
    }

    // Creation order is also stacking order: later controls lie over earlier ones.
    void creationOrder_data()
    {
        QTest::addColumn<int>("page");
        // Tags run "page 1", "page 2" and so on. tabOrder and keyAgreesWithTheForm use these same
        // rows.
        for (int page = 1; page <= quiz::AnswerKey::pageCount; ++page)
            QTest::newRow(qPrintable(QStringLiteral("page %1").arg(page))) << page;
    }

    // Compares the page's child list with the table. QObject appends each child as it is parented,
    // and raise() or lower() moves a widget within that list, so a later restacking shows up here
    // too.
    void creationOrder()
    {
        QFETCH(int, page);
        QStringList expected;
        for (const Control &control : controls) {
            if (control.page == page) {
                // Checks the table itself: the rows of a page must be numbered without gaps. With
                // two names already collected, the next row must have order 3.
                QCOMPARE(control.order, int(expected.size()) + 1);
                expected << QString::fromLatin1(control.name);
            }
        }
        QStringList actual;
        // Non-widget children, such as a layout, are passed over, but an unnamed or unexpected
        // widget still enters the list and fails the comparison.
        for (const QObject *child : window->sheet(page)->children()) {
            if (child->isWidgetType())
                actual << child->objectName();
        }
        QCOMPARE(actual, expected);
    }

    void tabOrder_data() { creationOrder_data(); }

    // Puts the page's names into slots by tab number, then walks the window's real focus chain and
    // compares the two sequences.
    void tabOrder()
    {
        QFETCH(int, page);
        QWidget *sheet = window->sheet(page);
        // One slot per tab number, so numbers must stay below 32; the highest in the table is 19,
        // on page 10.
        QStringList expected(32);
        for (const Control &control : controls) {
            if (control.page == page && control.tab >= 0)
                expected[control.tab] = QString::fromLatin1(control.name);
        }
        // Drops the slots nobody filled. Page 1 uses 0 to 3, so 28 empty ones go and four names
        // remain. Only the relative order is compared after this; a gap in the numbers would close
        // up unnoticed.
        expected.removeAll(QString());
        QStringList actual;
        QWidget *start = window->pages();
        // The focus chain is a ring through all widgets of the window, so the walk ends when it is
        // back at its starting point.
        for (QWidget *w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain()) {
            // Widgets of other pages, widgets nested deeper, and those with tab -1 are all in the
            // chain too, even when they take no focus, and have to be filtered out.
            if (w->parentWidget() == sheet && expected.contains(w->objectName()))
                actual << w->objectName();
        }
        QCOMPARE(actual, expected);
    }

    // The pupil answers with the controls the key reads, and sees the options and statements the
    // key scores, in its order and to the character.
    void keyAgreesWithTheForm_data() { creationOrder_data(); }

    // Checks first that the page and the key entry name the same answer controls, then compares
    // the content according to the kind of rule the entry holds.
    void keyAgreesWithTheForm()
    {
        QFETCH(int, page);
        const quiz::AnswerKey key;
        const quiz::KeyEntry &entry = key.entry(page);
        QWidget *sheet = window->sheet(page);
        QStringList named;
        for (std::string_view name : entry.controls) {
            named << fromKey(name);
            // Direct children only: a control of that name nested inside another widget does not
            // count as being on the page.
            QVERIFY2(sheet->findChild<QWidget *>(named.last(), Qt::FindDirectChildrenOnly),
                     qPrintable(named.last() + QStringLiteral(" is not on page %1").arg(page)));
        }
        QStringList answerControls;
        // Radio buttons inside a group are not direct children, so a group is counted once, under
        // its own name.
        for (const QWidget *widget : sheet->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (qobject_cast<const RadioGroup *>(widget) || qobject_cast<const QLineEdit *>(widget)
                || qobject_cast<const QCheckBox *>(widget))
                answerControls << widget->objectName();
        }
        answerControls.sort();
        // Sorted as a copy, because named must keep the key's order for the comparison with the
        // statements below.
        QStringList read = named;
        read.sort();
        QCOMPARE(answerControls, read); // and no answer control that the key does not read

        if (const auto *choice = std::get_if<quiz::ChoiceRule>(&entry.rule)) {
            // A choice rule is answered through a single group, the first control the entry names.
            auto *group = qobject_cast<RadioGroup *>(sheet->findChild<QWidget *>(named.front()));
            QVERIFY(group);
            QStringList options;
            for (std::string_view option : choice->options)
                options << fromKey(option);
            QCOMPARE(group->items(), options);
            // items() is what the group reports and the button texts are what the pupil reads;
            // each is held against the key separately.
            QStringList shown;
            for (const QRadioButton *button : group->buttons())
                shown << button->text();
            QCOMPARE(shown, options);
        } else if (std::holds_alternative<quiz::TextRule>(entry.rule)) {
            QCOMPARE(named.size(), 1);
            QVERIFY(qobject_cast<QLineEdit *>(sheet->findChild<QWidget *>(named.front())));
        } else {
            // Whatever is neither choice nor text must be a statements rule; std::get throws if
            // the variant holds another type.
            const auto &statements = std::get<quiz::StatementsRule>(entry.rule).statements;
            // Equal sizes are needed before the loop, which uses the statement index on named as
            // well.
            QCOMPARE(qsizetype(statements.size()), named.size());
            for (std::size_t i = 0; i < statements.size(); ++i) {
                // box is the number in the control's name, not a position on the page: the boxes
                // of page 10 start at CheckBox7, not CheckBox1.
                const QString name = QStringLiteral("CheckBox%1").arg(statements[i].box);
                QCOMPARE(named[qsizetype(i)], name);
                auto *box = qobject_cast<QCheckBox *>(sheet->findChild<QWidget *>(name));
                QVERIFY(box);
                // Spaces count: "1 га = 10000 м " ends in one, and the key has to have it too.
                QCOMPARE(box->text(), fromKey(statements[i].text));
            }
        }
    }

    void tabs()
    {
        QTabWidget *pages = window->pages();
        QCOMPARE(pages->count(), quiz::AnswerKey::pageCount);
        // Tab indexes start at 0 but names and captions at 1: index 0 is TabSheet1 with the
        // caption "Страница 1".
        for (int i = 0; i < pages->count(); ++i) {
            QCOMPARE(pages->widget(i)->objectName(), QStringLiteral("TabSheet%1").arg(i + 1));
            QCOMPARE(pages->tabText(i), QStringLiteral("Страница %1").arg(i + 1));
            QCOMPARE(pages->widget(i)->palette().color(QPalette::Window), skyBlue);
        }
        // Relies on no earlier slot having switched the page.
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(pages->geometry(), QRect(16, 16, 801, 601));
        const QFontInfo font(pages->font());
        QCOMPARE(font.family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(font.pixelSize(), 19);
    }

    // Covers what the controls table leaves out: the form, its icon, and the three widgets that
    // lie directly in the client area.
    void windowItself()
    {
        TForm1 &form = window->form;
        QCOMPARE(form.objectName(), QStringLiteral("Form1"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Тестирование №1"));
        // frameGeometry() includes any title bar and borders the window system adds, unlike
        // geometry().
        QCOMPARE(form.frameGeometry().topLeft(), QPoint(220, 124));
        QCOMPARE(form.frameGeometry().size(), QSize(837, 734));
        QCOMPARE(form.palette().color(QPalette::Window), skyBlue);
        const QImage icon = form.windowIcon().pixmap(32, 32).toImage();
        // QIcon may return a pixmap smaller than requested, so the size is confirmed before the
        // pixels are read by fixed coordinates.
        QCOMPARE(icon.size(), QSize(32, 32));
        QSet<QRgb> colours;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                colours.insert(icon.pixel(x, y));
        // More than two distinct colours rules out a blank or two-tone image; the upper bound
        // fails if scaling or smoothing has mixed in extra shades.
        QVERIFY2(colours.size() > 2 && colours.size() <= 16, qPrintable(QString::number(colours.size())));
        const QFontInfo font(form.font());
        QCOMPARE(font.family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(font.pixelSize(), 11);

        // the window's own children, in creation order
        QWidget *client = window->get(QStringLiteral("clientArea"));
        QStringList children;
        // Takes children of every type, not just widgets, so an added layout or helper object
        // would fail the comparison as well.
        for (const QObject *child : client->children())
            children << child->objectName();
        QCOMPARE(children, (QStringList{"Label28", "PageControl1", "Panel1"}));

        auto *rules = window->get<ClassicLabel>(QStringLiteral("Label28"));
        QCOMPARE(rules->pos(), QPoint(40, 16));
        // Only the width is fixed; the height is bounded by the containment check further down.
        QCOMPARE(rules->width(), 757);
        QVERIFY(rules->isHidden()); // not merely covered: shown only at the end
        QCOMPARE(QFontInfo(rules->font()).family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(QFontInfo(rules->font()).pixelSize(), 48);
        QCOMPARE(rules->palette().color(QPalette::Window), activeCaption);
        QVERIFY(rules->autoFillBackground());
        // The rectangle is that of the page control, as tabs() checks it. A label inside it is
        // covered completely while the pages are visible.
        QVERIFY(QRect(16, 16, 801, 601).contains(rules->geometry()));
        const QString text = rules->text();
        // Checked ahead of the content so that a lost or added space shows up as a plain number.
        QCOMPARE(text.size(), 330);
        // The runs of spaces belong to the text and are written by count to keep them readable.
        // The scores add up: eight questions at 1 point, plus 3, plus 11, give the 22 at the top
        // of the last range.
        const QString expected = QString(13, u' ') + "Обработка результатов." + QString(10, u' ') +
                                 "1, 2, 3, 4, 5, 7, 8, 9 вопросы -" + QString(2, u' ') +
                                 "по 1 баллу; 6 вопрос - 3 баллла;10 вопрос - 11 баллов." +
                                 QString(44, u' ') + "\"Плохо\" от 0 до 7 баллов; " +
                                 "\"Удовлетворительно\" от 8 до 14 баллов;" + QString(36, u' ') +
                                 "\"Хорошо\" от 15 до 19 баллов;" + QString(3, u' ') +
                                 "\"Отлично\" от 20 до 22!";
        QCOMPARE(text, expected);
        QVERIFY(window->pages()->isVisible()); // and, created later, lies over the rules

        // Same class as the panels on the pages but with another look: sky blue, bold and in the
        // small sans face, so the expectations of pageControl do not apply to it.
        auto *verdict = window->get<QLabel>(QStringLiteral("Panel1"));
        QCOMPARE(verdict->metaObject()->className(), "Panel");
        QCOMPARE(verdict->geometry(), QRect(16, 632, 801, 49));
        QCOMPARE(verdict->text(), QString());
        QCOMPARE(verdict->palette().color(QPalette::Window), skyBlue);
        QCOMPARE(verdict->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(QFontInfo(verdict->font()).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(QFontInfo(verdict->font()).pixelSize(), 11);
        QVERIFY(QFontInfo(verdict->font()).bold());
        QCOMPARE(verdict->focusPolicy(), Qt::NoFocus);
        QCOMPARE(verdict->frameShape(), QFrame::Panel);
        QCOMPARE(verdict->frameShadow(), QFrame::Raised);
        QCOMPARE(verdict->lineWidth(), 1);
    }

    // A font that names a face not installed costs a search through fontconfig's fallbacks each
    // time it is loaded; every font the window uses names the face it gets.
    void fontsNameInstalledFaces()
    {
        // findChildren searches all levels but leaves out the form itself, which is added on the
        // next line.
        QList<QWidget *> widgets = window->form.findChildren<QWidget *>();
        widgets << &window->form;
        for (const QWidget *widget : widgets) {
            const QFont font = widget->font();
            // family() is the name asked for and QFontInfo gives the face obtained; they agree
            // only if that face exists. A list of several families would mean fallbacks are in
            // use, hence the count of one.
            QVERIFY2(font.families().size() == 1 && QFontInfo(font).family() == font.family(),
                     qPrintable(widget->objectName() + ": " + font.families().join(u',')));
        }
        // Widgets that are given no font of their own start from the application font, so it is
        // held to the same rule.
        QCOMPARE(QFontInfo(QApplication::font()).family(), QApplication::font().family());
    }

    // Renders each page to a PNG for viewing by eye; nothing is compared with a stored image. It
    // is the one slot that switches tabs.
    void saveScreenshots()
    {
        // Saving an image does not create directories. mkpath creates missing parents too and
        // accepts a path that already exists.
        QDir().mkpath(QStringLiteral(ARTIFACTS_DIR));
        QTabWidget *pages = window->pages();
        for (int i = 0; i < 10; ++i) {
            pages->setCurrentIndex(i);
            // Joining the macro to the file name works only while ARTIFACTS_DIR expands to a
            // string literal. The files are page1.png to page10.png, and a later run overwrites
            // them.
            QVERIFY(window->form.grab().save(QStringLiteral(ARTIFACTS_DIR "/page%1.png").arg(i + 1)));
        }
        // Back to the first page, the state that tabs() expects.
        pages->setCurrentIndex(0);
    }
};

// The moc include that follows is needed because a Q_OBJECT class defined in a .cpp file must have
// its generated meta-object code compiled in that same file; Qt Test finds the slots through it.
QUIZ_TEST_MAIN(LayoutTest)
#include "layout_test.moc"
