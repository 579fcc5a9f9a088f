#include "engine/graphics/draw2d/draw_2d_wait.h"

#include "engine/core/system/message_pump.h"

void WaitWhileInactiveOnPlatform() { WaitWhileInactive(); }
