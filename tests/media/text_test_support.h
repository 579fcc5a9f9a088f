// Helpers of the text tests: a pixel buffer the walker draws into, the ink a synthetic
// glyph should leave, and a fixture that starts the font manager over the fakes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/string_functions.h"
#include "engine/core/system/screen_settings.h"
#include "engine/media/font/font.h"
#include "engine/media/font/font_record.h"
#include "tests/core/core_test_support.h"
#include "tests/media/fake_font_platform.h"

namespace text_test {

const uint32_t kSentinel = 0x5A5A5A5Au;

// A buffer of width x height pixels of 1, 2 or 4 bytes, filled with the sentinel.
struct Canvas {
  int width, height, bytes;
  std::vector<uint8_t> pixels;
  Canvas(int w, int h, int b) : width(w), height(h), bytes(b), pixels(static_cast<size_t>(w) * h * b, 0x5A) {}
  TextPixelTarget Target() { return TextPixelTarget{pixels.data(), width * bytes, width, height, bytes}; }
  uint32_t At(int x, int y) const {
    uint32_t v = 0;
    std::memcpy(&v, &pixels[(static_cast<size_t>(y) * width + x) * bytes], static_cast<size_t>(bytes));
    return v;
  }
  bool Touched(int x, int y) const {
    const uint32_t mask = bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1u;
    return At(x, y) != (kSentinel & mask);
  }
  std::set<std::pair<int, int>> TouchedSet() const {
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (Touched(x, y)) s.insert({x, y});
      }
    }
    return s;
  }
};

// The fake font behind a handle.
inline fake_font::Geometry GeometryOfFont(int handle) {
  return fake_font::GeometryOf(*static_cast<fake_font::Font*>(GetFontRecord(handle)->gdiFont));
}

// The ink of a single-byte character of a plain (type 0) font drawn at (x, y): box pixels
// outside the notch, placed one pixel right of the pen and at the leading plus E / 8
// below the line's top, the line raised by half the height correction.
inline std::set<std::pair<int, int>> ExpectedInk(int handle, unsigned code, int x, int y) {
  const fake_font::Geometry g = GeometryOfFont(handle);
  const int advance = code < 0x100 ? g.em / 2 : g.em;
  const int w = advance - 2;
  const int h = g.em * 3 / 4;
  const int n = fake_font::NotchOf(code, g.height);
  const int top = y - GetFontRecord(handle)->heightCorrection / 2 + g.leading + g.em / 8;
  std::set<std::pair<int, int>> ink;
  for (int gy = 0; gy < h; ++gy) {
    for (int gx = 0; gx < w; ++gx) {
      if (gx < n && gy < n) continue;
      ink.insert({x + 1 + gx, top + gy});
    }
  }
  return ink;
}

// Draws through the walker into the canvas, clipped to it.
inline int Draw(Canvas* canvas, int handle, int x, int y, const char* text, uint32_t color, uint32_t edge,
                int vertical = 0, int byteCount = -1) {
  const TextPixelTarget t = canvas->Target();
  const int clip[4] = {0, 0, canvas->width, canvas->height};
  return DrawStringWithGlyphCache(1, x, y, text, color, &t, clip, handle, edge, byteCount, vertical, nullptr);
}

class FontFixture : public core_test::LogFixture {
 protected:
  void SetUp() override {
    LogFixture::SetUp();
    fake_font::Reset();
    SetCharSet(kCharSetShiftJis);
    StoreScreenMode(640, 480, 16, 60);
    ASSERT_EQ(0, InitFontManager());
  }
  void TearDown() override {
    TerminateFontManager();
    fake_font::Reset();
    SetFontPlatform(nullptr);
    SetFontGraphicsHooks(nullptr);
    StoreScreenMode(640, 480, 16, 60);
    LogFixture::TearDown();
  }
  void SetDepth(int bits) {
    StoreScreenMode(640, 480, bits, 60);
    fake_font::G().wide = bits == 32;
  }
  void UseHardware() {
    const FontGraphicsHooks hooks = fake_font::HardwareHooks();
    SetFontGraphicsHooks(&hooks);
  }
  bool Logged(const char* text) const { return LogText().find(text) != std::string::npos; }
};

}  // namespace text_test
