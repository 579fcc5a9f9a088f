#include "engine/media/pixel/image_transform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/base/mem_alloc.h"

namespace {

ColorFormat Format(int bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  ColorFormat f;
  BuildColorFormat(&f, bits, r, g, b, a, 0, 0, 0);
  return f;
}

// An image whose pixel values are their own positions: value = 0x10 * y + x.
PixelImage Numbered(const ColorFormat& format, int width, int height) {
  PixelImage image{};
  EXPECT_EQ(CreatePixelImage(width, height, &format, &image), 0);
  std::memset(image.pixels, 0xEE, static_cast<size_t>(image.pitch) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      WritePixelValue(image.pixels + y * image.pitch + x * format.pixelBytes, format.pixelBytes,
                      static_cast<uint32_t>(0x10 * y + x) * 0x01010101u);
    }
  }
  return image;
}

uint32_t ValueAt(const PixelImage& image, int x, int y) {
  const int bytes = image.format.pixelBytes;
  const uint32_t v = ReadPixelValue(image.pixels + y * image.pitch + x * bytes, bytes);
  return v & 0xFF;  // every byte of a numbered pixel holds the same number
}

class TransformByPixelSizeTest : public ::testing::TestWithParam<int> {
 protected:
  ColorFormat FormatOfSize() const {
    switch (GetParam()) {
      case 1: {
        ColorFormat f{};
        InitPaletteColorFormat(&f);
        return f;
      }
      case 2:
        return Format(16, 0xF800, 0x07E0, 0x001F, 0);
      case 3:
        return Format(24, 0xFF0000, 0xFF00, 0xFF, 0);
      default:
        return Format(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    }
  }
};

TEST_P(TransformByPixelSizeTest, MirrorReversesRowsAndKeepsTheMiddle) {
  PixelImage image = Numbered(FormatOfSize(), 3, 2);
  ASSERT_EQ(MirrorPixelImage(&image), 0);
  EXPECT_EQ(ValueAt(image, 0, 0), 0x02u);
  EXPECT_EQ(ValueAt(image, 1, 0), 0x01u);
  EXPECT_EQ(ValueAt(image, 2, 1), 0x10u);
  // Row padding untouched.
  if (image.pitch > 3 * GetParam()) {
    EXPECT_EQ(image.pixels[image.pitch - 1], 0xEE);
  }
  ASSERT_EQ(MirrorPixelImage(&image), 0);
  EXPECT_EQ(ValueAt(image, 0, 0), 0x00u);
  ReleasePixelImage(&image);
}

TEST_P(TransformByPixelSizeTest, TurnMovesEachPixelToTheOppositeCorner) {
  PixelImage image = Numbered(FormatOfSize(), 3, 3);
  ASSERT_EQ(TurnPixelImage180(&image), 0);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(ValueAt(image, x, y), static_cast<uint32_t>(0x10 * (2 - y) + (2 - x)));
  }
  ReleasePixelImage(&image);

  image = Numbered(FormatOfSize(), 4, 1);
  ASSERT_EQ(TurnPixelImage180(&image), 0);
  EXPECT_EQ(ValueAt(image, 0, 0), 3u);
  EXPECT_EQ(ValueAt(image, 3, 0), 0u);
  ReleasePixelImage(&image);

  image = Numbered(FormatOfSize(), 2, 4);
  ASSERT_EQ(TurnPixelImage180(&image), 0);
  EXPECT_EQ(ValueAt(image, 0, 0), 0x31u);
  EXPECT_EQ(ValueAt(image, 1, 2), 0x10u);
  ReleasePixelImage(&image);
}

INSTANTIATE_TEST_SUITE_P(PixelSizes, TransformByPixelSizeTest, ::testing::Values(1, 2, 3, 4));

TEST(ImageTransformTest, MirrorAndTurnRefuseWhatTheyCannotHandle) {
  PixelImage empty{};
  InitArgb8ColorFormat(&empty.format);
  EXPECT_EQ(MirrorPixelImage(&empty), -1);
  PixelImage dxt{};
  InitArgb8ColorFormat(&dxt.format);
  dxt.format.kind = 1;
  dxt.width = dxt.height = 4;
  EXPECT_EQ(TurnPixelImage180(&dxt), -1);
  EXPECT_EQ(MirrorPixelImage(&dxt), -1);
}

TEST(ImageTransformTest, HalfScaleAveragesEachChannel) {
  const ColorFormat argb = Format(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  const uint32_t source[2][4] = {{0x10203040, 0x30405060, 0xFF000000, 0x00FF0000},
                                 {0x50607080, 0x70809000, 0x000000FF, 0x0000FF00}};
  uint32_t out[2] = {0xDEADBEEF, 0xDEADBEEF};
  ASSERT_EQ(BlitHalfScale(&argb, out, 8, source, 16, 4, 2), 0);
  EXPECT_EQ(out[0], 0x40506048u);
  EXPECT_EQ(out[1], 0x3F3F3F3Fu);
}

TEST(ImageTransformTest, HalfScaleOfThinPicturesAndSpareBits) {
  const ColorFormat xrgb1555 = Format(16, 0x7C00, 0x03E0, 0x001F, 0);
  // Width 1: two vertically adjacent pixels; spare bits of the result are 0.
  const uint16_t column[4] = {0x801F, 0x8001, 0xFC00, 0x8000};
  uint16_t out[2] = {0xFFFF, 0xFFFF};
  ASSERT_EQ(BlitHalfScale(&xrgb1555, out, 2, column, 2, 1, 4), 0);
  EXPECT_EQ(out[0], 0x0010u);
  EXPECT_EQ(out[1], 0x3C00u);
  // Height 1: two horizontally adjacent pixels.
  const uint16_t row[2] = {0x03E0, 0x0000};
  ASSERT_EQ(BlitHalfScale(&xrgb1555, out, 4, row, 4, 2, 1), 0);
  EXPECT_EQ(out[0], 0x01E0u);
}

TEST(ImageTransformTest, HalfScaleRefusals) {
  const ColorFormat argb = Format(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  const ColorFormat rgb24 = Format(24, 0xFF0000, 0xFF00, 0xFF, 0);
  uint32_t source[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  uint32_t out[4] = {};
  EXPECT_EQ(BlitHalfScale(&argb, out, 16, source, 12, 3, 2), -1);
  EXPECT_EQ(BlitHalfScale(&argb, out, 16, source, 12, 2, 3), -1);
  EXPECT_EQ(BlitHalfScale(&rgb24, out, 16, source, 12, 2, 2), -1);
  // 1 x 1 is copied in 16 and 32 bits; another format leaves it uncopied.
  EXPECT_EQ(BlitHalfScale(&argb, out, 4, source, 4, 1, 1), 0);
  EXPECT_EQ(out[0], 1u);
  out[0] = 77;
  EXPECT_EQ(BlitHalfScale(&rgb24, out, 4, source, 4, 1, 1), 0);
  EXPECT_EQ(out[0], 77u);
}

TEST(ImageTransformTest, ClearZeroesTheRectangleOnly) {
  const ColorFormat rgb24 = Format(24, 0xFF0000, 0xFF00, 0xFF, 0);
  PixelImage image = Numbered(rgb24, 4, 4);
  ASSERT_EQ(ClearPixelImageRect(&image, 1, 1, 2, 2), 0);
  EXPECT_EQ(ValueAt(image, 1, 1), 0u);
  EXPECT_EQ(ValueAt(image, 2, 2), 0u);
  EXPECT_EQ(ValueAt(image, 3, 1), 0x13u);
  EXPECT_EQ(ValueAt(image, 1, 3), 0x31u);
  EXPECT_EQ(ValueAt(image, 0, 2), 0x20u);
  // A rectangle reaching past the image is cut to it.
  ASSERT_EQ(ClearPixelImageRect(&image, 3, -1, 5, 2), 0);
  EXPECT_EQ(ValueAt(image, 3, 0), 0u);
  EXPECT_EQ(ValueAt(image, 3, 2), 0x23u);
  EXPECT_EQ(ValueAt(image, 2, 0), 0x02u);
  ReleasePixelImage(&image);
}

TEST(ImageTransformTest, RectBlitClipsAgainstBothImages) {
  ColorFormat palette{};
  InitPaletteColorFormat(&palette);
  PixelImage source = Numbered(palette, 4, 3);
  PixelImage destination = Numbered(palette, 5, 5);
  std::memset(destination.pixels, 0xAA, static_cast<size_t>(destination.pitch) * 5);

  // Source x -2: the copy lands 2 further right and is 2 narrower.
  ASSERT_EQ(BlitPixelImageRect(-2, 0, 4, 1, 1, 0, &source, &destination), 0);
  EXPECT_EQ(ValueAt(destination, 2, 0), 0xAAu);
  EXPECT_EQ(ValueAt(destination, 3, 0), 0x00u);
  EXPECT_EQ(ValueAt(destination, 4, 0), 0x01u);

  // Destination y -1: the source moves down one row.
  ASSERT_EQ(BlitPixelImageRect(0, 0, 2, 3, 0, -1, &source, &destination), 0);
  EXPECT_EQ(ValueAt(destination, 0, 0), 0x10u);
  EXPECT_EQ(ValueAt(destination, 1, 1), 0x21u);
  EXPECT_EQ(ValueAt(destination, 0, 2), 0xAAu);

  // Cut to the destination's extent.
  ASSERT_EQ(BlitPixelImage(3, 3, &source, &destination), 0);
  EXPECT_EQ(ValueAt(destination, 4, 4), 0x11u);

  // Nothing left after clipping.
  EXPECT_EQ(BlitPixelImageRect(0, 0, 2, 2, 5, 0, &source, &destination), 0);
  EXPECT_EQ(BlitPixelImageRect(-3, 0, 3, 2, 0, 0, &source, &destination), 0);
  ReleasePixelImage(&source);
  ReleasePixelImage(&destination);
}

TEST(ImageTransformTest, RectBlitConvertsAndRemapsPalettes) {
  ColorFormat from{};
  InitPaletteColorFormat(&from);
  for (PaletteEntry& e : from.palette) e = PaletteEntry{0, 0, 0, 0};
  from.palette[1] = PaletteEntry{0, 0, 255, 0};
  ColorFormat to = from;
  to.palette[1] = PaletteEntry{0, 0, 0, 0};
  to.palette[9] = PaletteEntry{0, 0, 250, 0};
  PixelImage source{}, destination{};
  ASSERT_EQ(CreatePixelImage(1, 1, &from, &source), 0);
  ASSERT_EQ(CreatePixelImage(1, 1, &to, &destination), 0);
  source.pixels[0] = 1;
  ASSERT_EQ(BlitPixelImage(0, 0, &source, &destination), 0);
  EXPECT_EQ(destination.pixels[0], 9);

  PixelImage argb{};
  ASSERT_EQ(CreateArgb8PixelImage(1, 1, &argb), 0);
  ASSERT_EQ(BlitPixelImage(0, 0, &source, &argb), 0);
  EXPECT_EQ(GetPixelImageArgb(&argb, 0, 0), 0xFFFF0000u);
  ReleasePixelImage(&source);
  ReleasePixelImage(&destination);
  ReleasePixelImage(&argb);
}

TEST(ImageTransformTest, RectBlitDecompressesDxtSources) {
  PixelImage dxt{};
  InitArgb8ColorFormat(&dxt.format);
  dxt.format.kind = 1;
  dxt.width = dxt.height = 4;
  dxt.pixels = static_cast<uint8_t*>(MemAlloc(8, "test", __LINE__));
  const uint8_t block[8] = {0xE0, 0x07, 0xE0, 0x07, 0, 0, 0, 0};  // all green
  std::memcpy(dxt.pixels, block, 8);
  PixelImage out{};
  ASSERT_EQ(CreateArgb8PixelImage(4, 4, &out), 0);
  ASSERT_EQ(BlitPixelImage(0, 0, &dxt, &out), 0);
  EXPECT_EQ(dxt.format.kind, 0);
  EXPECT_EQ(GetPixelImageArgb(&out, 3, 3), 0xFF00FF00u);
  ReleasePixelImage(&dxt);
  ReleasePixelImage(&out);
}

TEST(ImageTransformTest, StretchNearestRepeatsPixels) {
  const ColorFormat argb = Format(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  PixelImage source{}, destination{};
  ASSERT_EQ(CreatePixelImage(2, 2, &argb, &source), 0);
  SetPixelImagePixel(&source, 0, 0, 10, 0, 0, 255);
  SetPixelImagePixel(&source, 1, 0, 20, 0, 0, 255);
  SetPixelImagePixel(&source, 0, 1, 30, 0, 0, 255);
  SetPixelImagePixel(&source, 1, 1, 40, 0, 0, 255);
  ASSERT_EQ(CreatePixelImage(4, 4, &argb, &destination), 0);
  ASSERT_EQ(StretchBlitPixelImage(0, 0, 2, 2, &source, 0, 0, 4, 4, &destination, 0), 0);
  const int expected[4][4] = {{10, 10, 20, 20}, {10, 10, 20, 20}, {30, 30, 40, 40}, {30, 30, 40, 40}};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      int r = -1;
      GetPixelImagePixel(&destination, x, y, &r, nullptr, nullptr, nullptr);
      EXPECT_EQ(r, expected[y][x]) << x << "," << y;
    }
  }
  ReleasePixelImage(&source);
  ReleasePixelImage(&destination);
}

TEST(ImageTransformTest, StretchBilinearWeightsAddUpToLessThanOne) {
  const ColorFormat argb = Format(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  PixelImage source{}, destination{};
  ASSERT_EQ(CreatePixelImage(2, 1, &argb, &source), 0);
  SetPixelImagePixel(&source, 0, 0, 255, 0, 200, 255);
  SetPixelImagePixel(&source, 1, 0, 0, 255, 200, 255);
  ASSERT_EQ(CreatePixelImage(4, 1, &argb, &destination), 0);
  ASSERT_EQ(StretchBlitPixelImage(0, 0, 2, 1, &source, 0, 0, 4, 1, &destination, 1), 0);
  int r, g, b, a;
  // Exactly on the first source pixel: 255 becomes 254.
  GetPixelImagePixel(&destination, 0, 0, &r, &g, &b, &a);
  EXPECT_EQ(r, 254);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(a, 254);
  // Half-way between the two.
  GetPixelImagePixel(&destination, 1, 0, &r, &g, &b, &a);
  EXPECT_EQ(r, 127);
  EXPECT_EQ(g, 127);
  EXPECT_EQ(b, 199);
  // Past the last column the edge pixel stands in for the missing neighbour.
  GetPixelImagePixel(&destination, 3, 0, &r, &g, &b, &a);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(g, 254);
  ReleasePixelImage(&source);
  ReleasePixelImage(&destination);
}

TEST(ImageTransformTest, StretchRefusesRectanglesOutsideOrReversed) {
  PixelImage a{}, b{};
  ASSERT_EQ(CreateArgb8PixelImage(4, 4, &a), 0);
  ASSERT_EQ(CreateArgb8PixelImage(8, 8, &b), 0);
  EXPECT_EQ(StretchBlitPixelImage(2, 0, 1, 4, &a, 0, 0, 8, 8, &b, 0), -1);
  EXPECT_EQ(StretchBlitPixelImage(0, 0, 5, 4, &a, 0, 0, 8, 8, &b, 0), -1);
  EXPECT_EQ(StretchBlitPixelImage(-1, 0, 4, 4, &a, 0, 0, 8, 8, &b, 0), -1);
  EXPECT_EQ(StretchBlitPixelImage(0, 0, 4, 4, &a, 0, 0, 8, 9, &b, 0), -1);
  EXPECT_EQ(StretchBlitPixelImage(0, 0, 4, 4, &a, 0, 8, 8, 8, &b, 0), -1);
  ReleasePixelImage(&a);
  ReleasePixelImage(&b);
}

}  // namespace
