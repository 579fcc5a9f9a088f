// The map from Win32 virtual-key codes to the DirectInput key codes (DIK) by which the
// library indexes its 256-byte key state. The Win32 keyboard path reads the system's
// virtual-key state and copies each mapped key into the key state through it.
#pragma once

#include <cstdint>

const int kKeyStateSize = 256;
// Bit 7 of a key-state byte means the key is down (in both the DirectInput and the Win32
// state).
const uint8_t kKeyDownBit = 0x80;

struct VirtualKeyMapRow {
  uint16_t virtualKey;
  uint8_t dik;
};

// Rows of the map, not counting the end row.
const int kVirtualKeyMapRows = 100;
// Ends with a row whose virtual key is kVirtualKeyMapEnd. Enter (0x0D) has two rows: the
// main Enter key and the numeric pad's, which Win32 does not tell apart.
const uint16_t kVirtualKeyMapEnd = 0xFFFF;
extern const VirtualKeyMapRow kVirtualKeyMap[kVirtualKeyMapRows + 1];

// Clears keyState and copies keyboard[virtual key] to keyState[DIK] for every row.
void MapVirtualKeyState(const uint8_t keyboard[kKeyStateSize], uint8_t keyState[kKeyStateSize]);
