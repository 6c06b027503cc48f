#pragma once
// The display the cameras draw to. The window layer (or a test) sets the size; the safe area is
// the whole screen unless one was injected.
#include "engine/core/math.h"

namespace engine::Screen {
int width();
int height();
float dpi();
// The part of the screen not covered by notches or rounded corners, in pixels (lower-left origin).
Rect safeArea();

void SetResolution(int width, int height);
void SetDpi(float dpi);
void SetSafeArea(Rect area);
// Back to "the whole screen".
void ClearSafeArea();
}  // namespace engine::Screen
