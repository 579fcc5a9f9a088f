#include "engine/graphics/images/texture_tile_plan.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/system/screen_settings.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/texture_formats.h"
#include "engine/graphics/images/image_create_params.h"
#include "engine/graphics/images/texture_tile_formats.h"
#include "engine/graphics/state/direct3d_values.h"
#include "engine/media/pixel/color_format.h"

namespace {

// A device limited to `maximum` that wants powers of two or not.
void GiveDevice(int maximum, bool pow2Required, bool conditional) {
  Graphics().capabilities = DeviceCapabilitySet{};
  Graphics().capabilities.maxTextureSize = maximum;
  Graphics().capabilities.pow2Required = pow2Required ? 1 : 0;
  Graphics().capabilities.nonPow2Conditional = conditional ? 1 : 0;
}

std::vector<int> Plan(int maximum, int size, int wholeTile, int powerOfTwo) {
  int sizes[kMaxTilesPerSide];
  const int count = PlanTextureTiles(maximum, size, sizes, wholeTile, powerOfTwo);
  if (count < 0) return {-1};
  return std::vector<int>(sizes, sizes + count);
}

struct PlanCase {
  int deviceMaximum;
  bool pow2Required;
  int maximum;  // 0: the device's
  int size;
  int wholeTile;
  int powerOfTwo;
  std::vector<int> expected;
};

TEST(TextureTilePlanTest, CutsEachSideIntoFewPowerOfTwoTiles) {
  StoreScreenMode(640, 480, 16, 0);
  const PlanCase cases[] = {
      // Below the maximum a power-of-two side is one tile of the next power of two.
      {1024, true, 1024, 200, 1, 1, {256}},
      {1024, true, 1024, 1024, 1, 1, {1024}},
      {1024, true, 1024, 256, 1, 1, {256}},
      // Above it: the maximum, then ever smaller tiles.
      {1024, true, 1024, 1100, 1, 1, {1024, 64, 8, 4}},
      // A rest of more than three quarters of the last tile doubles it.
      {512, true, 512, 1000, 1, 1, {512, 512}},
      {2048, true, 0, 640, 1, 1, {1024}},
      {2048, true, 0, 480, 1, 1, {512}},
      {512, true, 512, 640, 1, 1, {512, 128}},
      {512, true, 512, 480, 1, 1, {512}},
      // Without the whole-tile wish a side within the screen's width still takes one tile
      // at the device's maximum; a wider one is split.
      {4096, true, 0, 600, 0, 1, {1024}},
      {4096, true, 4096, 1536, 0, 1, {1024, 512}},
      {4096, true, 4096, 1100, 0, 1, {1024, 64, 8, 4}},
      {4096, true, 2048, 600, 0, 1, {512, 64, 16, 8}},
      // One pixel, or less.
      {1024, true, 1024, 1, 1, 1, {1}},
      {1024, true, 1024, 0, 1, 1, {1}},
      // A device that takes any size: one exact tile up to the maximum, unless powers of
      // two are asked for.
      {1024, false, 1024, 200, 1, 0, {200}},
      {1024, false, 1024, 200, 1, 1, {256}},
      {1024, false, 1024, 1100, 1, 0, {1024, 64, 8, 4}},
  };
  for (const PlanCase& c : cases) {
    GiveDevice(c.deviceMaximum, c.pow2Required, false);
    EXPECT_EQ(c.expected, Plan(c.maximum, c.size, c.wholeTile, c.powerOfTwo))
        << "maximum " << c.maximum << " size " << c.size << " whole " << c.wholeTile << " pow2 " << c.powerOfTwo;
  }
  // Allowed conditionally counts as allowed.
  GiveDevice(1024, true, true);
  EXPECT_EQ(std::vector<int>{300}, Plan(1024, 300, 1, 0));
  StoreScreenMode(0, 0, 0, 0);
}

TEST(TextureTilePlanTest, RefusesAPlanThatWouldNeedTooManyTiles) {
  GiveDevice(1, true, false);
  EXPECT_EQ(std::vector<int>{-1}, Plan(1, 1000, 1, 1));
  GiveDevice(0, true, false);
  EXPECT_EQ(std::vector<int>{-1}, Plan(0, 100, 1, 1));
}

TextureFormatRequest Request(int colorBits, int alpha, int alphaTest, int drawable) {
  TextureFormatRequest r = {};
  r.hardware = 1;
  r.colorBits = static_cast<uint8_t>(colorBits);
  r.alpha = static_cast<uint8_t>(alpha);
  r.alphaTest = static_cast<uint8_t>(alphaTest);
  r.drawable = static_cast<uint8_t>(drawable);
  return r;
}

TEST(TextureTileFormatsTest, EachWishHasItsFormatIndex) {
  struct Case {
    TextureFormatRequest request;
    int expected;
  };
  std::vector<Case> cases = {
      {Request(16, 0, 0, 0), 0},  {Request(32, 0, 0, 0), 1},  {Request(16, 1, 0, 0), 2},  {Request(32, 1, 0, 0), 3},
      {Request(16, 0, 1, 0), 4},  {Request(32, 0, 1, 0), 5},  {Request(16, 0, 0, 1), 11}, {Request(32, 0, 0, 1), 12},
      {Request(16, 1, 0, 1), 13}, {Request(32, 0, 1, 1), 13},
  };
  for (int dxt = 1; dxt <= 5; ++dxt) {
    TextureFormatRequest r = Request(32, 1, 0, 0);
    r.dxtType = static_cast<uint8_t>(dxt);
    cases.push_back({r, 5 + dxt});
  }
  auto channels = [](int kind, int bits, int perChannel, int isFloat) {
    TextureFormatRequest r = Request(bits, 0, 0, 1);
    r.channelKind = static_cast<uint8_t>(kind);
    r.channelBits = static_cast<uint8_t>(perChannel);
    r.isFloat = static_cast<uint8_t>(isFloat);
    return r;
  };
  cases.push_back({channels(0, 64, 16, 0), 14});
  cases.push_back({channels(0, 64, 16, 1), 15});
  cases.push_back({channels(0, 128, 32, 1), 16});
  cases.push_back({channels(0, 64, 0, 1), 15});
  cases.push_back({channels(0, 128, 0, 1), 16});
  cases.push_back({channels(1, 8, 0, 0), 17});
  cases.push_back({channels(1, 16, 0, 0), 18});
  cases.push_back({channels(1, 32, 16, 0), 18});
  cases.push_back({channels(1, 16, 0, 1), 19});
  cases.push_back({channels(1, 32, 0, 1), 20});
  cases.push_back({channels(2, 16, 0, 0), 21});
  cases.push_back({channels(2, 32, 0, 0), 22});
  cases.push_back({channels(2, 32, 0, 1), 23});
  cases.push_back({channels(2, 64, 0, 1), 24});
  cases.push_back({channels(2, 32, 32, 1), 24});
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, GetTextureFormatIndex(c.request))
        << "bits " << int{c.request.colorBits} << " alpha " << int{c.request.alpha} << " test "
        << int{c.request.alphaTest} << " drawable " << int{c.request.drawable} << " dxt " << int{c.request.dxtType}
        << " kind " << int{c.request.channelKind} << " per channel " << int{c.request.channelBits};
  }
}

TEST(TextureTileFormatsTest, TheSoftwarePathAsksForTheScreenDepthAndDropsTheTextureWishes) {
  // The software path: the screen's depth, no alpha test, every image drawable.
  StoreScreenMode(640, 480, 16, 0);
  const ImageCreateParams defaults = DefaultImageCreateParams();
  TextureFormatRequest r;
  FillTextureFormatRequest(-1, &r, defaults, 64, 32, 0, 1, 3);
  EXPECT_EQ(0, r.hardware);
  EXPECT_EQ(1, r.software);
  EXPECT_EQ(16, r.colorBits);
  EXPECT_EQ(0, r.dxtType);
  EXPECT_EQ(1, r.palette);
  EXPECT_EQ(1, r.drawable);
  EXPECT_EQ(0, r.alphaTest);
  EXPECT_EQ(0, r.managedPool);

  ImageCreateParams blend = defaults;
  blend.blendImage = 1;
  FillTextureFormatRequest(-1, &r, blend, 64, 32, 0, 0, 0);
  EXPECT_EQ(0, r.drawable);
  EXPECT_EQ(1, r.blendImage);

  // A whole mip chain: 64 x 32 halves six times.
  EXPECT_EQ(7, FullMipChainLength(64, 32));
  EXPECT_EQ(1, FullMipChainLength(1, 1));
  StoreScreenMode(0, 0, 0, 0);
}

TEST(TextureTileFormatsTest, DirectThreeDFormatsHaveTheirChannelLayouts) {
  struct Case {
    uint32_t format;
    int bytes;
    uint32_t red, green, blue, alpha;
  };
  const Case cases[] = {
      {kFmtA8R8G8B8, 4, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u},
      {kFmtX8R8G8B8, 4, 0xFF0000, 0xFF00, 0xFF, 0},
      {kFmtR5G6B5, 2, 0xF800, 0x07E0, 0x1F, 0},
      {kFmtA1R5G5B5, 2, 0x7C00, 0x03E0, 0x1F, 0x8000},
      {kFmtA4R4G4B4, 2, 0x0F00, 0xF0, 0x0F, 0xF000},
      {kFmtA8B8G8R8, 4, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u},
      {kFmtR8G8B8, 3, 0xFF0000, 0xFF00, 0xFF, 0},
  };
  for (const Case& c : cases) {
    const ColorFormat* f = GetColorFormatForD3DFormat(c.format);
    ASSERT_NE(nullptr, f) << c.format;
    EXPECT_EQ(c.bytes, f->pixelBytes) << c.format;
    EXPECT_EQ(c.red, f->redMask) << c.format;
    EXPECT_EQ(c.green, f->greenMask) << c.format;
    EXPECT_EQ(c.blue, f->blueMask) << c.format;
    EXPECT_EQ(c.alpha, f->alphaMask) << c.format;
  }
  const ColorFormat* half = GetColorFormatForD3DFormat(kFmtA16B16G16R16F);
  ASSERT_NE(nullptr, half);
  EXPECT_EQ(4, half->channelCount);
  EXPECT_EQ(16, half->channelBits);
  EXPECT_EQ(1, half->isFloat);
  EXPECT_EQ(nullptr, GetColorFormatForD3DFormat(kFmtD16));
  EXPECT_EQ(nullptr, GetColorFormatForD3DFormat(kFmtDxt1));

  // The standard formats by index, and the font cache's pick.
  EXPECT_EQ(0xF800u, LookupTextureFormat(0)->redMask);
  EXPECT_EQ(0x8000u, LookupTextureFormat(4)->alphaMask);
  EXPECT_EQ(5, LookupTextureFormat(10)->kind);
  EXPECT_EQ(nullptr, LookupTextureFormat(25));
  ColorFormat picked;
  PickTextureColorFormat(1, 0, 1, 0, &picked);
  EXPECT_EQ(0xFF000000u, picked.alphaMask);
  PickTextureColorFormat(0, 1, 0, 0, &picked);
  EXPECT_EQ(0x8000u, picked.alphaMask);
}

}  // namespace
