// Qt's own strings in the window: Russian from the translation the program carries, whatever the
// system has installed; English only while no translation is installed.
#include "qttranslation.h"
#include "quizwindow.h"

#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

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

QList<QTranslator *> installedTranslators()
{
    return qApp->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly);
}

} // namespace

class TranslationTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        for (QTranslator *translator : installedTranslators()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    // Without it the menu is Qt's English: what the checks below would see if it were not built in.
    void englishWithoutTranslation()
    {
        QuizWindow window;
        QCOMPARE(contextMenuEntries(window.get<QLineEdit>(QStringLiteral("Edit1"))).value(0),
                 QStringLiteral("&Undo"));
    }

    void builtIntoTheProgram()
    {
        QVERIFY(installQtTranslation(*qApp));
        const QList<QTranslator *> translators = installedTranslators();
        QCOMPARE(translators.size(), 1);
        // Read from the program's resources, not from the system's translations folder.
        QCOMPARE(translators.constFirst()->filePath(), QStringLiteral(":/translations/qtbase_ru.qm"));
        QCOMPARE(translators.constFirst()->language(), QStringLiteral("ru_RU"));
    }

    void contextMenuInRussian_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("page 2") << "Edit1";
        QTest::newRow("page 7") << "Edit5";
    }

    void contextMenuInRussian()
    {
        QFETCH(QString, edit);
        QVERIFY(installQtTranslation(*qApp));
        QuizWindow window;
        const QStringList expected{"&Отменить действие", "&Повторить действие", "&Вырезать", "&Копировать",
                                   "В&ставить", "Удалить", "Выделить всё"};
        QCOMPARE(contextMenuEntries(window.get<QLineEdit>(edit)), expected);
    }

    void endMessageButtonStaysOk()
    {
        QVERIFY(installQtTranslation(*qApp));
        QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("КОНЕЦ ТЕСТИРОВАНИЯ!!!"), QMessageBox::Ok);
        QCOMPARE(box.buttons().size(), 1);
        QCOMPARE(box.buttons().constFirst()->text(), QStringLiteral("OK"));
    }
};

QUIZ_TEST_MAIN(TranslationTest)
#include "translation_test.moc"
