#include "engine/media/image/win32/dib_to_pixel_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/base/mem_alloc.h"

namespace {

struct Dib {
  BITMAPINFOHEADER header;
  DWORD extra[256];  // colour table or masks
};

Dib MakeDib(int width, int height, int bits, DWORD compression) {
  Dib dib{};
  dib.header.biSize = sizeof(BITMAPINFOHEADER);
  dib.header.biWidth = width;
  dib.header.biHeight = height;
  dib.header.biPlanes = 1;
  dib.header.biBitCount = static_cast<WORD>(bits);
  dib.header.biCompression = compression;
  return dib;
}

const BITMAPINFO* Info(const Dib& dib) { return reinterpret_cast<const BITMAPINFO*>(&dib); }

TEST(DibToPixelImageTest, TopDownTwentyFourBitIsTakenOverOrCopied) {
  Dib dib = MakeDib(3, -2, 24, BI_RGB);
  std::vector<uint8_t> bits(12 * 2, 0);
  bits[0] = 0x11;       // blue of (0, 0)
  bits[12 + 8] = 0x99;  // red of (2, 1)
  PixelImage image{};
  ASSERT_EQ(DibToPixelImage(Info(dib), bits.data(), &image, 0), 0);
  EXPECT_EQ(image.pixels, bits.data());
  EXPECT_EQ(image.pitch, 12);
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.format.colorBits, 24);
  EXPECT_EQ(image.format.spareMask, 0u);
  EXPECT_EQ(GetPixelImageArgb(&image, 2, 1), 0x00990000u);
  // The caller's bits stay the caller's: the record is dropped, not released.

  const int before = MemGetLiveBlockCount();
  ASSERT_EQ(DibToPixelImage(Info(dib), bits.data(), &image, 1), 1);
  EXPECT_NE(image.pixels, bits.data());
  EXPECT_EQ(GetPixelImageArgb(&image, 0, 0), 0x00000011u);
  ReleasePixelImage(&image);
  EXPECT_EQ(MemGetLiveBlockCount(), before);
}

TEST(DibToPixelImageTest, TopDownBitFieldsAndSixteenBitRgb) {
  Dib fields = MakeDib(2, -1, 16, BI_BITFIELDS);
  fields.extra[0] = 0xF800;
  fields.extra[1] = 0x07E0;
  fields.extra[2] = 0x001F;
  uint16_t pixels[2] = {0xF800, 0x001F};
  PixelImage image{};
  ASSERT_EQ(DibToPixelImage(Info(fields), pixels, &image, 0), 0);
  EXPECT_EQ(image.format.greenWidth, 6);
  EXPECT_EQ(image.format.spareMask, 0u);
  EXPECT_EQ(GetPixelImageArgb(&image, 0, 0), 0x00F80000u);

  Dib rgb16 = MakeDib(2, -1, 16, BI_RGB);
  ASSERT_EQ(DibToPixelImage(Info(rgb16), pixels, &image, 0), 0);
  EXPECT_EQ(image.format.redMask, 0x7C00u);
  EXPECT_EQ(image.format.spareMask, 0x8000u);
}

TEST(DibToPixelImageTest, TopDownThirtyTwoBitRgbIsRefused) {
  Dib dib = MakeDib(2, -2, 32, BI_RGB);
  uint32_t pixels[4] = {};
  PixelImage image{};
  EXPECT_EQ(DibToPixelImage(Info(dib), pixels, &image, 1), -1);
  EXPECT_EQ(image.pixels, nullptr);
}

TEST(DibToPixelImageTest, OtherBitmapsAreDrawnIntoTwentyFourBits) {
  // A bottom-up 8-bit bitmap: GDI turns it over and looks its colours up.
  Dib dib = MakeDib(3, 2, 8, BI_RGB);
  dib.extra[0] = 0x00102030;
  dib.extra[1] = 0x00A0B0C0;
  std::vector<uint8_t> bits = {1, 0, 0, 0, 0, 0, 1, 0};  // bottom row first, pitch 4
  PixelImage image{};
  ASSERT_EQ(DibToPixelImage(Info(dib), bits.data(), &image, 0), 1);
  EXPECT_EQ(image.format.colorBits, 24);
  EXPECT_EQ(image.pitch % 4, 0);
  EXPECT_EQ(GetPixelImageArgb(&image, 0, 1), 0x00A0B0C0u);
  EXPECT_EQ(GetPixelImageArgb(&image, 0, 0), 0x00102030u);
  EXPECT_EQ(GetPixelImageArgb(&image, 2, 0), 0x00A0B0C0u);
  ReleasePixelImage(&image);
}

}  // namespace
