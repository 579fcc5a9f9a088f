#include "engine/media/pixel/pixel_convert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

ColorFormat MaskFormat(int bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  ColorFormat f;
  BuildColorFormat(&f, bits, r, g, b, a, 0, 0, 0);
  return f;
}

const ColorFormat kRgb565 = MaskFormat(16, 0xF800, 0x07E0, 0x001F, 0);
const ColorFormat kXrgb1555 = MaskFormat(16, 0x7C00, 0x03E0, 0x001F, 0);
const ColorFormat kArgb1555 = MaskFormat(16, 0x7C00, 0x03E0, 0x001F, 0x8000);
const ColorFormat kArgb4444 = MaskFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
const ColorFormat kRgb24 = MaskFormat(24, 0xFF0000, 0xFF00, 0xFF, 0);
const ColorFormat kXrgb32 = MaskFormat(32, 0xFF0000, 0xFF00, 0xFF, 0);
const ColorFormat kArgb32 = MaskFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);

// Entries past the given ones are filled with rest.
ColorFormat PaletteFormat(const std::vector<uint32_t>& entries, uint32_t rest = 0) {
  ColorFormat f{};
  InitPaletteColorFormat(&f);
  for (PaletteEntry& e : f.palette) {
    e = PaletteEntry{static_cast<uint8_t>(rest), static_cast<uint8_t>(rest >> 8), static_cast<uint8_t>(rest >> 16), 0};
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    const uint32_t e = entries[i];
    f.palette[i] = PaletteEntry{static_cast<uint8_t>(e), static_cast<uint8_t>(e >> 8), static_cast<uint8_t>(e >> 16),
                                static_cast<uint8_t>(e >> 24)};
  }
  return f;
}

// A small buffer of raw pixel values, rows padded to a multiple of 4 bytes plus a
// guard byte pattern so that writes past a row show.
struct Buffer {
  ColorFormat format;
  int width, height, pitch;
  std::vector<uint8_t> bytes;

  Buffer(const ColorFormat& f, int w, int h, const std::vector<uint32_t>& values = {})
      : format(f),
        width(w),
        height(h),
        pitch((w * f.pixelBytes + 3) / 4 * 4 + 4),
        bytes(static_cast<size_t>(pitch) * h, 0xCD) {
    for (size_t i = 0; i < values.size(); ++i) Set(static_cast<int>(i) % w, static_cast<int>(i) / w, values[i]);
  }
  void Set(int x, int y, uint32_t v) {
    for (int i = 0; i < format.pixelBytes; ++i)
      bytes[y * pitch + x * format.pixelBytes + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  uint32_t At(int x, int y) const {
    uint32_t v = 0;
    for (int i = 0; i < format.pixelBytes; ++i) v |= uint32_t{bytes[y * pitch + x * format.pixelBytes + i]} << (8 * i);
    return v;
  }
  PixelBufferView View() { return PixelBufferView{bytes.data(), pitch, &format}; }
};

PixelConvertOptions Options(int keyToAlpha = 0, uint32_t key = 0) {
  PixelConvertOptions o{};
  o.keyToAlpha = keyToAlpha;
  o.keyColor = key;
  return o;
}

int ConvertAll(Buffer& dst, Buffer& src, const PixelConvertOptions& o, Buffer* alpha = nullptr) {
  PixelBufferView alphaView{};
  if (alpha != nullptr) alphaView = alpha->View();
  return BlitPixelImageConvert(dst.View(), src.View(), alpha != nullptr ? &alphaView : nullptr, 0, 0,
                               PixelRect{0, 0, src.width, src.height}, o);
}

struct PairCase {
  const char* name;
  ColorFormat from;
  uint32_t source;
  ColorFormat to;
  int keyToAlpha;
  uint32_t key;
  uint32_t expected;
};

TEST(PixelConvertTest, FastPairs) {
  const ColorFormat palette = PaletteFormat({0x00FFFFFF, 0x00123456, 0x00FF00FF});
  const PairCase cases[] = {
      {"palette to 565 white", palette, 0, kRgb565, 0, 0, 0xFFFF},
      {"palette to 565", palette, 1, kRgb565, 0, 0, 0x11AA},
      {"palette to X555", palette, 1, kXrgb1555, 0, 0, 0x88CA},
      {"palette to X888", palette, 1, kXrgb32, 0, 0, 0xFF123456},
      {"24 to 565 white", kRgb24, 0xFFFFFF, kRgb565, 0, 0, 0xFFFF},
      {"24 to X555", kRgb24, 0x123456, kXrgb1555, 0, 0, 0x88CA},
      {"24 to A888 without key", kRgb24, 0x123456, kArgb32, 0, 0, 0xFF123456},
      {"24 to X888", kRgb24, 0x123456, kXrgb32, 0, 0, 0xFF123456},
      {"X888 to 565", kXrgb32, 0xAB123456, kRgb565, 0, 0, 0x11AA},
      {"565 to 24 white", kRgb565, 0xFFFF, kRgb24, 0, 0, 0xF8FCF8},
      {"565 to X888 keeps the top byte 0", kRgb565, 0xFFFF, kXrgb32, 0, 0, 0x00F8FCF8},
      {"565 to X555 top bit 0", kRgb565, 0xFFFF, kXrgb1555, 0, 0, 0x7FFF},
      {"X555 to 565", kXrgb1555, 0x7FFF, kRgb565, 0, 0, 0xFFFF},
      {"X555 to 565 low green", kXrgb1555, 0x0020, kRgb565, 0, 0, 0x0060},
      {"palette key to A555", palette, 2, kArgb1555, 1, 0xFF00FF, 0x7C1F},
      {"palette other to A555", palette, 1, kArgb1555, 1, 0xFF00FF, 0x88CA},
      {"palette key to A888", palette, 2, kArgb32, 1, 0xFF00FF, 0x00FF00FF},
      {"palette other to A888", palette, 1, kArgb32, 1, 0xFF00FF, 0xFF123456},
      {"24 key to A555", kRgb24, 0xFF00FF, kArgb1555, 1, 0xFF00FF, 0x7C1F},
      {"24 other to A555", kRgb24, 0xFF00FE, kArgb1555, 1, 0xFF00FF, 0xFC1F},
      {"24 key to A888", kRgb24, 0xFF00FF, kArgb32, 1, 0xFF00FF, 0x00FF00FF},
      {"24 other to A888", kRgb24, 0xFE00FF, kArgb32, 1, 0xFF00FF, 0xFFFE00FF},
      {"565 key to A555", kRgb565, 0xF81F, kArgb1555, 1, 0xFF00FF, 0x7C1F},
      {"565 key with low green to A555", kRgb565, 0xF83F, kArgb1555, 1, 0xFF00FF, 0x7C1F},
      {"565 other to A555", kRgb565, 0xF87F, kArgb1555, 1, 0xFF00FF, 0xFC3F},
      {"565 key to A888", kRgb565, 0xF81F, kArgb32, 1, 0xFF00FF, 0x00F800F8},
      {"565 key with low green to A888", kRgb565, 0xF83F, kArgb32, 1, 0xFF00FF, 0x00F804F8},
      {"565 other to A888", kRgb565, 0x001F, kArgb32, 1, 0xFF00FF, 0xFF0000F8},
  };
  for (const PairCase& c : cases) {
    Buffer src(c.from, 1, 1, {c.source});
    Buffer dst(c.to, 1, 1);
    EXPECT_EQ(ConvertAll(dst, src, Options(c.keyToAlpha, c.key)), 0) << c.name;
    EXPECT_EQ(dst.At(0, 0), c.expected) << c.name << std::hex << " got 0x" << dst.At(0, 0);
  }
}

TEST(PixelConvertTest, GeneralRuleWidensWhereTheFastPairTruncates) {
  Buffer src(kRgb565, 1, 1, {0xFFFF});
  Buffer dst(kArgb32, 1, 1);
  PixelConvertOptions o = Options();
  o.alphaFromRed = 1;
  ASSERT_EQ(ConvertAll(dst, src, o), 0);
  // Colour widened to 255; alpha is the raw 5-bit red, not widened.
  EXPECT_EQ(dst.At(0, 0), 0x1FFFFFFFu);
}

TEST(PixelConvertTest, WideningTable) {
  // X1R5G5B5 to A8R8G8B8 runs the general rule: 31 -> 255, 16 -> 131, 1 -> 8.
  Buffer src(kXrgb1555, 3, 1, {31u << 10, 16u << 10, 1u << 10});
  Buffer dst(kArgb32, 3, 1);
  ASSERT_EQ(ConvertAll(dst, src, Options()), 0);
  EXPECT_EQ(dst.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(dst.At(1, 0), 0xFF830000u);
  EXPECT_EQ(dst.At(2, 0), 0xFF080000u);
}

TEST(PixelConvertTest, SourceAlphaIsWidenedToTheDestination) {
  Buffer a1(kArgb1555, 2, 1, {0x8000 | 0x001F, 0x001F});
  Buffer dst(kArgb32, 2, 1);
  ASSERT_EQ(ConvertAll(dst, a1, Options()), 0);
  EXPECT_EQ(dst.At(0, 0), 0xFF0000FFu);
  EXPECT_EQ(dst.At(1, 0), 0x000000FFu);

  Buffer a4(kArgb4444, 1, 1, {0x8F00});
  ASSERT_EQ(ConvertAll(dst, a4, Options()), 0);
  EXPECT_EQ(dst.At(0, 0), 0x88FF0000u);

  Buffer narrow(kArgb1555, 1, 1);
  Buffer wide(kArgb32, 1, 1, {0x7FFFFFFF});
  ASSERT_EQ(ConvertAll(narrow, wide, Options()), 0);
  EXPECT_EQ(narrow.At(0, 0), 0x7FFFu);  // alpha 0x7F loses its low bits
}

TEST(PixelConvertTest, XrgbToArgbGetsFullAlphaOrTheKey) {
  Buffer src(kXrgb32, 2, 1, {0xFFFF00FF, 0xFF123456});
  Buffer dst(kArgb32, 2, 1);
  ASSERT_EQ(ConvertAll(dst, src, Options()), 0);
  EXPECT_EQ(dst.At(0, 0), 0xFFFF00FFu);
  EXPECT_EQ(dst.At(1, 0), 0xFF123456u);

  Buffer keyed(kXrgb32, 2, 1, {0x00FF00FF, 0x00123456});
  ASSERT_EQ(ConvertAll(dst, keyed, Options(1, 0xFF00FF)), 0);
  EXPECT_EQ(dst.At(0, 0), 0x00FF00FFu);  // transparent, colour kept
  EXPECT_EQ(dst.At(1, 0), 0xFF123456u);
}

TEST(PixelConvertTest, KeyOverTheSameLayoutKeepsOtherBitsOfSixteenBitPixels) {
  // X1R5G5B5 pixels with the top bit 0 into A1R5G5B5.
  const uint32_t key555 = (31u << 10) | 31u;
  Buffer src(kXrgb1555, 2, 1, {key555, 0x1234});
  Buffer dst(kArgb1555, 2, 1);
  ASSERT_EQ(ConvertAll(dst, src, Options(1, 0xFF00FF)), 0);
  EXPECT_EQ(dst.At(0, 0), key555);
  EXPECT_EQ(dst.At(1, 0), 0x9234u);
}

TEST(PixelConvertTest, PaletteKeyWithoutExactEntry) {
  // No entry equals the key 0xFF00FF; entry 1 is the nearest.
  const ColorFormat palette = PaletteFormat({0x00000000, 0x00F800F0, 0x00FFFFFF});
  Buffer src(palette, 3, 1, {0, 1, 2});
  // The general rule (A4R4G4B4 is no fast pair) makes the nearest entry transparent.
  Buffer general(kArgb4444, 3, 1);
  ASSERT_EQ(ConvertAll(general, src, Options(1, 0xFF00FF)), 0);
  EXPECT_EQ(general.At(0, 0), 0xF000u);
  EXPECT_EQ(general.At(1, 0), 0x0F0Fu);
  EXPECT_EQ(general.At(2, 0), 0xFFFFu);
  // The palette fast pair compares entries exactly and makes none transparent.
  Buffer fast(kArgb32, 3, 1);
  ASSERT_EQ(ConvertAll(fast, src, Options(1, 0xFF00FF)), 0);
  EXPECT_EQ(fast.At(1, 0), 0xFFF800F0u);
}

TEST(PixelConvertTest, PaletteCopyReturnsTheLargestIndex) {
  const ColorFormat palette = PaletteFormat({0x000000, 0x111111, 0x222222});
  Buffer src(palette, 3, 2, {0, 2, 1, 1, 0, 0});
  Buffer dst(palette, 3, 2);
  PixelConvertOptions o = Options();
  o.remapPalette = 1;
  EXPECT_EQ(ConvertAll(dst, src, o), 2);  // equal palettes: indices copied
  EXPECT_EQ(dst.At(1, 0), 2u);
  EXPECT_EQ(dst.At(0, 1), 1u);

  Buffer zeros(palette, 3, 2, {0, 0, 0, 0, 0, 0});
  EXPECT_EQ(ConvertAll(dst, zeros, o), 0);
}

TEST(PixelConvertTest, PaletteRemapMapsToTheNearestEntry) {
  const ColorFormat from = PaletteFormat({0x000000, 0xFF0000, 0x0000FF});
  const ColorFormat to = PaletteFormat({0x0000FE, 0xFE0000, 0x010101}, 0xFFFFFF);
  Buffer src(from, 3, 1, {0, 1, 2});
  Buffer dst(to, 3, 1);
  PixelConvertOptions o = Options();
  o.remapPalette = 1;
  EXPECT_EQ(ConvertAll(dst, src, o), 0);
  EXPECT_EQ(dst.At(0, 0), 2u);
  EXPECT_EQ(dst.At(1, 0), 1u);
  EXPECT_EQ(dst.At(2, 0), 0u);
  // Without remapping the indices are copied as they are.
  o.remapPalette = 0;
  EXPECT_EQ(ConvertAll(dst, src, o), 2);
  EXPECT_EQ(dst.At(2, 0), 2u);
}

TEST(PixelConvertTest, DirectColourToPaletteComparesAtEightBits) {
  // Entry 0 is what an unwidened 5-bit white would look like.
  const ColorFormat palette = PaletteFormat({0x1F3F1F, 0xFFFFFF, 0x000000});
  Buffer src(kRgb565, 2, 1, {0xFFFF, 0x0000});
  Buffer dst(palette, 2, 1);
  ASSERT_EQ(ConvertAll(dst, src, Options()), 0);
  EXPECT_EQ(dst.At(0, 0), 1u);
  EXPECT_EQ(dst.At(1, 0), 2u);
}

TEST(PixelConvertTest, AlphaImageRedBecomesAlpha) {
  ColorFormat grey{};
  InitGrayColorFormat(&grey);
  Buffer src(kRgb24, 2, 1, {0x102030, 0x405060});
  Buffer alpha(grey, 2, 1, {0x80, 0x07});
  Buffer dst(kArgb32, 2, 1);
  ASSERT_EQ(ConvertAll(dst, src, Options(1, 0x102030), &alpha), 0);
  // The alpha image wins over the key.
  EXPECT_EQ(dst.At(0, 0), 0x80102030u);
  EXPECT_EQ(dst.At(1, 0), 0x07405060u);

  // A source with alpha of its own ignores the alpha image.
  Buffer own(kArgb32, 1, 1, {0x33112233});
  Buffer alpha1(grey, 1, 1, {0x99});
  Buffer dst1(kArgb32, 1, 1);
  ASSERT_EQ(ConvertAll(dst1, own, Options(), &alpha1), 0);
  EXPECT_EQ(dst1.At(0, 0), 0x33112233u);
}

TEST(PixelConvertTest, ColourOffKeepsAlpha) {
  Buffer src(kArgb32, 1, 1, {0x7F123456});
  Buffer dst(kArgb32, 1, 1);
  PixelConvertOptions o = Options();
  o.colorOff = 1;
  ASSERT_EQ(ConvertAll(dst, src, o), 0);
  EXPECT_EQ(dst.At(0, 0), 0x7F000000u);
}

TEST(PixelConvertTest, RedIntoAOneChannelAlphaPicture) {
  const ColorFormat alphaOnly = MaskFormat(8, 0, 0, 0, 0xFF);
  Buffer src(kXrgb32, 3, 1, {0xFF000000, 0xFF7F0000, 0xFFFF0000});
  Buffer dst(alphaOnly, 3, 1);
  PixelConvertOptions o = Options();
  o.alphaFromRed = 1;
  ASSERT_EQ(ConvertAll(dst, src, o), 0);
  EXPECT_EQ(dst.At(0, 0), 0x00u);
  EXPECT_EQ(dst.At(1, 0), 0x7Fu);
  EXPECT_EQ(dst.At(2, 0), 0xFFu);
}

TEST(PixelConvertTest, AbsentSourceChannelsGiveZeroWithoutDividing) {
  const ColorFormat noGreen = MaskFormat(16, 0xF800, 0, 0x001F, 0);
  Buffer src(noGreen, 1, 1, {0xFFFF});
  Buffer dst(kArgb32, 1, 1);
  ASSERT_EQ(ConvertAll(dst, src, Options()), 0);
  EXPECT_EQ(dst.At(0, 0), 0xFFFF00FFu);

  // An alpha image whose red channel is absent.
  const ColorFormat blueOnly = MaskFormat(16, 0, 0, 0x001F, 0);
  Buffer alpha(blueOnly, 1, 1, {0x1F});
  Buffer rgb(kRgb24, 1, 1, {0x010203});
  ASSERT_EQ(ConvertAll(dst, rgb, Options(), &alpha), 0);
  EXPECT_EQ(dst.At(0, 0), 0x00010203u);
}

TEST(PixelConvertTest, SameLayoutCopiesRowsWithSpareBits) {
  Buffer src(kXrgb32, 2, 2, {0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10});
  Buffer dst(kXrgb32, 2, 2);
  ASSERT_EQ(ConvertAll(dst, src, Options()), 0);
  EXPECT_EQ(dst.At(0, 0), 0x01020304u);
  EXPECT_EQ(dst.At(1, 1), 0x0D0E0F10u);
}

TEST(PixelConvertTest, RectangleAndPositionAreHonoured) {
  Buffer src(kRgb24, 4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) src.Set(x, y, static_cast<uint32_t>(0x100000 * x + 0x10 * y));
  Buffer dst(kArgb32, 5, 4, std::vector<uint32_t>(20, 0xDEADBEEF));
  ASSERT_EQ(BlitPixelImageConvert(dst.View(), src.View(), nullptr, 3, 1, PixelRect{1, 1, 3, 3}, Options()), 0);
  EXPECT_EQ(dst.At(3, 1), 0xFF100010u);
  EXPECT_EQ(dst.At(4, 2), 0xFF200020u);
  EXPECT_EQ(dst.At(2, 1), 0xDEADBEEFu);
  EXPECT_EQ(dst.At(3, 3), 0xDEADBEEFu);
  EXPECT_EQ(dst.At(3, 0), 0xDEADBEEFu);
  // Row padding of the destination is untouched.
  EXPECT_EQ(dst.bytes[static_cast<size_t>(dst.pitch) * 2 - 1], 0xCD);
}

TEST(PixelConvertTest, EmptyRectangleAndUnconvertibleFormatsAreRefused) {
  Buffer src(kRgb24, 2, 2, {1, 2, 3, 4});
  Buffer dst(kArgb32, 2, 2, {9, 9, 9, 9});
  EXPECT_EQ(BlitPixelImageConvert(dst.View(), src.View(), nullptr, 0, 0, PixelRect{1, 0, 1, 2}, Options()), -1);
  EXPECT_EQ(BlitPixelImageConvert(dst.View(), src.View(), nullptr, 0, 0, PixelRect{0, 1, 2, 1}, Options()), -1);
  EXPECT_EQ(BlitPixelImageConvert(dst.View(), src.View(), nullptr, 0, 0, PixelRect{2, 0, 1, 1}, Options()), -1);
  ColorFormat dxt = kArgb32;
  dxt.kind = 5;
  Buffer compressed(dxt, 2, 2);
  EXPECT_EQ(ConvertAll(dst, compressed, Options()), -1);
  ColorFormat channels;
  BuildColorFormat(&channels, 0, 0, 0, 0, 0, 4, 8, 0);
  Buffer counted(channels, 2, 2);
  EXPECT_EQ(ConvertAll(counted, src, Options()), -1);
  EXPECT_EQ(dst.At(0, 0), 9u);
}

}  // namespace
