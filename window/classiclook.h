#pragma once

class QApplication;

// The classic three-dimensional look the quiz was designed in, and the fonts that stand in for
// its Windows faces. Call once, before any window is built.
void setUpClassicLook(QApplication &app);
