// The tiles of a dragged line: each of its shapes with its tiles in order, the same line
// whichever end the drag started from, and the shapes that give no line.
#include "game/ui/tools/tool_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tiles = std::vector<std::pair<int, int>>;

Tiles Line(int c0, int r0, int c1, int r1) {
  CZVTilePath path;
  path.Add(99, 99);  // whatever the path held is replaced
  EXPECT_EQ(BuildToolLine(path, c0, r0, c1, r1), 0);
  Tiles tiles;
  for (int i = 0; i < path.GetCount(); ++i) tiles.push_back({path.columns[size_t(i)], path.rows[size_t(i)]});
  return tiles;
}

struct Case {
  const char* shape;
  int c0, r0, c1, r1;
  Tiles tiles;
};

const Case kCases[] = {
    {"along a row", 5, 3, 2, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
    {"along a column", 4, 1, 4, 3, {{4, 1}, {4, 2}, {4, 3}}},
    {"one tile", 7, 7, 7, 7, {{7, 7}}},
    {"falling diagonal", 2, 2, 5, 5, {{2, 2}, {3, 2}, {3, 3}, {4, 3}, {4, 4}, {5, 4}, {5, 5}}},
    {"falling, one column more", 2, 2, 5, 4, {{2, 2}, {3, 2}, {3, 3}, {4, 3}, {4, 4}, {5, 4}}},
    {"falling, one row more", 2, 2, 4, 5, {{2, 2}, {2, 3}, {3, 3}, {3, 4}, {4, 4}, {4, 5}}},
    {"rising diagonal", 5, 2, 2, 5, {{5, 2}, {5, 3}, {4, 3}, {4, 4}, {3, 4}, {3, 5}, {2, 5}}},
    {"rising, one row more", 5, 2, 3, 5, {{5, 2}, {5, 3}, {4, 3}, {4, 4}, {3, 4}, {3, 5}}},
    {"rising, one column more", 5, 2, 2, 4, {{5, 2}, {4, 2}, {4, 3}, {3, 3}, {3, 4}, {2, 4}}},
    {"no shape", 2, 2, 6, 3, {}},
    {"no shape, steep", 2, 2, 3, 6, {}},
    {"no shape, rising", 6, 2, 2, 4, {}},
};

TEST(ToolLineTest, EachShapeGivesItsTilesInOrder) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.shape);
    EXPECT_EQ(Line(c.c0, c.r0, c.c1, c.r1), c.tiles);
  }
}

TEST(ToolLineTest, TheLineIsTheSameFromEitherEnd) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.shape);
    EXPECT_EQ(Line(c.c1, c.r1, c.c0, c.r0), c.tiles);
  }
}

// Over every drag within a square: a line that is there holds both ends, steps to a
// side neighbour each time, and runs from the upper end down; the others give none.
TEST(ToolLineTest, EveryLineIsConnectedAndHoldsBothEnds) {
  int lines = 0;
  for (int c1 = 0; c1 <= 8; ++c1) {
    for (int r1 = 0; r1 <= 8; ++r1) {
      const Tiles tiles = Line(4, 4, c1, r1);
      if (tiles.empty()) continue;
      ++lines;
      SCOPED_TRACE(std::to_string(c1) + "," + std::to_string(r1));
      for (size_t i = 1; i < tiles.size(); ++i) {
        EXPECT_EQ(std::abs(tiles[i].first - tiles[i - 1].first) + std::abs(tiles[i].second - tiles[i - 1].second), 1);
        EXPECT_GE(tiles[i].second, tiles[i - 1].second);
      }
      const std::pair<int, int> start{4, 4}, end{c1, r1};
      EXPECT_TRUE(tiles.front() == start || tiles.front() == end);
      EXPECT_TRUE(tiles.back() == start || tiles.back() == end);
      EXPECT_EQ(int(tiles.size()), std::abs(c1 - 4) + std::abs(r1 - 4) + 1);
    }
  }
  // The start tile, 8 along its row, 8 along its column, 8 on each diagonal and 6 of
  // each of the four near-diagonal shapes.
  EXPECT_EQ(lines, 1 + 8 + 8 + 2 * 8 + 4 * 6);
}

}  // namespace
