#include "engine/graphics/draw_2d_wait.h"

void WaitWhileInactiveOnPlatform() {}
