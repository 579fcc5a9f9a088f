// Filling a pad's state from XInput and winmm readings, and the bits the game reads.
#include "engine/core/input/joypad_state.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/input/joypad_axes.h"

namespace {

TEST(JoypadState, ClearedStateIsCentredWithNothingDown) {
  JoypadState state;
  std::memset(&state, 0x5A, sizeof state);
  ClearJoypadState(&state);
  EXPECT_EQ(0, state.x);
  EXPECT_EQ(0, state.rz);
  for (uint32_t pov : state.pov) EXPECT_EQ(kPovCentred, pov);
  for (uint8_t b : state.buttons) EXPECT_EQ(0, b);
  EXPECT_EQ(0, JoypadBitsFromState(state));
}

TEST(JoypadState, XInputSticksTriggersAndDpad) {
  XInputPadReading reading = {};
  reading.thumbLX = 32767;
  reading.thumbLY = 32767;  // pushed up
  reading.thumbRX = -32768;
  reading.thumbRY = -22000;  // pulled down
  reading.leftTrigger = 255;
  reading.rightTrigger = 90;
  reading.buttons = 0x1 | 0x8;  // D-pad up-right
  JoypadState state;
  JoypadStateFromXInput(reading, kDefaultDeadZone, &state);
  EXPECT_EQ(1000, state.x);
  EXPECT_EQ(-1000, state.y);  // up is negative
  EXPECT_EQ(-1000, state.rx);
  EXPECT_EQ(494, state.ry);
  EXPECT_EQ(1000 - 6, state.z);
  EXPECT_EQ(0, state.rz);
  EXPECT_EQ(4500u, state.pov[0]);
  EXPECT_EQ(kPovCentred, state.pov[1]);
  EXPECT_EQ(kPovCentred, state.pov[3]);
  // The D-pad is a hat, not a direction of GetJoypadBits.
  EXPECT_EQ(kJoypadBitRight | kJoypadBitUp, JoypadBitsFromState(state));
}

TEST(JoypadState, XInputButtonsInTheLibrarysOrder) {
  // A, B, X, Y, left shoulder, right shoulder, Back, Start, left stick, right stick.
  const uint16_t order[10] = {0x1000, 0x2000, 0x4000, 0x8000, 0x0100, 0x0200, 0x0020, 0x0010, 0x0040, 0x0080};
  for (int i = 0; i < 10; ++i) {
    XInputPadReading reading = {};
    reading.buttons = order[i];
    JoypadState state;
    JoypadStateFromXInput(reading, kDefaultDeadZone, &state);
    for (int b = 0; b < kJoypadButtonCount; ++b) EXPECT_EQ(b == i ? 0x80 : 0, state.buttons[b]) << i << " " << b;
    EXPECT_EQ(1 << (4 + i), JoypadBitsFromState(state)) << i;
    EXPECT_EQ(kPovCentred, state.pov[0]) << i;
  }
}

TEST(JoypadState, XInputStickInsideTheDeadZoneGivesNoDirection) {
  XInputPadReading reading = {};
  reading.thumbLX = 11468;
  reading.thumbLY = -11468;
  JoypadState state;
  JoypadStateFromXInput(reading, kDefaultDeadZone, &state);
  EXPECT_EQ(0, JoypadBitsFromState(state));
}

TEST(JoypadState, WinmmAxesOnlyWhereTheDeviceHasThem) {
  WinmmPadReading reading = {0, 0xFFFF, 0xFFFF, 0, 0};
  JoypadState state;
  JoypadStateFromWinmm(reading, kDefaultDeadZone, 0, 0, &state);
  EXPECT_EQ(-1000, state.x);
  EXPECT_EQ(1000, state.y);  // winmm Y grows downwards already
  EXPECT_EQ(0, state.z);
  EXPECT_EQ(0, state.rz);
  EXPECT_EQ(kJoypadBitLeft | kJoypadBitDown, JoypadBitsFromState(state));

  JoypadStateFromWinmm(reading, kDefaultDeadZone, 1, 1, &state);
  EXPECT_EQ(1000, state.z);
  EXPECT_EQ(-1000, state.rz);
}

TEST(JoypadState, WinmmButtonsZeroToTwentyThree) {
  WinmmPadReading reading = {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0xFFFFFFFFu};
  JoypadState state;
  JoypadStateFromWinmm(reading, kDefaultDeadZone, 1, 1, &state);
  for (int b = 0; b < kJoypadButtonCount; ++b) EXPECT_EQ(b < 24 ? 0x80 : 0, state.buttons[b]) << b;
  EXPECT_EQ(0x0FFFFFF0, JoypadBitsFromState(state));
}

TEST(JoypadState, BitsFromEachDirectionAndTheLastReportedButton) {
  JoypadState state;
  ClearJoypadState(&state);
  state.x = -1;
  EXPECT_EQ(kJoypadBitLeft, JoypadBitsFromState(state));
  state.x = 1;
  EXPECT_EQ(kJoypadBitRight, JoypadBitsFromState(state));
  state.x = 0;
  state.y = -1;
  EXPECT_EQ(kJoypadBitUp, JoypadBitsFromState(state));
  state.y = 1;
  EXPECT_EQ(kJoypadBitDown, JoypadBitsFromState(state));
  state.y = 0;
  state.buttons[23] = 0x80;
  state.buttons[24] = 0x80;  // beyond what the bits carry
  EXPECT_EQ(1 << 27, JoypadBitsFromState(state));
}

}  // namespace
