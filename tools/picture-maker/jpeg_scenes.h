#pragma once

#include <QPainter>

// Each paints one picture on a painter whose coordinates are the picture's natural pixels,
// over a white ground.
namespace scenes {

void lifebuoy(QPainter &p);        // Image1
void floppy(QPainter &p);          // Image2
void computer(QPainter &p);        // Image11
void printer(QPainter &p);         // Image12
void rosesDvd(QPainter &p);        // Image13
void toyAlarmClock(QPainter &p);   // Image14
void mouse(QPainter &p);           // Image10
void cookware(QPainter &p);        // Image3
void notepad(QPainter &p);         // Image4
void pencilStub(QPainter &p);      // Image15
void exerciseBook(QPainter &p);    // Image16
void writingPencil(QPainter &p);   // Image17
void notebook(QPainter &p);        // Image18
void scissors(QPainter &p);        // Image19
void shapeBoard(QPainter &p);      // Image5
void gymnast(QPainter &p);         // Image6
void hares(QPainter &p);           // Image20
void kitten(QPainter &p);          // Image21
void aquariumPlanted(QPainter &p); // Image7
void aquariumGrown(QPainter &p);   // Image22
void aquariumHalf(QPainter &p);    // Image23

} // namespace scenes
