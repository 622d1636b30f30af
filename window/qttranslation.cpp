/*
 * Loads the embedded catalogue into a translator owned by the application; on failure it is
 * deleted at once.
 */
#include "qttranslation.h"

#include <QCoreApplication>
#include <QTranslator>

bool installQtTranslation(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral(":/translations/qtbase_ru.qm")) && app.installTranslator(translator))
        return true;
    delete translator;
    return false;
}
