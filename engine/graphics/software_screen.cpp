#include "engine/graphics/software_screen.h"

#include "engine/core/system/screen_settings.h"
#include "engine/graphics/screen_mode_calls.h"

namespace {

MEMIMG g_screen = {};
MEMIMG g_textWork[2] = {};

}  // namespace

int CreateMemImgScreens() {
  int width = 0;
  int height = 0;
  GetMainScreenSize(&width, &height);
  const int colorType = GetScreenColorDepth() == 16 ? kMemImageRgb565 : kMemImageXrgb8;
  if (CreateScreenMemImage(&g_screen, width, height, colorType) != 0) {
    GetScreenModeCalls()->abortWithLog("プライマリサーフェス用の MEMIMG の作成に失敗しました");
    return -1;
  }
  for (MEMIMG& work : g_textWork) {
    ReleaseMemImage(&work);
    work = MEMIMG{};
  }
  FillMemImageRaw(&g_screen, nullptr, 0);
  DrawTargetMemImage = &g_screen;
  return 0;
}

int ReleaseMemImgScreens() {
  DrawTargetMemImage = nullptr;
  ReleaseMemImage(&g_screen);
  for (MEMIMG& work : g_textWork) ReleaseMemImage(&work);
  return 0;
}

MEMIMG* GetScreenMemImage() { return IsMemImageValid(&g_screen) ? &g_screen : nullptr; }

MEMIMG* GetTextWorkMemImage(int withAlpha) { return &g_textWork[withAlpha ? 1 : 0]; }
