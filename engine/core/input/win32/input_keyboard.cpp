// The keyboard: the refresh of the key state through DirectInput or Win32, the key
// operations of the game, "any input", and the held key a low-level hook reports.
#include "engine/core/input/win32/input_state.h"

#include "engine/core/base/clock.h"
#include "engine/core/base/engine_status.h"
#include "engine/core/input/input.h"
#include "engine/core/input/key_state.h"
#include "engine/core/system/message_pump.h"
#include "engine/core/system/win32/main_window.h"
#include "engine/core/system/win32/window_state.h"

namespace {

const int kCheckKeys = 1;
const int kCheckJoypads = 2;
const int kCheckMouse = 4;

// Win32's state of the keyboard, read only on the main thread and once per millisecond
// tick; the mouse buttons come along with it.
int RefreshFromWin32(int pump) {
  if (GetCurrentThreadId() != g_Window.mainThreadId) return 0;
  const int tick = GetNowMilliseconds();
  if (tick == g_Input.keyTick) return 0;
  g_Input.keyTick = tick;
  if (pump && PumpMessages() != 0) return 0;
  BYTE keyboard[kKeyStateSize];
  if (!GetKeyboardState(keyboard)) return 0;
  MapVirtualKeyState(keyboard, g_Input.keyState);
  g_Input.mouseLeft = (keyboard[VK_LBUTTON] & kKeyDownBit) != 0 ? 1 : 0;
  g_Input.mouseRight = (keyboard[VK_RBUTTON] & kKeyDownBit) != 0 ? 1 : 0;
  g_Input.mouseMiddle = (keyboard[VK_MBUTTON] & kKeyDownBit) != 0 ? 1 : 0;
  g_Input.mouseValid = 1;
  return 1;
}

// DirectInput's keyboard, read when the tick has changed or the device signalled a
// change. Right Shift comes from Win32's state.
int RefreshFromDirectInput(int pump) {
  const int tick = GetNowMilliseconds();
  const bool signalled =
      g_Input.keyboardEvent != nullptr && WaitForSingleObject(g_Input.keyboardEvent, 0) == WAIT_OBJECT_0;
  if (tick == g_Input.keyTick && !signalled) return 0;
  if (pump) PumpMessages();
  IDirectInputDevice7A* keyboard = g_Input.keyboard;
  if (keyboard == nullptr) return 0;  // input ended while the pump ran
  BYTE state[kKeyStateSize];
  if (FAILED(keyboard->GetDeviceState(sizeof state, state))) {
    keyboard->Acquire();
    if (FAILED(keyboard->GetDeviceState(sizeof state, state))) return 0;
  }
  for (int i = 0; i < kKeyStateSize; ++i) g_Input.keyState[i] = state[i];
  g_Input.keyTick = tick;
  if (g_Input.keyboardEvent != nullptr) ResetEvent(g_Input.keyboardEvent);
  BYTE win32[kKeyStateSize];
  g_Input.keyState[kDikRightShift] = GetKeyboardState(win32) ? win32[VK_RSHIFT] : 0;
  return 1;
}

bool CursorOverClientArea() {
  int x = 0;
  int y = 0;
  GetCursorPosition(&x, &y);
  int rectangle[4] = {0, 0, 0, 0};
  GetClientRectOnScreen(rectangle);
  const int width = rectangle[2] - rectangle[0];
  const int height = rectangle[3] - rectangle[1];
  return x >= 0 && x <= width && y >= 0 && y <= height;
}

}  // namespace

int RefreshKeyboardState(int pump) {
  if (g_Input.refreshing) return 0;
  g_Input.refreshing = 1;
  const int read = UsesWin32KeyboardPath() ? RefreshFromWin32(pump) : RefreshFromDirectInput(pump);
  g_Input.refreshing = 0;
  return read;
}

int IsKeyDown(int dik) {
  int result = 0;
  if (!BeginInputOperation(&result)) return result;
  RefreshKeyboardState(1);
  return IsKeyStateDown(g_Input.keyState, dik);
}

int GetAllKeyStates(char* buffer) {
  int result = 0;
  if (!BeginInputOperation(&result)) return result;
  if (buffer == nullptr) return -1;
  RefreshKeyboardState(1);
  KeyStateToFlags(g_Input.keyState, buffer);
  return 0;
}

int CheckAnyInput(int flags) {
  if (GetMainWindow() == nullptr) return -1;
  int result = 0;
  if (!BeginInputOperation(&result)) return result;
  if ((flags & kCheckKeys) != 0) {
    RefreshKeyboardState(1);
    const int key = FirstKeyDown(g_Input.keyState, g_Input.hookKeyDown);
    if (key != 0) return key;
  }
  if ((flags & kCheckJoypads) != 0) {
    for (int pad = 1; pad <= g_Input.padCount; ++pad) {
      if (GetJoypadBits(pad) != 0) return -1;
    }
  }
  if ((flags & kCheckMouse) != 0) {
    if (IsWindowActive() && CursorOverClientArea() && GetMouseButtons() != 0) return -1;
  }
  return 0;
}

int SetHookKeyDown() {
  g_Input.hookKeyDown = 1;
  return 0;
}

int ClearHookKeyDown() {
  g_Input.hookKeyDown = 0;
  return 0;
}

int SetHookKeyDown2() {
  g_Input.hookKeyDown2 = 1;
  return 0;
}

int ClearHookKeyDown2() {
  g_Input.hookKeyDown2 = 0;
  return 0;
}
