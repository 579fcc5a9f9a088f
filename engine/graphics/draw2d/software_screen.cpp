#include "engine/graphics/draw2d/software_screen.h"

#include "engine/core/base/log.h"
#include "engine/core/system/screen_settings.h"
#include "engine/graphics/device/screen_mode_calls.h"
#include "engine/graphics/draw2d/text_software_draw.h"

namespace {

MEMIMG g_softwareScreen = {};

}  // namespace

int CreateMemImgScreens() {
  ReleaseMemImgScreens();
  int width = 0;
  int height = 0;
  GetMainScreenSize(&width, &height);
  const int colorType = GetScreenColorDepth() == 16 ? kMemImageRgb565 : kMemImageXrgb8;
  if (CreateScreenMemImage(&g_softwareScreen, width, height, colorType) != 0) {
    GetScreenModeCalls()->abortWithLog("プライマリサーフェス用の MEMIMG の作成に失敗しました\n");
    return -1;
  }
  // Text drawing composes strings in these; without them text is not drawn, but the
  // screen is usable.
  if (CreateTextWorkImages(width, height, colorType) != 0) LogWrite("文字描画用の MEMIMG の作成に失敗しました\n");
  FillMemImageRaw(&g_softwareScreen, nullptr, 0);
  DrawTargetMemImage = &g_softwareScreen;
  return 0;
}

int ReleaseMemImgScreens() {
  if (DrawTargetMemImage == &g_softwareScreen) DrawTargetMemImage = nullptr;
  if (IsMemImageValid(&g_softwareScreen)) ReleaseMemImage(&g_softwareScreen);
  g_softwareScreen = MEMIMG{};
  ReleaseTextWorkImages();
  return 0;
}

MEMIMG* GetScreenMemImage() { return IsMemImageValid(&g_softwareScreen) ? &g_softwareScreen : nullptr; }

MEMIMG* GetTextWorkMemImage(int withAlpha) { return GetTextWorkImage(withAlpha); }
