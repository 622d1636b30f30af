// Random clicks and keys, seeded, with the rules of an attempt checked after every event: each
// page counts once, the score stays in its range, a locked page keeps its answer, and after the
// end nothing changes any more. QUIZ_MONKEY_EVENTS sets the events per seed for a longer run.
// Every event carries a time of the test's own clock, so a seed plays the same at any speed.
#include "quizwindow.h"

#include "answerkey.h"
#include "radiogroup.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <random>

namespace {

constexpr int lowestScore = -9;
constexpr int highestScore = 22;
// Past the end a window gets this many more events before a fresh attempt starts.
constexpr int eventsAfterEnd = 60;

int eventsPerSeed()
{
    bool ok = false;
    const int events = qEnvironmentVariableIntValue("QUIZ_MONKEY_EVENTS", &ok);
    return ok && events > 0 ? events : 2000;
}

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The answer controls of a page as a pupil sees them, one string per control.
QStringList answerControls(const QuizWindow &window, const quiz::KeyEntry &entry)
{
    QStringList state;
    for (std::string_view name : entry.controls) {
        QWidget *control = window.get(fromView(name));
        if (auto *group = qobject_cast<RadioGroup *>(control))
            state << QString::number(group->itemIndex());
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            state << edit->text();
        else if (auto *box = qobject_cast<QCheckBox *>(control))
            state << (box->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear"));
    }
    return state;
}

quiz::AnswerState answerOf(const QuizWindow &window, const quiz::KeyEntry &entry)
{
    QWidget *first = window.get(fromView(entry.controls.front()));
    if (auto *group = qobject_cast<RadioGroup *>(first))
        return quiz::ChoiceAnswer{group->itemIndex()};
    if (auto *edit = qobject_cast<QLineEdit *>(first))
        return quiz::TextAnswer{edit->text().toStdString()};
    quiz::TicksAnswer ticks;
    for (std::string_view name : entry.controls) {
        if (window.get<QCheckBox>(fromView(name))->isChecked())
            ticks.boxes.insert(fromView(name).mid(int(std::string_view("CheckBox").size())).toInt());
    }
    return ticks;
}

// Everything that may still change while the quiz runs and must not after it ended.
struct Snapshot
{
    int score = 0;
    QList<QStringList> controls;
    QList<bool> open;
    bool pagesShown = true;
    int currentPage = 0;
    QString verdict;
    QColor verdictColour;
    bool operator==(const Snapshot &) const = default;
};

QString difference(const Snapshot &before, const Snapshot &after)
{
    QStringList changes;
    if (before.score != after.score)
        changes << QStringLiteral("score %1 to %2").arg(before.score).arg(after.score);
    for (int i = 0; i < 10; ++i) {
        if (before.controls.at(i) != after.controls.at(i) || before.open.at(i) != after.open.at(i))
            changes << QStringLiteral("page %1").arg(i + 1);
    }
    if (before.pagesShown != after.pagesShown)
        changes << QStringLiteral("page area shown");
    if (before.currentPage != after.currentPage)
        changes << QStringLiteral("page in front %1 to %2").arg(before.currentPage + 1).arg(after.currentPage + 1);
    if (before.verdict != after.verdict || before.verdictColour != after.verdictColour)
        changes << QStringLiteral("verdict");
    return changes.join(QStringLiteral(", "));
}

// Closes the end message whenever it comes up, by one of the ways a pupil has.
class MessageCloser : public QObject
{
public:
    explicit MessageCloser(std::mt19937 &random) : m_random(random)
    {
        connect(&m_timer, &QTimer::timeout, this, &MessageCloser::check);
        m_timer.start(2);
    }
    int shown = 0;

private:
    void check()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        ++shown;
        switch (m_random() % 3) {
        case 0: QTest::keyClick(box, Qt::Key_Return); break;
        case 1: QTest::keyClick(box, Qt::Key_Escape); break;
        default: QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton); break;
        }
    }

    std::mt19937 &m_random;
    QTimer m_timer;
};

const QString cyrillic = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");

class Attempt
{
public:
    explicit Attempt(std::mt19937 &random) : m_random(random), m_closer(random)
    {
        for (int page = 1; page <= 10; ++page)
            m_locked << QStringList();
    }

    bool ended() const { return !m_window.sheet(10)->isEnabled(); }

    // Sends one random event and returns what it was, for the failure message.
    QString poke()
    {
        QWindow *target = m_window.form.windowHandle();
        m_time += 100; // a pupil's pace; QTest's clicks keep a clock of their own, as steady
        const int kind = pick(28);
        if (kind < 12) {
            const QPoint at(pick(m_window.form.width()), pick(m_window.form.height()));
            QTest::mouseClick(target, Qt::LeftButton, {}, at);
            return QStringLiteral("click at %1,%2").arg(at.x()).arg(at.y());
        }
        struct Key { Qt::Key key; Qt::KeyboardModifiers modifiers; const char *name; };
        static const Key keys[] = {
            {Qt::Key_Return, Qt::NoModifier, "Enter"},
            {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"},
            {Qt::Key_Space, Qt::NoModifier, "space"},
            {Qt::Key_Tab, Qt::NoModifier, "Tab"},
            {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
            {Qt::Key_Tab, Qt::ControlModifier, "Ctrl+Tab"},
            {Qt::Key_Left, Qt::NoModifier, "Left"},
            {Qt::Key_Right, Qt::NoModifier, "Right"},
            {Qt::Key_Up, Qt::NoModifier, "Up"},
            {Qt::Key_Down, Qt::NoModifier, "Down"},
            {Qt::Key_Escape, Qt::NoModifier, "Escape"},
            {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
        };
        const int which = kind - 12;
        if (which < int(std::size(keys))) {
            const char text = QTest::keyToAscii(keys[which].key);
            clickKey(target, keys[which].key, keys[which].modifiers,
                     text ? QString(QLatin1Char(text)) : QString(), m_time);
            return QString::fromLatin1(keys[which].name);
        }
        if (which % 2 == 0) {
            const char letter = char('a' + pick(26));
            clickKey(target, QTest::asciiToKey(letter), Qt::NoModifier, QString(QLatin1Char(letter)), m_time);
            return QStringLiteral("letter %1").arg(letter);
        }
        const QString letter(cyrillic.at(pick(int(cyrillic.size()))));
        clickKey(target, Qt::Key_unknown, Qt::NoModifier, letter, m_time);
        return QStringLiteral("letter %1").arg(letter);
    }

    // Checks every rule after an event; returns what was broken, or nothing.
    QString check()
    {
        const Snapshot now = snapshot();
        if (now.score < lowestScore || now.score > highestScore)
            return QStringLiteral("score %1 out of range").arg(now.score);
        int expected = 0;
        bool newlyLocked = false;
        for (int page = 1; page <= 10; ++page) {
            const int i = page - 1;
            if (now.open.at(i)) {
                if (!m_locked.at(i).isEmpty())
                    return QStringLiteral("page %1 opened again after it was locked").arg(page);
                continue;
            }
            if (m_locked.at(i).isEmpty()) {
                m_locked[i] = now.controls.at(i);
                newlyLocked = true;
            } else if (now.controls.at(i) != m_locked.at(i)) {
                return QStringLiteral("locked page %1 changed from [%2] to [%3]")
                    .arg(page).arg(m_locked.at(i).join(u'|'), now.controls.at(i).join(u'|'));
            }
            expected += m_key.points(page, answerOf(m_window, m_key.entry(page)));
        }
        // A page counted twice would leave the score off the sum of the locked pages.
        if (now.score != expected)
            return QStringLiteral("score %1, but the locked pages earn %2").arg(now.score).arg(expected);
        if (now.score != m_last.score && !newlyLocked)
            return QStringLiteral("score moved from %1 to %2 with no page confirmed")
                .arg(m_last.score).arg(now.score);
        if (m_ended && !(now == m_last))
            return QStringLiteral("the window changed after the end: %1 (keys went to %2)")
                .arg(difference(m_last, now), keyReceiver());
        if (ended() && !m_ended) {
            if (m_closer.shown != 1)
                return QStringLiteral("end message shown %1 times at the end").arg(m_closer.shown);
            if (now.pagesShown)
                return QStringLiteral("page area still shown after the end");
            m_ended = true;
        } else if (m_closer.shown != (m_ended ? 1 : 0)) {
            return QStringLiteral("end message shown %1 times").arg(m_closer.shown);
        }
        m_last = now;
        return QString();
    }

private:
    QString keyReceiver() const
    {
        const QWidget *widget = m_window.form.focusWidget();
        if (!widget)
            return QStringLiteral("the window");
        return QStringLiteral("%1 %2%3").arg(QLatin1String(widget->metaObject()->className()),
                                              widget->objectName(),
                                              widget->isVisible() ? QString() : QStringLiteral(", hidden"));
    }

    int pick(int bound) { return int(m_random() % unsigned(bound)); }

    Snapshot snapshot() const
    {
        Snapshot shot;
        shot.score = m_window.score.value();
        for (int page = 1; page <= 10; ++page) {
            shot.controls << answerControls(m_window, m_key.entry(page));
            shot.open << m_window.sheet(page)->isEnabled();
        }
        shot.pagesShown = m_window.pages()->isVisible();
        shot.currentPage = m_window.pages()->currentIndex();
        auto *panel = m_window.get<QLabel>(QStringLiteral("Panel1"));
        shot.verdict = panel->text();
        shot.verdictColour = panel->palette().color(QPalette::WindowText);
        return shot;
    }

    std::mt19937 &m_random;
    QuizWindow m_window;
    MessageCloser m_closer;
    const quiz::AnswerKey m_key;
    QList<QStringList> m_locked; // answer state at the lock, empty while open
    Snapshot m_last;
    bool m_ended = false;
    quint64 m_time = 0; // milliseconds by the test's clock
};

} // namespace

class MonkeyTest : public QObject
{
    Q_OBJECT

private slots:
    void randomEvents_data()
    {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed : {1u, 2u, 3u, 20261220u, 4242u, 777u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }

    void randomEvents()
    {
        QFETCH(unsigned, seed);
        std::mt19937 random(seed);
        const int events = eventsPerSeed();
        int attempts = 0, ended = 0;
        auto attempt = std::make_unique<Attempt>(random);
        int sinceEnd = 0;
        QStringList recent; // the events that led up to a failure
        for (int event = 0; event < events; ++event) {
            recent << attempt->poke();
            if (recent.size() > 12)
                recent.removeFirst();
            QCoreApplication::processEvents(); // paints, as the window would between events
            const QString broken = attempt->check();
            if (!broken.isEmpty())
                QFAIL(qPrintable(QStringLiteral("event %1 of attempt %2: %3; last events: %4")
                                     .arg(event).arg(attempts + 1).arg(broken, recent.join(QStringLiteral(", ")))));
            if (attempt->ended() && ++sinceEnd > eventsAfterEnd) {
                ++attempts;
                ++ended;
                attempt = std::make_unique<Attempt>(random);
                sinceEnd = 0;
                recent.clear();
            }
        }
        // The run must have reached the end often enough to test what follows it.
        QVERIFY2(ended >= 3, qPrintable(QStringLiteral("only %1 attempts ended").arg(ended)));
    }
};

QUIZ_TEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
