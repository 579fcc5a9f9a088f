// The mouse buttons: DirectInput's mouse (8 buttons) where the keyboard is read through
// DirectInput too, else the Win32 state of the left, right and middle buttons.
#include "engine/core/input/win32/input_state.h"

#include "engine/core/base/engine_status.h"
#include "engine/core/input/input.h"

namespace {

const int kDirectInputMouseButtons = 8;

int ButtonsFromDirectInput() {
  DIMOUSESTATE2 state;
  if (FAILED(g_Input.mouse->GetDeviceState(sizeof state, &state))) {
    g_Input.mouse->Acquire();
    if (FAILED(g_Input.mouse->GetDeviceState(sizeof state, &state))) return 0;
  }
  int buttons = 0;
  for (int i = 0; i < kDirectInputMouseButtons; ++i) {
    if ((state.rgbButtons[i] & kKeyDownBit) != 0) buttons |= 1 << i;
  }
  return buttons;
}

int ButtonsFromWin32() {
  g_Input.mouseValid = 0;
  if (RefreshKeyboardState(1) == 0 || !g_Input.mouseValid) {
    // The refresh did not read the state now (same tick, another thread or another
    // path): ask Win32 directly.
    BYTE keyboard[kKeyStateSize];
    if (!GetKeyboardState(keyboard)) return 0;
    g_Input.mouseLeft = (keyboard[VK_LBUTTON] & kKeyDownBit) != 0 ? 1 : 0;
    g_Input.mouseRight = (keyboard[VK_RBUTTON] & kKeyDownBit) != 0 ? 1 : 0;
    g_Input.mouseMiddle = (keyboard[VK_MBUTTON] & kKeyDownBit) != 0 ? 1 : 0;
    g_Input.mouseValid = 1;
  }
  return g_Input.mouseLeft | g_Input.mouseRight << 1 | g_Input.mouseMiddle << 2;
}

}  // namespace

int GetMouseButtons() {
  int result = 0;
  if (!BeginInputOperation(&result)) return result;
  const bool directInput = HasDirectInput() && g_Input.mouse != nullptr &&
                           (GetOsVersionCode() < kOsWindowsVista || g_InputSettings.useDirectInputOnVista);
  return directInput ? ButtonsFromDirectInput() : ButtonsFromWin32();
}
