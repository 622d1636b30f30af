#pragma once

#include <QLibraryInfo>
#include <QString>

class QCoreApplication;

// Qt's own strings (the entry boxes' context menu, the standard buttons) in Russian, like the
// rest of the window, whatever the desktop's language. Without Qt's translation file the
// program runs on with Qt's English strings.
bool installQtTranslation(QCoreApplication &app,
                          const QString &directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
