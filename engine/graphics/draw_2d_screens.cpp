#include "engine/graphics/draw_2d_screens.h"

#include "engine/core/base/log.h"
#include "engine/core/system/screen_settings.h"
#include "engine/graphics/image_record.h"
#include "engine/graphics/text_software_draw.h"
#include "engine/softrender/softrender.h"

namespace {

MEMIMG g_screen;

void Release(MEMIMG* image) {
  if (IsMemImageValid(image)) ReleaseMemImage(image);
  *image = MEMIMG{};
}

}  // namespace

int CreateMemImgScreens() {
  ReleaseMemImgScreens();
  int width = 0;
  int height = 0;
  GetMainScreenSize(&width, &height);
  const int colorType = GetScreenColorDepth() == 16 ? kMemImageRgb565 : kMemImageXrgb8;
  if (CreateScreenMemImage(&g_screen, width, height, colorType) < 0) {
    LogWrite("プライマリサーフェス用の MEMIMG の作成に失敗しました\n");
    return -1;
  }
  // Text drawing composes strings in these; a failure leaves text without its work area
  // but the screen usable.
  if (CreateTextWorkImages(width, height, colorType) != 0) LogWrite("文字描画用の MEMIMG の作成に失敗しました\n");
  FillMemImageRaw(&g_screen, nullptr, 0);
  DrawTargetMemImage = &g_screen;
  return 0;
}

void ReleaseMemImgScreens() {
  if (DrawTargetMemImage == &g_screen) DrawTargetMemImage = nullptr;
  Release(&g_screen);
  ReleaseTextWorkImages();
}

MEMIMG* GetScreenMemImage() { return &g_screen; }
MEMIMG* TextWorkImages(int withAlpha) { return GetTextWorkImage(withAlpha); }
MEMIMG* CurrentDrawTarget() { return DrawTargetMemImage; }
const MEMIMG* CurrentBlendImage() { return BlendSourceMemImage; }

int SelectSoftwareDrawTarget(int screen) {
  if (IsSpecialScreen(screen)) {
    DrawTargetMemImage = IsMemImageValid(&g_screen) ? &g_screen : nullptr;
    return 0;
  }
  ImageRecord* record = GetImageRecord(screen, 0);
  if (record == nullptr || !IsMemImageValid(&record->softwareView)) return -1;
  DrawTargetMemImage = &record->softwareView;
  return 0;
}

void ForgetSoftwareDrawTarget(const MEMIMG* view) {
  if (DrawTargetMemImage == view) DrawTargetMemImage = IsMemImageValid(&g_screen) ? &g_screen : nullptr;
}
