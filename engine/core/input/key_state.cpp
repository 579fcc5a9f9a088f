#include "engine/core/input/key_state.h"

int IsKeyStateDown(const uint8_t keyState[kKeyStateSize], int dik) {
  if (dik < 0 || dik >= kKeyStateSize) return 0;
  return (keyState[dik] & kKeyDownBit) != 0 ? 1 : 0;
}

void KeyStateToFlags(const uint8_t keyState[kKeyStateSize], char out[kKeyStateSize]) {
  for (int i = 0; i < kKeyStateSize; ++i) out[i] = static_cast<char>((keyState[i] & kKeyDownBit) != 0 ? 1 : 0);
}

int FirstKeyDown(const uint8_t keyState[kKeyStateSize], int hookKeyDown) {
  // Code 0 is no key.
  for (int dik = 1; dik < kKeyStateSize; ++dik) {
    if (dik == kDikCapsLock || dik == kDikKana || dik == kDikKanji) continue;
    if ((keyState[dik] & kKeyDownBit) != 0) return dik;
  }
  return hookKeyDown ? kDikF10 : 0;
}
