// The keys that stand in for joypad bits, with pad 1's defaults.
#include "engine/core/input/key_assignment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct DefaultCase {
  int bit;
  std::vector<int> keys;
};

const DefaultCase kDefaults[] = {
    {0, {80, 208}}, {1, {75, 203}}, {2, {77, 205}}, {3, {72, 200}}, {4, {44}},  {5, {45}}, {6, {46}},
    {7, {30}},      {8, {31}},      {9, {32}},      {10, {16}},     {11, {17}}, {12, {1}}, {13, {57}},
};

TEST(KeyAssignment, PadOneDefaultsEachKeyGivesItsBit) {
  KeyAssignmentTable table;
  std::memset(&table, 0x11, sizeof table);
  FillDefaultKeyAssignment(&table);
  EXPECT_EQ(1, table.filled);
  for (const DefaultCase& c : kDefaults) {
    for (int key : c.keys) {
      uint8_t state[kKeyStateSize] = {};
      state[key] = 0x80;
      EXPECT_EQ(1 << c.bit, KeyAssignmentBits(table, 0, state)) << "key " << key;
    }
  }
}

TEST(KeyAssignment, NoOtherKeyGivesABitAndOtherPadsHaveNone) {
  KeyAssignmentTable table;
  FillDefaultKeyAssignment(&table);
  std::vector<bool> assigned(kKeyStateSize, false);
  for (const DefaultCase& c : kDefaults) {
    for (int key : c.keys) assigned[key] = true;
  }
  for (int key = 0; key < kKeyStateSize; ++key) {
    uint8_t state[kKeyStateSize] = {};
    state[key] = 0x80;
    if (!assigned[key]) {
      EXPECT_EQ(0, KeyAssignmentBits(table, 0, state)) << "key " << key;
    }
    for (int pad = 1; pad < kMaxJoypads; ++pad) EXPECT_EQ(0, KeyAssignmentBits(table, pad, state)) << pad;
  }
}

TEST(KeyAssignment, AllDefaultKeysDownGiveBitsZeroToThirteen) {
  KeyAssignmentTable table;
  FillDefaultKeyAssignment(&table);
  uint8_t state[kKeyStateSize] = {};
  for (const DefaultCase& c : kDefaults) state[c.keys.back()] = 0x80;
  EXPECT_EQ(0x3FFF, KeyAssignmentBits(table, 0, state));
}

TEST(KeyAssignment, NoneEntriesAndBadCodesAndPadsAreIgnored) {
  KeyAssignmentTable table;
  FillDefaultKeyAssignment(&table);
  table.keys[2][31][0] = -5;
  table.keys[2][31][1] = 0;
  table.keys[2][31][2] = 300;  // not a key code
  table.keys[2][31][3] = 0x1E;
  uint8_t state[kKeyStateSize];
  std::memset(state, 0x80, sizeof state);  // every key down, key 0 included
  EXPECT_EQ(static_cast<int>(1u << 31), KeyAssignmentBits(table, 2, state));
  table.keys[2][31][3] = 0;
  EXPECT_EQ(0, KeyAssignmentBits(table, 2, state));
  EXPECT_EQ(0, KeyAssignmentBits(table, -1, state));
  EXPECT_EQ(0, KeyAssignmentBits(table, kMaxJoypads, state));
}

}  // namespace
