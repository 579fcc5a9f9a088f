// Questions asked of the library's 256-byte key state (indexed by DirectInput key code,
// bit 7 set while the key is down).
#pragma once

#include <cstdint>

#include "engine/core/input/key_code_map.h"

// DirectInput codes of the keys the input code names.
enum DirectInputKey {
  kDikEscape = 0x01,
  kDikLeftShift = 0x2A,
  kDikRightShift = 0x36,
  kDikCapsLock = 0x3A,
  kDikF10 = 0x44,
  kDikKana = 0x70,
  kDikKanji = 0x94,
};

// 1 while the key is down; 0 for a code outside 0-255.
int IsKeyStateDown(const uint8_t keyState[kKeyStateSize], int dik);

// 1 or 0 per key into out.
void KeyStateToFlags(const uint8_t keyState[kKeyStateSize], char out[kKeyStateSize]);

// The lowest key code that is down, leaving out Caps Lock, Kana and Kanji (locking keys
// stay down while locked). When none is and a low-level keyboard hook reports a held key,
// F10. Otherwise 0.
int FirstKeyDown(const uint8_t keyState[kKeyStateSize], int hookKeyDown);
