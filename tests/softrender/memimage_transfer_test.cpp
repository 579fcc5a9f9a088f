// Filling MEMIMGs through the format conversion: the shared formats, transfers from
// pixel images, and copies between images.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/media/pixel/color_format.h"
#include "engine/media/pixel/pixel_image.h"
#include "engine/softrender/softrender.h"
#include "tests/softrender/test_images.h"

namespace {

using srtest::GuardedImage;

// A pixel image over an exact-size buffer (pitch = width x pixel bytes), so that a read
// past its last pixel is a heap overflow the sanitizer reports.
class Picture {
 public:
  Picture(const ColorFormat& format, int width, int height) {
    image_.format = format;
    image_.width = width;
    image_.height = height;
    image_.pitch = width * format.pixelBytes;
    bytes_.assign(static_cast<size_t>(image_.pitch) * height, 0);
    image_.pixels = bytes_.data();
  }
  void Set(int x, int y, uint32_t v) {
    WritePixelValue(bytes_.data() + y * image_.pitch + x * image_.format.pixelBytes, image_.format.pixelBytes, v);
  }
  void FillAll(uint32_t v) {
    for (int y = 0; y < image_.height; ++y)
      for (int x = 0; x < image_.width; ++x) Set(x, y, v);
  }
  void SetEntry(int i, uint8_t r, uint8_t g, uint8_t b) { image_.format.palette[i] = PaletteEntry{b, g, r, 0}; }
  PixelImage* get() { return &image_; }

 private:
  std::vector<uint8_t> bytes_;
  PixelImage image_{};
};

ColorFormat MaskFormat(int bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  ColorFormat f{};
  BuildColorFormat(&f, bits, r, g, b, a, 0, 0, 0);
  return f;
}

const ColorFormat kRgb24 = MaskFormat(24, 0xFF0000, 0xFF00, 0xFF, 0);
const ColorFormat kXrgb32 = MaskFormat(32, 0xFF0000, 0xFF00, 0xFF, 0);
const ColorFormat kArgb32 = MaskFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
const ColorFormat kRgb565 = MaskFormat(16, 0xF800, 0x07E0, 0x001F, 0);

ColorFormat PaletteFormat() {
  ColorFormat f{};
  InitPaletteColorFormat(&f);
  return f;
}

ColorFormat GrayFormat() {
  ColorFormat f{};
  InitGrayColorFormat(&f);
  return f;
}

std::vector<uint8_t> Snapshot(const GuardedImage& img) {
  return std::vector<uint8_t>(img.pixels(), img.pixels() + img.pixelBytes());
}

// ---------------------------------------------------------------------------------
// Shared formats

TEST(GetMemImageColorFormat, OneSharedFormatPerKind) {
  struct FormatCase {
    int colorType, alpha, palette;
    int pixelBytes, colorBits;
    uint32_t red, green, blue, alphaMask;
    int redWidth, alphaWidth, alphaShift;
  } cases[] = {
      {0, 0, 0, 2, 16, 0xF800, 0x07E0, 0x001F, 0, 5, 0, 0},
      {0, 1, 0, 4, 32, 0xF800, 0x07E0, 0x001F, 0x00FF0000, 5, 8, 16},
      {0, 0, 1, 1, 8, 0xF800, 0x07E0, 0x001F, 0, 5, 0, 0},
      {0, 1, 1, 1, 8, 0xF800, 0x07E0, 0x001F, 0, 5, 0, 0},  // the palette flag wins
      {1, 0, 0, 4, 32, 0xFF0000, 0xFF00, 0xFF, 0, 8, 0, 0},
      {1, 1, 0, 4, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 8, 8, 24},
      {1, 0, 1, 1, 8, 0xFF0000, 0xFF00, 0xFF, 0, 8, 0, 0},
      {2, 1, 1, 1, 8, 0xFF, 0xFF, 0xFF, 0xFF, 8, 8, 0},  // flags ignored
      {3, 0, 0, 2, 16, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 16, 16, 0},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.colorType << " alpha " << c.alpha << " palette " << c.palette);
    const ColorFormat* f = GetMemImageColorFormat(c.colorType, c.alpha, c.palette);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f, GetMemImageColorFormat(c.colorType, c.alpha, c.palette));  // shared, not rebuilt
    EXPECT_EQ(f->kind, kColorFormatPlain);
    EXPECT_EQ(f->pixelBytes, c.pixelBytes);
    EXPECT_EQ(f->colorBits, c.colorBits);
    EXPECT_EQ(f->redMask, c.red);
    EXPECT_EQ(f->greenMask, c.green);
    EXPECT_EQ(f->blueMask, c.blue);
    EXPECT_EQ(f->alphaMask, c.alphaMask);
    EXPECT_EQ(f->redWidth, c.redWidth);
    EXPECT_EQ(f->alphaWidth, c.alphaWidth);
    EXPECT_EQ(f->alphaShift, c.alphaShift);
    if (c.colorType >= 2) {
      EXPECT_EQ(f->redShift | f->greenShift | f->blueShift | f->alphaShift, 0);
      EXPECT_EQ(f->spareMask, 0u);
    }

    // A new image points at the same format.
    MEMIMG img{};
    ASSERT_EQ(CreateMemImage(&img, 3, 2, -1, 0, c.colorType, c.palette, c.alpha, nullptr), 0);
    EXPECT_EQ(img.storage->colorFormat, f);
    EXPECT_EQ(img.storage->pixelBytes, f->pixelBytes);
    ReleaseMemImage(&img);
  }
  EXPECT_NE(GetMemImageColorFormat(0, 0, 0), GetMemImageColorFormat(0, 1, 0));
  EXPECT_EQ(GetMemImageColorFormat(4, 0, 0), nullptr);
  EXPECT_EQ(GetMemImageColorFormat(-1, 0, 0), nullptr);
}

// ---------------------------------------------------------------------------------
// Transfers: colour conversion

TEST(TransferPixelImageToMemImage, ConvertsEachPictureFormatIntoEachColourType) {
  const ColorFormat palette = [] {
    ColorFormat f = PaletteFormat();
    f.palette[7] = PaletteEntry{0x56, 0x34, 0x12, 0};
    return f;
  }();
  struct ConvertCase {
    const char* what;
    const ColorFormat* from;
    uint32_t pixel;
    int colorType, alpha, palette;
    uint32_t want;
  } cases[] = {
      {"rgb24 -> 565", &kRgb24, 0x123456, 0, 0, 0, 0x11AA},
      {"rgb24 white -> 565", &kRgb24, 0xFFFFFF, 0, 0, 0, 0xFFFF},
      {"rgb24 -> 565 with alpha byte", &kRgb24, 0x123456, 0, 1, 0, 0xFFFF11AA},
      {"rgb24 -> xrgb", &kRgb24, 0x123456, 1, 0, 0, 0xFF123456},
      {"rgb24 -> argb", &kRgb24, 0x123456, 1, 1, 0, 0xFF123456},
      {"rgb24 -> gray8 takes red", &kRgb24, 0x123456, 2, 0, 0, 0x12},
      {"rgb24 -> gray16 takes red unwidened", &kRgb24, 0xAB3456, 3, 0, 0, 0x00AB},
      {"argb -> argb keeps alpha", &kArgb32, 0x80123456, 1, 1, 0, 0x80123456},
      {"argb -> xrgb drops alpha", &kArgb32, 0x80123456, 1, 0, 0, 0xFF123456},
      {"argb -> 565 alpha in byte 2", &kArgb32, 0x80123456, 0, 1, 0, 0xFF8011AA},
      {"xrgb -> 565", &kXrgb32, 0xFF123456, 0, 0, 0, 0x11AA},
      {"565 -> 565 unchanged", &kRgb565, 0xF81F, 0, 0, 0, 0xF81F},
      {"565 -> xrgb by shifting", &kRgb565, 0xF81F, 1, 0, 0, 0x00F800F8},
      {"palette -> xrgb", &palette, 7, 1, 0, 0, 0xFF123456},
      {"palette -> 565", &palette, 7, 0, 0, 0, 0x11AA},
      {"palette -> paletted xrgb keeps the index", &palette, 7, 1, 0, 1, 7},
      {"palette -> paletted 565 keeps the index", &palette, 7, 0, 0, 1, 7},
      {"palette -> gray8 takes the entry's red", &palette, 7, 2, 0, 0, 0x12},
  };
  for (const ConvertCase& c : cases) {
    SCOPED_TRACE(c.what);
    Picture pic(*c.from, 2, 2);
    pic.FillAll(c.pixel);
    GuardedImage img(2, 2, c.colorType, c.palette, c.alpha);
    ASSERT_TRUE(img.created());
    img.FillAll(0);
    const int result = TransferPixelImageToMemImage(pic.get(), nullptr, img.get(), 0, 0, 2, 2, 0, 0, 0);
    EXPECT_EQ(result, c.palette ? 7 : 0);  // a palette copy answers its largest index
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) EXPECT_EQ(img.Get(x, y), c.want) << x << "," << y;
    EXPECT_TRUE(img.CanariesIntact());
  }
}

TEST(TransferPixelImageToMemImage, PalettedImagesTakeThePicturesPalette) {
  ColorFormat f = PaletteFormat();
  for (int i = 0; i < 256; ++i)
    f.palette[i] = PaletteEntry{static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i), 0};
  f.palette[1] = PaletteEntry{255, 255, 255, 0};
  f.palette[2] = PaletteEntry{8, 4, 8, 0};  // blue, green, red
  Picture pic(f, 1, 1);
  pic.Set(0, 0, 2);

  GuardedImage p16(1, 1, 0, 1, 0), p32(1, 1, 1, 1, 0);
  ASSERT_EQ(TransferPixelImageToMemImage(pic.get(), nullptr, p16.get(), 0, 0, 1, 1, 0, 0, 0), 2);
  ASSERT_EQ(TransferPixelImageToMemImage(pic.get(), nullptr, p32.get(), 0, 0, 1, 1, 0, 0, 0), 2);
  const auto* e16 = static_cast<const uint16_t*>(p16.get()->storage->palette);
  const auto* e32 = static_cast<const uint32_t*>(p32.get()->storage->palette);
  EXPECT_EQ(e16[1], 0xFFFF);
  EXPECT_EQ(e16[2], 0x0821);
  EXPECT_EQ(e32[1], 0x00FFFFFFu);
  EXPECT_EQ(e32[2], 0x00080408u);
  for (int i = 3; i < 256; ++i) {  // every entry, not only the ones the pixels use
    const int r = 255 - i, b = i;
    ASSERT_EQ(e16[i], ((r >> 3) << 11) | (b >> 3)) << i;
    ASSERT_EQ(e32[i], static_cast<uint32_t>(r << 16 | b)) << i;
  }
  EXPECT_EQ(p16.Get(0, 0), 2u);
}

// The storage keeps its transparent colour as a pixel of its own format; the transfer must
// key the picture colour that pixel was packed from.
TEST(TransferPixelImageToMemImage, ColourKeyNamesTheStoredTransparentColour) {
  struct KeyCase {
    const char* what;
    int colorType;
    uint32_t storedKey;
    int keyFlag;
    uint32_t wantMagenta, wantNearMagenta, wantOther;
  } cases[] = {
      {"argb, packed magenta", 1, 0xFFFF00FF, 1, 0x00FF00FF, 0xFFF800F8, 0xFF123456},
      {"argb, key off", 1, 0xFFFF00FF, 0, 0xFFFF00FF, 0xFFF800F8, 0xFF123456},
      {"565+alpha, packed magenta", 0, 0xF81F, 1, 0xFF00F81F, 0xFFFFF81F, 0xFFFF11AA},
      {"565+alpha, key off", 0, 0xF81F, 0, 0xFFFFF81F, 0xFFFFF81F, 0xFFFF11AA},
      {"565+alpha, black key", 0, 0x0000, 1, 0xFFFFF81F, 0xFFFFF81F, 0xFFFF11AA},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    Picture pic(kRgb24, 3, 1);
    pic.Set(0, 0, 0xFF00FF);
    pic.Set(1, 0, 0xF800F8);  // packs to the same 16-bit colour, but is not the key
    pic.Set(2, 0, 0x123456);
    GuardedImage img(3, 1, c.colorType, 0, 1, c.storedKey);
    ASSERT_EQ(TransferPixelImageToMemImage(pic.get(), nullptr, img.get(), 0, 0, 3, 1, 0, 0, c.keyFlag), 0);
    EXPECT_EQ(img.Get(0, 0), c.wantMagenta);
    EXPECT_EQ(img.Get(1, 0), c.wantNearMagenta);
    EXPECT_EQ(img.Get(2, 0), c.wantOther);
  }
}

TEST(TransferPixelImageToMemImage, AlphaCompanionGivesAlpha) {
  Picture pic(kRgb24, 2, 1);
  pic.Set(0, 0, 0xFF00FF);
  pic.Set(1, 0, 0x123456);
  Picture companion(GrayFormat(), 2, 1);
  companion.Set(0, 0, 0xAA);
  companion.Set(1, 0, 0x40);

  // With a companion the key plays no part.
  GuardedImage argb(2, 1, 1, 0, 1, 0xFF00FF);
  ASSERT_EQ(TransferPixelImageToMemImage(pic.get(), companion.get(), argb.get(), 0, 0, 2, 1, 0, 0, 1), 0);
  EXPECT_EQ(argb.Get(0, 0), 0xAAFF00FFu);
  EXPECT_EQ(argb.Get(1, 0), 0x40123456u);

  GuardedImage rgb565a(2, 1, 0, 0, 1);
  ASSERT_EQ(TransferPixelImageToMemImage(pic.get(), companion.get(), rgb565a.get(), 0, 0, 2, 1, 0, 0, 0), 0);
  EXPECT_EQ(rgb565a.Get(1, 0), 0xFF4011AAu);

  // An image without alpha ignores the companion.
  GuardedImage xrgb(2, 1, 1);
  ASSERT_EQ(TransferPixelImageToMemImage(pic.get(), companion.get(), xrgb.get(), 0, 0, 2, 1, 0, 0, 0), 0);
  EXPECT_EQ(xrgb.Get(1, 0), 0xFF123456u);
}

// ---------------------------------------------------------------------------------
// Clipping, for both operations

struct ClipCase {
  int sx, sy, w, h, dx, dy;
};

const ClipCase kClipCases[] = {
    {0, 0, 6, 5, 0, 0},      // the whole source, cut by the smaller view
    {-2, -1, 4, 3, 1, 1},    // starts left of and above the source
    {1, 1, 3, 3, -2, -1},    // starts left of and above the view
    {4, 3, 5, 5, 3, 2},      // reaches past both right and bottom edges
    {2, 1, 1, 1, 4, 3},      // one pixel into the view's last corner
    {0, 0, 2, 2, 5, 0},      // wholly right of the view
    {0, 0, 2, 2, 0, 4},      // wholly below the view
    {6, 0, 2, 2, 0, 0},      // wholly right of the source
    {-10, -10, 3, 3, 0, 0},  // wholly above and left of the source
    {0, 0, 3, 3, -3, 0},     // wholly left of the view
};

constexpr int kSourceW = 6, kSourceH = 5;     // the picture / source view
constexpr int kViewW = 5, kViewH = 4;         // the destination view, at (1, 1) of its parent
constexpr uint32_t kUntouched = 0x11111111u;  // destination pixels not written
constexpr uint32_t kOutsideSource = 0xDEADBEEFu;

uint32_t SourceRgb(int x, int y) { return static_cast<uint32_t>(((x + 1) << 16) | ((y + 1) << 8) | 0x5A); }

// What a clipped copy leaves at (vx, vy) of the destination view, pixel by pixel: the
// source pixel it maps to when that lies inside the block and the source.
bool MapsToSource(const ClipCase& c, int vx, int vy, int* sx, int* sy) {
  const int bx = vx - c.dx, by = vy - c.dy;
  if (bx < 0 || by < 0 || bx >= c.w || by >= c.h) return false;
  *sx = c.sx + bx;
  *sy = c.sy + by;
  return *sx >= 0 && *sy >= 0 && *sx < kSourceW && *sy < kSourceH;
}

// Checks the destination parent (7 x 6, the view at (1, 1) of size 5 x 4).
void ExpectClippedCopy(const ClipCase& c, const GuardedImage& parent) {
  for (int y = 0; y < parent.height(); ++y) {
    for (int x = 0; x < parent.width(); ++x) {
      const int vx = x - 1, vy = y - 1;
      int sx = 0, sy = 0;
      const bool inView = vx >= 0 && vy >= 0 && vx < kViewW && vy < kViewH;
      const uint32_t want = inView && MapsToSource(c, vx, vy, &sx, &sy) ? 0xFF000000u | SourceRgb(sx, sy) : kUntouched;
      ASSERT_EQ(parent.Get(x, y), want) << "parent pixel " << x << "," << y;
    }
  }
  EXPECT_TRUE(parent.CanariesIntact());
}

TEST(TransferPixelImageToMemImage, ClipsToThePictureAndTheView) {
  for (const ClipCase& c : kClipCases) {
    SCOPED_TRACE(testing::Message() << "block " << c.sx << "," << c.sy << " " << c.w << "x" << c.h << " to " << c.dx
                                    << "," << c.dy);
    Picture pic(kRgb24, kSourceW, kSourceH);
    for (int y = 0; y < kSourceH; ++y)
      for (int x = 0; x < kSourceW; ++x) pic.Set(x, y, SourceRgb(x, y));
    GuardedImage parent(kViewW + 2, kViewH + 2, 1);
    parent.FillAll(kUntouched);
    MEMIMG view{};
    MakeSubMemImage(&view, parent.get(), 1, 1, kViewW, kViewH);
    EXPECT_EQ(TransferPixelImageToMemImage(pic.get(), nullptr, &view, c.sx, c.sy, c.w, c.h, c.dx, c.dy, 0), 0);
    ReleaseMemImage(&view);
    ExpectClippedCopy(c, parent);
  }
}

TEST(CopyMemImageRect, ClipsToBothViews) {
  for (const ClipCase& c : kClipCases) {
    SCOPED_TRACE(testing::Message() << "rect " << c.sx << "," << c.sy << " " << c.w << "x" << c.h << " to " << c.dx
                                    << "," << c.dy);
    // The source is a view inside a larger image whose other pixels must never be read.
    GuardedImage sourceParent(kSourceW + 2, kSourceH + 2, 1);
    sourceParent.FillAll(kOutsideSource);
    for (int y = 0; y < kSourceH; ++y)
      for (int x = 0; x < kSourceW; ++x) sourceParent.Set(x + 1, y + 1, 0xFF000000u | SourceRgb(x, y));
    MEMIMG source{};
    MakeSubMemImage(&source, sourceParent.get(), 1, 1, kSourceW, kSourceH);
    GuardedImage parent(kViewW + 2, kViewH + 2, 1);
    parent.FillAll(kUntouched);
    MEMIMG view{};
    MakeSubMemImage(&view, parent.get(), 1, 1, kViewW, kViewH);
    const int rect[4] = {c.sx, c.sy, c.sx + c.w, c.sy + c.h};
    EXPECT_EQ(CopyMemImageRect(&view, &source, rect, c.dx, c.dy), 0);
    ReleaseMemImage(&view);
    ReleaseMemImage(&source);
    ExpectClippedCopy(c, parent);
  }
}

TEST(ClippedCopies, HugeSizesDoNotWrap) {
  Picture pic(kRgb24, kSourceW, kSourceH);
  pic.FillAll(0x010203);
  GuardedImage img(kViewW, kViewH, 1);
  img.FillAll(kUntouched);
  EXPECT_EQ(TransferPixelImageToMemImage(pic.get(), nullptr, img.get(), 1, 1, INT_MAX, INT_MAX, 0, 0, 0), 0);
  EXPECT_EQ(img.Get(kViewW - 1, kViewH - 1), 0xFF010203u);
  img.FillAll(kUntouched);
  // A block far left of the picture whose width would overflow once moved back.
  EXPECT_EQ(TransferPixelImageToMemImage(pic.get(), nullptr, img.get(), INT_MIN, 0, INT_MAX, 2, 0, 0, 0), 0);
  EXPECT_EQ(TransferPixelImageToMemImage(pic.get(), nullptr, img.get(), 0, 0, 4, 4, INT_MAX, INT_MAX, 0), 0);
  EXPECT_EQ(TransferPixelImageToMemImage(pic.get(), nullptr, img.get(), 0, 0, 4, 4, INT_MIN, INT_MIN, 0), 0);
  for (int y = 0; y < kViewH; ++y)
    for (int x = 0; x < kViewW; ++x) ASSERT_EQ(img.Get(x, y), kUntouched) << x << "," << y;

  GuardedImage src(kSourceW, kSourceH, 1);
  src.FillAll(0xFF0A0B0C);
  const int rect[4] = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  EXPECT_EQ(CopyMemImageRect(img.get(), src.get(), rect, INT_MAX, 0), 0);
  EXPECT_EQ(img.Get(0, 0), kUntouched);
  EXPECT_EQ(CopyMemImageRect(img.get(), src.get(), rect, 0, 0), 0);
  // The rectangle's corner lands at (0, 0), so the source's own pixel (0, 0) lands 2^31
  // pixels right of the view.
  EXPECT_EQ(img.Get(0, 0), kUntouched);
  EXPECT_TRUE(img.CanariesIntact());
}

// ---------------------------------------------------------------------------------
// Copies between images: conversion

TEST(CopyMemImageRect, ConvertsBetweenColourTypes) {
  struct CopyCase {
    const char* what;
    int fromType, fromAlpha;
    uint32_t pixel;
    int toType, toAlpha;
    uint32_t want;
    int wantResult;
  } cases[] = {
      {"xrgb -> 565", 1, 0, 0xFF123456, 0, 0, 0x11AA, 0},
      {"565 -> xrgb", 0, 0, 0xF81F, 1, 0, 0x00F800F8, 0},
      {"argb -> xrgb", 1, 1, 0x80123456, 1, 0, 0xFF123456, 0},
      {"argb -> 565 with alpha", 1, 1, 0x80123456, 0, 1, 0xFF8011AA, 0},
      {"565 with alpha -> argb", 0, 1, 0xFF80F81F, 1, 1, 0x80FF00FF, 0},
      // One-byte images go through the conversion as index copies: it answers the largest.
      {"gray8 -> gray8", 2, 0, 0x9C, 2, 0, 0x9C, 0x9C},
      {"gray16 -> gray16", 3, 0, 0xBEEF, 3, 0, 0xBEEF, 0},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.what);
    GuardedImage from(3, 2, c.fromType, 0, c.fromAlpha), to(3, 2, c.toType, 0, c.toAlpha);
    from.FillAll(c.pixel);
    to.FillAll(0);
    EXPECT_EQ(CopyMemImageRect(to.get(), from.get(), nullptr, 0, 0), c.wantResult);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) ASSERT_EQ(to.Get(x, y), c.want) << x << "," << y;
    EXPECT_TRUE(to.CanariesIntact());
  }
}

TEST(CopyMemImageRect, PaletteImagesCopyIndicesAndKeepTheirPalettes) {
  GuardedImage from(4, 1, 1, 1, 0), to(4, 1, 1, 1, 0);
  from.SetPalette32(9, 0x00ABCDEF);
  to.SetPalette32(9, 0x00010203);
  for (int x = 0; x < 4; ++x) from.Set(x, 0, static_cast<uint32_t>(3 * x));
  to.FillAll(0xEE);
  const int rect[4] = {1, 0, 4, 1};
  EXPECT_EQ(CopyMemImageRect(to.get(), from.get(), rect, 0, 0), 9);  // the largest index copied
  EXPECT_EQ(to.Get(0, 0), 3u);
  EXPECT_EQ(to.Get(2, 0), 9u);
  EXPECT_EQ(to.Get(3, 0), 0xEEu);
  EXPECT_EQ(static_cast<const uint32_t*>(to.get()->storage->palette)[9], 0x00010203u);
}

// ---------------------------------------------------------------------------------
// Refused requests

TEST(CopyMemImageRect, RefusesBadRequestsAndWritesNothing) {
  GuardedImage from(4, 4, 1), to(4, 4, 1);
  from.FillAll(0xFF112233);
  to.FillAll(kUntouched);
  MEMIMG released{};
  const int empty[4] = {2, 1, 2, 3}, inverted[4] = {3, 0, 1, 2}, flat[4] = {0, 2, 4, 2};
  struct Bad {
    const char* what;
    MEMIMG* dest;
    const MEMIMG* source;
    const int* rect;
  } bad[] = {
      {"invalid destination", &released, from.get(), nullptr},
      {"invalid source", to.get(), &released, nullptr},
      {"null destination", nullptr, from.get(), nullptr},
      {"null source", to.get(), nullptr, nullptr},
      {"empty rectangle", to.get(), from.get(), empty},
      {"inverted rectangle", to.get(), from.get(), inverted},
      {"no rows", to.get(), from.get(), flat},
  };
  const std::vector<uint8_t> before = Snapshot(to);
  for (const Bad& b : bad) {
    EXPECT_EQ(CopyMemImageRect(b.dest, b.source, b.rect, 0, 0), -1) << b.what;
    EXPECT_EQ(Snapshot(to), before) << b.what;
  }
}

TEST(TransferPixelImageToMemImage, RefusesBadRequestsAndWritesNothing) {
  Picture pic(kRgb24, 4, 4);
  pic.FillAll(0x123456);
  Picture noPixels(kRgb24, 4, 4);
  noPixels.get()->pixels = nullptr;
  Picture shortRows(kRgb24, 4, 4);
  shortRows.get()->pitch = 11;  // below 4 x 3 bytes
  ColorFormat dxt = kArgb32;
  dxt.kind = kColorFormatDxt1;
  Picture compressed(dxt, 4, 4);
  compressed.get()->pitch = 0;
  Picture smallCompanion(GrayFormat(), 2, 4);

  GuardedImage argb(4, 4, 1, 0, 1), gray(4, 4, 2);
  argb.FillAll(kUntouched);
  gray.FillAll(0x77);
  MEMIMG released{};
  struct Bad {
    const char* what;
    const PixelImage* source;
    const PixelImage* alpha;
    MEMIMG* dest;
    int w, h;
    int want;
  } bad[] = {
      {"null picture", nullptr, nullptr, argb.get(), 4, 4, -1},
      {"picture without pixels", noPixels.get(), nullptr, argb.get(), 4, 4, -1},
      {"rows shorter than the width", shortRows.get(), nullptr, argb.get(), 4, 4, -1},
      {"invalid image", pic.get(), nullptr, &released, 4, 4, -1},
      {"null image", pic.get(), nullptr, nullptr, 4, 4, -1},
      {"zero width", pic.get(), nullptr, argb.get(), 0, 4, -1},
      {"negative height", pic.get(), nullptr, argb.get(), 4, -2, -1},
      {"companion narrower than the block", pic.get(), smallCompanion.get(), argb.get(), 4, 4, -1},
      {"compressed picture", compressed.get(), nullptr, argb.get(), 4, 4, -1},
      // A single-channel image does not report a failed conversion.
      {"compressed picture into gray", compressed.get(), nullptr, gray.get(), 4, 4, 0},
      {"bad size into gray", pic.get(), nullptr, gray.get(), 4, 0, -1},
  };
  const std::vector<uint8_t> argbBefore = Snapshot(argb), grayBefore = Snapshot(gray);
  for (const Bad& b : bad) {
    EXPECT_EQ(TransferPixelImageToMemImage(b.source, b.alpha, b.dest, 0, 0, b.w, b.h, 0, 0, 0), b.want) << b.what;
    EXPECT_EQ(Snapshot(argb), argbBefore) << b.what;
    EXPECT_EQ(Snapshot(gray), grayBefore) << b.what;
  }
  // The same narrow companion is fine for a block it covers.
  EXPECT_EQ(TransferPixelImageToMemImage(pic.get(), smallCompanion.get(), argb.get(), 0, 0, 2, 4, 0, 0, 0), 0);
  EXPECT_EQ(argb.Get(1, 3), 0x00123456u);  // the companion's zero alpha
  EXPECT_EQ(argb.Get(2, 3), kUntouched);
}

}  // namespace
