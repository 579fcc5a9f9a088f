// Reading the 256-byte key state: single keys, all keys, and the first key down that
// "any input" reports.
#include "engine/core/input/key_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FirstKeyCase {
  const char* name;
  std::vector<int> down;
  int hook;
  int expected;
};

TEST(KeyState, FirstKeyDownLeavesLockingKeysOutAndFallsBackToTheHookKey) {
  const FirstKeyCase cases[] = {
      {"nothing", {}, 0, 0},
      {"escape", {0x01}, 0, 0x01},
      {"lowest of several", {0xC8, 0x1E, 0x39}, 0, 0x1E},
      {"caps lock alone", {0x3A}, 0, 0},
      {"kana alone", {0x70}, 0, 0},
      {"kanji alone", {0x94}, 0, 0},
      {"caps lock under F1", {0x3A, 0x3B}, 0, 0x3B},
      {"all three locks and F12", {0x3A, 0x70, 0x94, 0x58}, 0, 0x58},
      {"hook key when nothing is down", {}, 1, 0x44},
      {"hook key only with locks down", {0x3A}, 1, 0x44},
      {"a real key wins over the hook", {0x1E}, 1, 0x1E},
      {"highest code", {0xFF}, 0, 0xFF},
  };
  for (const FirstKeyCase& c : cases) {
    uint8_t state[kKeyStateSize] = {};
    for (int dik : c.down) state[dik] = 0x80;
    EXPECT_EQ(c.expected, FirstKeyDown(state, c.hook)) << c.name;
  }
}

TEST(KeyState, OnlyBitSevenMeansDown) {
  uint8_t state[kKeyStateSize] = {};
  state[0x1E] = 0x01;  // toggled, not held
  state[0x1F] = 0x7F;
  state[0x20] = 0x80;
  EXPECT_EQ(0x20, FirstKeyDown(state, 0));
  EXPECT_EQ(0, IsKeyStateDown(state, 0x1E));
  EXPECT_EQ(0, IsKeyStateDown(state, 0x1F));
  EXPECT_EQ(1, IsKeyStateDown(state, 0x20));

  char flags[kKeyStateSize];
  KeyStateToFlags(state, flags);
  for (int i = 0; i < kKeyStateSize; ++i) EXPECT_EQ(i == 0x20 ? 1 : 0, flags[i]) << i;
}

TEST(KeyState, CodesOutsideTheStateReadAsUp) {
  uint8_t state[kKeyStateSize];
  for (uint8_t& b : state) b = 0x80;
  EXPECT_EQ(0, IsKeyStateDown(state, -1));
  EXPECT_EQ(0, IsKeyStateDown(state, 256));
  EXPECT_EQ(1, IsKeyStateDown(state, 255));
  EXPECT_EQ(1, IsKeyStateDown(state, 0));
}

}  // namespace
