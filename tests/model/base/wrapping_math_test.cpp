// Money and quantities wrap at the ends of their range instead of overflowing.
#include "game/model/base/wrapping_math.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/model/base/economy_math.h"

TEST(WrappingMath, ThirtyTwoBitFiguresWrap) {
  const struct {
    int32_t a, b;
    int32_t sum, difference, product;
  } cases[] = {
      {INT32_MAX, 1, INT32_MIN, INT32_MAX - 1, INT32_MAX},
      {INT32_MIN, -1, INT32_MAX, INT32_MIN + 1, INT32_MIN},
      {INT32_MIN, 1, INT32_MIN + 1, INT32_MAX, INT32_MIN},
      {0x10000, 0x10000, 0x20000, 0, 0},
      {3, 0x40000000, 0x40000003, -0x3FFFFFFD, int32_t(0xC0000000u)},
      {-7, 5, -2, -12, -35},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WrapAdd32(c.a, c.b), c.sum) << c.a << " " << c.b;
    EXPECT_EQ(WrapSub32(c.a, c.b), c.difference) << c.a << " " << c.b;
    EXPECT_EQ(WrapMul32(c.a, c.b), c.product) << c.a << " " << c.b;
    // The facility classes' names are the same operations.
    EXPECT_EQ(EconAdd(c.a, c.b), c.sum);
    EXPECT_EQ(EconSub(c.a, c.b), c.difference);
    EXPECT_EQ(EconMul(c.a, c.b), c.product);
  }
}

TEST(WrappingMath, SixtyFourBitAmountsWrapAndGiveTheirLowHalf) {
  EXPECT_EQ(WrapAdd64(INT64_MAX, 1), INT64_MIN);
  EXPECT_EQ(WrapSub64(INT64_MIN, 1), INT64_MAX);
  EXPECT_EQ(WrapMul64(int64_t(1) << 32, int64_t(1) << 32), 0);
  EXPECT_EQ(WrapMul64(-3, 4), -12);
  EXPECT_EQ(Low32(int64_t(INT32_MAX) + 1), INT32_MIN);
  EXPECT_EQ(Low32(-1), -1);
  EXPECT_EQ(Low32(int64_t(0x123456789)), 0x23456789);
}

TEST(WrappingMath, AverageCostTruncatesAndNeedsAStock) {
  EXPECT_EQ(AverageCost(7, 2), 3);
  EXPECT_EQ(AverageCost(-7, 2), -3);
  EXPECT_EQ(AverageCost(5, 0), 0);
  EXPECT_EQ(AverageCost(5, -1), 0);
}
