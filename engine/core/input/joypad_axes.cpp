#include "engine/core/input/joypad_axes.h"

namespace {

const unsigned kDpadUp = 0x1;
const unsigned kDpadDown = 0x2;
const unsigned kDpadLeft = 0x4;
const unsigned kDpadRight = 0x8;

}  // namespace

int ScaleXInputStick(int value, int deadZone) {
  if (value <= -32768) return -kAxisMax;
  if (value >= 32767) return kAxisMax;
  const int d = static_cast<int>((static_cast<int64_t>(deadZone) * 32767) >> 16);
  const int travel = 32767 - d;
  if (travel <= 0) return 0;
  if (value < -d) return static_cast<int>(static_cast<int64_t>(value + d) * kAxisMax / travel);
  if (value > d) return static_cast<int>(static_cast<int64_t>(value - d) * kAxisMax / travel);
  return 0;
}

int ScaleXInputTriggers(int leftTrigger, int rightTrigger, int deadZone) {
  const int t = static_cast<int>((static_cast<int64_t>(deadZone) * 255) >> 16);
  const int travel = 255 - t;
  if (travel <= 0) return 0;
  int z = 0;
  if (leftTrigger - t > 0) z += (leftTrigger - t) * kAxisMax / travel;
  if (rightTrigger - t > 0) z -= (rightTrigger - t) * kAxisMax / travel;
  return z;
}

int ScaleWinmmAxis(uint32_t position, int deadZone) {
  const int64_t p = position > 0xFFFF ? 0xFFFF : position;
  if (p == 0) return -kAxisMax;
  if (p == 0x7FFF) return 0;
  if (p == 0xFFFF) return kAxisMax;
  const int64_t h = (static_cast<int64_t>(deadZone) * 32768) >> 16;
  const int64_t e = 0x8000 - h;
  if (e <= 0) return 0;
  if (p < e) return static_cast<int>(-(e - p) * kAxisMax / e);
  if (p > 0x8000 + h) return static_cast<int>(((p - h) * kAxisMax - 32768000) / e);
  return 0;
}

uint32_t PovFromDpad(unsigned buttons) {
  int vertical = 0;    // -1 up, 1 down
  int horizontal = 0;  // -1 left, 1 right
  if ((buttons & kDpadUp) != 0) --vertical;
  if ((buttons & kDpadDown) != 0) ++vertical;
  if ((buttons & kDpadLeft) != 0) --horizontal;
  if ((buttons & kDpadRight) != 0) ++horizontal;
  // Indexed by (vertical + 1) * 3 + (horizontal + 1).
  static const uint32_t kDirections[9] = {
      31500, 0,           4500,   // up-left, up, up-right
      27000, kPovCentred, 9000,   // left, none, right
      22500, 18000,       13500,  // down-left, down, down-right
  };
  return kDirections[(vertical + 1) * 3 + (horizontal + 1)];
}
