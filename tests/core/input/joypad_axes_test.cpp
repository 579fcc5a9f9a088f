// Axis scaling with the dead zone (XInput sticks and triggers, winmm positions) and the
// hat directions of the D-pad, as tables with the dead-zone edges.
#include "engine/core/input/joypad_axes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct AxisCase {
  int64_t input;
  int expected;
};

// d = 22937 * 32767 >> 16 = 11468; the travel beyond it is 32767 - 11468 = 21299.
TEST(JoypadAxes, XInputStickWithTheDefaultDeadZone) {
  const AxisCase cases[] = {
      {-32768, -1000}, {-32767, -1000}, {-32766, -999}, {-22000, -494}, {-11470, 0},  {-11469, 0},  {-11468, 0},
      {0, 0},          {11468, 0},      {11469, 0},     {11490, 1},     {22000, 494}, {32766, 999}, {32767, 1000},
  };
  for (const AxisCase& c : cases) {
    EXPECT_EQ(c.expected, ScaleXInputStick(static_cast<int>(c.input), kDefaultDeadZone)) << c.input;
  }
}

TEST(JoypadAxes, XInputStickWithoutDeadZone) {
  EXPECT_EQ(500, ScaleXInputStick(16384, 0));
  EXPECT_EQ(-500, ScaleXInputStick(-16384, 0));
  EXPECT_EQ(0, ScaleXInputStick(-1, 0));
  EXPECT_EQ(-1000, ScaleXInputStick(-32768, 0));
}

struct TriggerCase {
  int left;
  int right;
  int expected;
};

// t = 22937 * 255 >> 16 = 89; the travel beyond it is 166.
TEST(JoypadAxes, TriggersShareZWithTheDefaultDeadZone) {
  const TriggerCase cases[] = {
      {0, 0, 0},   {89, 0, 0},      {90, 0, 6},    {255, 0, 1000},  {0, 89, 0},
      {0, 90, -6}, {0, 255, -1000}, {255, 255, 0}, {200, 100, 602}, {89, 89, 0},
  };
  for (const TriggerCase& c : cases) {
    EXPECT_EQ(c.expected, ScaleXInputTriggers(c.left, c.right, kDefaultDeadZone)) << c.left << "," << c.right;
  }
}

// h = 22937 * 32768 >> 16 = 11468, e = 0x8000 - h = 21300; the dead zone runs from e to
// 0x8000 + h = 44236.
TEST(JoypadAxes, WinmmPositionWithTheDefaultDeadZone) {
  const AxisCase cases[] = {
      {0, -1000},     {1, -999},       {10650, -500},      {21299, 0}, {21300, 0},   {0x7FFF, 0},
      {0x8000, 0},    {44236, 0},      {44237, 0},         {44300, 3}, {54886, 500}, {0xFFFE, 999},
      {0xFFFF, 1000}, {0x10000, 1000}, {0xFFFFFFFF, 1000},  // out of range reads as the end
  };
  for (const AxisCase& c : cases) {
    EXPECT_EQ(c.expected, ScaleWinmmAxis(static_cast<uint32_t>(c.input), kDefaultDeadZone)) << c.input;
  }
}

TEST(JoypadAxes, HatDirectionsOfEveryDpadCombination) {
  // Bits: up 1, down 2, left 4, right 8.
  const uint32_t expected[16] = {
      kPovCentred,  // none
      0,            // up
      18000,        // down
      kPovCentred,  // up + down cancel
      27000,        // left
      31500,        // up-left
      22500,        // down-left
      27000,        // up + down + left
      9000,         // right
      4500,         // up-right
      13500,        // down-right
      9000,         // up + down + right
      kPovCentred,  // left + right cancel
      0,            // up + left + right
      18000,        // down + left + right
      kPovCentred,  // all four
  };
  for (unsigned bits = 0; bits < 16; ++bits) EXPECT_EQ(expected[bits], PovFromDpad(bits)) << bits;
  // Other button bits do not move the hat.
  EXPECT_EQ(4500u, PovFromDpad(0x1000 | 0x1 | 0x8));
}

}  // namespace
