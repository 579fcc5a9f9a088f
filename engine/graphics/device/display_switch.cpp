#include "engine/graphics/device/display_switch.h"

#include "engine/core/base/log.h"
#include "engine/core/system/screen_settings.h"
#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/device/screen_mode_calls.h"

namespace {

const ScreenModeCalls& DisplayCalls() { return *GetScreenModeCalls(); }

// Full screen first (with the refresh rate where one is set), then as a plain change
// without the rate. 0 or -1.
int SwitchDisplay(int width, int height, int colorBits) {
  const int rate = GetScreenRefreshRate();
  if (DisplayCalls().changeDisplayMode(width, height, colorBits, rate, 1) == 0) return 0;
  SetScreenRefreshRate(0);
  return DisplayCalls().changeDisplayMode(width, height, colorBits, 0, 0);
}

}  // namespace

int IsFullscreenMode() { return GetGraphicsSystemCalls()->isWindowed() != 0 ? 0 : 1; }

int ChangeScreenResolution() {
  int width = 0;
  int height = 0;
  GetMainScreenSize(&width, &height);
  const int bits = GetScreenColorDepth();
  LogPrintf("画面モードの変更処理を開始します %u x %u  %u bit ", static_cast<unsigned>(width),
            static_cast<unsigned>(height), static_cast<unsigned>(bits));
  LogIndentUp();
  if (bits != 16 && bits != 32) {
    LogIndentDown();
    return -1;
  }
  LogWrite("画面解像度を変更します... ");
  int result = SwitchDisplay(width, height, bits);
  if (result != 0 && width == 320 && height == 240) {
    SetLogicalScreenSize(640, 480);
    SetLowResolutionMode(1);
    result = SwitchDisplay(640, 480, bits);
    if (result == 0) DisplayCalls().applyWindowStyle();
  }
  LogWrite(result == 0 ? "成功しました\n" : "画面モードの変更に失敗しました\n");
  LogIndentDown();
  return result;
}
