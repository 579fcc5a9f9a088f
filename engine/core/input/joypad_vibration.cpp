#include "engine/core/input/joypad_vibration.h"

#include <cstring>

namespace {

int ClampPower(int power) {
  if (power < 0) return 0;
  if (power > kVibrationFullPower) return kVibrationFullPower;
  return power;
}

}  // namespace

void ResetJoypadVibration(JoypadVibration* vibration) {
  std::memset(vibration, 0, sizeof *vibration);
  vibration->power = kVibrationFullPower;
  vibration->duration = -1;
}

void HaltVibrationRequest(JoypadVibration* vibration) {
  vibration->requested = 0;
  vibration->power = kVibrationFullPower;
}

int AdvanceJoypadVibration(JoypadVibration* vibration, int milliseconds) {
  if (!vibration->requested || vibration->duration < 0) return 0;
  vibration->elapsed += milliseconds;
  if (vibration->elapsed < vibration->duration) return 0;
  HaltVibrationRequest(vibration);
  return 1;
}

void XInputMotorSpeeds(const JoypadVibration& vibration, int inactive, int* left, int* right) {
  *left = 0;
  *right = 0;
  if (inactive || !vibration.requested) return;
  const int power = ClampPower(vibration.power);
  if (power <= kVibrationHalfPower) {
    *left = power * kXInputMotorMax / kVibrationHalfPower;
  } else {
    *left = kXInputMotorMax;
    *right = (power - kVibrationHalfPower) * kXInputMotorMax / kVibrationHalfPower;
  }
}

void DirectInputEffectsWanted(const JoypadVibration& vibration, int inactive, int* sine, int* constant) {
  const int on = !inactive && vibration.requested;
  *sine = on ? 1 : 0;
  *constant = on && vibration.power > kVibrationHalfPower ? 1 : 0;
}
