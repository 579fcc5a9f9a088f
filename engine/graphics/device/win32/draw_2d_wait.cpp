#include "engine/graphics/device/draw_2d_wait.h"

#include "engine/core/system/message_pump.h"

void WaitWhileInactiveOnPlatform() { WaitWhileInactive(); }
