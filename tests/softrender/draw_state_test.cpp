// The blend lookup tables, the blend-image weight table and the draw-state setters.
#include <gtest/gtest.h>

#include "engine/softrender/softrender.h"
#include "tests/softrender/reference_model.h"

namespace {

class BlendTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BuildMemImageBlendTables(); }
  static int Delta(int p, int d) { return (&BlendDeltaTable[p][255])[d]; }
};

TEST_F(BlendTables, WorkedValues) {
  EXPECT_EQ(Delta(128, -1), 0);
  EXPECT_EQ(Delta(128, -255), -128);
  EXPECT_EQ(Delta(200, -128), -100);
  EXPECT_EQ(Delta(255, 100), 100);
  EXPECT_EQ(BlendProductTable[128][128], 64);
  EXPECT_EQ(BlendProductTable[255][255], 255);
  EXPECT_EQ(BlendProductTable[200][100], 78);
  EXPECT_EQ(Blend6BitTable[32][63][0], 32);
  for (int s = 0; s < 64; ++s) {
    for (int d = 0; d < 64; ++d) {
      ASSERT_EQ(Blend6BitTable[63][s][d], s);
      ASSERT_EQ(Blend6BitTable[0][s][d], d);
    }
  }
}

// Every entry against its defining division (the tables are built by running sums).
TEST_F(BlendTables, EveryEntryMatchesItsDefinition) {
  for (int p = 0; p < 256; ++p) {
    for (int d = -255; d <= 255; ++d) ASSERT_EQ(Delta(p, d), refmodel::Delta(p, d)) << p << "," << d;
    for (int b = 0; b < 256; ++b) ASSERT_EQ(BlendProductTable[p][b], refmodel::Product(p, b)) << p << "," << b;
  }
  for (int k = 0; k < 64; ++k)
    for (int s = 0; s < 64; ++s)
      for (int d = 0; d < 64; ++d) ASSERT_EQ(Blend6BitTable[k][s][d], refmodel::Mix6(k, s, d));
  for (int d = -255; d <= 255; ++d) {
    EXPECT_EQ(Delta(0, d), 0);
    EXPECT_EQ(Delta(255, d), d);
  }
  for (int a = 0; a < 256; ++a) EXPECT_EQ(BlendProductTable[a][255], a);
}

struct AlphaRun {
  int position, width;
  int lastZero;   // highest index giving 0, or -1
  int firstFull;  // lowest index giving 255, or 256
};

TEST(BlendImageAlphaTable, BorderExamples) {
  BuildBlendImageAlphaTable(128, 255);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(BlendImageAlphaTable[i], i);
  BuildBlendImageAlphaTable(128, 0);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(BlendImageAlphaTable[i], i < 128 ? 0 : (i == 128 ? 128 : 255)) << i;
  BuildBlendImageAlphaTable(0, 0);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(BlendImageAlphaTable[i], 255);
  BuildBlendImageAlphaTable(255, 0);
  for (int i = 0; i < 255; ++i) ASSERT_EQ(BlendImageAlphaTable[i], 0);
  EXPECT_EQ(BlendImageAlphaTable[255], 1);
  BuildBlendImageAlphaTable(255, 255);
  EXPECT_EQ(BlendImageAlphaTable[254], 0);
  EXPECT_EQ(BlendImageAlphaTable[255], 1);

  const AlphaRun runs[] = {{64, 64, 15, 80}, {100, 20, 87, 109}};
  for (const AlphaRun& r : runs) {
    BuildBlendImageAlphaTable(r.position, r.width);
    for (int i = 0; i <= r.lastZero; ++i) ASSERT_EQ(BlendImageAlphaTable[i], 0) << i;
    EXPECT_GT(BlendImageAlphaTable[r.lastZero + 1], 0);
    EXPECT_LT(BlendImageAlphaTable[r.firstFull - 1], 255);
    for (int i = r.firstFull; i < 256; ++i) ASSERT_EQ(BlendImageAlphaTable[i], 255) << i;
  }
}

TEST(BlendImageAlphaTable, MatchesItsFormulaAndSurvivesOutOfRangeValues) {
  uint8_t want[256];
  for (int position = 0; position < 256; position += 5) {
    for (int width = 0; width < 256; width += 3) {
      BuildBlendImageAlphaTable(position, width);
      refmodel::AlphaTable(position, width, want);
      for (int i = 0; i < 256; ++i) ASSERT_EQ(BlendImageAlphaTable[i], want[i]) << position << "," << width;
    }
  }
  // A width of -1 would divide by zero; values are clamped into 0..255.
  BuildBlendImageAlphaTable(-40, -1);
  refmodel::AlphaTable(0, 0, want);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(BlendImageAlphaTable[i], want[i]);
  BuildBlendImageAlphaTable(300, 1000);
  refmodel::AlphaTable(255, 255, want);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(BlendImageAlphaTable[i], want[i]);
}

TEST(MemImageDrawState, SettersStoreTheirValues) {
  const int area[4] = {3, -4, 50, 60};
  EXPECT_EQ(SetMemImageDrawArea(area), 0);
  EXPECT_EQ(SetMemImageBlendMode(11, 77), 0);
  EXPECT_EQ(SetMemImageTint(0x12345678u), 0);
  const MemImageDrawState& st = GetMemImageDrawState();
  EXPECT_EQ(st.drawArea[0], 3);
  EXPECT_EQ(st.drawArea[1], -4);
  EXPECT_EQ(st.drawArea[2], 50);
  EXPECT_EQ(st.drawArea[3], 60);
  EXPECT_EQ(st.blendMode, 11);
  EXPECT_EQ(st.blendParam, 77);
  EXPECT_EQ(st.tint, 0x12345678u);
}

}  // namespace
