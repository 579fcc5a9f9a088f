#include "engine/graphics/draw2d/draw_2d_wait.h"

void WaitWhileInactiveOnPlatform() {}
