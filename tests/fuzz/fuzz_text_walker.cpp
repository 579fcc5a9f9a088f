// The string walker on any bytes: Shift-JIS and Hangul decoding, the glyph cache's batches
// and eviction, and the software path's writes for every font type, horizontal and
// vertical, at any place and clip, into a small target that must never be written outside
// its clip. The first eight bytes choose font, place and clip; the rest is the string.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/system/screen_settings.h"
#include "engine/media/font/font.h"
#include "engine/media/font/font_record.h"
#include "tests/media/fake_font_platform.h"

namespace {

const int kWidth = 48;
const int kHeight = 40;
const int kTypes[8] = {0, 1, 2, 3, 18, 19, 34, 35};

struct Fonts {
  int handles[9];
  Fonts() {
    fake_font::Reset();
    StoreScreenMode(640, 480, 32, 60);
    fake_font::G().wide = 1;
    InitFontManager();
    for (int i = 0; i < 8; ++i) handles[i] = CreateFontToHandle(nullptr, 12 + i, 6, kTypes[i], -1, 1 + i % 3, 0, -1);
    // Large cells: 20 slots, so that long inputs evict.
    handles[8] = CreateFontToHandle(nullptr, 120, 6, 2, 2, -1, 0, -1);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fonts fonts;
  if (size < 8) return 0;
  const int handle = fonts.handles[data[0] % 9];
  const int vertical = data[1] & 1;
  const int x = static_cast<int8_t>(data[2]);
  const int y = static_cast<int8_t>(data[3]);
  int clip[4] = {data[4] % kWidth, data[5] % kHeight, 0, 0};
  clip[2] = clip[0] + data[6] % (kWidth - clip[0] + 1);
  clip[3] = clip[1] + data[7] % (kHeight - clip[1] + 1);
  const std::string text(reinterpret_cast<const char*>(data + 8), size - 8);

  // Room around the target shows any write outside it.
  const int margin = 64;
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth + 2 * margin) * (kHeight + 2 * margin), 0x5A5A5A5Au);
  const int pitch = (kWidth + 2 * margin) * 4;
  TextPixelTarget target = {reinterpret_cast<uint8_t*>(pixels.data()) + margin * pitch + margin * 4, pitch, kWidth,
                            kHeight, 4};
  const int measured = GetTextWidthWithFont(text.c_str(), -1, handle, vertical);
  const int drawn = DrawStringWithGlyphCache(1, x, y, text.c_str(), 0xFFFFFFFFu, &target, clip, handle, 0xFF00FF00u, -1,
                                             vertical, nullptr);
  if (measured != drawn) __builtin_trap();
  for (int py = 0; py < kHeight + 2 * margin; ++py) {
    for (int px = 0; px < kWidth + 2 * margin; ++px) {
      const int tx = px - margin, ty = py - margin;
      const bool inside = tx >= clip[0] && tx < clip[2] && ty >= clip[1] && ty < clip[3];
      if (!inside && pixels[static_cast<size_t>(py) * (kWidth + 2 * margin) + px] != 0x5A5A5A5Au) __builtin_trap();
    }
  }
  return 0;
}
