#include "engine/media/pixel/color_format.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

ColorFormat Format(int bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  ColorFormat f;
  std::memset(&f, 0x5A, sizeof(f));  // BuildColorFormat must clear everything
  BuildColorFormat(&f, bits, r, g, b, a, 0, 0, 0);
  return f;
}

TEST(ColorFormatTest, BuildMeasuresChannelsAndSpareBits) {
  const ColorFormat f = Format(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
  EXPECT_EQ(f.kind, 0);
  EXPECT_EQ(f.pixelBytes, 4);
  EXPECT_EQ(f.colorBits, 32);
  EXPECT_EQ(f.redWidth, 8);
  EXPECT_EQ(f.greenWidth, 8);
  EXPECT_EQ(f.blueWidth, 8);
  EXPECT_EQ(f.alphaWidth, 0);
  EXPECT_EQ(f.redShift, 16);
  EXPECT_EQ(f.greenShift, 8);
  EXPECT_EQ(f.blueShift, 0);
  EXPECT_EQ(f.alphaShift, 0);
  EXPECT_EQ(f.spareMask, 0xFF000000u);
  EXPECT_EQ(f.spareShift, 24);
  EXPECT_EQ(f.spareWidth, 8);
  EXPECT_EQ(f.palette[17].red, 0);
  EXPECT_EQ(f.palette[255].reserved, 0);
}

TEST(ColorFormatTest, BuildCountsOnlyTheFirstRunOfAMask) {
  const ColorFormat f = Format(16, 0x0F00 | 0x0001, 0x00F0, 0x000E, 0x8000);
  EXPECT_EQ(f.redShift, 0);
  EXPECT_EQ(f.redWidth, 1);
  EXPECT_EQ(f.blueShift, 1);
  EXPECT_EQ(f.blueWidth, 3);
  EXPECT_EQ(f.alphaShift, 15);
  EXPECT_EQ(f.alphaWidth, 1);
  EXPECT_EQ(f.spareMask, 0x7000u);
  EXPECT_EQ(f.spareShift, 12);
  EXPECT_EQ(f.spareWidth, 3);
}

TEST(ColorFormatTest, BuildChannelCountFormat) {
  ColorFormat f;
  BuildColorFormat(&f, 0, 0x00FF0000, 0, 0, 0, 4, 16, 1);
  EXPECT_EQ(f.channelCount, 4);
  EXPECT_EQ(f.channelBits, 16);
  EXPECT_EQ(f.isFloat, 1);
  EXPECT_EQ(f.pixelBytes, 8);
  EXPECT_EQ(f.colorBits, 0);
  EXPECT_EQ(f.redMask, 0u);
}

TEST(ColorFormatTest, X1R5G5B5HasTheTopBitSpareAndPacksWhiteToAllOnes) {
  const ColorFormat f = Format(16, 0x7C00, 0x03E0, 0x001F, 0);
  EXPECT_EQ(f.spareMask, 0x8000u);
  EXPECT_EQ(PackColorForFormat(&f, 255, 255, 255, 255), 0xFFFFu);
}

TEST(ColorFormatTest, UpdateSpareMask) {
  ColorFormat f = Format(16, 0x7C00, 0x03E0, 0x001F, 0);
  f.alphaMask = 0x8000;
  f.alphaWidth = 1;
  EXPECT_EQ(UpdateColorFormatSpareMask(&f), &f);
  EXPECT_EQ(f.spareMask, 0u);
  f.alphaMask = 0;
  f.alphaWidth = 0;
  f.spareShift = 3;
  UpdateColorFormatSpareMask(&f);
  EXPECT_EQ(f.spareMask, 0x8000u);
  EXPECT_EQ(f.spareShift, 3);  // left as it was
  ColorFormat wide = Format(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
  UpdateColorFormatSpareMask(&wide);
  EXPECT_EQ(wide.spareMask, 0xFF000000u);
}

TEST(ColorFormatTest, PresetsKeepThePaletteExceptGrey) {
  ColorFormat f{};
  f.palette[3] = PaletteEntry{1, 2, 3, 4};
  f.kind = 3;
  f.channelCount = 2;
  InitXrgb8ColorFormat(&f);
  EXPECT_EQ(f.kind, 0);
  EXPECT_EQ(f.channelCount, 0);
  EXPECT_EQ(f.pixelBytes, 4);
  EXPECT_EQ(f.spareMask, 0xFF000000u);
  EXPECT_EQ(f.spareShift, 24);
  EXPECT_EQ(f.palette[3].red, 3);

  InitArgb8ColorFormat(&f);
  EXPECT_EQ(f.alphaMask, 0xFF000000u);
  EXPECT_EQ(f.alphaShift, 24);
  EXPECT_EQ(f.alphaWidth, 8);
  EXPECT_EQ(f.spareMask, 0u);

  InitRgb24ColorFormat(&f);
  EXPECT_EQ(f.pixelBytes, 3);
  EXPECT_EQ(f.colorBits, 24);
  EXPECT_EQ(f.alphaWidth, 0);
  EXPECT_EQ(f.alphaMask, 0u);
  EXPECT_EQ(f.spareMask, 0u);

  InitPaletteColorFormat(&f);
  EXPECT_EQ(f.pixelBytes, 1);
  EXPECT_EQ(f.colorBits, 8);
  EXPECT_EQ(f.redMask, 0x00FF0000u);
  EXPECT_EQ(f.palette[3].blue, 1);

  InitGrayColorFormat(&f);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(f.palette[i].red, i);
    ASSERT_EQ(f.palette[i].green, i);
    ASSERT_EQ(f.palette[i].blue, i);
    ASSERT_EQ(f.palette[i].reserved, 0);
  }
}

struct PackCase {
  uint32_t r, g, b, a;
  int bits;
  int red, green, blue, alpha;
  uint32_t expected;
};

TEST(ColorFormatTest, PackKeepsTheTopBitsWithoutRounding) {
  const PackCase cases[] = {
      {0xF800, 0x07E0, 0x001F, 0, 16, 255, 255, 255, 255, 0xFFFF},
      {0xF800, 0x07E0, 0x001F, 0, 16, 7, 3, 7, 0, 0x0000},
      {0xF800, 0x07E0, 0x001F, 0, 16, 8, 4, 8, 0, 0x0821},
      {0xF800, 0x07E0, 0x001F, 0, 16, 256 + 255, -1, 0, 0, 0xFFE0},  // channels taken modulo 256
      {0x7C00, 0x03E0, 0x001F, 0x8000, 16, 0, 0, 0, 128, 0x8000},
      {0x7C00, 0x03E0, 0x001F, 0x8000, 16, 0, 0, 0, 127, 0x0000},
      {0x0F00, 0x00F0, 0x000F, 0xF000, 16, 0x12, 0x34, 0x56, 0x78, 0x7135},
      {0x00FF0000, 0x0000FF00, 0x000000FF, 0, 32, 1, 2, 3, 4, 0xFF010203},
      {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, 32, 1, 2, 3, 4, 0x04010203},
      {0x000003FF, 0x000FFC00, 0x3FF00000, 0xC0000000, 32, 255, 0, 255, 255, 0xFFF003FF},
  };
  for (const PackCase& c : cases) {
    const ColorFormat f = Format(c.bits, c.r, c.g, c.b, c.a);
    EXPECT_EQ(PackColorForFormat(&f, c.red, c.green, c.blue, c.alpha), c.expected)
        << std::hex << c.r << " " << c.red << "," << c.green << "," << c.blue << "," << c.alpha;
  }
}

TEST(ColorFormatTest, UnpackScalesNarrowChannels) {
  const ColorFormat rgb565 = Format(16, 0xF800, 0x07E0, 0x001F, 0);
  int r = -1, g = -1, b = -1, a = -1;
  UnpackColorForFormat(&rgb565, 0x001F, &r, &g, &b, &a);
  EXPECT_EQ(b, 255);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(a, 0);
  UnpackColorForFormat(&rgb565, 0x0010, nullptr, nullptr, &b, nullptr);
  EXPECT_EQ(b, 131);
  UnpackColorForFormat(&rgb565, 0x07E0, nullptr, &g, nullptr, nullptr);
  EXPECT_EQ(g, 255);

  // 8-bit colour stays unscaled; a 2-bit alpha beside it is scaled.
  const ColorFormat a2 = Format(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xC0000000);
  UnpackColorForFormat(&a2, 0x80123456, &r, &g, &b, &a);
  EXPECT_EQ(r, 0x12);
  EXPECT_EQ(g, 0x34);
  EXPECT_EQ(b, 0x56);
  EXPECT_EQ(a, 170);

  const ColorFormat argb = Format(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
  UnpackColorForFormat(&argb, 0x7F000000, nullptr, nullptr, nullptr, &a);
  EXPECT_EQ(a, 0x7F);
}

class PaletteSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&format_, 0, sizeof(format_));
    InitPaletteColorFormat(&format_);
  }
  ColorFormat format_;
};

TEST_F(PaletteSearchTest, EqualDistancesGiveTheLowerIndex) {
  for (int i = 0; i < 256; ++i) format_.palette[i] = PaletteEntry{200, 200, 200, 0};
  format_.palette[9] = PaletteEntry{10, 0, 0, 0};
  format_.palette[4] = PaletteEntry{0, 0, 10, 0};
  // (5, 0, 5) lies as far from blue 10 as from red 10.
  EXPECT_EQ(PackColorForFormat(&format_, 5, 0, 5, 0), 4u);
}

TEST_F(PaletteSearchTest, AllEntriesAreSearched) {
  for (int i = 0; i < 16; ++i) format_.palette[i] = PaletteEntry{255, static_cast<uint8_t>(i * 16), 255, 0};
  // Entries 16..255 are black: black is found at index 16.
  EXPECT_EQ(PackColorForFormat(&format_, 0, 0, 0, 0), 16u);
  format_.palette[5] = PaletteEntry{0, 0, 0, 0};
  EXPECT_EQ(PackColorForFormat(&format_, 0, 0, 0, 0), 5u);
}

TEST_F(PaletteSearchTest, AlphaIsIgnoredAndChannelsWrap) {
  format_.palette[0] = PaletteEntry{0, 0, 0, 0};
  format_.palette[1] = PaletteEntry{3, 2, 1, 0};
  for (int i = 2; i < 256; ++i) format_.palette[i] = PaletteEntry{255, 255, 255, 0};
  EXPECT_EQ(PackColorForFormat(&format_, 1, 2, 3, 255), 1u);
  EXPECT_EQ(PackColorForFormat(&format_, 257, 2, 3, 0), 1u);
}

}  // namespace
