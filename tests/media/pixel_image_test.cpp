#include "engine/media/pixel/pixel_image.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/base/mem_alloc.h"

namespace {

ColorFormat Format(int bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  ColorFormat f;
  BuildColorFormat(&f, bits, r, g, b, a, 0, 0, 0);
  return f;
}

TEST(PixelImageTest, CreateRoundsThePitchUpToFourBytes) {
  const ColorFormat rgb24 = Format(24, 0xFF0000, 0xFF00, 0xFF, 0);
  PixelImage image{};
  ASSERT_EQ(CreatePixelImage(100, 10, &rgb24, &image), 0);
  EXPECT_EQ(image.pitch, 300);
  EXPECT_EQ(image.width, 100);
  EXPECT_EQ(image.height, 10);
  EXPECT_EQ(image.mipCount, 0);
  EXPECT_NE(image.pixels, nullptr);
  ReleasePixelImage(&image);
  ASSERT_EQ(CreatePixelImage(101, 10, &rgb24, &image), 0);
  EXPECT_EQ(image.pitch, 304);
  ReleasePixelImage(&image);
}

TEST(PixelImageTest, CreateCopiesTheFormatWithItsPalette) {
  ColorFormat palette{};
  InitPaletteColorFormat(&palette);
  palette.palette[200] = PaletteEntry{9, 8, 7, 0};
  PixelImage image{};
  ASSERT_EQ(CreatePixelImage(3, 2, &palette, &image), 0);
  EXPECT_EQ(image.pitch, 4);
  EXPECT_EQ(image.format.palette[200].red, 7);
  ReleasePixelImage(&image);
}

TEST(PixelImageTest, CreateArgbAndXrgb) {
  PixelImage image{};
  ASSERT_EQ(CreateArgb8PixelImage(5, 3, &image), 0);
  EXPECT_EQ(image.format.alphaMask, 0xFF000000u);
  EXPECT_EQ(image.pitch, 20);
  ReleasePixelImage(&image);
  ASSERT_EQ(CreateXrgb8PixelImage(5, 3, &image), 0);
  EXPECT_EQ(image.format.alphaMask, 0u);
  EXPECT_EQ(image.format.spareMask, 0xFF000000u);
  ReleasePixelImage(&image);
}

TEST(PixelImageTest, CreateRefusesSizesNoPictureCanHave) {
  const ColorFormat argb = Format(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  PixelImage image{};
  EXPECT_EQ(CreatePixelImage(-1, 10, &argb, &image), -1);
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(CreatePixelImage(kMaxPixelImageSide, kMaxPixelImageSide, &argb, &image), -1);
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(image.width, kMaxPixelImageSide);  // the record's fields are set all the same
}

TEST(PixelImageTest, ReleaseClearsTheRecordAndFreesThePixels) {
  const int before = MemGetLiveBlockCount();
  PixelImage image{};
  ASSERT_EQ(CreateArgb8PixelImage(4, 4, &image), 0);
  EXPECT_EQ(MemGetLiveBlockCount(), before + 1);
  EXPECT_EQ(ReleasePixelImage(&image), 0);
  EXPECT_EQ(MemGetLiveBlockCount(), before);
  PixelImage cleared;
  std::memset(&cleared, 0, sizeof(cleared));
  EXPECT_EQ(std::memcmp(&image, &cleared, sizeof(image)), 0);
  EXPECT_EQ(ReleasePixelImage(&image), 0);  // a second release finds nothing to free
}

struct SizeCase {
  int kind;
  int width, height, pitch, mips;
  int64_t expected;
};

TEST(PixelImageTest, DataSize) {
  const SizeCase cases[] = {
      {0, 10, 7, 32, 0, 224},     {1, 64, 64, 0, 7, 2048 + 512 + 128 + 32 + 8 + 8 + 8},
      {1, 6, 6, 0, 0, 8},  // only whole blocks count
      {1, 3, 3, 0, 0, 0},         {3, 8, 8, 0, 1, 64},
      {5, 16, 8, 0, 2, 128 + 32}, {0, 4, 4, 16, 3, 64 + 16 + 8},
      {6, 4, 4, 0, 0, -1},
  };
  for (const SizeCase& c : cases) {
    PixelImage image{};
    image.format.kind = static_cast<uint8_t>(c.kind);
    image.width = c.width;
    image.height = c.height;
    image.pitch = c.pitch;
    image.mipCount = c.mips;
    EXPECT_EQ(GetPixelImageDataSize(&image), c.expected) << "kind " << c.kind << " " << c.width << "x" << c.height;
  }
}

TEST(PixelImageTest, PixelAccessRefusesPositionsOutside) {
  PixelImage image{};
  ASSERT_EQ(CreateArgb8PixelImage(3, 2, &image), 0);
  std::memset(image.pixels, 0x11, static_cast<size_t>(image.pitch) * image.height);
  int r = 0;
  EXPECT_EQ(GetPixelImagePixel(&image, -1, 0, &r, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(GetPixelImagePixel(&image, 3, 0, &r, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(GetPixelImagePixel(&image, 0, 2, &r, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(SetPixelImagePixel(&image, 0, -1, 1, 2, 3, 4), -1);
  EXPECT_EQ(SetPixelImagePixel(&image, 3, 1, 1, 2, 3, 4), -1);
  for (int i = 0; i < image.pitch * image.height; ++i) ASSERT_EQ(image.pixels[i], 0x11);
  ReleasePixelImage(&image);
}

TEST(PixelImageTest, SetAndGetThroughEachPixelSize) {
  const ColorFormat formats[] = {
      Format(16, 0xF800, 0x07E0, 0x001F, 0),
      Format(24, 0xFF0000, 0xFF00, 0xFF, 0),
      Format(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000),
  };
  for (const ColorFormat& f : formats) {
    PixelImage image{};
    ASSERT_EQ(CreatePixelImage(3, 3, &f, &image), 0);
    std::memset(image.pixels, 0, static_cast<size_t>(image.pitch) * image.height);
    ASSERT_EQ(SetPixelImagePixel(&image, 2, 1, 255, 0, 255, 128), 0);
    int r, g, b, a;
    ASSERT_EQ(GetPixelImagePixel(&image, 2, 1, &r, &g, &b, &a), 0);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 255);
    EXPECT_EQ(a, f.alphaWidth ? 128 : 0);
    // Neighbours untouched.
    ASSERT_EQ(GetPixelImagePixel(&image, 1, 1, &r, &g, &b, &a), 0);
    EXPECT_EQ(r + g + b, 0);
    ReleasePixelImage(&image);
  }
}

TEST(PixelImageTest, ThreeBytePixelsAreLittleEndian) {
  const ColorFormat f = Format(24, 0xFF0000, 0xFF00, 0xFF, 0);
  PixelImage image{};
  ASSERT_EQ(CreatePixelImage(2, 1, &f, &image), 0);
  ASSERT_EQ(SetPixelImagePixel(&image, 1, 0, 0x11, 0x22, 0x33, 0), 0);
  EXPECT_EQ(image.pixels[3], 0x33);
  EXPECT_EQ(image.pixels[4], 0x22);
  EXPECT_EQ(image.pixels[5], 0x11);
  ReleasePixelImage(&image);
}

TEST(PixelImageTest, PaletteImageGivesTheEntryWithItsReservedByteAsAlpha) {
  ColorFormat f{};
  InitPaletteColorFormat(&f);
  for (int i = 0; i < 256; ++i) f.palette[i] = PaletteEntry{255, 255, 255, 0};
  f.palette[7] = PaletteEntry{30, 20, 10, 99};
  PixelImage image{};
  ASSERT_EQ(CreatePixelImage(2, 2, &f, &image), 0);
  ASSERT_EQ(SetPixelImagePixel(&image, 1, 1, 10, 20, 30, 0), 0);
  EXPECT_EQ(image.pixels[image.pitch + 1], 7);
  int r, g, b, a;
  ASSERT_EQ(GetPixelImagePixel(&image, 1, 1, &r, &g, &b, &a), 0);
  EXPECT_EQ(r, 10);
  EXPECT_EQ(g, 20);
  EXPECT_EQ(b, 30);
  EXPECT_EQ(a, 99);
  ReleasePixelImage(&image);
}

TEST(PixelImageTest, GetOnDxtDecodesAndLeavesTheImageDecompressed) {
  PixelImage image{};
  InitArgb8ColorFormat(&image.format);
  image.format.kind = 1;
  image.format.colorBits = 4;
  image.width = 4;
  image.height = 4;
  image.pixels = static_cast<uint8_t*>(MemAlloc(8, "test", __LINE__));
  // c0 = pure red, c1 = pure blue, every index 1.
  const uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, 0x55, 0x55, 0x55, 0x55};
  std::memcpy(image.pixels, block, 8);
  int r, g, b, a;
  ASSERT_EQ(GetPixelImagePixel(&image, 3, 3, &r, &g, &b, &a), 0);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 255);
  EXPECT_EQ(a, 255);
  EXPECT_EQ(image.format.kind, 0);
  EXPECT_EQ(image.pitch, 16);
  EXPECT_EQ(image.format.alphaMask, 0xFF000000u);
  ReleasePixelImage(&image);
}

TEST(PixelImageTest, ArgbOfNarrowChannelsKeepsTheirTopBits) {
  const ColorFormat rgb565 = Format(16, 0xF800, 0x07E0, 0x001F, 0);
  PixelImage image{};
  ASSERT_EQ(CreatePixelImage(1, 1, &rgb565, &image), 0);
  image.pixels[0] = 0xFF;
  image.pixels[1] = 0xFF;
  EXPECT_EQ(GetPixelImageArgb(&image, 0, 0), 0x00F8FCF8u);
  ReleasePixelImage(&image);

  const ColorFormat argb1555 = Format(16, 0x7C00, 0x03E0, 0x001F, 0x8000);
  ASSERT_EQ(CreatePixelImage(1, 1, &argb1555, &image), 0);
  image.pixels[0] = 0x1F;  // blue 31, alpha set
  image.pixels[1] = 0x80;
  EXPECT_EQ(GetPixelImageArgb(&image, 0, 0), 0x800000F8u);
  ReleasePixelImage(&image);
}

TEST(PixelImageTest, ArgbOfPaletteImageAndOfNothing) {
  ColorFormat f{};
  InitPaletteColorFormat(&f);
  f.palette[3] = PaletteEntry{0x33, 0x22, 0x11, 0x77};
  PixelImage image{};
  ASSERT_EQ(CreatePixelImage(1, 1, &f, &image), 0);
  image.pixels[0] = 3;
  EXPECT_EQ(GetPixelImageArgb(&image, 0, 0), 0x00112233u);  // no alpha channel: top byte 0
  ReleasePixelImage(&image);
  EXPECT_EQ(GetPixelImageArgb(&image, 0, 0), 0u);
}

TEST(PixelImageTest, ModuleFlag) {
  EXPECT_EQ(TerminatePixelImageModule(), -1);
  EXPECT_EQ(InitPixelImageModule(), 0);
  EXPECT_EQ(InitPixelImageModule(), -1);
  EXPECT_EQ(TerminatePixelImageModule(), 0);
  EXPECT_EQ(TerminatePixelImageModule(), -1);
}

}  // namespace
