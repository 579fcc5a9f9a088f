#include "engine/graphics/device/screen_mode_calls.h"

namespace {
const ScreenModeCalls* g_calls = nullptr;
}  // namespace

void SetScreenModeCalls(const ScreenModeCalls* calls) { g_calls = calls; }

const ScreenModeCalls* GetScreenModeCalls() { return g_calls != nullptr ? g_calls : GetPlatformScreenModeCalls(); }
