#include "engine/core/system/screen_settings.h"

#include "engine/core/base/engine_status.h"
#include "engine/core/base/matrix_functions.h"
#include "engine/core/system/window_hooks.h"

namespace {

struct ScreenSettings {
  int mainWidth;
  int mainHeight;
  int drawWidth;
  int drawHeight;
  int colorBits;
  int refreshRate;
  int doubled320x240;
  int softwareOnly;
  int lowResolution;
};

ScreenSettings g_screen;

bool Is320x240(int width, int height) { return width == 320 && height == 240; }

}  // namespace

void StoreScreenMode(int width, int height, int colorBits, int refreshRate) {
  SetLogicalScreenSize(width, height);
  g_screen.colorBits = colorBits;
  g_screen.refreshRate = refreshRate;
}

void SetLogicalScreenSize(int width, int height) {
  g_screen.mainWidth = width;
  g_screen.mainHeight = height;
  if (IsScreenShownDoubled() && width == kDoubledScreenWidth && height == kDoubledScreenHeight) {
    g_screen.drawWidth = 320;
    g_screen.drawHeight = 240;
  } else {
    g_screen.drawWidth = width != 0 ? width : 640;
    g_screen.drawHeight = height != 0 ? height : 480;
  }
  SetProjectionScreenSize(g_screen.drawWidth, g_screen.drawHeight);
}

int GetStoredScreenMode(int* width, int* height, int* colorBits) {
  if (width != nullptr) *width = g_screen.mainWidth;
  if (height != nullptr) *height = g_screen.mainHeight;
  if (colorBits != nullptr) *colorBits = g_screen.colorBits;
  return 0;
}

int GetLogicalScreenSize(int* width, int* height) {
  if (width != nullptr) *width = g_screen.drawWidth != 0 ? g_screen.drawWidth : 640;
  if (height != nullptr) *height = g_screen.drawHeight != 0 ? g_screen.drawHeight : 480;
  return 0;
}

int GetMainScreenSize(int* width, int* height) {
  if (width != nullptr) *width = g_screen.mainWidth != 0 ? g_screen.mainWidth : 640;
  if (height != nullptr) *height = g_screen.mainHeight != 0 ? g_screen.mainHeight : 480;
  return 0;
}

int GetScreenColorDepth() { return g_screen.colorBits != 0 ? g_screen.colorBits : 16; }
void SetScreenColorDepth(int colorBits) { g_screen.colorBits = colorBits; }
int GetScreenRefreshRate() { return g_screen.refreshRate; }
void SetScreenRefreshRate(int refreshRate) { g_screen.refreshRate = refreshRate; }

int IsHardwareRenderingEnabled() { return g_screen.softwareOnly ? 0 : 1; }
int EnableHardwareRendering(int enable) {
  if (IsEngineStarted()) return -1;
  g_screen.softwareOnly = enable ? 0 : 1;
  return 0;
}

int SetLowResolutionMode(int flag) {
  g_screen.lowResolution = flag != 0 ? 1 : 0;
  return 0;
}
int GetLowResolutionMode() { return g_screen.lowResolution; }

void SetDoubled320x240Mode(int flag) { g_screen.doubled320x240 = flag != 0 ? 1 : 0; }
int IsDoubled320x240Mode() { return g_screen.doubled320x240; }

int IsScreenShownDoubled() { return g_screen.lowResolution || g_screen.doubled320x240 ? 1 : 0; }

void GetShownScreenSize(int* width, int* height) {
  GetLogicalScreenSize(width, height);
  if (IsScreenShownDoubled() && Is320x240(*width, *height)) {
    *width = kDoubledScreenWidth;
    *height = kDoubledScreenHeight;
  }
}

int PrepareFullScreenSize() {
  int width = 0;
  int height = 0;
  GetLogicalScreenSize(&width, &height);
  const bool doubled = Is320x240(width, height);
  const bool hasMode = CallWindowHook(GetWindowHooks().hasDisplayMode, width, height) != 0;
  if (!hasMode && !(doubled && IsHardwareRenderingEnabled())) return -1;
  if (doubled) {
    SetDoubled320x240Mode(1);
    SetLogicalScreenSize(kDoubledScreenWidth, kDoubledScreenHeight);
  }
  return 0;
}
