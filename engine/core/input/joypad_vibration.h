// A joypad's vibration request and how it drives the motors: XInput pads run the left
// (heavy) motor up to power 5000 and add the right one above it; DirectInput pads play
// a sine effect while vibration is requested and a constant force while the power is
// above 5000.
#pragma once

const int kVibrationFullPower = 10000;
const int kVibrationHalfPower = 5000;
const int kXInputMotorMax = 65535;

struct JoypadVibration {
  int requested;
  int power;     // 0-10000
  int duration;  // milliseconds; negative: until halted
  int elapsed;   // milliseconds played so far
  // What was last applied to the device.
  int leftSpeed, rightSpeed;         // XInput motors
  int sinePlaying, constantPlaying;  // DirectInput effects
};

// No request, full power, nothing playing.
void ResetJoypadVibration(JoypadVibration* vibration);
// Clears the request and sets full power (what is applied follows on the next apply).
void HaltVibrationRequest(JoypadVibration* vibration);
// Adds the milliseconds to a timed vibration that is requested and halts it once its
// duration is reached. 1 when it was halted now.
int AdvanceJoypadVibration(JoypadVibration* vibration, int milliseconds);

// The motor speeds of an XInput pad; both 0 while inactive or nothing is requested.
void XInputMotorSpeeds(const JoypadVibration& vibration, int inactive, int* left, int* right);
// Whether the DirectInput sine and constant-force effects should play.
void DirectInputEffectsWanted(const JoypadVibration& vibration, int inactive, int* sine, int* constant);
