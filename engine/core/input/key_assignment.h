// The keyboard keys that stand in for joypad buttons: for each of the 16 pads, 32 bits of
// up to four DirectInput key codes each. A pad's bit is set while any of its keys is
// down. Only pad 1 has keys by default: the arrows and the numeric pad's 2, 4, 6, 8 for
// the directions, then Z, X, C, A, S, D, Q, W, Escape and Space for bits 4-13.
#pragma once

#include <cstdint>

#include "engine/core/input/key_code_map.h"

const int kMaxJoypads = 16;
const int kKeyAssignmentBits = 32;
const int kKeysPerAssignment = 4;

struct KeyAssignmentTable {
  // Key codes; 0 or negative means none.
  int keys[kMaxJoypads][kKeyAssignmentBits][kKeysPerAssignment];
  int filled;
};

// Clears the table and puts pad 1's default keys in; marks the table filled.
void FillDefaultKeyAssignment(KeyAssignmentTable* table);

// The bits of pad index padIndex (0-based) whose keys are down in keyState; 0 for an
// index outside 0-15. Codes above 255 count as none.
int KeyAssignmentBits(const KeyAssignmentTable& table, int padIndex, const uint8_t keyState[kKeyStateSize]);
