#include "engine/graphics/draw2d/screen_copy.h"
#include "engine/graphics/render_screen_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/draw2d/software_screen.h"
#include "engine/graphics/images/image_create_params.h"
#include "tests/graphics/hardware_image_fixture.h"
#include "tests/graphics/image_test_support.h"

namespace {

using graphics_test::BlankImage;
using graphics_test::HardwareImageFixture;
using graphics_test::ImageFromPicture;
using graphics_test::MakePicture;
using graphics_test::Pixels;
using graphics_test::ReadImage;
using graphics_test::SoftwareImageFixture;
using graphics_test::SolidPicture;

uint32_t Colour(int x, int y) {
  return static_cast<uint32_t>(0x20 + 3 * x) << 16 | static_cast<uint32_t>(0x40 + 5 * y) << 8 |
         static_cast<uint32_t>(0x90 + x + y);
}

class SoftwareScreenCopyTest : public SoftwareImageFixture {
 protected:
  void SetUp() override {
    SoftwareImageFixture::SetUp();  // a 64 x 48 screen of 32 bits
    MEMIMG* screen = GetScreenMemImage();
    for (int y = 0; y < 48; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(screen->firstPixel + y * screen->storage->pitch);
      for (int x = 0; x < 64; ++x) row[x] = Colour(x, y);
    }
  }
  int Solid(int width, int height, uint32_t colour) {
    PixelImage picture = SolidPicture(width, height, colour);
    const int image = ImageFromPicture(picture);
    ReleasePixelImage(&picture);
    return image;
  }
};

TEST_F(SoftwareScreenCopyTest, ARectangleOfTheScreenLandsAtItsPlaceAndNothingElseChanges) {
  const int image = Solid(20, 10, 0x123456);
  ASSERT_GE(image, 0);
  ASSERT_EQ(0, CopyScreenToImage(kScreenBack, 5, 6, 15, 12, 3, 2, image));
  const Pixels read = ReadImage(image);
  ASSERT_EQ(20, read.width);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 3 && x < 13 && y >= 2 && y < 8;
      EXPECT_EQ(inside ? Colour(x - 3 + 5, y - 2 + 6) : 0x123456u, read.rgb(x, y)) << x << "," << y;
    }
  }
}

TEST_F(SoftwareScreenCopyTest, AnImageIsCopiedFromAndGrabbedIntoOnlyAtItsExactSize) {
  PixelImage picture = MakePicture(
      30, 20, [](int x, int y) { return 0xFF000000u | Colour(y, x); }, false);
  const int source = ImageFromPicture(picture);
  ReleasePixelImage(&picture);
  const int image = Solid(8, 4, 0x010101);
  ASSERT_GE(source, 0);
  ASSERT_EQ(0, CopyScreenToImage(source, 2, 3, 10, 7, 0, 0, image));
  Pixels read = ReadImage(image);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Colour(y + 3, x + 2), read.rgb(x, y)) << x << "," << y;
  }
  // Grabbed from the render screen: one pixel off in either size is refused.
  EXPECT_EQ(-1, GrabScreenToImage(1, 1, 10, 5, image));
  EXPECT_EQ(-1, GrabScreenToImage(1, 1, 9, 6, image));
  ASSERT_EQ(0, GrabScreenToImage(1, 1, 9, 5, image));
  read = ReadImage(image);
  EXPECT_EQ(Colour(1, 1), read.rgb(0, 0));
  EXPECT_EQ(Colour(8, 4), read.rgb(7, 3));
}

TEST_F(SoftwareScreenCopyTest, RectanglesOutsideTheScreenTheSourceOrTheImageAreRefused) {
  const int image = Solid(16, 16, 0x202020);
  PixelImage big = SolidPicture(100, 100, 0x303030);
  const int large = ImageFromPicture(big);
  ReleasePixelImage(&big);
  const int small = Solid(4, 4, 0x404040);
  ASSERT_GE(large, 0);
  struct Case {
    const char* what;
    int source, x1, y1, x2, y2, dx, dy;
  };
  const Case cases[] = {
      {"left of the screen", kScreenBack, -1, 0, 4, 4, 0, 0},
      {"empty", kScreenBack, 4, 0, 4, 4, 0, 0},
      {"inverted", kScreenBack, 0, 5, 4, 4, 0, 0},
      {"past the screen's right", kScreenBack, 60, 0, 65, 4, 0, 0},
      {"past the screen's bottom", kScreenBack, 0, 40, 4, 49, 0, 0},
      // The render screen bounds the rectangle even when the source is larger.
      {"past the screen from a larger image", large, 60, 0, 70, 4, 0, 0},
      {"past the source", small, 0, 0, 5, 4, 0, 0},
      {"past the image", kScreenBack, 0, 0, 10, 10, 7, 0},
      {"before the image", kScreenBack, 0, 0, 4, 4, -1, 0},
  };
  const Pixels before = ReadImage(image);
  for (const Case& c : cases) {
    EXPECT_EQ(-1, CopyScreenToImage(c.source, c.x1, c.y1, c.x2, c.y2, c.dx, c.dy, image)) << c.what;
  }
  EXPECT_EQ(before.argb, ReadImage(image).argb);
  EXPECT_EQ(-1, CopyScreenToImage(kScreenBack, 0, 0, 4, 4, 0, 0, 12345));
}

class HardwareScreenCopyTest : public HardwareImageFixture {
 protected:
  std::vector<std::string> Copies() const { return CallsStarting("stretchRect("); }
};

TEST_F(HardwareScreenCopyTest, ARenderTargetTakesADeviceCopyAndAPlainImageThePixelsReadBack) {
  ImageCreateParams params = DefaultImageCreateParams();
  params.drawable = 1;
  const int target = BlankImage(32, 32, params);
  PixelImage picture = SolidPicture(32, 32, 0x102030);
  const int plain = ImageFromPicture(picture);
  ReleasePixelImage(&picture);
  ASSERT_GE(target, 0);
  ASSERT_GE(plain, 0);
  recorder_.Clear();
  ASSERT_EQ(0, CopyScreenToImage(kScreenBack, 5, 6, 15, 12, 3, 2, target));
  const std::vector<std::string> copies = Copies();
  ASSERT_EQ(1u, copies.size());
  EXPECT_NE(std::string::npos, copies[0].find("{5,6,15,12}")) << copies[0];
  EXPECT_NE(std::string::npos, copies[0].find("{3,2,13,8}")) << copies[0];
  EXPECT_EQ(0, recorder_.CountPrefix("textureLockRect("));

  recorder_.Clear();
  ASSERT_EQ(0, CopyScreenToImage(kScreenBack, 5, 6, 15, 12, 3, 2, plain));
  // Read from the screen and written into the texture.
  EXPECT_GE(recorder_.CountPrefix("getRenderTargetData(") + recorder_.CountPrefix("surfaceLockRect("), 1);
  EXPECT_GE(recorder_.CountPrefix("textureLockRect("), 1);
  EXPECT_EQ(-1, GrabScreenToImage(0, 0, 31, 32, target));
}

TEST_F(HardwareScreenCopyTest, LeavingAMultisampledRenderTargetResolvesItIntoItsTexture) {
  ImageCreateParams params = DefaultImageCreateParams();
  params.drawable = 1;
  params.multisampleType = 4;
  const int target = BlankImage(64, 64, params);
  ASSERT_GE(target, 0);
  ASSERT_NE(nullptr, GetImageRecord(target, 0)->origin->tiles[0].renderSurface);
  ASSERT_EQ(0, SetRenderScreen(target));
  recorder_.Clear();
  ASSERT_EQ(0, SetRenderScreen(target));  // staying there resolves nothing
  EXPECT_TRUE(Copies().empty());
  ASSERT_EQ(0, SetRenderScreen(kScreenBack));
  const ImageTile& tile = GetImageRecord(target, 0)->origin->tiles[0];
  ASSERT_EQ(1u, Copies().size());
  EXPECT_EQ(
      "stretchRect(" + recorder_.NameOf(tile.renderSurface) + ",null," + recorder_.NameOf(tile.surface) + ",null,0)",
      Copies()[0]);
}

}  // namespace
