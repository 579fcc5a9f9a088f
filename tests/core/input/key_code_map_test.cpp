// The virtual-key to DirectInput key-code map of the Win32 keyboard path: the table's shape
// (its rows, their ranges, which codes may repeat) and the copy through it. The Windows
// build checks rows against the platform's own key names (win32/key_code_map_names_win32_test.cpp).
#include "engine/core/input/key_code_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

namespace {

constexpr int kEnter = 0x0D;  // the one virtual key with two rows

TEST(KeyCodeMap, HundredRowsThenTheEndRow) {
  for (int i = 0; i < kVirtualKeyMapRows; ++i) {
    EXPECT_NE(kVirtualKeyMapEnd, kVirtualKeyMap[i].virtualKey) << "row " << i << " ends the map early";
  }
  EXPECT_EQ(kVirtualKeyMapEnd, kVirtualKeyMap[kVirtualKeyMapRows].virtualKey);
}

// Both codes index 256-byte key states; 0 names no key on either side, nor does the
// virtual key 0xFF.
TEST(KeyCodeMap, EveryCodeIsAKeyInRange) {
  for (int i = 0; i < kVirtualKeyMapRows; ++i) {
    const VirtualKeyMapRow& row = kVirtualKeyMap[i];
    EXPECT_GT(row.virtualKey, 0) << "row " << i;
    EXPECT_LT(row.virtualKey, 0xFF) << "row " << i;
    EXPECT_GT(row.dik, 0) << "row " << i;
    EXPECT_LT(row.dik, kKeyStateSize) << "row " << i;
  }
}

// Every key code is lit by one row only; every virtual key has one row, but Enter, which
// Win32 reports alike for the main key and the numeric pad's, lights both of theirs.
TEST(KeyCodeMap, OnlyEnterRepeatsAndNoKeyCodeDoes) {
  std::map<int, int> rowsOfVirtualKey;
  std::map<int, int> rowsOfKeyCode;
  for (int i = 0; i < kVirtualKeyMapRows; ++i) {
    ++rowsOfVirtualKey[kVirtualKeyMap[i].virtualKey];
    ++rowsOfKeyCode[kVirtualKeyMap[i].dik];
  }
  for (const auto& [virtualKey, rows] : rowsOfVirtualKey) {
    EXPECT_EQ(virtualKey == kEnter ? 2 : 1, rows) << "virtual key 0x" << std::hex << virtualKey;
  }
  for (const auto& [dik, rows] : rowsOfKeyCode) EXPECT_EQ(1, rows) << "key code 0x" << std::hex << dik;
  EXPECT_EQ(99u, rowsOfVirtualKey.size());
  EXPECT_EQ(100u, rowsOfKeyCode.size());
}

// Each virtual key held alone lights exactly the key codes of its rows.
TEST(KeyCodeMap, EachVirtualKeyAloneSetsOnlyItsKeyCodes) {
  std::map<int, std::set<int>> codesOf;
  for (int i = 0; i < kVirtualKeyMapRows; ++i) codesOf[kVirtualKeyMap[i].virtualKey].insert(kVirtualKeyMap[i].dik);

  for (const auto& [virtualKey, codes] : codesOf) {
    uint8_t keyboard[kKeyStateSize] = {};
    keyboard[virtualKey] = 0x81;  // down, with a toggle bit the copy must carry along
    uint8_t state[kKeyStateSize];
    std::memset(state, 0x80, sizeof state);  // stale state must not survive
    MapVirtualKeyState(keyboard, state);
    for (int dik = 0; dik < kKeyStateSize; ++dik) {
      const uint8_t want = codes.count(dik) != 0 ? 0x81 : 0;
      EXPECT_EQ(want, state[dik]) << "virtual key 0x" << std::hex << virtualKey << " DIK 0x" << dik;
    }
  }
}

// The main Enter key (0x1C) and the numeric pad's (0x9C) follow the one virtual key.
TEST(KeyCodeMap, EnterSetsBothEnterKeys) {
  uint8_t keyboard[kKeyStateSize] = {};
  keyboard[kEnter] = 0x80;
  uint8_t state[kKeyStateSize];
  MapVirtualKeyState(keyboard, state);
  EXPECT_EQ(0x80, state[0x1C]);
  EXPECT_EQ(0x80, state[0x9C]);
}

// Keys Win32 reports that have no row (the generic Shift, the mouse buttons) stay out.
TEST(KeyCodeMap, UnmappedVirtualKeysAreLeftOut) {
  uint8_t keyboard[kKeyStateSize] = {};
  for (int vk : {0x01, 0x02, 0x04, 0x10, 0x11, 0x12, 0x6C, 0x7C, 0xFF}) keyboard[vk] = 0x80;
  uint8_t state[kKeyStateSize];
  MapVirtualKeyState(keyboard, state);
  for (int dik = 0; dik < kKeyStateSize; ++dik) EXPECT_EQ(0, state[dik]) << "DIK " << dik;
}

}  // namespace
