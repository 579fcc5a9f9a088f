// Helpers of the image and drawing tests: pictures made from a colour function, images
// made from them through the library's own storage and transfer, the screen and images
// read back through the library's own read-back, and a fixture that starts the image
// side of graphics on the software path (native: no device).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/base/engine_status.h"
#include "engine/core/system/screen_settings.h"
#include "engine/graphics/draw2d/draw_2d_screens.h"
#include "engine/graphics/draw2d/pixel_transfer_read.h"
#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/image_system.h"
#include "engine/graphics/images/image_create_params.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/images/image_storage.h"
#include "engine/graphics/images/pixel_transfer.h"
#include "engine/graphics/render_screen_selection.h"
#include "engine/media/pixel/color_format.h"
#include "engine/media/pixel/pixel_convert.h"
#include "engine/media/pixel/pixel_image.h"
#include "engine/softrender/softrender.h"
#include "tests/graphics/log_lines.h"
#include "tests/media/image_fixtures.h"

namespace graphics_test {

// An A8R8G8B8 picture (X8R8G8B8 without alpha) whose pixel (x, y) is color(x, y) as
// 0xAARRGGBB. The caller releases it.
template <typename F>
PixelImage MakePicture(int width, int height, F color, bool alpha = true) {
  PixelImage picture = {};
  if (alpha) {
    CreateArgb8PixelImage(width, height, &picture);
  } else {
    CreateXrgb8PixelImage(width, height, &picture);
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t c = color(x, y);
      SetPixelImagePixel(&picture, x, y, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, alpha ? c >> 24 : 255);
    }
  }
  return picture;
}

inline PixelImage SolidPicture(int width, int height, uint32_t color, bool alpha = false) {
  return MakePicture(
      width, height, [color](int, int) { return color; }, alpha);
}

// An image of the picture's size made with the settings and filled from it with the
// colour key, or -1.
inline int ImageFromPicture(const PixelImage& picture, const ImageCreateParams& params) {
  const int handle = AllocateImageHandle();
  if (handle < 0) return -1;
  const int alpha = picture.format.alphaMask != 0 ? 1 : 0;
  if (CreateImageStorage(params, handle, picture.width, picture.height, 0, alpha, 0, 0, -1, 0) != 0) return -1;
  if (TransferPixelImageToImage(handle, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &picture, nullptr, 0, 1, 0, 0) !=
      0) {
    DeleteHandle(handle);
    return -1;
  }
  return handle;
}
inline int ImageFromPicture(const PixelImage& picture) { return ImageFromPicture(picture, DefaultImageCreateParams()); }

// A blank image of the size with the settings, or -1.
inline int BlankImage(int width, int height, const ImageCreateParams& params) {
  const int handle = AllocateImageHandle();
  if (handle < 0) return -1;
  if (CreateImageStorage(params, handle, width, height, 0, params.alpha, 0, 0, -1, 0) != 0) return -1;
  return handle;
}

// Pixels as 0xAARRGGBB, row by row.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
  uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
  uint32_t rgb(int x, int y) const { return at(x, y) & 0xFFFFFF; }
};

inline Pixels PixelsOf(const PixelImage& picture) {
  Pixels p;
  p.width = picture.width;
  p.height = picture.height;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) p.argb.push_back(GetPixelImageArgb(&picture, x, y));
  }
  return p;
}

// The image read back through ReadImageToPixelImage; empty when the read fails.
inline Pixels ReadImage(int image, const int* rect = nullptr) {
  PixelImage out = {};
  if (ReadImageToPixelImage(image, &out, rect) != 0) return Pixels{};
  Pixels p = PixelsOf(out);
  ReleasePixelImage(&out);
  return p;
}

// The rectangle of the current render screen read back through LockScreenPixels, as
// A8R8G8B8; empty when the lock fails.
inline Pixels ReadScreen(int left, int top, int right, int bottom) {
  const int rect[4] = {left, top, right, bottom};
  PixelImage locked = {};
  if (LockScreenPixels(rect, &locked, -1, 1, 0) != 0) return Pixels{};
  PixelImage copy = {};
  CreateArgb8PixelImage(right - left, bottom - top, &copy);
  const PixelRect all = {0, 0, locked.width, locked.height};
  BlitPixelImageConvert(PixelBufferView{copy.pixels, copy.pitch, &copy.format},
                        PixelBufferView{locked.pixels, locked.pitch, &locked.format}, nullptr, 0, 0, all,
                        PixelConvertOptions{});
  UnlockScreenPixels();
  Pixels p = PixelsOf(copy);
  ReleasePixelImage(&copy);
  return p;
}

// Writes the pixels as an RGB PNG (for a person to look at); false when it cannot.
inline bool SavePng(const Pixels& pixels, const std::string& path) {
  fixtures::PngLayout layout;
  layout.width = pixels.width;
  layout.height = pixels.height;
  for (int y = 0; y < pixels.height; ++y) {
    std::vector<uint8_t> row;
    for (int x = 0; x < pixels.width; ++x) {
      const uint32_t v = pixels.at(x, y);
      row.push_back(static_cast<uint8_t>(v >> 16));
      row.push_back(static_cast<uint8_t>(v >> 8));
      row.push_back(static_cast<uint8_t>(v));
    }
    layout.rows.push_back(row);
  }
  const std::vector<uint8_t> bytes = fixtures::EncodePng(layout);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

inline int ChannelDistance(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > worst) worst = d;
    if (-d > worst) worst = -d;
  }
  return worst;
}

inline std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

// The image side of graphics started on the software path with a screen of the size and
// depth given; the library counts as started, so that DrawImage draws.
class SoftwareImageFixture : public LogLinesFixture {
 protected:
  void StartWith(int width, int height, int bits) {
    StoreScreenMode(width, height, bits, 0);
    SetMemImageDefaultColorType(bits == 32 ? kMemImageXrgb8 : kMemImageRgb565);
    ASSERT_EQ(0, StartImageSystem());
    SetRenderScreen(kScreenBack);
    StartDraw2D();
    SetEngineStarted(1);
  }
  void SetUp() override {
    LogLinesFixture::SetUp();
    StartWith(64, 48, 32);
  }
  void TearDown() override {
    SetEngineStarted(0);
    EndImageSystem();
    StoreScreenMode(0, 0, 0, 0);
    LogLinesFixture::TearDown();
  }
  // Fills the whole screen MEMIMG with a colour, without the draw state.
  void PaintScreen(uint32_t rgb) {
    MEMIMG* screen = GetScreenMemImage();
    const ColorFormat* format = screen->storage->colorFormat;
    FillMemImageRaw(screen, nullptr,
                    PackColorForFormat(format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255));
  }
};

}  // namespace graphics_test
