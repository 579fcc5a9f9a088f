#include "engine/graphics/filters/filter_self_test.h"

#include "engine/core/base/handle_manager.h"
#include "engine/core/base/log.h"
#include "engine/graphics/draw2d/pixel_transfer_read.h"
#include "engine/graphics/filters/image_filter.h"
#include "engine/graphics/images/image_create_params.h"
#include "engine/graphics/images/image_load.h"
#include "engine/graphics/images/pixel_transfer.h"
#include "engine/graphics/state/graphics_state.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

constexpr int kSide = 8;
const int kColors[4][3] = {{204, 168, 80}, {128, 100, 245}, {66, 222, 143}, {34, 255, 78}};

// The image's pixels at (i, i), i = 0..3, as red, green, blue. -1 when the lock fails.
int ReadDiagonal(int image, int out[4][3]) {
  const int rect[4] = {0, 0, kSide, kSide};
  PixelImage locked = {};
  if (LockScreenPixels(rect, &locked, image, 1, 0) != 0) return -1;
  for (int i = 0; i < 4; ++i) {
    int a = 0;
    GetPixelImagePixel(&locked, i, i, &out[i][0], &out[i][1], &out[i][2], &a);
  }
  UnlockScreenPixels();
  return 0;
}

}  // namespace

int RunFilterSelfTest() {
  ImageCreateParams params;
  CaptureImageCreateSettings(&params);
  params.drawable = 1;
  params.drawableAlpha = 0;
  params.alpha = 0;
  const int image = CreateImageWithSettings(params, kSide, kSide, 0, 0, 0);
  PixelImage source = {};
  int usable = 0;
  if (image >= 0 && CreateXrgb8PixelImage(kSide, kSide, &source) == 0) {
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) SetPixelImagePixel(&source, x, y, 16, 16, 16, 255);
    }
    for (int i = 0; i < 4; ++i) SetPixelImagePixel(&source, i, i, kColors[i][0], kColors[i][1], kColors[i][2], 255);
    int stored[4][3] = {};
    int inverted[4][3] = {};
    // The source as the image holds it: on a 16-bit screen its channels are rounded to
    // the screen's bits, which a working pass must not be blamed for.
    if (TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &source, nullptr, 0, 0, 0, 0) ==
            0 &&
        ReadDiagonal(image, stored) == 0) {
      Graphics().filtersUsable = 1;
      const int filtered = ApplyImageFilter(image, kFilterInvert);
      Graphics().filtersUsable = 0;
      if (filtered == 0 && ReadDiagonal(image, inverted) == 0) {
        usable = 1;
        for (int i = 0; i < 4; ++i) {
          for (int c = 0; c < 3; ++c) {
            const int sum = stored[i][c] + inverted[i][c];
            if (sum < 254 || sum > 256) usable = 0;
          }
        }
      }
    }
  }
  ReleasePixelImage(&source);
  if (image >= 0) DeleteHandle(image);
  LogPrintf("画像フィルターのセルフテスト: フィルター使用可能 %d", usable);
  return usable;
}

void ScheduleFilterSelfTest() {
  Graphics().filtersUsable = 0;
  Graphics().filterSelfTestPending = 1;
}

int RunScheduledFilterSelfTest() {
  if (Graphics().filterSelfTestPending) {
    // Cleared first: the test's own filter call comes back here.
    Graphics().filterSelfTestPending = 0;
    Graphics().filtersUsable = RunFilterSelfTest();
  }
  return Graphics().filtersUsable;
}

int AreImageFiltersUsable() { return RunScheduledFilterSelfTest(); }
