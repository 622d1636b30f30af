#pragma once

class QApplication;

// For an instrumented build (QUIZ_TRACE_INPUT): every input event, focus change and window move
// written to stderr with its time, as Qt receives and delivers them.
void installInputTrace(QApplication &app);
