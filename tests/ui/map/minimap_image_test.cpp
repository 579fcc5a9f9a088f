#include "game/ui/map/minimap_image.h"

#include <gtest/gtest.h>

#include "tests/ui/map_fake_images.h"

using namespace ui_test;

namespace {

class MiniMapImageTest : public testing::Test {
 protected:
  void SetUp() override { BindFakeImages(); }
  CZVMiniMapImage minimap_;
};

}  // namespace

TEST_F(MiniMapImageTest, TheMapIsCentredInASquarePictureWithBlackMargins) {
  struct Case {
    int width, height, side, xOffset, yOffset;
  } cases[] = {{30, 20, 30, 0, 5}, {20, 30, 30, 5, 0}, {17, 17, 17, 0, 0}, {9, 4, 9, 0, 2}};
  for (const Case& k : cases) {
    ASSERT_EQ(minimap_.ResizeSoftImage(k.width, k.height), 0);
    EXPECT_EQ(minimap_.GetWidth(), k.side);
    EXPECT_EQ(minimap_.GetHeight(), k.side);
    EXPECT_EQ(minimap_.GetXOffset(), k.xOffset);
    EXPECT_EQ(minimap_.GetYOffset(), k.yOffset);
    minimap_.ClearImage();
    for (int r = 0; r < k.height; ++r)
      for (int c = 0; c < k.width; ++c) EXPECT_EQ(minimap_.PutCell(c, r, 10, 20, 30), 0);
    const int soft = minimap_.GetSoftImage();
    for (int y = 0; y < k.side; ++y) {
      for (int x = 0; x < k.side; ++x) {
        const bool onMap = x >= k.xOffset && x < k.xOffset + k.width && y >= k.yOffset && y < k.yOffset + k.height;
        ASSERT_EQ(SoftPixel(soft, x, y), onMap ? Rgba(10, 20, 30) : Rgba(0, 0, 0))
            << k.width << "x" << k.height << " pixel " << x << "," << y;
      }
    }
  }
}

TEST_F(MiniMapImageTest, CellsOutsideThePictureAreNotWritten) {
  minimap_.ResizeSoftImage(4, 2);
  EXPECT_EQ(minimap_.PutCell(4, 0, 1, 2, 3), -1);
  EXPECT_EQ(minimap_.PutCell(0, 3, 1, 2, 3), -1) << "row 3 lies in the lower margin, out of the picture";
  EXPECT_EQ(minimap_.PutCell(-1, 0, 1, 2, 3), -1);
  EXPECT_EQ(minimap_.PutCell(0, -1, 1, 2, 3), 0) << "the upper margin is in the picture";
}

TEST_F(MiniMapImageTest, AFailedSoftImageLeavesNothingToPaint) {
  Images().failSoft = true;
  ASSERT_EQ(minimap_.ResizeSoftImage(30, 20), 0);
  EXPECT_EQ(minimap_.GetSoftImage(), -1);
  EXPECT_EQ(minimap_.GetWidth(), 0);
  EXPECT_EQ(minimap_.GetYOffset(), 5) << "the offsets are set all the same";
  ClearCalls();
  minimap_.ClearImage();
  EXPECT_EQ(minimap_.PutCell(0, 0, 1, 1, 1), -1);
  minimap_.RebuildImage();
  EXPECT_EQ(minimap_.GetImage(), -1);
  int c = 0, r = 0;
  EXPECT_EQ(minimap_.ScreenToCell(10, 30, 0, 0, 100, 100, &c, &r), -1);
}

TEST_F(MiniMapImageTest, ANewImageReplacesTheOldOneAndAFailedOneKeepsIt) {
  minimap_.ResizeSoftImage(8, 8);
  minimap_.RebuildImage();
  const int first = minimap_.GetImage();
  ASSERT_NE(first, -1);
  ClearCalls();
  minimap_.RebuildImage();
  const int second = minimap_.GetImage();
  EXPECT_NE(second, first);
  ASSERT_EQ(CallsNamed("DeleteHandle").size(), 1u);
  EXPECT_EQ(CallsNamed("DeleteHandle")[0].args[0], first);
  Images().failConvert = true;
  ClearCalls();
  minimap_.RebuildImage();
  EXPECT_EQ(minimap_.GetImage(), second);
  EXPECT_TRUE(CallsNamed("DeleteHandle").empty());
}

TEST_F(MiniMapImageTest, CreationMakesATenByTenPictureAndReleaseFreesBoth) {
  minimap_.ResizeSoftImage(8, 8);
  minimap_.RebuildImage();
  const int image = minimap_.GetImage(), soft = minimap_.GetSoftImage();
  ClearCalls();
  minimap_.Create();
  EXPECT_EQ(minimap_.GetWidth(), 10);
  EXPECT_EQ(minimap_.GetImage(), -1);
  ASSERT_EQ(CallsNamed("FreeSoftImage").size(), 1u);
  EXPECT_EQ(CallsNamed("FreeSoftImage")[0].args[0], soft);
  ASSERT_EQ(CallsNamed("DeleteHandle").size(), 1u);
  EXPECT_EQ(CallsNamed("DeleteHandle")[0].args[0], image);
  minimap_.ReleaseImages();
  EXPECT_EQ(minimap_.GetSoftImage(), -1);
  EXPECT_EQ(minimap_.GetHeight(), 0);
}

TEST_F(MiniMapImageTest, ThePictureIsDrawnStretchedBelowTheBand) {
  int c = 0, r = 0;
  EXPECT_EQ(minimap_.Draw(100, 50, 60, 80), -1) << "no image yet";
  minimap_.ResizeSoftImage(30, 20);
  minimap_.RebuildImage();
  ClearCalls();
  ASSERT_EQ(minimap_.Draw(100, 50, 60, 80), 0);
  ASSERT_EQ(CallsNamed("DrawImageStretched").size(), 1u);
  EXPECT_EQ(CallsNamed("DrawImageStretched")[0].args, (std::vector<int>{100, 70, 160, 130, minimap_.GetImage(), 0}));
  EXPECT_EQ(minimap_.ScreenToCell(0, 0, 100, 50, 60, 20, &c, &r), -1) << "a client area that is all band";
}

TEST_F(MiniMapImageTest, ScreenPointsBecomeCellsWithTheEdgeRule) {
  // The picture of 30 x 30 pixels drawn into (100, 70)-(160, 130): two screen pixels a
  // picture pixel.
  struct Case {
    int mapWidth, mapHeight, x, y, column, row;
  } cases[] = {
      {30, 20, 100, 70, 0, -5},    // the picture's top-left corner: cell (-x offset, -y offset)
      {20, 30, 100, 70, -5, 0},    //
      {30, 20, 131, 101, 15, 10},  // 15.5 pixels in
      {30, 20, 159, 129, 29, 24},  // the last pixel: a cell of the lower margin
      {30, 20, 99, 90, -1, 5},     // one pixel left of the client area
      {20, 30, 99, 90, -6, 10},    // ... is -1 - x offset, not 0 - x offset
      {30, 20, 120, 69, 10, -6},   // one pixel above the picture, in the band
      {30, 20, 98, 68, -2, -7},    // two pixels out both ways: truncation, then one less
      {30, 20, 200, 200, 50, 60},  // far outside: still a cell, the caller checks it
  };
  for (const Case& k : cases) {
    minimap_.ResizeSoftImage(k.mapWidth, k.mapHeight);
    int column = 99, row = 99;
    ASSERT_EQ(minimap_.ScreenToCell(k.x, k.y, 100, 50, 60, 80, &column, &row), 0);
    EXPECT_EQ(column, k.column) << k.mapWidth << "x" << k.mapHeight << " at " << k.x << "," << k.y;
    EXPECT_EQ(row, k.row) << k.mapWidth << "x" << k.mapHeight << " at " << k.x << "," << k.y;
  }
}
