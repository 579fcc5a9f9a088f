// MEMIMG creation, sub-images, release and the raw fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/softrender/softrender.h"
#include "tests/softrender/test_images.h"

namespace {

struct PitchCase {
  int width, height, colorType, palette, alpha;
  int pitch;  // requested
  int wantPixelBytes, wantPitch, wantExponent;
};

TEST(CreateMemImage, PitchPixelBytesAndExponent) {
  const PitchCase cases[] = {
      {100, 10, 0, 0, 0, -1, 2, 208, -1},  // 200 bytes rounded to 208; 256 != 208
      {4, 4, 0, 0, 0, -1, 2, 16, -1},      // 8 bytes, P = 8 but pitch 16
      {6, 1, 0, 0, 0, -1, 2, 16, 4},       // 12 bytes, P = 16 = pitch
      {512, 2, 0, 0, 0, -1, 2, 1024, 10}, {640, 2, 0, 0, 0, -1, 2, 1280, -1},
      {3, 3, 0, 0, 1, -1, 4, 16, 4},  // 16-bit with alpha: 4-byte pixels, 12 -> 16
      {5, 2, 1, 0, 0, -1, 4, 32, 5},      {9, 1, 1, 0, 0, -1, 4, 48, -1},
      {7, 2, 1, 1, 0, -1, 1, 16, -1},  // palette: 1 byte
      {9, 2, 2, 1, 1, -1, 1, 16, 4},   // type 2 drops palette and alpha
      {9, 2, 3, 0, 1, -1, 2, 32, 5},   // type 3 drops alpha
      {10, 2, 1, 0, 0, 64, 4, 64, 6},  // a given power-of-two pitch
      {10, 2, 1, 0, 0, 48, 4, 48, -1},    {1, 1, 2, 0, 0, 1, 1, 1, 0},
  };
  for (const PitchCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " type " << c.colorType);
    MEMIMG img{};
    ASSERT_EQ(CreateMemImage(&img, c.width, c.height, c.pitch, 0, c.colorType, c.palette, c.alpha, nullptr), 0);
    ASSERT_EQ(IsMemImageValid(&img), 1);
    const MemImageStorage& s = *img.storage;
    EXPECT_EQ(s.pixelBytes, c.wantPixelBytes);
    EXPECT_EQ(s.pitch, c.wantPitch);
    EXPECT_EQ(s.pitchExponent, c.wantExponent);
    EXPECT_EQ(s.refCount, 1);
    EXPECT_EQ(img.firstPixel, s.pixels);
    EXPECT_EQ(img.width, c.width);
    EXPECT_EQ(img.height, c.height);
    ReleaseMemImage(&img);
    EXPECT_EQ(IsMemImageValid(&img), 0);
  }
}

TEST(CreateMemImage, FlagsFollowTheColourType) {
  MEMIMG gray{}, paletted{};
  ASSERT_EQ(CreateMemImage(&gray, 4, 4, -1, 0, kMemImageGray8, 1, 1, nullptr), 0);
  EXPECT_EQ(gray.storage->paletteFlag, 0);
  EXPECT_EQ(gray.storage->alphaFlag, 0);
  EXPECT_EQ(gray.storage->palette, nullptr);
  ASSERT_EQ(CreateMemImage(&paletted, 4, 4, -1, 7, kMemImageXrgb8, 1, 1, nullptr), 0);
  EXPECT_EQ(paletted.storage->paletteFlag, 1);
  EXPECT_EQ(paletted.storage->alphaFlag, 0);
  EXPECT_EQ(paletted.storage->transparentColor, 7u);
  ASSERT_NE(paletted.storage->palette, nullptr);
  const auto* entries = static_cast<const uint32_t*>(paletted.storage->palette);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(entries[i], 0u) << i;
  ReleaseMemImage(&gray);
  ReleaseMemImage(&paletted);
}

TEST(CreateMemImage, RefusesBadRequests) {
  MEMIMG img{};
  EXPECT_EQ(CreateMemImage(&img, -1, 4, -1, 0, 0, 0, 0, nullptr), -1);
  EXPECT_EQ(CreateMemImage(&img, 4, -1, -1, 0, 0, 0, 0, nullptr), -1);
  EXPECT_EQ(CreateMemImage(&img, 4, 4, -1, 0, 7, 0, 0, nullptr), -1);   // unknown colour type
  EXPECT_EQ(CreateMemImage(&img, 10, 4, 19, 0, 0, 0, 0, nullptr), -1);  // pitch below 10 x 2
  EXPECT_EQ(CreateMemImage(&img, 10, 4, -5, 0, 0, 0, 0, nullptr), -1);
  // 2^31 - 1 bytes per row and as many rows: the product must not wrap into a small buffer.
  const int big = std::numeric_limits<int>::max();
  EXPECT_EQ(CreateMemImage(&img, big / 4, big, -1, 0, 1, 0, 0, nullptr), -1);
  EXPECT_EQ(IsMemImageValid(&img), 0);
  EXPECT_EQ(img.storage, nullptr);  // a refused creation leaves nothing attached
}

TEST(CreateMemImage, ValidRecordIsLeftUntouched) {
  MEMIMG img{};
  ASSERT_EQ(CreateMemImage(&img, 4, 4, -1, 0, 1, 0, 0, nullptr), 0);
  const MEMIMG before = img;
  EXPECT_EQ(CreateMemImage(&img, 8, 8, -1, 0, 0, 0, 0, nullptr), -1);
  EXPECT_EQ(img.storage, before.storage);
  EXPECT_EQ(img.width, 4);
  EXPECT_EQ(img.storage->colorType, 1);
  ReleaseMemImage(&img);
  // Released, the record can be created again.
  EXPECT_EQ(CreateMemImage(&img, 8, 8, -1, 0, 0, 0, 0, nullptr), 0);
  ReleaseMemImage(&img);
}

TEST(CreateMemImage, CallerBufferIsUsedAndNeverFreed) {
  // Allocated with malloc so that a wrong free here would be reported by the sanitizer as
  // a double free when the test frees it.
  auto* buffer = static_cast<uint8_t*>(std::malloc(64 * 4));
  MEMIMG img{}, sub{};
  ASSERT_EQ(CreateMemImage(&img, 8, 4, 64, 0, 1, 0, 0, buffer), 0);
  EXPECT_EQ(img.firstPixel, buffer);
  EXPECT_EQ(img.storage->callerOwnedPixels, 1);
  MakeSubMemImage(&sub, &img, 1, 1, 2, 2);
  ReleaseMemImage(&img);
  ReleaseMemImage(&sub);
  buffer[0] = 1;  // still ours
  std::free(buffer);
}

TEST(CreateScreenMemImage, TakesTheDefaultColourTypeAndReleasesFirst) {
  MEMIMG img{};
  SetMemImageDefaultColorType(1);
  ASSERT_EQ(CreateScreenMemImage(&img, 16, 8, -1), 0);
  EXPECT_EQ(img.storage->colorType, 1);
  EXPECT_EQ(img.storage->paletteFlag, 0);
  EXPECT_EQ(img.storage->alphaFlag, 0);
  EXPECT_EQ(img.storage->transparentColor, 0u);
  EXPECT_EQ(img.storage->pitch, 64);
  // Re-creating a valid screen image (a mode change) drops the old storage instead of
  // leaking it; the sanitizer's leak check sees the difference.
  SetMemImageDefaultColorType(0);
  ASSERT_EQ(CreateScreenMemImage(&img, 10, 10, -1), 0);
  EXPECT_EQ(img.storage->colorType, 0);
  ASSERT_EQ(CreateScreenMemImage(&img, 10, 10, 1), 0);
  EXPECT_EQ(img.storage->colorType, 1);
  ReleaseMemImage(&img);
}

TEST(MakeSubMemImage, SharesStorageAndNests) {
  MEMIMG parent{}, sub{}, subsub{};
  ASSERT_EQ(CreateMemImage(&parent, 8, 8, -1, 0, 0, 0, 0, nullptr), 0);
  MakeSubMemImage(&sub, &parent, 2, 3, 4, 4);
  ASSERT_EQ(IsMemImageValid(&sub), 1);
  EXPECT_EQ(sub.storage, parent.storage);
  EXPECT_EQ(parent.storage->refCount, 2);
  EXPECT_EQ(sub.firstPixel, parent.firstPixel + 3 * parent.storage->pitch + 2 * 2);
  MakeSubMemImage(&subsub, &sub, 1, 1, 2, 2);
  EXPECT_EQ(subsub.firstPixel, parent.firstPixel + 4 * parent.storage->pitch + 3 * 2);
  EXPECT_EQ(parent.storage->refCount, 3);

  MemImageStorage* storage = parent.storage;
  ReleaseMemImage(&parent);
  EXPECT_EQ(storage->refCount, 2);
  sub.firstPixel[0] = 0x5A;  // alive for the sub-images
  ReleaseMemImage(&subsub);
  ReleaseMemImage(&sub);  // the last one frees it (the sanitizer checks)
}

TEST(MakeSubMemImage, RefusesRectanglesOutsideOrNegative) {
  MEMIMG parent{};
  ASSERT_EQ(CreateMemImage(&parent, 8, 8, -1, 0, 1, 0, 0, nullptr), 0);
  struct R {
    int x, y, w, h;
  } bad[] = {
      {-1, 0, 2, 2},
      {0, -1, 2, 2},
      {7, 0, 2, 1},
      {0, 5, 1, 4},
      {2, 2, -1, 3},
      {2, 2, 3, -1},
      {1, 1, std::numeric_limits<int>::max(), 1},
  };
  for (const R& r : bad) {
    MEMIMG sub{};
    MakeSubMemImage(&sub, &parent, r.x, r.y, r.w, r.h);
    EXPECT_EQ(IsMemImageValid(&sub), 0) << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
  EXPECT_EQ(parent.storage->refCount, 1);
  MEMIMG edge{};
  MakeSubMemImage(&edge, &parent, 6, 7, 2, 1);  // touching the right and bottom edges
  EXPECT_EQ(IsMemImageValid(&edge), 1);
  ReleaseMemImage(&edge);
  ReleaseMemImage(&parent);
}

TEST(MakeSubMemImage, OverwritingAValidRecordReleasesItsReference) {
  MEMIMG a{}, b{}, sub{};
  ASSERT_EQ(CreateMemImage(&a, 8, 8, -1, 0, 1, 0, 0, nullptr), 0);
  ASSERT_EQ(CreateMemImage(&b, 8, 8, -1, 0, 1, 0, 0, nullptr), 0);
  MakeSubMemImage(&sub, &a, 0, 0, 4, 4);
  EXPECT_EQ(a.storage->refCount, 2);
  MakeSubMemImage(&sub, &b, 1, 1, 4, 4);
  EXPECT_EQ(a.storage->refCount, 1);
  EXPECT_EQ(b.storage->refCount, 2);
  // A refused rectangle leaves the record as it was.
  MakeSubMemImage(&sub, &a, 6, 6, 4, 4);
  EXPECT_EQ(sub.storage, b.storage);
  // The record may be its own parent: it becomes a view of itself.
  MakeSubMemImage(&sub, &sub, 1, 1, 2, 2);
  EXPECT_EQ(sub.storage, b.storage);
  EXPECT_EQ(b.storage->refCount, 2);
  EXPECT_EQ(sub.firstPixel, b.firstPixel + 2 * b.storage->pitch + 2 * 4);
  ReleaseMemImage(&sub);
  ReleaseMemImage(&a);
  ReleaseMemImage(&b);
}

TEST(ReleaseMemImage, InvalidRecordIsOnlyCleared) {
  MEMIMG img{};
  img.storage = reinterpret_cast<MemImageStorage*>(0x10);  // not followed without the magic
  ReleaseMemImage(&img);
  EXPECT_EQ(img.storage, nullptr);
  EXPECT_EQ(img.magic, 0u);
}

TEST(FillMemImageRaw, ClampsIntoTheView) {
  struct FillCase {
    int colorType, palette, alpha;
    int rect[4];
    bool nullRect;
    uint32_t value;
  } cases[] = {
      {0, 0, 0, {-2, -1, 3, 2}, false, 0x12345678u},  // partly outside: the inside part
      {1, 0, 0, {1, 1, 4, 3}, false, 0xCAFEBABEu},   {1, 1, 0, {2, 0, 9, 9}, false, 0x1FFu},  // 1 byte: low byte
      {0, 0, 1, {0, 0, 5, 4}, true, 0x00FF1234u},                                             // 4-byte 16-bit pixels
      {0, 0, 0, {5, 0, 9, 4}, false, 0xFFFFu},                                                // wholly outside: nothing
      {0, 0, 0, {3, 3, 1, 1}, false, 0xFFFFu},                                                // reversed: empty
  };
  for (const FillCase& c : cases) {
    // The view is a 5 x 4 window of a 7 x 6 image, so clamping to the view shows.
    srtest::GuardedImage parent(7, 6, c.colorType, c.palette, c.alpha);
    parent.FillAll(0);
    MEMIMG view{};
    MakeSubMemImage(&view, parent.get(), 1, 1, 5, 4);
    FillMemImageRaw(&view, c.nullRect ? nullptr : c.rect, c.value);
    ReleaseMemImage(&view);
    const int l = c.nullRect ? 0 : std::max(c.rect[0], 0), t = c.nullRect ? 0 : std::max(c.rect[1], 0);
    const int r = c.nullRect ? 5 : std::min(c.rect[2], 5), b = c.nullRect ? 4 : std::min(c.rect[3], 4);
    const uint32_t mask = parent.bytes() == 4 ? 0xFFFFFFFFu : (parent.bytes() == 2 ? 0xFFFFu : 0xFFu);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 7; ++x) {
        const int vx = x - 1, vy = y - 1;
        const bool inside = vx >= l && vx < r && vy >= t && vy < b;
        ASSERT_EQ(parent.Get(x, y), inside ? (c.value & mask) : 0u) << x << "," << y;
      }
    }
    EXPECT_TRUE(parent.CanariesIntact());
  }
}

}  // namespace
