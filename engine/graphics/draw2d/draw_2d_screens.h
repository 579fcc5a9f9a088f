// The software renderer's draw target and blend image, kept in step with the render
// screen and the blend source (the screen itself: software_screen.h).
#pragma once

#include "engine/graphics/draw2d/software_screen.h"

// Where software drawing goes now, and the blend image it reads (null when none).
MEMIMG* CurrentDrawTarget();
const MEMIMG* CurrentBlendImage();

// Software drawing goes to the screen (a special screen value) or into an image's view.
// -1 for an image that is invalid or has no view.
int SelectSoftwareDrawTarget(int screen);
// A view that is going away stops being the draw target: drawing returns to the screen.
void ForgetSoftwareDrawTarget(const MEMIMG* view);
