#include "engine/graphics/device/screen_mode_calls.h"

namespace {
const ScreenModeCalls* g_screenModeCalls = nullptr;
}  // namespace

void SetScreenModeCalls(const ScreenModeCalls* calls) { g_screenModeCalls = calls; }

const ScreenModeCalls* GetScreenModeCalls() {
  return g_screenModeCalls != nullptr ? g_screenModeCalls : GetPlatformScreenModeCalls();
}
