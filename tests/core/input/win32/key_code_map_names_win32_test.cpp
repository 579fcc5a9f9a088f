// Rows of the virtual-key map read against the platform's own names for both codes: one
// or two keys of each group, and the keys whose codes follow no pattern (the Japanese
// layout's punctuation, the right-hand modifiers, the numeric pad's Enter).
#define DIRECTINPUT_VERSION 0x0800
#include <windows.h>
#include <dinput.h>

#include <gtest/gtest.h>

#include "engine/core/input/key_code_map.h"

namespace {

struct NamedRow {
  const char* name;
  int virtualKey;
  int dik;
};

const NamedRow kNamedRows[] = {
    {"A", 'A', DIK_A},
    {"Z", 'Z', DIK_Z},
    {"0", '0', DIK_0},
    {"9", '9', DIK_9},
    {"Left", VK_LEFT, DIK_LEFT},
    {"Down", VK_DOWN, DIK_DOWN},
    {"Enter", VK_RETURN, DIK_RETURN},
    {"numeric pad Enter", VK_RETURN, DIK_NUMPADENTER},
    {"Escape", VK_ESCAPE, DIK_ESCAPE},
    {"Backspace", VK_BACK, DIK_BACK},
    {"Delete", VK_DELETE, DIK_DELETE},
    {"numeric pad 0", VK_NUMPAD0, DIK_NUMPAD0},
    {"numeric pad /", VK_DIVIDE, DIK_DIVIDE},
    {"numeric pad .", VK_DECIMAL, DIK_DECIMAL},
    {"right Shift", VK_RSHIFT, DIK_RSHIFT},
    {"right Control", VK_RCONTROL, DIK_RCONTROL},
    {"right Alt", VK_RMENU, DIK_RMENU},
    {"Page Down", VK_NEXT, DIK_NEXT},
    {"Caps Lock", VK_CAPITAL, DIK_CAPITAL},
    {"Pause", VK_PAUSE, DIK_PAUSE},
    {"F1", VK_F1, DIK_F1},
    {"F11", VK_F11, DIK_F11},
    {"; +", VK_OEM_PLUS, DIK_SEMICOLON},
    {": *", VK_OEM_1, DIK_COLON},
    {"@", VK_OEM_3, DIK_AT},
    {"^", VK_OEM_7, DIK_CIRCUMFLEX},
    {"yen", VK_OEM_5, DIK_YEN},
    {"\\ _", VK_OEM_102, DIK_BACKSLASH},
};

TEST(KeyCodeMapNames, RowsMatchThePlatformsKeyNames) {
  for (const NamedRow& named : kNamedRows) {
    int found = 0;
    for (int i = 0; i < kVirtualKeyMapRows; ++i) {
      if (kVirtualKeyMap[i].virtualKey == named.virtualKey && kVirtualKeyMap[i].dik == named.dik) ++found;
    }
    EXPECT_EQ(1, found) << named.name << ": virtual key 0x" << std::hex << named.virtualKey << " to key code 0x"
                        << named.dik;
  }
}

}  // namespace
