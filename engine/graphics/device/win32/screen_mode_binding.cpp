// The screen-mode code's system calls on Windows: the display settings of the primary
// display and the library's own window, pump and fatal stop.
#include <windows.h>

#include <cstring>

#include "engine/core/base/abort_with_log.h"
#include "engine/core/system/message_pump.h"
#include "engine/core/system/window.h"
#include "engine/graphics/device/screen_mode_calls.h"

namespace {

int ChangeDisplayMode(int width, int height, int colorBits, int frequency, int fullScreen) {
  DEVMODEA mode;
  std::memset(&mode, 0, sizeof mode);
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  mode.dmBitsPerPel = static_cast<DWORD>(colorBits);
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  if (frequency > 0) {
    mode.dmFields |= DM_DISPLAYFREQUENCY;
    mode.dmDisplayFrequency = static_cast<DWORD>(frequency);
  }
  const LONG result = ChangeDisplaySettingsA(&mode, fullScreen ? CDS_FULLSCREEN : 0);
  return result == DISP_CHANGE_SUCCESSFUL ? 0 : -1;
}

int EnumDisplayMode(int index, int* width, int* height, int* colorBits, int* frequency) {
  DEVMODEA mode;
  std::memset(&mode, 0, sizeof mode);
  mode.dmSize = sizeof mode;
  if (!EnumDisplaySettingsA(nullptr, static_cast<DWORD>(index), &mode)) return -1;
  *width = static_cast<int>(mode.dmPelsWidth);
  *height = static_cast<int>(mode.dmPelsHeight);
  *colorBits = static_cast<int>(mode.dmBitsPerPel);
  *frequency = static_cast<int>(mode.dmDisplayFrequency);
  return 0;
}

const ScreenModeCalls g_platformScreenModeCalls = {ChangeDisplayMode, EnumDisplayMode, ApplyWindowStyle, PumpMessages,
                                                   AbortWithLog};

}  // namespace

const ScreenModeCalls* GetPlatformScreenModeCalls() { return &g_platformScreenModeCalls; }
