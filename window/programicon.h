#pragma once

#include <QIcon>

// The program's own 32 x 32 icon in 16 colours, for the application and its window. It is built
// from pixel data compiled into the program, which Qt reads without loading its image plugins.
QIcon programIcon();
