#pragma once

#include "picture.h"

// Reading pictures from files, for the tests, the fuzzers and the tools: the program's own
// pictures are built into it (quizpicturefiles, never linked into the program).

// Reads the file (a Qt resource path or a plain path) and picks the reader by content, as
// loadPicture() of data does.
std::unique_ptr<Picture> loadPicture(const QString &path, int logicalDpiY);
