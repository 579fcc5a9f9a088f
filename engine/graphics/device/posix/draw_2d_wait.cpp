#include "engine/graphics/device/draw_2d_wait.h"

void WaitWhileInactiveOnPlatform() {}
