#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "engine/media/pixel/pixel_convert.h"

namespace {

struct Bgra {
  int b, g, r, a;
};

// A DXT image of the given size holding the given block bytes.
PixelImage DxtImage(int kind, int width, int height, const std::vector<uint8_t>& blocks) {
  PixelImage image{};
  InitArgb8ColorFormat(&image.format);
  image.format.kind = static_cast<uint8_t>(kind);
  image.format.colorBits = kind == 1 ? 4 : 8;
  image.width = width;
  image.height = height;
  image.mipCount = 3;
  image.pixels = static_cast<uint8_t*>(MemAlloc(blocks.size(), "test", __LINE__));
  std::memcpy(image.pixels, blocks.data(), blocks.size());
  return image;
}

Bgra At(const PixelImage& image, int x, int y) {
  const uint8_t* p = image.pixels + y * image.pitch + x * 4;
  return Bgra{p[0], p[1], p[2], p[3]};
}

void ExpectPixel(const PixelImage& image, int x, int y, int r, int g, int b, int a) {
  const Bgra p = At(image, x, y);
  EXPECT_EQ(p.r, r) << "at " << x << "," << y;
  EXPECT_EQ(p.g, g) << "at " << x << "," << y;
  EXPECT_EQ(p.b, b) << "at " << x << "," << y;
  EXPECT_EQ(p.a, a) << "at " << x << "," << y;
}

// Colour half: c0, c1 and the sixteen 2-bit indices, pixel 0 in the low bits.
std::vector<uint8_t> ColourHalf(uint16_t c0, uint16_t c1, const int (&indices)[16]) {
  uint32_t word = 0;
  for (int i = 0; i < 16; ++i) word |= static_cast<uint32_t>(indices[i]) << (2 * i);
  return {static_cast<uint8_t>(c0),         static_cast<uint8_t>(c0 >> 8),   static_cast<uint8_t>(c1),
          static_cast<uint8_t>(c1 >> 8),    static_cast<uint8_t>(word),      static_cast<uint8_t>(word >> 8),
          static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
}

const int kCycle[16] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
const int kAllZero[16] = {};

TEST(DxtDecodeTest, Dxt1FourColours) {
  PixelImage image = DxtImage(1, 4, 4, ColourHalf(0xF800, 0x001F, kCycle));
  ASSERT_EQ(DecompressDxtPixelImage(&image), 0);
  EXPECT_EQ(image.format.kind, 0);
  EXPECT_EQ(image.pitch, 16);
  EXPECT_EQ(image.mipCount, 3);  // kept; only the first level is decoded
  EXPECT_EQ(image.format.alphaMask, 0xFF000000u);
  for (int y = 0; y < 4; ++y) {
    ExpectPixel(image, 0, y, 255, 0, 0, 255);
    ExpectPixel(image, 1, y, 0, 0, 255, 255);
    ExpectPixel(image, 2, y, 170, 0, 85, 255);
    ExpectPixel(image, 3, y, 85, 0, 170, 255);
  }
  ReleasePixelImage(&image);
}

TEST(DxtDecodeTest, Dxt1ThreeColoursAndTransparent) {
  // c0 <= c1: the third colour is the midpoint, the fourth transparent.
  PixelImage image = DxtImage(1, 4, 4, ColourHalf(0x001F, 0xF800, kCycle));
  ASSERT_EQ(DecompressDxtPixelImage(&image), 0);
  ExpectPixel(image, 2, 0, 127, 0, 127, 255);
  ExpectPixel(image, 3, 0, 127, 0, 127, 0);
  ReleasePixelImage(&image);

  // c0 == c1 counts as the three-colour mode too: index 3 is transparent.
  const int threes[16] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  image = DxtImage(1, 4, 4, ColourHalf(0x07E0, 0x07E0, threes));
  ASSERT_EQ(DecompressDxtPixelImage(&image), 0);
  ExpectPixel(image, 1, 2, 0, 255, 0, 0);
  ReleasePixelImage(&image);
}

TEST(DxtDecodeTest, ChannelsExpandWithTruncation) {
  // 5-bit 16 -> 131, 6-bit 32 -> 129.
  const uint16_t c = (16 << 11) | (32 << 5) | 16;
  PixelImage image = DxtImage(1, 4, 4, ColourHalf(c, 0, kAllZero));
  ASSERT_EQ(DecompressDxtPixelImage(&image), 0);
  ExpectPixel(image, 0, 0, 131, 129, 131, 255);
  ReleasePixelImage(&image);
}

TEST(DxtDecodeTest, Dxt3ExplicitAlpha) {
  std::vector<uint8_t> block;
  for (int i = 0; i < 8; ++i) block.push_back(static_cast<uint8_t>((2 * i) | ((2 * i + 1) << 4)));
  const std::vector<uint8_t> colour = ColourHalf(0xFFFF, 0xFFFF, kAllZero);
  block.insert(block.end(), colour.begin(), colour.end());
  PixelImage image = DxtImage(3, 4, 4, block);
  ASSERT_EQ(DecompressDxtPixelImage(&image), 0);
  for (int i = 0; i < 16; ++i) ExpectPixel(image, i % 4, i / 4, 255, 255, 255, i * 17);
  ReleasePixelImage(&image);
}

std::vector<uint8_t> InterpolatedAlphaBlock(int a0, int a1, const int (&indices)[16], uint16_t colour) {
  uint64_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= static_cast<uint64_t>(indices[i]) << (3 * i);
  std::vector<uint8_t> block = {static_cast<uint8_t>(a0), static_cast<uint8_t>(a1)};
  for (int i = 0; i < 6; ++i) block.push_back(static_cast<uint8_t>(bits >> (8 * i)));
  const std::vector<uint8_t> c = ColourHalf(colour, colour, kAllZero);
  block.insert(block.end(), c.begin(), c.end());
  return block;
}

TEST(DxtDecodeTest, Dxt5SixAndEightLevelAlpha) {
  const int indices[16] = {0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0};
  PixelImage image = DxtImage(5, 4, 4, InterpolatedAlphaBlock(0, 255, indices, 0xFFFF));
  ASSERT_EQ(DecompressDxtPixelImage(&image), 0);
  const int six[8] = {0, 255, 51, 102, 153, 204, 0, 255};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(At(image, i % 4, i / 4).a, six[indices[i]]) << i;
  ReleasePixelImage(&image);

  image = DxtImage(5, 4, 4, InterpolatedAlphaBlock(255, 0, indices, 0xFFFF));
  ASSERT_EQ(DecompressDxtPixelImage(&image), 0);
  const int eight[8] = {255, 0, 218, 182, 145, 109, 72, 36};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(At(image, i % 4, i / 4).a, eight[indices[i]]) << i;
  ReleasePixelImage(&image);
}

TEST(DxtDecodeTest, PremultipliedKindsAreUnpremultiplied) {
  // Colour (8, 16, 4) in 5-6-5 expands to (65, 64, 32).
  const uint16_t colour = (8 << 11) | (16 << 5) | 4;
  std::vector<uint8_t> dxt2(8, 0x88);  // every alpha 8 -> 136
  dxt2[0] = 0x80;                      // pixel 0 alpha 0
  const std::vector<uint8_t> c = ColourHalf(colour, colour, kAllZero);
  dxt2.insert(dxt2.end(), c.begin(), c.end());
  PixelImage image = DxtImage(2, 4, 4, dxt2);
  ASSERT_EQ(DecompressDxtPixelImage(&image), 0);
  ExpectPixel(image, 1, 0, 65 * 255 / 136, 64 * 255 / 136, 32 * 255 / 136, 136);
  ExpectPixel(image, 0, 0, 0, 0, 0, 0);  // nothing to recover from alpha 0
  ReleasePixelImage(&image);

  const int indices[16] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  image = DxtImage(4, 4, 4, InterpolatedAlphaBlock(128, 40, indices, colour));
  ASSERT_EQ(DecompressDxtPixelImage(&image), 0);
  ExpectPixel(image, 1, 0, 65 * 255 / 128, 64 * 255 / 128, 32 * 255 / 128, 128);
  ExpectPixel(image, 0, 0, 255, 255, 204, 40);  // colour above alpha saturates at 255
  ReleasePixelImage(&image);
}

TEST(DxtDecodeTest, BlocksGoToTheirPlaceAndPartialBlocksStayClear) {
  // 9 x 6: two whole blocks across, one down.
  std::vector<uint8_t> blocks = ColourHalf(0xF800, 0xF800, kAllZero);
  const std::vector<uint8_t> second = ColourHalf(0x001F, 0x001F, kAllZero);
  blocks.insert(blocks.end(), second.begin(), second.end());
  PixelImage image = DxtImage(1, 9, 6, blocks);
  ASSERT_EQ(DecompressDxtPixelImage(&image), 0);
  EXPECT_EQ(image.pitch, 36);
  ExpectPixel(image, 3, 3, 255, 0, 0, 255);
  ExpectPixel(image, 4, 0, 0, 0, 255, 255);
  ExpectPixel(image, 7, 3, 0, 0, 255, 255);
  ExpectPixel(image, 8, 0, 0, 0, 0, 0);
  ExpectPixel(image, 0, 4, 0, 0, 0, 0);
  ExpectPixel(image, 8, 5, 0, 0, 0, 0);
  ReleasePixelImage(&image);
}

TEST(DxtDecodeTest, PlainImagesAreLeftAlone) {
  PixelImage image{};
  ASSERT_EQ(CreateXrgb8PixelImage(2, 2, &image), 0);
  uint8_t* before = image.pixels;
  EXPECT_EQ(DecompressDxtPixelImage(&image), 0);
  EXPECT_EQ(image.pixels, before);
  EXPECT_EQ(image.format.spareMask, 0xFF000000u);
  ReleasePixelImage(&image);
}

TEST(DxtDecodeTest, TheCompressedBufferIsFreed) {
  const int before = MemGetLiveBlockCount();
  PixelImage image = DxtImage(1, 4, 4, ColourHalf(1, 2, kCycle));
  ASSERT_EQ(DecompressDxtPixelImage(&image), 0);
  EXPECT_EQ(MemGetLiveBlockCount(), before + 1);
  ReleasePixelImage(&image);
  EXPECT_EQ(MemGetLiveBlockCount(), before);
}

}  // namespace
