// How a pad's vibration request drives XInput motors and DirectInput effects, and how a
// timed vibration ends.
#include "engine/core/input/joypad_vibration.h"

#include <gtest/gtest.h>

namespace {

struct MotorCase {
  int requested;
  int power;
  int inactive;
  int left;
  int right;
};

TEST(JoypadVibration, XInputMotorSpeedsByPower) {
  const MotorCase cases[] = {
      {0, 10000, 0, 0, 0},  // nothing requested
      {1, 0, 0, 0, 0},
      {1, 2500, 0, 32767, 0},
      {1, 5000, 0, 65535, 0},
      {1, 5001, 0, 65535, 13},
      {1, 7500, 0, 65535, 32767},
      {1, 10000, 0, 65535, 65535},
      {1, 10000, 1, 0, 0},          // inactive window: motors off
      {1, 20000, 0, 65535, 65535},  // beyond full power counts as full
      {1, -3, 0, 0, 0},
  };
  for (const MotorCase& c : cases) {
    JoypadVibration v;
    ResetJoypadVibration(&v);
    v.requested = c.requested;
    v.power = c.power;
    int left = -1;
    int right = -1;
    XInputMotorSpeeds(v, c.inactive, &left, &right);
    EXPECT_EQ(c.left, left) << c.requested << " " << c.power << " " << c.inactive;
    EXPECT_EQ(c.right, right) << c.requested << " " << c.power << " " << c.inactive;
  }
}

TEST(JoypadVibration, DirectInputEffectsByPower) {
  JoypadVibration v;
  ResetJoypadVibration(&v);
  int sine = -1;
  int constant = -1;
  DirectInputEffectsWanted(v, 0, &sine, &constant);
  EXPECT_EQ(0, sine);
  EXPECT_EQ(0, constant);
  v.requested = 1;
  v.power = 5000;
  DirectInputEffectsWanted(v, 0, &sine, &constant);
  EXPECT_EQ(1, sine);
  EXPECT_EQ(0, constant);
  v.power = 5001;
  DirectInputEffectsWanted(v, 0, &sine, &constant);
  EXPECT_EQ(1, sine);
  EXPECT_EQ(1, constant);
  DirectInputEffectsWanted(v, 1, &sine, &constant);
  EXPECT_EQ(0, sine);
  EXPECT_EQ(0, constant);
}

TEST(JoypadVibration, TimedVibrationHaltsAtItsDuration) {
  JoypadVibration v;
  ResetJoypadVibration(&v);
  EXPECT_EQ(10000, v.power);
  v.requested = 1;
  v.power = 3000;
  v.duration = 100;
  EXPECT_EQ(0, AdvanceJoypadVibration(&v, 60));
  EXPECT_EQ(1, v.requested);
  EXPECT_EQ(60, v.elapsed);
  EXPECT_EQ(0, AdvanceJoypadVibration(&v, 39));
  EXPECT_EQ(1, AdvanceJoypadVibration(&v, 1));
  EXPECT_EQ(0, v.requested);
  EXPECT_EQ(10000, v.power);  // halting restores full power
  EXPECT_EQ(0, AdvanceJoypadVibration(&v, 1000));
}

TEST(JoypadVibration, UntimedVibrationRunsUntilHalted) {
  JoypadVibration v;
  ResetJoypadVibration(&v);
  v.requested = 1;
  v.duration = -1;
  EXPECT_EQ(0, AdvanceJoypadVibration(&v, 1000000));
  EXPECT_EQ(1, v.requested);
  HaltVibrationRequest(&v);
  EXPECT_EQ(0, v.requested);
}

}  // namespace
