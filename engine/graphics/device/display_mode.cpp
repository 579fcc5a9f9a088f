// The display-mode list lives on the process heap rather than the engine's allocator:
// it is the system's answer, kept from its first use to the end of the graphics system.
#include <cstdlib>

#include "engine/graphics/device/display_mode.h"
#include "engine/graphics/device/screen_mode_calls.h"

namespace {

const int kLowestListedBits = 16;

DisplayMode* g_modes = nullptr;
int g_count = 0;
bool g_built = false;

// The index-th mode the system enumerates; false past the last.
bool Enumerate(int index, DisplayMode* mode) {
  return GetScreenModeCalls()->enumDisplayMode(index, &mode->width, &mode->height, &mode->colorBits,
                                               &mode->refreshRate) == 0;
}

}  // namespace

int BuildDisplayModeList() {
  FreeDisplayModeList();
  g_built = true;
  int usable = 0;
  DisplayMode mode;
  for (int i = 0; Enumerate(i, &mode); ++i) {
    if (mode.colorBits >= kLowestListedBits) ++usable;
  }
  if (usable == 0) return 0;
  g_modes = static_cast<DisplayMode*>(std::malloc(sizeof(DisplayMode) * static_cast<size_t>(usable)));
  if (g_modes == nullptr) return 0;
  // The second pass keeps to the first one's count should the system's answer change.
  for (int i = 0; g_count < usable && Enumerate(i, &mode); ++i) {
    if (mode.colorBits >= kLowestListedBits) g_modes[g_count++] = mode;
  }
  return 0;
}

void FreeDisplayModeList() {
  std::free(g_modes);
  g_modes = nullptr;
  g_count = 0;
  g_built = false;
}

int GetDisplayModeCount() {
  if (!g_built) BuildDisplayModeList();
  return g_count;
}

DisplayMode QueryDisplayMode(int index) {
  if (index < 0 || index >= GetDisplayModeCount()) return DisplayMode{-1, -1, -1, -1};
  return g_modes[index];
}

int IsDisplayModeAvailable(int width, int height, int colorBits) {
  const int count = GetDisplayModeCount();
  for (int i = 0; i < count; ++i) {
    const DisplayMode& mode = g_modes[i];
    if (mode.width == width && mode.height == height && mode.colorBits == colorBits) return 1;
  }
  return 0;
}

int HasDisplayModeOfSize(int width, int height) {
  const int count = GetDisplayModeCount();
  for (int i = 0; i < count; ++i) {
    if (g_modes[i].width == width && g_modes[i].height == height) return 1;
  }
  return 0;
}
