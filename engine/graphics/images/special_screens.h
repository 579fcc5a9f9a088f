// Values that stand in an image handle's place and name a screen instead.
#pragma once

const int kScreenBack = -2;
const int kScreenMain = -3;
const int kScreenFront = -4;
const int kScreenNone = -5;  // also: no texture, for a vertex draw
inline bool IsSpecialScreen(int value) { return value <= -2 && value >= -5; }
