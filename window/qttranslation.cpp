#include "qttranslation.h"

#include <QCoreApplication>
#include <QTranslator>

bool installQtTranslation(QCoreApplication &app, const QString &directory)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ru"), directory) && app.installTranslator(translator))
        return true;
    delete translator;
    return false;
}
