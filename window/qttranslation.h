#pragma once

class QCoreApplication;

// Qt's own strings (the entry boxes' context menu, the standard buttons) in Russian, like the
// rest of the window, whatever the desktop's language and whatever translations are installed:
// the program carries Qt's Russian translation in its resources.
bool installQtTranslation(QCoreApplication &app);
