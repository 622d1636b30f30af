#pragma once

#include <QString>

// The title a classic desktop program got when it set none: its file name without the folder,
// cut before the first dot, the first character as it is and the rest in lower case.
QString applicationTitle(const QString &executablePath);
