// Taking the DirectInput devices again after an activation change.
#include "engine/core/input/win32/input_state.h"

#include "engine/core/input/input.h"
#include "engine/core/system/win32/main_window.h"

int ReacquireInputDevices() {
  if (!g_Input.started) return 0;
  const DWORD level = IsWindowActive() ? (DISCL_EXCLUSIVE | DISCL_FOREGROUND) : (DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
  for (int i = 0; i < g_Input.padCount; ++i) {
    IDirectInputDevice7A* device = g_Input.pads[i].device;
    if (device == nullptr) continue;
    device->Unacquire();
    device->SetCooperativeLevel(GetMainWindow(), level);
    device->Acquire();
  }
  if (g_Input.keyboard != nullptr) {
    g_Input.keyboard->Unacquire();
    g_Input.keyboard->Acquire();
  }
  return 0;
}
