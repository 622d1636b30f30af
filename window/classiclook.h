#pragma once

class QApplication;
class QFont;
class QString;

// The classic three-dimensional look the quiz was designed in, and the fonts that stand in for
// its Windows faces. Call once, before any window is built. The application's font becomes the
// pages' font; a window that writes in the desktop's font sets it itself.
void setUpClassicLook(QApplication &app);

// A font of the layout, "MS Sans Serif" or "Times New Roman", `pixels` high. It names only the
// face that stands in for the designed one: a missing face, or any second name, would make Qt
// search fontconfig's fallbacks as the font is loaded.
QFont designedFont(const QString &family, int pixels, bool bold = false);
