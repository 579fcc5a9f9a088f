// The depth surface drawing uses: the render screen's own or the main depth buffer, unless
// a depth image is selected that is large enough for the render screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/images/image_create_params.h"
#include "engine/graphics/images/image_load.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/render_screen_selection.h"
#include "tests/graphics/graphics_start_fixture.h"
#include "tests/graphics/image_test_support.h"

namespace {

using graphics_test::GraphicsStartFixture;

class DepthImageTest : public GraphicsStartFixture {
 protected:
  void SetUp() override {
    GraphicsStartFixture::SetUp();
    Start();
    ASSERT_EQ(1, IsHardwarePath());
  }
  // The surface named by the last depth-surface call to the device.
  std::string BoundDepth() const {
    const std::string prefix = "setDepthStencilSurface(";
    for (auto call = recorder_.calls.rbegin(); call != recorder_.calls.rend(); ++call) {
      if (call->compare(0, prefix.size(), prefix) == 0)
        return call->substr(prefix.size(), call->size() - prefix.size() - 1);
    }
    return "none";
  }
  std::string DepthOf(int image) const { return recorder_.NameOf(ImageDepthSurface(GetImageRecord(image, 0))); }
  std::string MainDepth() const { return recorder_.NameOf(Graphics().direct3d.zBuffer); }
};

TEST_F(DepthImageTest, ASelectedDepthImageLargeEnoughForTheRenderScreenIsPreferred) {
  const int large = CreateBlankImage(640, 480, 0);
  const int target = CreateBlankImage(64, 64, 0);
  const int small = CreateBlankImage(16, 16, 0);
  ASSERT_GE(large, 0);
  ASSERT_GE(target, 0);
  ASSERT_GE(small, 0);
  ASSERT_NE("null", DepthOf(large));
  ASSERT_NE(DepthOf(large), DepthOf(target));

  ASSERT_EQ(0, SetRenderScreen(kScreenBack));
  EXPECT_EQ(MainDepth(), BoundDepth());
  ASSERT_EQ(0, SelectDepthImage(large));
  EXPECT_EQ(large, GetDepthImage());
  EXPECT_EQ(DepthOf(large), BoundDepth()) << "selecting re-selects at once";
  // Over an image's own depth surface too.
  ASSERT_EQ(0, SetRenderScreen(target));
  EXPECT_EQ(DepthOf(large), BoundDepth());

  // Too small for the render screen: the screen's own choice stands.
  ASSERT_EQ(0, SelectDepthImage(small));
  EXPECT_EQ(DepthOf(target), BoundDepth());
  ASSERT_EQ(0, SetRenderScreen(kScreenBack));
  EXPECT_EQ(MainDepth(), BoundDepth());

  // A value that is no image selects none.
  ASSERT_EQ(0, SelectDepthImage(large));
  ASSERT_EQ(0, SelectDepthImage(-1));
  EXPECT_EQ(0, GetDepthImage());
  EXPECT_EQ(MainDepth(), BoundDepth());
}

TEST_F(DepthImageTest, AnImageWithoutADepthSurfaceIsRefusedAndTheSelectionStays) {
  const int withDepth = CreateBlankImage(640, 480, 0);
  CurrentImageCreateSettings().depth = 0;
  const int withoutDepth = CreateBlankImage(640, 480, 0);
  CurrentImageCreateSettings().depth = 1;
  PixelImage picture = graphics_test::MakePicture(
      8, 8, [](int x, int y) { return 0xFF000000u | (x * 30 + y); }, false);
  const int picture8 = LoadImageFromPixelImage(&picture);
  ReleasePixelImage(&picture);
  ASSERT_GE(withoutDepth, 0);
  ASSERT_GE(picture8, 0);
  ASSERT_EQ("null", DepthOf(withoutDepth));

  ASSERT_EQ(0, SelectDepthImage(withDepth));
  EXPECT_EQ(-1, SelectDepthImage(withoutDepth));
  EXPECT_EQ(-1, SelectDepthImage(picture8)) << "not drawable";
  EXPECT_EQ(withDepth, GetDepthImage());
  EXPECT_EQ(DepthOf(withDepth), BoundDepth());
}

TEST_F(DepthImageTest, DeletingTheDepthImageSelectsNone) {
  const int depth = CreateBlankImage(640, 480, 0);
  ASSERT_EQ(0, SetRenderScreen(kScreenBack));
  ASSERT_EQ(0, SelectDepthImage(depth));
  ASSERT_EQ(DepthOf(depth), BoundDepth());
  ASSERT_EQ(0, DeleteHandle(depth));
  EXPECT_EQ(0, GetDepthImage());
  EXPECT_EQ(MainDepth(), BoundDepth());
  // Another image made in its place is not selected by chance.
  const int next = CreateBlankImage(640, 480, 0);
  ASSERT_GE(next, 0);
  ASSERT_EQ(0, SetRenderScreen(kScreenBack));
  EXPECT_EQ(MainDepth(), BoundDepth());
}

TEST(DepthImageBeforeStartTest, SelectingBeforeGraphicsStartFails) { EXPECT_EQ(-1, SelectDepthImage(0)); }

}  // namespace
