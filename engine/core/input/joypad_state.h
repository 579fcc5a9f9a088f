// A joypad's state as the library keeps it, in DirectInput's DIJOYSTATE layout, filled
// from whichever reader serves the pad (DirectInput, XInput or the winmm joystick
// functions), and the direction and button bits the game reads from it.
#pragma once

#include <cstdint>

const int kJoypadButtonCount = 32;
const int kJoypadPovCount = 4;
// Bits of GetJoypadBits.
const int kJoypadBitDown = 1 << 0;
const int kJoypadBitLeft = 1 << 1;
const int kJoypadBitRight = 1 << 2;
const int kJoypadBitUp = 1 << 3;
// Buttons 0-23 follow from bit 4.
const int kJoypadFirstButtonBit = 4;
const int kJoypadReportedButtons = 24;

// 80 bytes, DIJOYSTATE's layout: axes -1000..1000 (Y grows downwards), hats in
// hundredths of a degree (0xFFFFFFFF centred), button bytes with bit 7 set while down.
struct JoypadState {
  int32_t x, y, z;
  int32_t rx, ry, rz;
  int32_t slider[2];
  uint32_t pov[kJoypadPovCount];
  uint8_t buttons[kJoypadButtonCount];
};
static_assert(sizeof(JoypadState) == 80, "DIJOYSTATE layout");

// What XInputGetState reports of a pad, in XINPUT_GAMEPAD's layout.
struct XInputPadReading {
  uint16_t buttons;
  uint8_t leftTrigger;
  uint8_t rightTrigger;
  int16_t thumbLX, thumbLY;
  int16_t thumbRX, thumbRY;
};
static_assert(sizeof(XInputPadReading) == 12, "XINPUT_GAMEPAD layout");

// What joyGetPosEx reports: positions 0..0xFFFF and button bits.
struct WinmmPadReading {
  uint32_t x, y, z, r;
  uint32_t buttons;
};

// Axes 0, hats centred, no button down.
void ClearJoypadState(JoypadState* state);

// The left stick to X and Y and the right one to Rx and Ry (both Y negated, so that down
// is positive), the triggers to Z, the face, shoulder, Back, Start and stick buttons to
// buttons 0-9 (A, B, X, Y, left and right shoulder, Back, Start, left and right stick),
// the D-pad to hat 0; hats 1-3 centred.
void JoypadStateFromXInput(const XInputPadReading& reading, int deadZone, JoypadState* state);

// X and Y, and Z and the rudder (into Rz) when the device has them; button bits 0-23;
// hats centred.
void JoypadStateFromWinmm(const WinmmPadReading& reading, int deadZone, int hasZ, int hasR, JoypadState* state);

// X < 0 left, X > 0 right, Y < 0 up, Y > 0 down (the dead zone is already applied), and
// buttons 0-23 as bits 4-27.
int JoypadBitsFromState(const JoypadState& state);
