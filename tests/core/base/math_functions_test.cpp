#include "engine/core/base/math_functions.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>

namespace {

TEST(MathFunctionsTest, FloatToIntTruncatesTowardZeroInEveryRoundingMode) {
  struct Case {
    double value;
    int expected;
  } cases[] = {{-1.7, -1}, {2.9, 2}, {-0.5, 0}, {0.5, 0}, {1e9, 1000000000}, {-2.0, -2}, {2147483520.0, 2147483520}};
  const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
  const int saved = std::fegetround();
  for (int mode : modes) {
    ASSERT_EQ(0, std::fesetround(mode));
    for (const Case& c : cases) {
      volatile float f = static_cast<float>(c.value);  // keep the compiler from folding it
      volatile double d = c.value;
      EXPECT_EQ(c.expected, FloatToInt(f)) << c.value << " mode " << mode;
      EXPECT_EQ(c.expected, DoubleToInt(d)) << c.value << " mode " << mode;
    }
    volatile float four[4] = {-1.7f, 2.9f, -3.5f, 3.5f};
    const float in[4] = {four[0], four[1], four[2], four[3]};
    int out[4];
    FloatsToInts4(in, out);
    EXPECT_EQ(-1, out[0]);
    EXPECT_EQ(2, out[1]);
    EXPECT_EQ(-3, out[2]);
    EXPECT_EQ(3, out[3]);
  }
  std::fesetround(saved);
}

TEST(MathFunctionsTest, ConversionsOutOfRangeGiveIntMin) {
  EXPECT_EQ(INT_MIN, DoubleToInt(3e9));
  EXPECT_EQ(INT_MIN, DoubleToInt(-3e9));
  EXPECT_EQ(INT_MIN, DoubleToInt(std::nan("")));
  EXPECT_EQ(INT_MIN, FloatToInt(INFINITY));
  EXPECT_EQ(INT_MAX, DoubleToInt(2147483647.9));
  EXPECT_EQ(INT_MIN, DoubleToInt(-2147483648.9));
}

TEST(MathFunctionsTest, MultiplyAndDivide128) {
  const uint64_t max = ~0ull;
  UInt128 product;
  Multiply64To128(max, max, &product);
  // (2^64 - 1)^2 = 2^128 - 2^65 + 1: high pair 2^64 - 2, low pair 1.
  EXPECT_EQ(1u, product.word[0]);
  EXPECT_EQ(0u, product.word[1]);
  EXPECT_EQ(0xFFFFFFFEu, product.word[2]);
  EXPECT_EQ(0xFFFFFFFFu, product.word[3]);
  uint64_t quotient = 0;
  ASSERT_EQ(0, Divide128By64(&product, max, &quotient));
  EXPECT_EQ(max, quotient);

  // Counter ticks to microseconds: a value whose product overflows 64 bits.
  const uint64_t ticks = 0x0123456789ABCDEFull;
  const uint64_t frequency = 10000000;  // 10 MHz
  Multiply64To128(ticks, 1000000, &product);
  ASSERT_EQ(0, Divide128By64(&product, frequency, &quotient));
  EXPECT_EQ(ticks / 10, quotient);

  // Only the low 64 bits of a quotient that does not fit are kept.
  Multiply64To128(max, max, &product);
  ASSERT_EQ(0, Divide128By64(&product, 1, &quotient));
  EXPECT_EQ(1u, quotient);

  uint64_t untouched = 77;
  EXPECT_EQ(-1, Divide128By64(&product, 0, &untouched));
  EXPECT_EQ(77u, untouched);
}

TEST(MathFunctionsTest, ClampRectToRect) {
  struct Case {
    IntRect a;
    IntRect expected;
  } cases[] = {
      {{-10, -10, 5, 5}, {0, 0, 5, 5}},          {{200, 10, 300, 20}, {100, 10, 100, 20}},
      {{10, 10, 20, 20}, {10, 10, 20, 20}},  // inside: unchanged
      {{50, 60, 40, 30}, {50, 60, 50, 60}},  // reversed corners first become empty
      {{-50, -50, -20, -30}, {0, 0, 0, 0}},  // wholly outside: nearest corner
      {{-5, 120, 150, 130}, {0, 100, 100, 100}},
  };
  const IntRect b = {0, 0, 100, 100};
  for (const Case& c : cases) {
    IntRect r = c.a;
    ClampRectToRect(&r, &b);
    EXPECT_EQ(c.expected.left, r.left);
    EXPECT_EQ(c.expected.top, r.top);
    EXPECT_EQ(c.expected.right, r.right);
    EXPECT_EQ(c.expected.bottom, r.bottom);
  }
}

TEST(MathFunctionsTest, Scalars) {
  float s = 0, c = 0;
  SineAndCosine(0.5f, &s, &c);
  EXPECT_NEAR(std::sin(0.5), s, 1e-6);
  EXPECT_NEAR(std::cos(0.5), c, 1e-6);
  EXPECT_FLOAT_EQ(8.0f, PowerF(2.0f, 3.0f));
  EXPECT_NEAR(-2.3561945f, ArcTangent2F(-1.0f, -1.0f), 1e-6);
  EXPECT_NEAR(2.7182817f, ExponentialF(1.0f), 1e-6);
  EXPECT_FLOAT_EQ(3.0f, SquareRootF(9.0f));
  EXPECT_FLOAT_EQ(2.5f, AbsFloat(-2.5f));
  EXPECT_DOUBLE_EQ(3.0, Logarithm10(1000.0));
  EXPECT_EQ(5, AbsInt(-5));
  EXPECT_EQ(5, AbsInt(5));
  EXPECT_EQ(INT_MIN, AbsInt(INT_MIN));
}

}  // namespace
