// Linux has no display modes and no library window: mode changes fail, no mode is
// listed, the window steps do nothing, and a fatal stop ends the process after its log
// line.
#include <cstdlib>

#include "engine/core/base/log.h"
#include "engine/graphics/device/screen_mode_calls.h"

namespace {

int NoModeChange(int, int, int, int, int) { return -1; }
int NoModes(int, int*, int*, int*, int*) { return -1; }
int NothingToApply() { return 0; }
void Abort(const char* text) {
  LogWrite(text);
  LogWrite("\n");
  std::abort();
}

const ScreenModeCalls g_platformScreenModeCalls = {NoModeChange, NoModes, NothingToApply, NothingToApply, Abort};

}  // namespace

const ScreenModeCalls* GetPlatformScreenModeCalls() { return &g_platformScreenModeCalls; }
