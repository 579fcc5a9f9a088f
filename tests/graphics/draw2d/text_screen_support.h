// A software screen for the text tests: a MEMIMG draw target with the text work images,
// the font hooks of a started software path, pixel reads and a PNG of the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/system/screen_settings.h"
#include "engine/graphics/draw2d/text_software_draw.h"
#include "engine/media/font/font_graphics.h"
#include "engine/softrender/softrender.h"
#include "tests/graphics/image_test_support.h"

namespace text_screen {

struct Flags {
  int started = 1;
  int suspended = 0;
  int masked = 0;
};

inline Flags& F() {
  static Flags flags;
  return flags;
}

inline int Started() { return F().started; }
inline int Suspended() { return F().suspended; }
inline int AreaEmpty() {
  const MemImageDrawState& s = GetMemImageDrawState();
  return s.drawArea[2] <= s.drawArea[0] || s.drawArea[3] <= s.drawArea[1];
}
inline int Masked() { return F().masked; }
inline int Native() { return 1; }

// A 32-bit (or 16-bit) screen of the size, cleared to `background`, drawn to by text.
class Screen {
 public:
  Screen(int width, int height, int bits, uint32_t background) : bits_(bits) {
    StoreScreenMode(width, height, bits, 60);
    BuildMemImageBlendTables();
    const int type = bits == 32 ? kMemImageXrgb8 : kMemImageRgb565;
    std::memset(&image_, 0, sizeof image_);
    EXPECT_EQ(0, CreateMemImage(&image_, width, height, -1, 0, type, 0, 0, nullptr));
    EXPECT_EQ(0, CreateTextWorkImages(width, height, type));
    FillMemImageRaw(&image_, nullptr, background);
    DrawTargetMemImage = &image_;
    BlendSourceMemImage = nullptr;
    const int area[4] = {0, 0, width, height};
    SetMemImageDrawArea(area);
    SetMemImageBlendMode(kBlendCopy, 255);
    SetMemImageTint(0xFFFFFF);
    F() = Flags();
    FontGraphicsHooks hooks;
    std::memset(&hooks, 0, sizeof hooks);
    hooks.isStarted = Started;
    hooks.isDrawingSuspended = Suspended;
    hooks.isDrawAreaEmpty = AreaEmpty;
    hooks.isMaskActive = Masked;
    hooks.hasNativeSubtract = Native;
    FillSoftwareTextHooks(&hooks);
    SetFontGraphicsHooks(&hooks);
  }
  ~Screen() {
    DrawTargetMemImage = nullptr;
    ReleaseTextWorkImages();
    ReleaseMemImage(&image_);
    SetFontGraphicsHooks(nullptr);
    StoreScreenMode(640, 480, 16, 60);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  MEMIMG* image() { return &image_; }
  int width() const { return image_.width; }
  int height() const { return image_.height; }
  uint32_t At(int x, int y) const {
    const uint8_t* p = image_.firstPixel + static_cast<ptrdiff_t>(y) * image_.storage->pitch +
                       static_cast<ptrdiff_t>(x) * image_.storage->pixelBytes;
    uint32_t v = 0;
    std::memcpy(&v, p, static_cast<size_t>(image_.storage->pixelBytes));
    return bits_ == 32 ? v & 0xFFFFFF : v;
  }
  void Clear(uint32_t background) { FillMemImageRaw(&image_, nullptr, background); }

  // Writes the screen as an RGB PNG; false when the file cannot be written.
  bool SavePng(const std::string& path) const {
    graphics_test::Pixels pixels;
    pixels.width = image_.width;
    pixels.height = image_.height;
    for (int y = 0; y < image_.height; ++y) {
      for (int x = 0; x < image_.width; ++x) {
        uint32_t v = At(x, y);
        if (bits_ != 32) {
          v = ((v >> 11 & 0x1F) * 255 / 31) << 16 | ((v >> 5 & 0x3F) * 255 / 63) << 8 | (v & 0x1F) * 255 / 31;
        }
        pixels.argb.push_back(v);
      }
    }
    return graphics_test::SavePng(pixels, path);
  }

 private:
  int bits_;
  MEMIMG image_;
};

// The 8-bit channels of a 32-bit pixel.
inline int Red(uint32_t v) { return static_cast<int>(v >> 16 & 0xFF); }
inline int Green(uint32_t v) { return static_cast<int>(v >> 8 & 0xFF); }
inline int Blue(uint32_t v) { return static_cast<int>(v & 0xFF); }

}  // namespace text_screen
