// Image handles on the software path: sub images and their shared origin, deletion,
// validity while loading, and pixels written and read back through the library.
#include "engine/graphics/images/image_record.h"

#include <gtest/gtest.h>

#include "engine/core/base/mem_alloc.h"
#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/graphics_startup.h"
#include "engine/graphics/images/image_sub.h"
#include "tests/graphics/image_test_support.h"

namespace {

using graphics_test::Hex;
using graphics_test::ImageFromPicture;
using graphics_test::MakePicture;
using graphics_test::Pixels;
using graphics_test::ReadImage;

// Every pixel a different colour, so that a read-back shows where it came from.
uint32_t Pattern(int x, int y) { return 0xFF000000u | static_cast<uint32_t>((x * 4) << 16 | (y * 8) << 8 | 0x40); }

class ImageRecordsTest : public graphics_test::SoftwareImageFixture {
 protected:
  int MakeSheet(int width, int height) {
    PixelImage picture = MakePicture(width, height, Pattern, false);
    const int image = ImageFromPicture(picture);
    ReleasePixelImage(&picture);
    return image;
  }
};

TEST_F(ImageRecordsTest, SubImagesAreClippedToTheirParentOrRefused) {
  const int parent = MakeSheet(64, 32);
  ASSERT_GE(parent, 0);
  struct Case {
    int x, y, width, height;
    int expectedWidth;  // -1: refused
    int expectedHeight;
  };
  const Case cases[] = {
      {0, 0, 1000, 1000, 64, 32}, {10, 5, 8, 8, 8, 8},  {60, 30, 8, 8, 4, 2},  {63, 31, 1, 1, 1, 1},
      {64, 0, 8, 8, -1, 0},       {0, 32, 8, 8, -1, 0}, {-1, 0, 8, 8, -1, 0},  {0, -1, 8, 8, -1, 0},
      {10, 5, 0, 8, -1, 0},       {10, 5, 8, 0, -1, 0}, {10, 5, -3, 8, -1, 0}, {10, 5, 8, -3, -1, 0},
  };
  for (const Case& c : cases) {
    const int sub = CreateSubImage(c.x, c.y, c.width, c.height, parent);
    if (c.expectedWidth < 0) {
      EXPECT_EQ(-1, sub) << c.x << "," << c.y << " " << c.width << "x" << c.height;
      continue;
    }
    ASSERT_GE(sub, 0) << c.x << "," << c.y << " " << c.width << "x" << c.height;
    int w = 0;
    int h = 0;
    EXPECT_EQ(0, GetImageSize(sub, &w, &h));
    EXPECT_EQ(c.expectedWidth, w);
    EXPECT_EQ(c.expectedHeight, h);
    const Pixels read = ReadImage(sub);
    ASSERT_EQ(c.expectedWidth, read.width);
    EXPECT_EQ(Pattern(c.x, c.y) & 0xFFFFFF, read.rgb(0, 0));
    EXPECT_EQ(Pattern(c.x + w - 1, c.y + h - 1) & 0xFFFFFF, read.rgb(w - 1, h - 1));
    DeleteHandle(sub);
  }
  // A refused sub image leaves no handle behind.
  EXPECT_EQ(1, GetHandleTypeRecord(kHandleTypeImage)->liveCount);
}

TEST_F(ImageRecordsTest, ASubImageOfASubImageIsPlacedInItsOwnParent) {
  const int sheet = MakeSheet(64, 32);
  const int row = CreateSubImage(16, 8, 40, 20, sheet);
  const int cell = CreateSubImage(4, 2, 8, 8, row);
  ASSERT_GE(cell, 0);
  const ImageRecord* record = GetImageRecord(cell, 0);
  EXPECT_EQ(20, record->originX);
  EXPECT_EQ(10, record->originY);
  EXPECT_EQ(GetImageRecord(sheet, 0)->origin, record->origin);
  EXPECT_EQ(3, record->origin->refCount);
  EXPECT_EQ(Pattern(20, 10) & 0xFFFFFF, ReadImage(cell).rgb(0, 0));
}

TEST_F(ImageRecordsTest, TheOriginLivesUntilTheLastImageOnItIsDeleted) {
  const int blocksBefore = MemGetLiveBlockCount();
  const int parent = MakeSheet(64, 32);
  const int sub = CreateSubImage(8, 8, 16, 16, parent);
  ASSERT_GE(sub, 0);
  int deleted = -7;
  EXPECT_EQ(0, SetImageDeletedFlag(parent, &deleted));
  EXPECT_EQ(0, deleted);
  ASSERT_EQ(0, DeleteHandle(parent));
  EXPECT_EQ(1, deleted);
  EXPECT_EQ(0, IsValidImage(parent));
  // The sub image still reads and draws its pixels.
  EXPECT_EQ(Pattern(8, 8) & 0xFFFFFF, ReadImage(sub).rgb(0, 0));
  EXPECT_EQ(0, DrawImage(0, 0, sub, 0));
  EXPECT_EQ(Pattern(8, 8) & 0xFFFFFF, graphics_test::ReadScreen(0, 0, 1, 1).rgb(0, 0));
  ASSERT_EQ(0, DeleteHandle(sub));
  // Records, origin and pixels are all gone.
  EXPECT_EQ(blocksBefore, MemGetLiveBlockCount());
}

TEST_F(ImageRecordsTest, ADeletedHandleStaysInvalidWhenItsSlotIsUsedAgain) {
  const int first = MakeSheet(8, 8);
  ASSERT_EQ(0, DeleteHandle(first));
  const int second = MakeSheet(8, 8);
  ASSERT_GE(second, 0);
  EXPECT_EQ(HandleSlotOf(first), HandleSlotOf(second));
  EXPECT_EQ(0, IsValidImage(first));
  EXPECT_EQ(-1, GetImageSize(first, nullptr, nullptr));
  EXPECT_EQ(-1, DrawImage(0, 0, first, 0));
  EXPECT_EQ(-1, SetImageDeletedFlag(first, nullptr));
  EXPECT_EQ(1, IsValidImage(second));
}

TEST_F(ImageRecordsTest, AnImageWhoseLoadIsPendingHasASizeButDoesNotDraw) {
  const int image = MakeSheet(16, 8);
  ASSERT_EQ(0, HandleBeginAsyncLoad(image, 0));
  int w = 0;
  int h = 0;
  EXPECT_EQ(0, GetImageSize(image, &w, &h));
  EXPECT_EQ(16, w);
  EXPECT_EQ(8, h);
  EXPECT_EQ(0, IsValidImage(image));
  EXPECT_EQ(-1, DrawImage(0, 0, image, 0));
  EXPECT_EQ(-1, GetImageBackingSize(image, &w, &h));
  EXPECT_EQ(-1, CreateSubImage(0, 0, 4, 4, image));
  EXPECT_GE(CreateSubImageForLoader(0, 0, 4, 4, image, 1), 0);
  ASSERT_EQ(0, HandleEndAsyncLoad(image));
  EXPECT_EQ(0, DrawImage(0, 0, image, 0));
  EXPECT_EQ(Pattern(0, 0) & 0xFFFFFF, graphics_test::ReadScreen(0, 0, 1, 1).rgb(0, 0));
}

TEST_F(ImageRecordsTest, SpecialScreensAnswerWithTheMainScreensSize) {
  for (int screen : {kScreenBack, kScreenMain, kScreenFront, kScreenNone}) {
    int w = 0;
    int h = 0;
    EXPECT_EQ(0, GetImageSize(screen, &w, &h)) << screen;
    EXPECT_EQ(64, w);
    EXPECT_EQ(48, h);
  }
  EXPECT_EQ(-1, GetImageSize(-1, nullptr, nullptr));
  EXPECT_EQ(-1, GetImageSize(0x12345, nullptr, nullptr));
}

TEST_F(ImageRecordsTest, AThirtyTwoBitImageGivesBackExactlyWhatWasWritten) {
  // Alpha included: a picture with alpha makes an image with alpha.
  PixelImage picture = MakePicture(
      33, 17, [](int x, int y) { return (Pattern(x, y) & 0xFFFFFF) | static_cast<uint32_t>(x * 7 + y) << 24; });
  const int image = ImageFromPicture(picture);
  ASSERT_GE(image, 0);
  const Pixels read = ReadImage(image);
  const Pixels written = graphics_test::PixelsOf(picture);
  ASSERT_EQ(written.argb.size(), read.argb.size());
  for (size_t i = 0; i < written.argb.size(); ++i) ASSERT_EQ(Hex(written.argb[i]), Hex(read.argb[i])) << i;
  // A rectangle of it.
  const int rect[4] = {5, 3, 9, 10};
  const Pixels part = ReadImage(image, rect);
  EXPECT_EQ(4, part.width);
  EXPECT_EQ(7, part.height);
  EXPECT_EQ(written.at(8, 9), part.at(3, 6));
  // Rectangles outside the image are refused.
  const int outside[4] = {30, 0, 34, 4};
  EXPECT_EQ(0, ReadImage(image, outside).width);
  ReleasePixelImage(&picture);
}

TEST_F(ImageRecordsTest, ASixteenBitImageKeepsTheTopBitsOfEachChannel) {
  EndImageSystem();
  StartWith(64, 48, 16);
  PixelImage picture = MakePicture(
      32, 8, [](int x, int y) { return 0xFF000000u | (x * 8 + 3) << 16 | (y * 30) << 8 | 0x77; }, false);
  const int image = ImageFromPicture(picture);
  ASSERT_GE(image, 0);
  const Pixels read = ReadImage(image);
  const Pixels written = graphics_test::PixelsOf(picture);
  ASSERT_EQ(written.argb.size(), read.argb.size());
  for (size_t i = 0; i < written.argb.size(); ++i) {
    const uint32_t w = written.argb[i];
    const uint32_t r = read.argb[i];
    EXPECT_EQ((w >> 19) & 0x1F, (r >> 19) & 0x1F) << i;  // red: 5 bits
    EXPECT_EQ((w >> 10) & 0x3F, (r >> 10) & 0x3F) << i;  // green: 6 bits
    EXPECT_EQ((w >> 3) & 0x1F, (r >> 3) & 0x1F) << i;    // blue: 5 bits
    EXPECT_LE(graphics_test::ChannelDistance(w, r), 8) << Hex(w) << " " << Hex(r);
  }
  ReleasePixelImage(&picture);
}

TEST_F(ImageRecordsTest, TransfersLandWhereTheyAreAskedAndNoFurther) {
  const ImageCreateParams params = DefaultImageCreateParams();
  const int image = graphics_test::BlankImage(16, 16, params);
  ASSERT_GE(image, 0);
  const int cell = CreateSubImage(4, 4, 8, 8, image);
  PixelImage red = graphics_test::SolidPicture(32, 32, 0xFFFF0000u);
  // Into the sub image at (6, 6): only its 2 x 2 corner is written, nothing of its parent
  // outside it.
  EXPECT_EQ(0, TransferPixelImageToImage(cell, nullptr, nullptr, nullptr, nullptr, 6, 6, 0, &red, nullptr, 0, 0, 0, 0));
  const Pixels read = ReadImage(image);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool written = x >= 10 && x < 12 && y >= 10 && y < 12;
      EXPECT_EQ(written ? 0xFF0000u : 0u, read.rgb(x, y)) << x << "," << y;
    }
  }
  // An empty rectangle, or one that misses the image, writes nothing and succeeds.
  const int empty[4] = {4, 4, 4, 9};
  EXPECT_EQ(0, TransferPixelImageToImage(image, nullptr, nullptr, nullptr, empty, 0, 0, 0, &red, nullptr, 0, 0, 0, 0));
  EXPECT_EQ(0,
            TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, 40, 0, 0, &red, nullptr, 0, 0, 0, 0));
  // A picture whose rows are shorter than its width is refused, as is a missing picture.
  PixelImage broken = red;
  broken.pitch = 4;
  EXPECT_EQ(
      -1, TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &broken, nullptr, 0, 0, 0, 0));
  EXPECT_EQ(
      -1, TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 0));
  // Without the platform's bitmaps a bitmap transfer is refused.
  EXPECT_EQ(
      -1, TransferPixelImageToImage(image, &red, red.pixels, nullptr, nullptr, 0, 0, 1, nullptr, nullptr, 0, 0, 0, 0));
  ReleasePixelImage(&red);
}

TEST_F(ImageRecordsTest, ABlendSourceThatIsDeletedIsNoLongerUsed) {
  ImageCreateParams params = DefaultImageCreateParams();
  params.blendImage = 1;
  PixelImage rule = graphics_test::SolidPicture(16, 16, 0xFF808080u);
  const int blend = ImageFromPicture(rule, params);
  ASSERT_GE(blend, 0);
  ASSERT_EQ(0, SelectBlendSourceImage(blend, 128, 1));
  EXPECT_NE(nullptr, CurrentBlendImage());
  ASSERT_EQ(0, DeleteHandle(blend));
  // Text drawing reads the blend image directly: it must not see the freed pixels.
  EXPECT_EQ(nullptr, CurrentBlendImage());
  const int image = MakeSheet(8, 8);
  EXPECT_EQ(0, DrawImage(0, 0, image, 0));
  ReleasePixelImage(&rule);
}

TEST_F(ImageRecordsTest, DeletingTheRenderScreenImageSendsDrawingToTheFrontScreen) {
  ImageCreateParams params = DefaultImageCreateParams();
  params.drawable = 1;
  const int target = graphics_test::BlankImage(16, 16, params);
  ASSERT_GE(target, 0);
  ASSERT_EQ(0, SetRenderScreen(target));
  EXPECT_EQ(target, GetRenderScreen());
  EXPECT_EQ(&GetImageRecord(target, 0)->softwareView, CurrentDrawTarget());
  const int image = MakeSheet(8, 8);
  EXPECT_EQ(0, DrawImage(2, 2, image, 0));
  EXPECT_EQ(Pattern(0, 0) & 0xFFFFFF, ReadImage(target).rgb(2, 2));
  ASSERT_EQ(0, DeleteHandle(target));
  EXPECT_EQ(kScreenFront, GetRenderScreen());
  EXPECT_EQ(GetScreenMemImage(), CurrentDrawTarget());
  EXPECT_EQ(0, DrawImage(0, 0, image, 0));
  EXPECT_EQ(Pattern(0, 0) & 0xFFFFFF, graphics_test::ReadScreen(0, 0, 1, 1).rgb(0, 0));
}

TEST_F(ImageRecordsTest, OnlyDrawableImagesWithoutAlphaCanBeTheRenderScreen) {
  const int plain = MakeSheet(8, 8);
  EXPECT_EQ(0, SetRenderScreen(plain)) << "every software image is drawable";
  ImageCreateParams params = DefaultImageCreateParams();
  params.blendImage = 1;
  const int blend = graphics_test::BlankImage(8, 8, params);
  EXPECT_EQ(-1, SetRenderScreen(blend));
  params = DefaultImageCreateParams();
  params.alpha = 1;
  const int withAlpha = graphics_test::BlankImage(8, 8, params);
  EXPECT_EQ(-1, SetRenderScreen(withAlpha));
  EXPECT_EQ(plain, GetRenderScreen());
  EXPECT_EQ(-1, SetRenderScreen(-1));
  EXPECT_EQ(0, SetRenderScreen(kScreenBack));
}

}  // namespace
