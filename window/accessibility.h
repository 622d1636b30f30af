#pragma once

// Tells assistive technology what the classic controls are: the window is a frame, and a tick
// box or an option reports the whole box it occupies and reacts to, not the style's click band.
void installAccessibility();
