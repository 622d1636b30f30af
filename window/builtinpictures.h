#pragma once

class PictureBox;

// Puts the picture built into the program for `box` in it, found by the box's name; a box whose
// name has none is left empty. Shared by the window and the Designer plugin, so that the form
// shows in Designer the pictures the pupil sees.
void showBuiltInPicture(PictureBox *box, int logicalDpiY);
