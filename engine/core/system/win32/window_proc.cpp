// The window procedure: window messages become library state (active, minimised, quit,
// the close request, the wheel, the client rectangle), and activation changes are
// handled, or queued while the library itself pumps messages. What the messages mean for
// the device, the sound and the movies goes through the window hooks.
#include "engine/core/base/win32/system_dll_table.h"

#include "engine/core/base/clock.h"
#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/files/async_load.h"
#include "engine/core/input/input.h"
#include "engine/core/input/win32/text_input.h"
#include "engine/core/system/network.h"
#include "engine/core/system/screen_settings.h"
#include "engine/core/system/win32/main_window.h"
#include "engine/core/system/win32/window_state.h"
#include "engine/core/system/window_hooks.h"

namespace {

const UINT kMidiNotifyMessage = 0x3B9;
const UINT kHookKeyMessage = 0x46F;
const UINT kHookKeyMessage2 = 0x470;

void HideCursorIfWanted() {
  if (g_Window.cursorShownNow != 0) return;
  SetCursor(nullptr);
  while (ShowCursor(FALSE) >= 0) {
  }
}

// Activation handling waits for pending loads, and is queued while the pump dispatches.
// A load may itself be waiting for a call on this thread (Direct3D is only called here),
// so the wait serves those requests on every machine, not only on one processor.
void OnActivationMessage(WPARAM wParam, int fromActivateApp) {
  if (!g_Window.quit && !g_Window.closePosted) {
    while (CountAsyncLoadJobs() > 0) {
      ServeMainThreadRequests();
      Sleep(GetProcessorCount() == 1 ? 2 : 0);
    }
  }
  if (g_Window.pumpDepth > 0 && !g_Window.creating && g_Window.ringCount < kActivationRingSize) {
    g_Window.ring[g_Window.ringWrite] = ActivationChange{static_cast<int>(wParam), fromActivateApp};
    g_Window.ringWrite = (g_Window.ringWrite + 1) % kActivationRingSize;
    ++g_Window.ringCount;
  } else {
    HandleActivation(wParam, fromActivateApp);
  }
}

// Counts the button's change for TakeMouseButtonEvents. A press captures the mouse until
// the last button is up, so that a release outside the window still reaches it (a drag
// that leaves the window ends instead of staying held).
void OnMouseButtonMessage(HWND window, UINT message, WPARAM wParam) {
  const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
  const int button = (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)   ? 0
                     : (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) ? 1
                                                                              : 2;
  if (down) {
    ++g_Window.buttonPresses[button];
    SetCapture(window);
    return;
  }
  ++g_Window.buttonReleases[button];
  if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0 && GetCapture() == window) ReleaseCapture();
}

void Repaint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (g_Window.windowed) {
    g_Window.painting = 1;
    if (!IsEngineStarted()) {
      FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    } else if (CallWindowHook(GetWindowHooks().isBackScreenShown)) {
      RECT client;
      GetClientRect(window, &client);
      const int now = GetNowMilliseconds();
      if (EqualRect(&paint.rcPaint, &client)) {
        CallWindowHook(GetWindowHooks().redrawFromBackScreen, 1);
      } else if (!g_Window.redrawPending) {
        g_Window.redrawPending = 1;
        g_Window.lastRedrawTime = now;
      } else if (ElapsedMilliseconds(g_Window.lastRedrawTime, now) > kRedrawInterval) {
        CallWindowHook(GetWindowHooks().redrawFromBackScreen, 1);
        g_Window.lastRedrawTime = now;
      }
    }
    g_Window.painting = 0;
  }
  EndPaint(window, &paint);
}

// A display change the library cannot follow ends the program through its own close.
void OnDisplayChange(WPARAM wParam, LPARAM lParam) {
  const int bits = static_cast<int>(wParam);
  const int width = LOWORD(lParam);
  const int height = HIWORD(lParam);
  int currentWidth = 0;
  int currentHeight = 0;
  GetLogicalScreenSize(&currentWidth, &currentHeight);
  const int currentBits = GetScreenColorDepth();
  if (bits == currentBits && width == currentWidth && height == currentHeight) return;
  const bool followable =
      bits != 24 && (bits == currentBits || bits != 8) && width >= currentWidth && height >= currentHeight;
  if (followable) {
    CallWindowHook(GetWindowHooks().displayChanged);
    return;
  }
  LogWrite("復元関数が登録されていないためか画面が２４ビットカラーに変更されたため終了します\n");
  LogWrite("またはスクリーンが小さすぎるためか色ビット数の違いが大きいためか終了します\n");
  if (!g_Window.closePosted) {
    g_Window.closePosted = 1;
    PostMessageA(g_Window.mainWindow, WM_CLOSE, 0, 0);
  }
}

}  // namespace

int HandleActivation(WPARAM wParam, int) {
  int active = LOWORD(wParam) != 0 ? 1 : 0;
  if (g_Window.creating) {
    g_Window.active = active;
    return 0;
  }
  if (HIWORD(wParam) != 0) active = 0;
  if (active == g_Window.active) return 0;
  g_Window.active = active;

  const WindowHooks& hooks = GetWindowHooks();
  if (active) {
    RequestImeReopen();
    CallWindowHook(hooks.activateDevice, g_Window.windowed);
    // Full screen, the media come back with the device; in a window they only stopped
    // when the game does not run while inactive.
    if (g_Window.windowed ? !g_Window.runWhileInactive : IsEngineStarted()) CallWindowHook(hooks.resumeMedia);
    ReacquireInputDevices();
  } else if (CallWindowHook(hooks.deactivateDevice, g_Window.windowed) != 0) {
    CallWindowHook(hooks.pauseMedia);
  } else {
    if (!g_Window.runWhileInactive) CallWindowHook(hooks.pauseMedia);
    ReacquireInputDevices();
  }
  ApplyJoypadEffectStates();
  return 0;
}

int OnWindowMove(LPARAM lParam) {
  RECT client;
  GetClientRect(g_Window.mainWindow, &client);
  const int left = static_cast<short>(LOWORD(lParam));
  const int top = static_cast<short>(HIWORD(lParam));
  g_Window.clientRectOnScreen = RECT{left, top, left + client.right - client.left, top + client.bottom - client.top};
  CallWindowHook(GetWindowHooks().windowMoved);
  return 0;
}

int SetCloseButtonCloses(int closes) {
  g_Window.closeButtonOnlyRequests = closes == 0 ? 1 : 0;
  return 0;
}

int TakeWindowCloseRequest(int clear) {
  if (g_Window.windowState != kWindowCloseRequested) return 0;
  if (clear == 1 && g_Window.closeButtonOnlyRequests) g_Window.windowState = kWindowRunning;
  return 1;
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      LogWrite("ウインドウが破棄されようとしています\n");
      g_Window.destroyed = 1;
      PostQuitMessage(0);
      g_Window.quit = 1;
      SetQuittingFlag();
      LogWrite("ソフトを終了する準備が整いました\n");
      break;
    case WM_MOVE:
      GetWindowRect(window, &g_Window.windowRect);
      if (g_Window.windowed && !g_Window.changingMode && g_Window.mainWindow == window) OnWindowMove(lParam);
      break;
    case WM_SIZE:
      GetWindowRect(window, &g_Window.windowRect);
      g_Window.minimised = wParam == SIZE_MINIMIZED ? 1 : 0;
      // A minimised window keeps the size it will be restored to.
      if (wParam != SIZE_MAXIMIZED && wParam != SIZE_MINIMIZED) FitWindowToClientSize();
      break;
    case WM_ACTIVATE:
      OnActivationMessage(wParam, 0);
      break;
    case WM_PAINT:
      Repaint(window);
      break;
    case WM_CLOSE:
      LogWrite("ウインドウを閉じようとしています\n");
      if (!g_Window.closeButtonOnlyRequests || g_Window.windowState == kWindowEnding) DestroyWindow(window);
      if (g_Window.windowState == kWindowRunning) g_Window.windowState = kWindowCloseRequested;
      return 0;
    case WM_ACTIVATEAPP:
      if (wParam == 0) OnActivationMessage(wParam, 1);
      break;
    case WM_SETCURSOR:
      HideCursorIfWanted();
      break;
    case WM_DISPLAYCHANGE:
      if (g_Window.windowed && !g_Window.changingMode) OnDisplayChange(wParam, lParam);
      break;
    case WM_NCHITTEST:
      if (!g_Window.windowed && CallWindowHook(GetWindowHooks().isSoftwareRendering) &&
          static_cast<short>(HIWORD(lParam)) < 8) {
        return HTMENU;
      }
      break;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_SETCONTEXT:
    case WM_IME_NOTIFY:
      return StoreImeCandidates(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
      if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) return 1;
      break;
    case WM_MOUSEMOVE:
      HideCursorIfWanted();
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      HideCursorIfWanted();
      OnMouseButtonMessage(window, message, wParam);
      break;
    case WM_MOUSEWHEEL:
      g_Window.wheelDelta += static_cast<short>(HIWORD(wParam));
      break;
    case WM_MOVING:
      GetWindowRect(window, &g_Window.windowRect);
      if (!g_Window.windowed) *reinterpret_cast<RECT*>(lParam) = g_Window.windowRect;
      break;
    case kMidiNotifyMessage:
      CallWindowHook(GetWindowHooks().midiNotify);
      break;
    case kHookKeyMessage:
      if (wParam == 1)
        SetHookKeyDown();
      else
        ClearHookKeyDown();
      break;
    case kHookKeyMessage2:
      if (wParam == 1)
        SetHookKeyDown2();
      else
        ClearHookKeyDown2();
      break;
    case kSocketEventMessage:
      return static_cast<LRESULT>(OnSocketMessage(window, message, wParam, lParam));
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
