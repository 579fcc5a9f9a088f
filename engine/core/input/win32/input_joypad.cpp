// Reading the joypads (DirectInput, XInput, or winmm without DirectInput) and the bits
// the game reads from them, with the keyboard's stand-in keys.
#include "engine/core/input/win32/input_state.h"

#include <cstring>

#include "engine/core/base/clock.h"
#include "engine/core/input/input.h"
#include "engine/core/system/message_pump.h"

namespace {

int RefreshDirectInputPad(JoypadRecord* pad, int tick) {
  const bool signalled = pad->event != nullptr && WaitForSingleObject(pad->event, 0) == WAIT_OBJECT_0;
  if (tick == pad->refreshTick && !signalled) return 0;
  DIJOYSTATE state;
  pad->device->Poll();
  if (FAILED(pad->device->GetDeviceState(sizeof state, &state))) {
    if (PumpMessages() != 0) return -1;
    if (pad->device == nullptr) return 0;  // input ended while the pump ran
    pad->device->Acquire();
    pad->device->Poll();
    if (FAILED(pad->device->GetDeviceState(sizeof state, &state))) return 0;
  }
  std::memcpy(&pad->state, &state, sizeof pad->state);
  pad->refreshTick = tick;
  if (pad->event != nullptr) ResetEvent(pad->event);
  return 1;
}

int RefreshXInputPad(JoypadRecord* pad, int tick) {
  if (tick == pad->refreshTick) return 0;
  pad->refreshTick = tick;
  if (g_Input.xinputGetState == nullptr ||
      g_Input.xinputGetState(static_cast<DWORD>(pad->kind), &pad->xinputState) != ERROR_SUCCESS) {
    std::memset(&pad->xinputState, 0, sizeof pad->xinputState);
  }
  XInputPadReading reading;
  static_assert(sizeof reading == sizeof pad->xinputState.Gamepad, "XINPUT_GAMEPAD layout");
  std::memcpy(&reading, &pad->xinputState.Gamepad, sizeof reading);
  JoypadStateFromXInput(reading, pad->deadZone, &pad->state);
  return 1;
}

int RefreshWinmmPad(JoypadRecord* pad, int index, int tick) {
  if (tick == pad->refreshTick) return 0;
  pad->refreshTick = tick;
  JOYINFOEX info = {};
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNALL;
  if (g_SystemDlls.joyGetPosEx == nullptr ||
      g_SystemDlls.joyGetPosEx(static_cast<UINT>(index), &info) != JOYERR_NOERROR) {
    ClearJoypadState(&pad->state);
    return 1;
  }
  const WinmmPadReading reading = {info.dwXpos, info.dwYpos, info.dwZpos, info.dwRpos, info.dwButtons};
  JoypadStateFromWinmm(reading, pad->deadZone, pad->hasZ, pad->hasR, &pad->state);
  return 1;
}

}  // namespace

int RefreshJoypad(int index) {
  if (index < 0 || index >= g_Input.padCount) return 0;
  JoypadRecord* pad = &g_Input.pads[index];
  const int tick = GetNowMilliseconds();
  if (!HasDirectInput()) return RefreshWinmmPad(pad, index, tick);
  if (pad->kind == kJoypadKindDirectInput) return pad->device != nullptr ? RefreshDirectInputPad(pad, tick) : 0;
  return RefreshXInputPad(pad, tick);
}

int GetJoypadBits(int pad) {
  int result = 0;
  if (!BeginInputOperation(&result)) return result;
  const bool withKeyboard = (pad & kJoypadWithKeyboard) != 0;
  const int number = pad & ~kJoypadWithKeyboard;
  int bits = 0;
  if (number >= 1 && number <= g_Input.padCount) {
    RefreshJoypad(number - 1);
    bits = JoypadBitsFromState(g_Input.pads[number - 1].state);
  }
  if (withKeyboard) {
    RefreshKeyboardState(1);
    const int assignment = number == 0 ? 0 : number - 1;
    bits |= KeyAssignmentBits(g_InputSettings.keyAssignment, assignment, g_Input.keyState);
  }
  return bits;
}
