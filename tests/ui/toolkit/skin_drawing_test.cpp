#include "game/ui/toolkit/skin_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/ui_fake_library.h"

namespace {

using ui_test::CallsNamed;

// A drawn piece: destination, size and the slice it came from (by its source x).
struct Piece {
  int x, y, w, h, slice;
  bool operator==(const Piece& o) const { return x == o.x && y == o.y && w == o.w && h == o.h && slice == o.slice; }
};

std::ostream& operator<<(std::ostream& out, const Piece& p) {
  return out << "{" << p.x << "," << p.y << " " << p.w << "x" << p.h << " s" << p.slice << "}";
}

// Slices have sources at x = 100 * slice, so a piece tells its slice.
CUI_Skin MakeSkin(std::vector<int> w, std::vector<int> h) {
  CUI_Skin skin;
  skin.picture = 5;
  for (int i = 0; i < 9; ++i) {
    skin.x[i] = 100 * i;
    skin.y[i] = 7;
    skin.w[i] = w[i];
    skin.h[i] = h[i];
  }
  return skin;
}

std::vector<Piece> Pieces() {
  std::vector<Piece> pieces;
  for (const auto& call : CallsNamed("DrawImagePart")) {
    const std::vector<int>& a = call.args;
    EXPECT_EQ(a[3], 7);  // source y
    EXPECT_EQ(a[6], 5);  // the skin's picture
    EXPECT_EQ(a[7], 1);  // transparent
    EXPECT_EQ(a[8], 0);  // not mirrored
    pieces.push_back({a[0], a[1], a[4], a[5], a[2] / 100});
  }
  return pieces;
}

std::vector<Piece> PiecesOfSlice(int slice) {
  std::vector<Piece> out;
  for (const Piece& p : Pieces())
    if (p.slice == slice) out.push_back(p);
  return out;
}

class SkinDrawingTest : public testing::Test {
 protected:
  void SetUp() override { ui_test::BindFake(); }
};

TEST_F(SkinDrawingTest, ABoxPlacesCornersEdgesAndTilesItsCentre) {
  // Corners 3 x 2 (top) and 4 x 5 (bottom), edges 10 long (the bottom one 4 high), centre
  // 10 x 6.
  const CUI_Skin skin = MakeSkin({3, 10, 3, 3, 10, 4, 4, 10, 4}, {2, 2, 2, 6, 6, 6, 5, 4, 5});
  DrawSkinBox(50, 60, 27, 20, &skin);
  // Corners first, in the order 0, 2, 6, 8.
  const std::vector<Piece> all = Pieces();
  ASSERT_GE(all.size(), 4u);
  EXPECT_EQ(std::vector<Piece>(all.begin(), all.begin() + 4),
            (std::vector<Piece>{{50, 60, 3, 2, 0}, {74, 60, 3, 2, 2}, {50, 75, 4, 5, 6}, {73, 75, 4, 5, 8}}));
  // Top: 27 - 3 - 3 = 21 = two whole tiles and one of 1.
  EXPECT_EQ(PiecesOfSlice(1), (std::vector<Piece>{{53, 60, 10, 2, 1}, {63, 60, 10, 2, 1}, {73, 60, 1, 2, 1}}));
  // Bottom: from the bottom-left corner's width, 27 - 4 - 4 = 19, placed by that corner's
  // height.
  EXPECT_EQ(PiecesOfSlice(7), (std::vector<Piece>{{54, 75, 10, 4, 7}, {64, 75, 9, 4, 7}}));
  // Left: 20 - 2 - 5 = 13: one of 6, one of 6, one of 1.
  EXPECT_EQ(PiecesOfSlice(3), (std::vector<Piece>{{50, 62, 3, 6, 3}, {50, 68, 3, 6, 3}, {50, 74, 3, 1, 3}}));
  // Right: beside the top-right corner's width (3), though slice 5 is 4 wide.
  EXPECT_EQ(PiecesOfSlice(5), (std::vector<Piece>{{74, 62, 4, 6, 5}, {74, 68, 4, 6, 5}, {74, 74, 4, 1, 5}}));
  // Centre: 27 - 3 - 4 = 20 across (two tiles, no rest), 20 - 2 - 4 = 14 down (two rows
  // and a last row 2 high).
  EXPECT_EQ(PiecesOfSlice(4), (std::vector<Piece>{{53, 62, 10, 6, 4},
                                                  {63, 62, 10, 6, 4},
                                                  {53, 68, 10, 6, 4},
                                                  {63, 68, 10, 6, 4},
                                                  {53, 74, 10, 2, 4},
                                                  {63, 74, 10, 2, 4}}));
}

TEST_F(SkinDrawingTest, AnEdgeExactlyAsLongAsItsCornersAllowDrawsNothingAndOnePixelMoreDrawsOnePixel) {
  const CUI_Skin skin = MakeSkin({4, 8, 4, 4, 8, 4, 4, 8, 4}, {4, 4, 4, 8, 8, 8, 4, 4, 4});
  DrawSkinBox(0, 0, 8, 8, &skin);
  EXPECT_TRUE(PiecesOfSlice(1).empty());
  EXPECT_TRUE(PiecesOfSlice(4).empty());
  EXPECT_EQ(Pieces().size(), 4u);
  ui_test::ClearCalls();
  DrawSkinBox(0, 0, 9, 8, &skin);
  EXPECT_EQ(PiecesOfSlice(1), (std::vector<Piece>{{4, 0, 1, 4, 1}}));
  EXPECT_EQ(PiecesOfSlice(7), (std::vector<Piece>{{4, 4, 1, 4, 7}}));
  EXPECT_TRUE(PiecesOfSlice(4).empty());  // no height for the centre
}

TEST_F(SkinDrawingTest, ABoxSmallerThanItsCornersShowsOverlappingCornersOnly) {
  const CUI_Skin skin = MakeSkin({6, 8, 6, 6, 8, 6, 6, 8, 6}, {6, 6, 6, 8, 8, 8, 6, 6, 6});
  DrawSkinBox(10, 10, 8, 4, &skin);
  EXPECT_EQ(Pieces(), (std::vector<Piece>{{10, 10, 6, 6, 0}, {12, 10, 6, 6, 2}, {10, 8, 6, 6, 6}, {12, 8, 6, 6, 8}}));
}

TEST_F(SkinDrawingTest, SlicesWithoutSizeAreSkippedWithoutDividingByZero) {
  // A plain text skin: nothing at all.
  const CUI_Skin text = MakeSkin({0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(DrawSkinBox(0, 0, 100, 30, &text), 0);
  EXPECT_EQ(DrawSkinTileRow(&text, 1, 0, 0, 50), 0);
  EXPECT_EQ(DrawSkinTileColumn(&text, 3, 0, 0, 50), 0);
  // The close button: four corners, no edges and no centre.
  const CUI_Skin corners = MakeSkin({9, 0, 9, 0, 0, 0, 9, 0, 9}, {8, 0, 8, 0, 0, 0, 8, 0, 8});
  DrawSkinBox(0, 0, 18, 16, &corners);
  EXPECT_EQ(Pieces(), (std::vector<Piece>{{0, 0, 9, 8, 0}, {9, 0, 9, 8, 2}, {0, 8, 9, 8, 6}, {9, 8, 9, 8, 8}}));
  EXPECT_EQ(DrawSkinBox(0, 0, 10, 10, nullptr), -1);
}

TEST_F(SkinDrawingTest, RowsAndColumnsTileTheirSliceOverTheLength) {
  const CUI_Skin skin = MakeSkin({3, 5, 3, 3, 5, 3, 3, 5, 3}, {4, 4, 4, 6, 6, 6, 4, 4, 4});
  DrawSkinTileRow(&skin, 1, 10, 20, 12);
  EXPECT_EQ(Pieces(), (std::vector<Piece>{{10, 20, 5, 4, 1}, {15, 20, 5, 4, 1}, {20, 20, 2, 4, 1}}));
  ui_test::ClearCalls();
  DrawSkinTileColumn(&skin, 4, 10, 20, 12);
  EXPECT_EQ(Pieces(), (std::vector<Piece>{{10, 20, 5, 6, 4}, {10, 26, 5, 6, 4}}));
  ui_test::ClearCalls();
  DrawSkinTileRow(&skin, 1, 10, 20, -3);
  DrawSkinTileRow(&skin, 1, 10, 20, 0);
  EXPECT_TRUE(Pieces().empty());
}

TEST_F(SkinDrawingTest, ThumbsHaveACapAtEachEndAndTheBodyBetween) {
  const CUI_Skin h = MakeSkin({16, 16, 16, 4, 8, 4, 0, 0, 0}, {16, 16, 16, 16, 16, 16, 0, 0, 0});
  EXPECT_EQ(DrawSkinThumbH(&h, 100, 5, 30), 0);
  EXPECT_EQ(Pieces(),
            (std::vector<Piece>{
                {100, 5, 4, 16, 3}, {104, 5, 8, 16, 4}, {112, 5, 8, 16, 4}, {120, 5, 6, 16, 4}, {126, 5, 4, 16, 5}}));
  ui_test::ClearCalls();
  const CUI_Skin v = MakeSkin({16, 16, 16, 16, 16, 16, 0, 0, 0}, {16, 16, 16, 4, 8, 4, 0, 0, 0});
  EXPECT_EQ(DrawSkinThumbV(&v, 5, 100, 10), 0);
  EXPECT_EQ(Pieces(), (std::vector<Piece>{{5, 100, 16, 4, 3}, {5, 104, 16, 2, 4}, {5, 106, 16, 4, 5}}));
  ui_test::ClearCalls();
  EXPECT_EQ(DrawSkinThumbH(&h, 0, 0, 0), -1);
  EXPECT_EQ(DrawSkinThumbV(&v, 0, 0, -5), -1);
  EXPECT_TRUE(Pieces().empty());
}

}  // namespace
