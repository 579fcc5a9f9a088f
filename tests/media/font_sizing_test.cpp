// The sizing rules of a font: leading correction, cell, texture and bitmap caches.
#include <gtest/gtest.h>

#include "engine/media/font/font_sizing.h"

namespace {

FontTextMetrics Metrics(int height, int maxCharWidth, int internalLeading, int externalLeading) {
  FontTextMetrics m = {};
  m.height = height;
  m.maxCharWidth = maxCharWidth;
  m.internalLeading = internalLeading;
  m.externalLeading = externalLeading;
  return m;
}

TEST(FontSizing, LeadingExtraHeight) {
  struct Case {
    int height, tmHeight, internal, external;
    int again, extra;
  };
  const Case cases[] = {
      {16, 16, 0, 0, 0, 0},  {16, 16, 4, 0, 1, 5},  // 16 / 0.75 = 21.3
      {16, 16, 2, 2, 1, 5},                         // external leading counts too
      {64, 64, 8, 0, 1, 9},                         // 64 / 0.875 = 73.1
      {16, 16, 16, 0, 0, 0},                        // nothing left to scale
      {16, 16, 20, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tmHeight << " leading " << c.internal << "+" << c.external);
    int extra = -1;
    EXPECT_EQ(c.again, LeadingExtraHeight(c.height, Metrics(c.tmHeight, 16, c.internal, c.external), &extra));
    EXPECT_EQ(c.extra, extra);
  }
}

TEST(FontSizing, CellsAreWholeEightsAndNeverNarrowerThanHigh) {
  struct Case {
    int maxWidth, height, f, edge, hasEdge;
    int width, cellHeight;
  };
  const Case cases[] = {
      {16, 16, 1, 1, 0, 24, 18},  // 20 -> 24; 17 -> 18
      {16, 16, 1, 1, 1, 24, 20},  // 22 -> 24; 19 -> 20
      {64, 64, 4, 2, 1, 24, 22},  // 16 + 4 + 4; 16 + 1 + 4 -> 22
      {8, 40, 1, 1, 0, 42, 42},   // 12 -> 16, but the cell is 42 high
      {130, 20, 1, 1, 0, 136, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.maxWidth << "x" << c.height << " f " << c.f);
    const FontCell cell = ComputeFontCell(Metrics(c.height, c.maxWidth, 0, 0), c.f, c.edge, c.hasEdge);
    EXPECT_EQ(c.width, cell.width);
    EXPECT_EQ(c.cellHeight, cell.height);
  }
}

TEST(FontSizing, TextureCacheGrowsUntilTenCellsFit) {
  struct Case {
    int cell, width, height, slots, perColumn;
  };
  const Case cases[] = {
      {24, 512, 512, 441, 21},
      {136, 1024, 512, 21, 3},   // 9 cells in 512 x 512: the width doubles first
      {300, 2048, 1024, 18, 3},  // 1, 3, 9, then 18
      {8, 512, 512, 2024, 64},   // 4,096 cells, capped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const FontCacheLayout l = ComputeTextureCacheLayout(c.cell);
    EXPECT_EQ(c.width, l.width);
    EXPECT_EQ(c.height, l.height);
    EXPECT_EQ(c.slots, l.slots);
    EXPECT_EQ(c.perColumn, l.cellsPerColumn);
  }
}

TEST(FontSizing, BitmapCacheHoldsAFixedAreaOfCells) {
  struct Case {
    int cell, bits, slots, rowBytes;
  };
  const Case cases[] = {{24, 1, 568, 3}, {24, 8, 568, 24}, {256, 8, 20, 256}, {8, 1, 2024, 1}, {13, 1, 1938, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const FontCacheLayout l = ComputeBitmapCacheLayout(c.cell, c.bits);
    EXPECT_EQ(c.slots, l.slots);
    EXPECT_EQ(c.slots, l.cellsPerColumn);
    EXPECT_EQ(c.cell, l.width);
    EXPECT_EQ(c.cell * c.slots, l.height);
    EXPECT_EQ(c.rowBytes, l.rowBytes);
  }
}

}  // namespace
