#include "engine/core/input/key_assignment.h"

#include <cstring>

namespace {

struct DefaultAssignment {
  int bit;
  int keys[kKeysPerAssignment];
};

const DefaultAssignment kPadOneDefaults[] = {
    {0, {80, 208}},  // down: numeric pad 2, Down
    {1, {75, 203}},  // left: numeric pad 4, Left
    {2, {77, 205}},  // right: numeric pad 6, Right
    {3, {72, 200}},  // up: numeric pad 8, Up
    {4, {44}},       // Z
    {5, {45}},       // X
    {6, {46}},       // C
    {7, {30}},       // A
    {8, {31}},       // S
    {9, {32}},       // D
    {10, {16}},      // Q
    {11, {17}},      // W
    {12, {1}},       // Escape
    {13, {57}},      // Space
};

}  // namespace

void FillDefaultKeyAssignment(KeyAssignmentTable* table) {
  std::memset(table->keys, 0, sizeof table->keys);
  for (const DefaultAssignment& entry : kPadOneDefaults) {
    std::memcpy(table->keys[0][entry.bit], entry.keys, sizeof entry.keys);
  }
  table->filled = 1;
}

int KeyAssignmentBits(const KeyAssignmentTable& table, int padIndex, const uint8_t keyState[kKeyStateSize]) {
  if (padIndex < 0 || padIndex >= kMaxJoypads) return 0;
  int bits = 0;
  for (int bit = 0; bit < kKeyAssignmentBits; ++bit) {
    for (int key : table.keys[padIndex][bit]) {
      if (key <= 0 || key >= kKeyStateSize) continue;
      if ((keyState[key] & kKeyDownBit) != 0) {
        bits |= static_cast<int>(1u << bit);
        break;
      }
    }
  }
  return bits;
}
