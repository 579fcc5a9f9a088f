// Joypad vibration: XInput motors and DirectInput effects follow each pad's request,
// timed vibrations end by themselves, and everything stops while the window is
// inactive.
#include "engine/core/input/win32/input_state.h"

#include "engine/core/base/clock.h"
#include "engine/core/input/input.h"
#include "engine/core/system/win32/main_window.h"

namespace {

void SetEffectPlaying(IDirectInputEffect* effect, int wanted, int* playing) {
  if (effect == nullptr || wanted == *playing) return;
  if (wanted) {
    effect->Start(1, 0);
  } else {
    effect->Stop();
  }
  *playing = wanted;
}

void ApplyPad(JoypadRecord* pad, int inactive) {
  JoypadVibration& vibration = pad->vibration;
  if (pad->kind >= 0) {
    int left = 0;
    int right = 0;
    XInputMotorSpeeds(vibration, inactive, &left, &right);
    if (left == vibration.leftSpeed && right == vibration.rightSpeed) return;
    if (g_Input.xinputSetState == nullptr) return;
    XINPUT_VIBRATION motors = {static_cast<WORD>(left), static_cast<WORD>(right)};
    g_Input.xinputSetState(static_cast<DWORD>(pad->kind), &motors);
    vibration.leftSpeed = left;
    vibration.rightSpeed = right;
    return;
  }
  int sine = 0;
  int constant = 0;
  DirectInputEffectsWanted(vibration, inactive, &sine, &constant);
  SetEffectPlaying(pad->sineEffect, sine, &vibration.sinePlaying);
  SetEffectPlaying(pad->constantEffect, constant, &vibration.constantPlaying);
}

}  // namespace

int ApplyJoypadEffectStates() {
  // winmm joysticks have no vibration.
  if (!g_Input.started || !HasDirectInput()) return 0;
  const int inactive = IsWindowActive() ? 0 : 1;
  for (int i = 0; i < g_Input.padCount; ++i) ApplyPad(&g_Input.pads[i], inactive);
  return 0;
}

int UpdateJoypadEffects() {
  if (!g_Input.started) return 0;
  const int now = GetNowMilliseconds();
  const int elapsed = g_Input.effectsTick == kNoTick ? 0 : ElapsedMilliseconds(g_Input.effectsTick, now);
  g_Input.effectsTick = now;
  for (int i = 0; i < g_Input.padCount; ++i) AdvanceJoypadVibration(&g_Input.pads[i].vibration, elapsed);
  return ApplyJoypadEffectStates();
}

int HaltJoypadVibration(int pad) {
  int result = 0;
  if (!BeginInputOperation(&result)) return result;
  if (pad < 1 || pad > g_Input.padCount) return -1;
  HaltVibrationRequest(&g_Input.pads[pad - 1].vibration);
  ApplyJoypadEffectStates();
  return 0;
}
