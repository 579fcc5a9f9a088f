// Small services on the library's window: the settings made before start-up, the
// modeless dialog, the cursor, the wheel, the foreground.
#include "engine/core/base/win32/system_dll_table.h"

#include "engine/core/base/string_functions.h"
#include "engine/core/system/win32/main_window.h"
#include "engine/core/system/win32/window_state.h"
#include "engine/core/system/window_hooks.h"

namespace {
const int kWheelNotch = 120;
// With the software renderer the menu bar shows while the cursor is near the top.
const int kMenuAreaHeight = 60;
}  // namespace

int SetMainWindowTitle(const char* title) {
  CopyStringN(g_Window.title, title != nullptr ? title : "", kWindowTextSize - 1);
  if (g_Window.mainWindow != nullptr) SetWindowTextA(g_Window.mainWindow, g_Window.title);
  return 0;
}

int SetMainWindowIcon(int resourceId) {
  g_Window.iconId = resourceId;
  if (g_Window.mainWindow != nullptr) {
    HICON icon = resourceId != 0 ? LoadIconA(g_Window.instance, MAKEINTRESOURCEA(resourceId))
                                 : LoadIconA(nullptr, IDI_APPLICATION);
    SetClassLongPtrA(g_Window.mainWindow, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
  }
  return 0;
}

int SetRunWhileInactive(int flag) {
  g_Window.runWhileInactive = flag;
  return 0;
}

int GetRunWhileInactive() { return g_Window.runWhileInactive; }

int SetModelessDialog(HWND dialog) {
  g_Window.modelessDialog = dialog;
  return 0;
}

int SetCursorVisible(int flag) {
  if (flag != -1) g_Window.cursorShownWanted = flag;
  const int show = g_Window.cursorShownWanted == 1 ? 1 : 0;
  if (flag != -1 && show == g_Window.cursorShownNow) return 0;
  if (show) {
    while (ShowCursor(TRUE) < 0) {
    }
  } else {
    while (ShowCursor(FALSE) >= 0) {
    }
  }
  if (g_Window.mainWindow != nullptr) {
    PostMessageA(g_Window.mainWindow, WM_SETCURSOR, reinterpret_cast<WPARAM>(g_Window.mainWindow), 0);
  }
  g_Window.cursorShownNow = show;
  return 0;
}

int UpdateMenuAutoDisplay() {
  if (g_Window.windowed) return 0;
  POINT cursor = {0, 0};
  GetCursorPos(&cursor);
  if (!CallWindowHook(GetWindowHooks().isSoftwareRendering)) {
    CallWindowHook(GetWindowHooks().reapplyDialogBoxMode);
    SetCursorVisible(g_Window.cursorShownWanted);
  } else if (cursor.y > kMenuAreaHeight) {
    SetCursorVisible(g_Window.cursorShownWanted);
  }
  return 0;
}

int GetCursorPosition(int* x, int* y) {
  POINT cursor = {0, 0};
  GetCursorPos(&cursor);
  int cx = cursor.x;
  int cy = cursor.y;
  if (g_Window.windowed) {
    double scaleX = 1;
    double scaleY = 1;
    GetWindowScale(&scaleX, &scaleY);
    cx = static_cast<int>((cursor.x - g_Window.clientRectOnScreen.left) / scaleX);
    cy = static_cast<int>((cursor.y - g_Window.clientRectOnScreen.top) / scaleY);
  }
  if (x != nullptr) *x = cx;
  if (y != nullptr) *y = cy;
  return 0;
}

int GetClientRectOnScreen(int* rectangle) {
  rectangle[0] = g_Window.clientRectOnScreen.left;
  rectangle[1] = g_Window.clientRectOnScreen.top;
  rectangle[2] = g_Window.clientRectOnScreen.right;
  rectangle[3] = g_Window.clientRectOnScreen.bottom;
  return 0;
}

int TakeWheelNotches(int keepRemainder) {
  const int notches = g_Window.wheelDelta / kWheelNotch;
  if (keepRemainder) g_Window.wheelDelta %= kWheelNotch;
  return notches;
}

int TakeMouseButtonEvents(int button, int* presses, int* releases) {
  if (button < 0 || button > 2) return -1;
  if (presses != nullptr) *presses = g_Window.buttonPresses[button];
  if (releases != nullptr) *releases = g_Window.buttonReleases[button];
  g_Window.buttonPresses[button] = g_Window.buttonReleases[button] = 0;
  return 0;
}

int IsWindowInForeground() {
  return g_Window.mainWindow != nullptr && GetForegroundWindow() == g_Window.mainWindow ? 1 : 0;
}

int ForceForegroundWindow(HWND window, int topmost) {
  const DWORD windowThread = GetWindowThreadProcessId(window, nullptr);
  const DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
  const bool attach = foregroundThread != 0 && foregroundThread != windowThread;
  if (attach) AttachThreadInput(windowThread, foregroundThread, TRUE);
  DWORD timeout = 0;
  SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeout, 0);
  SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, 0);
  SetForegroundWindow(window);
  SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(timeout)), 0);
  if (attach) AttachThreadInput(windowThread, foregroundThread, FALSE);
  if (topmost == 1) {
    SetWindowPos(g_Window.mainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW);
  }
  return 0;
}
