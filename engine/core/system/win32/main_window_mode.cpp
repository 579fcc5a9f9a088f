// Windowed and full-screen mode: the window's styles, size and place.
#include "engine/core/base/win32/system_dll_table.h"

#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/system/screen_settings.h"
#include "engine/core/system/win32/main_window.h"
#include "engine/core/system/win32/window_state.h"
#include "engine/core/system/window_hooks.h"

namespace {

const LONG kWindowedStyle = static_cast<LONG>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
const LONG kFullScreenStyle = static_cast<LONG>(WS_POPUP);

void RefreshClientRectOnScreen(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  POINT topLeft = {client.left, client.top};
  POINT bottomRight = {client.right, client.bottom};
  ClientToScreen(window, &topLeft);
  ClientToScreen(window, &bottomRight);
  g_Window.clientRectOnScreen = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void ApplyWindowedStyle(HWND window) {
  LogWrite("ウインドウスタイルをウインドウモード用に変更します... ");
  const LONG style = kWindowedStyle | (g_Window.visibleStyle ? static_cast<LONG>(WS_VISIBLE) : 0);
  SetWindowLongA(window, GWL_EXSTYLE, static_cast<LONG>(kWindowedExStyle));
  SetWindowLongA(window, GWL_STYLE, style);
  int width = 0;
  int height = 0;
  GetScaledClientSize(&width, &height);
  RECT outer = {0, 0, width, height};
  AdjustWindowRectEx(&outer, static_cast<DWORD>(style), FALSE, kWindowedExStyle);
  const int outerWidth = outer.right - outer.left;
  const int outerHeight = outer.bottom - outer.top;
  int x = outer.left + (GetSystemMetrics(SM_CXSCREEN) - outerWidth) / 2;
  int y = outer.top + (GetSystemMetrics(SM_CYSCREEN) - outerHeight) / 2;
  SetWindowPos(window, HWND_NOTOPMOST, x, y, outerWidth, outerHeight, 0);
  SetWindowPos(window, HWND_TOP, x, y, outerWidth, outerHeight, 0);
  RefreshClientRectOnScreen(window);
  // A client area that starts off the screen is moved back onto it.
  if (g_Window.clientRectOnScreen.left < 0 || g_Window.clientRectOnScreen.top < 0) {
    if (g_Window.clientRectOnScreen.left < 0) x -= g_Window.clientRectOnScreen.left;
    if (g_Window.clientRectOnScreen.top < 0) y -= g_Window.clientRectOnScreen.top;
    SetWindowPos(window, HWND_TOP, x, y, outerWidth, outerHeight, 0);
    RefreshClientRectOnScreen(window);
  }
  g_Window.cursorShownWanted = 1;
  LogWrite("完了\n");
}

void ApplyFullScreenStyle(HWND window) {
  LogWrite("ウインドウスタイルをフルスクリーンモード用に変更します... ");
  int width = 0;
  int height = 0;
  GetShownScreenSize(&width, &height);
  SetWindowLongA(window, GWL_EXSTYLE, static_cast<LONG>(kFullScreenExStyle));
  SetWindowLongA(window, GWL_STYLE, kFullScreenStyle);
  g_Window.clientRectOnScreen = RECT{0, 0, width, height};
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  SetWindowPos(window, HWND_TOPMOST, 0, 0, width, height, SWP_NOREDRAW);
  g_Window.cursorShownWanted = 0;
  LogWrite("完了\n");
}

}  // namespace

int SetWindowedFlag(int windowed) {
  g_Window.windowed = windowed != 0 ? 1 : 0;
  LogWrite(windowed != 0 ? "ウインドウモードフラグが立てられました\n" : "ウインドウモードフラグが倒されました\n");
  return 0;
}

int ChangeWindowMode(int windowed) {
  LogWrite("ChangeWindowMode実行 \n");
  windowed = windowed != 0 ? 1 : 0;
  if (windowed == g_Window.windowed) return 0;
  if (!windowed && MainWindowExists() && PrepareFullScreenSize() != 0) return -1;
  g_Window.visibleStyle = 1;
  SetWindowedFlag(windowed);
  if (!MainWindowExists()) return 0;
  g_Window.changingMode = 1;
  ApplyWindowStyle();
  const int result = CallWindowHook(GetWindowHooks().reapplyScreenMode);
  g_Window.changingMode = 0;
  return result;
}

int ApplyWindowStyle() {
  HWND window = g_Window.mainWindow;
  if (window == nullptr) return 0;
  if (g_Window.windowed) {
    ApplyWindowedStyle(window);
  } else {
    ApplyFullScreenStyle(window);
  }
  SetActiveWindow(window);
  PostMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), 0);
  return 0;
}

int FitWindowToClientSize() {
  HWND window = g_Window.mainWindow;
  if (window == nullptr) return 0;
  int width = 0;
  int height = 0;
  if (!g_Window.windowed && IsScreenShownDoubled()) {
    // Full screen on the doubled display fills the doubled size, whatever the drawing
    // size.
    width = kDoubledScreenWidth;
    height = kDoubledScreenHeight;
    double scaleX = 1;
    double scaleY = 1;
    GetWindowScale(&scaleX, &scaleY);
    width = static_cast<int>(width * scaleX);
    height = static_cast<int>(height * scaleY);
  } else {
    GetScaledClientSize(&width, &height);
  }
  RECT windowRect;
  RECT client;
  GetWindowRect(window, &windowRect);
  GetClientRect(window, &client);
  g_Window.clientRectOnScreen.right = g_Window.clientRectOnScreen.left + width;
  g_Window.clientRectOnScreen.bottom = g_Window.clientRectOnScreen.top + height;
  const int frameWidth = (windowRect.right - windowRect.left) - (client.right - client.left);
  const int frameHeight = (windowRect.bottom - windowRect.top) - (client.bottom - client.top);
  MoveWindow(window, windowRect.left, windowRect.top, width + frameWidth, height + frameHeight, TRUE);
  if (g_Window.windowed && !g_Window.visibleStyle) {
    g_Window.visibleStyle = 1;
    ApplyWindowStyle();
  }
  return 0;
}

double GetWindowScale(double* horizontal, double* vertical) {
  if (g_Window.scaleX <= 0) g_Window.scaleX = 1;
  if (g_Window.scaleY <= 0) g_Window.scaleY = 1;
  const double x = g_Window.windowed ? g_Window.scaleX : 1;
  const double y = g_Window.windowed ? g_Window.scaleY : 1;
  if (horizontal != nullptr) *horizontal = x;
  if (vertical != nullptr) *vertical = y;
  return x;
}

int GetDesktopMode(int* width, int* height, int* colorBits) {
  int w = g_Window.screenWidth;
  int h = g_Window.screenHeight;
  int bits = g_Window.desktopColorBits;
  if (!IsEngineStarted()) {
    w = GetSystemMetrics(SM_CXSCREEN);
    h = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    bits = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
  }
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
  if (colorBits != nullptr) *colorBits = bits;
  return 0;
}

int EnableDesktopComposition(int enable) {
  const int off = enable ? 0 : 1;
  if (off == g_Window.compositionOff) return 0;
  if (g_SystemDlls.DwmEnableComposition != nullptr) {
    g_SystemDlls.DwmEnableComposition(enable ? DWM_EC_ENABLECOMPOSITION : DWM_EC_DISABLECOMPOSITION);
  }
  g_Window.compositionOff = off;
  return 0;
}
