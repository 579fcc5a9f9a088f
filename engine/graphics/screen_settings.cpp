#include "engine/graphics/screen_settings.h"

#include "engine/softrender/softrender.h"

int SetScreenMode(int width, int height, int colorBits, int refreshRate) {
  StoreScreenMode(width, height, colorBits, refreshRate);
  SetMemImageDefaultColorType(colorBits == 32 ? 1 : 0);
  return 0;
}

// The display-mode list belongs to the graphics start-up, which is not built yet: no
// mode is known, so a full-screen request falls back to a window.
int GetDisplayModeCount() { return 0; }
DisplayMode QueryDisplayMode(int) { return DisplayMode{0, 0, 0, 0}; }

int HasDisplayModeOfSize(int width, int height) {
  const int count = GetDisplayModeCount();
  for (int i = 0; i < count; ++i) {
    const DisplayMode mode = QueryDisplayMode(i);
    if (mode.width == width && mode.height == height) return 1;
  }
  return 0;
}
