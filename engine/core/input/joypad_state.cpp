#include "engine/core/input/joypad_state.h"

#include <cstring>

#include "engine/core/input/joypad_axes.h"

namespace {

const uint8_t kButtonDown = 0x80;

// XINPUT_GAMEPAD button bits in the order of the library's buttons 0-9.
const uint16_t kXInputButtonOrder[] = {
    0x1000,  // A
    0x2000,  // B
    0x4000,  // X
    0x8000,  // Y
    0x0100,  // left shoulder
    0x0200,  // right shoulder
    0x0020,  // Back
    0x0010,  // Start
    0x0040,  // left stick
    0x0080,  // right stick
};

}  // namespace

void ClearJoypadState(JoypadState* state) {
  std::memset(state, 0, sizeof *state);
  for (uint32_t& pov : state->pov) pov = kPovCentred;
}

void JoypadStateFromXInput(const XInputPadReading& reading, int deadZone, JoypadState* state) {
  ClearJoypadState(state);
  state->x = ScaleXInputStick(reading.thumbLX, deadZone);
  state->y = -ScaleXInputStick(reading.thumbLY, deadZone);
  state->rx = ScaleXInputStick(reading.thumbRX, deadZone);
  state->ry = -ScaleXInputStick(reading.thumbRY, deadZone);
  state->z = ScaleXInputTriggers(reading.leftTrigger, reading.rightTrigger, deadZone);
  const int count = static_cast<int>(sizeof kXInputButtonOrder / sizeof kXInputButtonOrder[0]);
  for (int i = 0; i < count; ++i) {
    if ((reading.buttons & kXInputButtonOrder[i]) != 0) state->buttons[i] = kButtonDown;
  }
  state->pov[0] = PovFromDpad(reading.buttons & 0xF);
}

void JoypadStateFromWinmm(const WinmmPadReading& reading, int deadZone, int hasZ, int hasR, JoypadState* state) {
  ClearJoypadState(state);
  state->x = ScaleWinmmAxis(reading.x, deadZone);
  state->y = ScaleWinmmAxis(reading.y, deadZone);
  if (hasZ) state->z = ScaleWinmmAxis(reading.z, deadZone);
  if (hasR) state->rz = ScaleWinmmAxis(reading.r, deadZone);
  for (int i = 0; i < kJoypadReportedButtons; ++i) {
    if ((reading.buttons & (1u << i)) != 0) state->buttons[i] = kButtonDown;
  }
}

int JoypadBitsFromState(const JoypadState& state) {
  int bits = 0;
  if (state.x < 0) bits |= kJoypadBitLeft;
  if (state.x > 0) bits |= kJoypadBitRight;
  if (state.y < 0) bits |= kJoypadBitUp;
  if (state.y > 0) bits |= kJoypadBitDown;
  for (int i = 0; i < kJoypadReportedButtons; ++i) {
    if ((state.buttons[i] & kButtonDown) != 0) bits |= 1 << (kJoypadFirstButtonBit + i);
  }
  return bits;
}
