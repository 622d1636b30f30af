// Qt's own strings in the window: English without Qt's translation file, Russian with it.
#include "qttranslation.h"
#include "quizwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The entries of an entry box's own context menu, without their shortcuts.
QStringList contextMenuEntries(QLineEdit *edit)
{
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    QStringList entries;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            entries << action->text().section(u'\t', 0, 0);
    return entries;
}

// Installs Qt's Russian strings once for the rest of the run; false when the file is missing.
bool russianQt()
{
    static const bool installed = QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ru.qm")
        && installQtTranslation(*qApp);
    return installed;
}

} // namespace

class TranslationTest : public QObject
{
    Q_OBJECT

private slots:
    void missingTranslationLeavesQtEnglish()
    {
        QVERIFY(!installQtTranslation(*qApp, QDir::temp().filePath(QStringLiteral("no-such-folder"))));
        QuizWindow window;
        QCOMPARE(contextMenuEntries(window.get<QLineEdit>(QStringLiteral("Edit1"))).value(0),
                 QStringLiteral("&Undo"));
    }

    void contextMenuInRussian_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("page 2") << "Edit1";
        QTest::newRow("page 7") << "Edit5";
    }

    void contextMenuInRussian()
    {
        if (!russianQt())
            QSKIP("Qt's Russian translation is missing: install qt6-translations-l10n");
        QFETCH(QString, edit);
        QuizWindow window;
        const QStringList expected{"&Отменить действие", "&Повторить действие", "&Вырезать", "&Копировать",
                                   "В&ставить", "Удалить", "Выделить всё"};
        QCOMPARE(contextMenuEntries(window.get<QLineEdit>(edit)), expected);
    }

    void endMessageButtonStaysOk()
    {
        if (!russianQt())
            QSKIP("Qt's Russian translation is missing: install qt6-translations-l10n");
        QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("КОНЕЦ ТЕСТИРОВАНИЯ!!!"), QMessageBox::Ok);
        QCOMPARE(box.buttons().size(), 1);
        QCOMPARE(box.buttons().constFirst()->text(), QStringLiteral("OK"));
    }
};

QUIZ_TEST_MAIN(TranslationTest)
#include "translation_test.moc"
