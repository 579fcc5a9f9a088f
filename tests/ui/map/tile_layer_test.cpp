#include "game/ui/map/tile_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Kinds 1 and 3 share connect group 1, kind 2 has group 2; kind 9 has no pictures. Each
// kind's tile picture of code k lies at (32 k, 32 (kind - 1)) in a sheet of 32 x 32 tiles.
CZVTileLayer MakeLayer(int width, int height, int fill) {
  CZVTileLayer layer;
  layer.SetSheetTileSize(32, 32);
  for (int kind : {1, 2, 3})
    for (int code = 0; code < 5; ++code) layer.AddPattern(kind, code, 32 * code, 32 * (kind - 1), kind == 2 ? 2 : 1);
  layer.Resize(width, height);
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) layer.SetTerrain(c, r, fill, false);
  return layer;
}

// Draws a map from text: one character per cell, the kind's digit.
CZVTileLayer LayerFrom(const std::vector<std::string>& rows) {
  CZVTileLayer layer = MakeLayer(int(rows[0].size()), int(rows.size()), 2);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) layer.SetTerrain(int(c), int(r), rows[r][c] - '0', false);
  return layer;
}

}  // namespace

TEST(TileLayer, CornerCodesForEveryNeighbourCase) {
  // Which neighbours of the centre cell around each corner share its group, and the code.
  struct Case {
    bool vertical, horizontal, diagonal;
    int code;
  } cases[] = {
      {false, false, false, 0}, {false, false, true, 0}, {true, false, false, 1}, {true, false, true, 1},
      {false, true, false, 2},  {false, true, true, 2},  {true, true, false, 3},  {true, true, true, 4},
  };
  // Per corner: the offsets of its vertical, horizontal and diagonal neighbours.
  struct Corner {
    const char* name;
    int v[2], h[2], d[2];
    int (CZVTileLayer::*code)(int, int, int) const;
    int shift;
  } corners[] = {
      {"upper-left", {0, -1}, {-1, 0}, {-1, -1}, &CZVTileLayer::CornerUpLeft, 0},
      {"upper-right", {0, -1}, {1, 0}, {1, -1}, &CZVTileLayer::CornerUpRight, 3},
      {"lower-left", {0, 1}, {-1, 0}, {-1, 1}, &CZVTileLayer::CornerDownLeft, 6},
      {"lower-right", {0, 1}, {1, 0}, {1, 1}, &CZVTileLayer::CornerDownRight, 9},
  };
  for (const Corner& corner : corners) {
    for (const Case& k : cases) {
      CZVTileLayer layer = MakeLayer(3, 3, 2);
      layer.SetTerrain(1, 1, 1, false);
      if (k.vertical) layer.SetTerrain(1 + corner.v[0], 1 + corner.v[1], 1, false);
      if (k.horizontal) layer.SetTerrain(1 + corner.h[0], 1 + corner.h[1], 1, false);
      if (k.diagonal) layer.SetTerrain(1 + corner.d[0], 1 + corner.d[1], 1, false);
      EXPECT_EQ((layer.*corner.code)(1, 1, -1), k.code)
          << corner.name << " v" << k.vertical << " h" << k.horizontal << " d" << k.diagonal;
      EXPECT_EQ((layer.GetPattern(1, 1) >> corner.shift) & 7, k.code) << corner.name << " in the stored pattern";
    }
  }
}

TEST(TileLayer, PatternsOfLoneUniformAndBorderCells) {
  EXPECT_EQ(LayerFrom({"222", "212", "222"}).GetPattern(1, 1), 0) << "a lone cell";
  EXPECT_EQ(LayerFrom({"111", "111", "111"}).GetPattern(1, 1), 2340) << "inside a uniform area";
  // Off the map counts as a match: every cell of a one-group map is interior.
  const CZVTileLayer uniform = LayerFrom({"13", "31"});
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(uniform.GetPattern(c, r), 2340) << c << "," << r;
  EXPECT_EQ(LayerFrom({"1"}).GetPattern(0, 0), 2340);
  // A corner cell of an area continues across the border: only its inner corner shows.
  const CZVTileLayer edge = LayerFrom({"12", "22"});
  EXPECT_EQ(edge.GetPattern(0, 0), 4 + 8 * 1 + 64 * 2 + 512 * 0);
}

TEST(TileLayer, KindsOfOneGroupJoinWithoutEdges) {
  const CZVTileLayer layer = LayerFrom({"111", "131", "111"});
  EXPECT_EQ(layer.GetPattern(1, 1), 2340);
  EXPECT_EQ(layer.GetGroup(1, 1), 1);
  EXPECT_EQ(layer.GetKind(1, 1), 3);
}

TEST(TileLayer, SetTerrainChangesTheCellAndItsEightNeighboursOnly) {
  CZVTileLayer layer = MakeLayer(7, 7, 2);
  layer.SetTerrain(3, 3, 1, false);
  EXPECT_EQ(layer.GetPattern(3, 3), 0);
  // Diagonal neighbours show an inner corner towards it, orthogonal ones two edges.
  EXPECT_EQ(layer.GetPattern(2, 2), 4 + 8 * 4 + 64 * 4 + 512 * 3);
  EXPECT_EQ(layer.GetPattern(4, 4), 3 + 8 * 4 + 64 * 4 + 512 * 4);
  EXPECT_EQ(layer.GetPattern(3, 2), 4 + 8 * 4 + 64 * 2 + 512 * 2);
  EXPECT_EQ(layer.GetPattern(2, 3), 4 + 8 * 1 + 64 * 4 + 512 * 1);
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 7; ++c)
      if (c < 2 || c > 4 || r < 2 || r > 4) {
        EXPECT_EQ(layer.GetPattern(c, r), 2340) << c << "," << r;
      }
}

TEST(TileLayer, EachQuarterComesFromTheTilePictureOfItsOwnCorner) {
  CZVTileLayer layer = MakeLayer(3, 3, 2);
  layer.SetTerrain(1, 1, 1, false);
  // Cell (0, 0), kind 2 (pictures on row y = 32): interior but its lower-right corner,
  // an inner corner (code 3).
  const CZVQuarter* ul = layer.QuarterUpLeft(0, 0);
  const CZVQuarter* ur = layer.QuarterUpRight(0, 0);
  const CZVQuarter* dl = layer.QuarterDownLeft(0, 0);
  const CZVQuarter* dr = layer.QuarterDownRight(0, 0);
  ASSERT_TRUE(ul && ur && dl && dr);
  EXPECT_EQ(ul->x, 128);
  EXPECT_EQ(ul->y, 32);
  EXPECT_EQ(ur->x, 128 + 16);
  EXPECT_EQ(ur->y, 32);
  EXPECT_EQ(dl->x, 128);
  EXPECT_EQ(dl->y, 32 + 16);
  EXPECT_EQ(dr->x, 96 + 16);
  EXPECT_EQ(dr->y, 32 + 16);
  // The lone centre: every quarter from code 0 of kind 1 (row y = 0).
  EXPECT_EQ(layer.QuarterDownRight(1, 1)->x, 16);
  EXPECT_EQ(layer.QuarterDownRight(1, 1)->y, 16);
}

TEST(TileLayer, MissingPicturesDrawNothing) {
  CZVTileLayer layer = MakeLayer(3, 1, 1);
  layer.SetTerrain(1, 0, 9, false);  // a kind without a picture set
  EXPECT_EQ(layer.GetSetIndex(1, 0), -1);
  EXPECT_EQ(layer.QuarterUpLeft(1, 0), nullptr);
  // It keeps the group the cell had, so its neighbours still join it.
  EXPECT_EQ(layer.GetGroup(1, 0), 1);
  EXPECT_EQ(layer.GetPattern(0, 0), 2340);

  CZVTileLayer partial;
  partial.SetSheetTileSize(32, 32);
  EXPECT_EQ(partial.AddPattern(5, 4, 0, 0, 1), 0);
  EXPECT_EQ(partial.AddPattern(5, 5, 0, 0, 1), -1) << "codes run 0-4";
  EXPECT_EQ(partial.AddPattern(8, -1, 0, 0, 1), -1);
  EXPECT_EQ(partial.AddPattern(6, 0, 0, 0, 2), 0);
  partial.Resize(1, 2);
  partial.SetTerrain(0, 0, 5, false);
  partial.SetTerrain(0, 1, 6, false);  // another group: cell (0, 0) shows edges, code 2
  ASSERT_NE(partial.QuarterUpLeft(0, 0), nullptr);
  EXPECT_EQ(partial.QuarterDownLeft(0, 0), nullptr) << "no picture for code 2";
}

TEST(TileLayer, ASecondRegistrationReplacesTheCodeAndKeepsTheGroup) {
  CZVTileLayer layer;
  layer.SetSheetTileSize(20, 10);
  layer.AddPattern(7, 4, 0, 0, 3);
  layer.AddPattern(7, 4, 100, 50, 9);
  ASSERT_EQ(layer.GetSetCount(), 1);
  EXPECT_EQ(layer.GetSet(0)->GetGroup(), 3);
  layer.Resize(1, 1);
  layer.SetTerrain(0, 0, 7, false);
  EXPECT_EQ(layer.QuarterDownRight(0, 0)->x, 110);
  EXPECT_EQ(layer.QuarterDownRight(0, 0)->y, 55);
}

TEST(TileLayer, CellsOffTheMapAreRefused) {
  CZVTileLayer layer = MakeLayer(2, 2, 1);
  for (auto cell : {std::pair<int, int>{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
    EXPECT_EQ(layer.SetTerrain(cell.first, cell.second, 1, false), -1);
    EXPECT_EQ(layer.GetKind(cell.first, cell.second), -1);
    EXPECT_EQ(layer.QuarterUpLeft(cell.first, cell.second), nullptr);
  }
  layer.DestroySets();
  EXPECT_EQ(layer.GetWidth(), 0);
  EXPECT_EQ(layer.GetSetCount(), 0);
  EXPECT_EQ(layer.SetTerrain(0, 0, 1, false), -1);
}
