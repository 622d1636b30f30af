// A million characters in an entry box: the box keeps them all, confirming scores the whole text
// exactly, and the page still paints afterwards. The time it takes is measured in bench/.
#include "answering.h"
#include "quizwindow.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr qsizetype million = 1'000'000;

void paste(QLineEdit *edit, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// Whether the box shows any dark text pixels on its white field.
bool showsText(QLineEdit *edit)
{
    const QImage shot = edit->grab().toImage();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 100)
                return true;
    return false;
}

} // namespace

class LongTextTest : public QObject
{
    Q_OBJECT

private slots:
    void millionCharacters_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("replacement"); // pasted over the whole text when not empty
        QTest::addColumn<bool>("typedReplacement"); // typed key by key instead of pasted
        QTest::addColumn<int>("points");

        const quiz::AnswerKey key;
        const QString digits = firstAccepted(key.entry(8)), word = firstAccepted(key.entry(9));
        QTest::newRow("a million characters earn nothing")
            << 8 << "Edit4" << QString(million, u'x') << QString() << false << 0;
        QTest::newRow("the right answer repeated is still wrong")
            << 8 << "Edit4" << digits.repeated(million / digits.size()) << QString() << false << 0;
        QTest::newRow("right answer then a million spaces: nothing is trimmed")
            << 9 << "Edit5" << word + QString(million - word.size(), u' ') << QString() << false << 0;
        QTest::newRow("a million replaced by pasting the answer")
            << 8 << "Edit4" << QString(million, u'x') << digits << false << 1;
        QTest::newRow("a million of Cyrillic replaced by typing the answer")
            << 9 << "Edit5" << QString(million, u'Ж') << word << true << 1;
    }

    void millionCharacters()
    {
        QFETCH(int, page);
        QFETCH(QString, edit);
        QFETCH(QString, pasted);
        QFETCH(QString, replacement);
        QFETCH(bool, typedReplacement);
        QFETCH(int, points);

        QuizWindow window;
        window.pages()->setCurrentWidget(window.sheet(page));
        auto *box = window.get<QLineEdit>(edit);
        QTest::mouseClick(box, Qt::LeftButton);
        paste(box, pasted);
        QCOMPARE(box->text().size(), pasted.size());
        QCOMPARE(box->text(), pasted);
        // a few more keys typed onto the long text are taken as well
        typeText(box, QStringLiteral("ab"));
        QCOMPARE(box->text().size(), pasted.size() + 2);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Backspace);
        if (!replacement.isEmpty()) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            if (typedReplacement)
                typeText(box, replacement);
            else
                paste(box, replacement);
            QCOMPARE(box->text(), replacement);
        }

        const int before = window.score.value();
        QTest::mouseClick(window.sheet(page)->findChild<QPushButton *>(), Qt::LeftButton);
        QCOMPARE(window.score.value() - before, points);
        QVERIFY(!window.sheet(page)->isEnabled());

        // the locked page, brought back, still paints its long text
        window.pages()->setCurrentWidget(window.sheet(page));
        box->setCursorPosition(0);
        window.sheet(page)->repaint();
        QVERIFY(showsText(box));
        QCOMPARE(box->text().size(), replacement.isEmpty() ? pasted.size() : replacement.size());
    }
};

QUIZ_TEST_MAIN(LongTextTest)
#include "longtext_test.moc"
