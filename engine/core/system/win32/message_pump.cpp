// The message pump and the library's per-frame work.
#include "engine/core/base/win32/system_dll_table.h"

#include "engine/core/base/clock.h"
#include "engine/core/base/engine_status.h"
#include "engine/core/files/async_load.h"
#include "engine/core/input/input.h"
#include "engine/core/input/win32/text_input.h"
#include "engine/core/system/message_pump.h"
#include "engine/core/system/network.h"
#include "engine/core/system/win32/main_window.h"
#include "engine/core/system/win32/window_state.h"
#include "engine/core/system/window_hooks.h"

namespace {

// A pass dispatches at most this many messages, so that a flood of messages cannot
// starve the frame.
const int kMessagesPerPass = 5;
// While the window is ending, a call gives up after this many passes.
const int kEndingPassLimit = 10;

// Messages are taken, routed and dispatched in their wide form. The game's text box is a
// Unicode window: taken in the narrow form, a typed double-byte character comes as a lead
// and a trail byte, and the dialog routing turns each byte into a character of its own,
// so that a Japanese name arrives as garbage. In the wide form the character stays whole;
// the narrow main window still gets its characters in its own code page from the system.
bool FetchMessage(MSG* message) {
  if (PeekMessageW(message, nullptr, 0, 0, PM_NOREMOVE)) {
    return PeekMessageW(message, nullptr, 0, 0, PM_REMOVE) != 0;
  }
  if (PeekMessageW(message, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE)) return true;
  return PeekMessageW(message, g_Window.mainWindow, 0, 0, PM_REMOVE) != 0;
}

void RedrawWhilePaused() {
  if (!g_Window.redrawPending) return;
  const int now = GetNowMilliseconds();
  if (ElapsedMilliseconds(g_Window.lastRedrawTime, now) <= kRedrawInterval) return;
  CallWindowHook(GetWindowHooks().redrawFromBackScreen, 0);
  g_Window.lastRedrawTime = now;
  g_Window.redrawPending = 0;
}

void RefillSoundOnOneProcessor() {
  if (GetProcessorCount() != 1) return;
  CallWindowHook(GetWindowHooks().refillSound);
}

// The passes of one call. A nested call never pauses: it only dispatches.
void DispatchPasses(bool nested) {
  const bool onMainThread = GetCurrentThreadId() == g_Window.mainThreadId;
  int dispatched = 0;
  int passes = 0;
  bool ended = false;
  bool first = true;
  for (;;) {
    const bool paused = !nested && IsPaused();
    if (!first && !paused && (ended || g_Window.quit)) break;
    if (first && !paused && g_Window.quit) break;
    first = false;

    ended = true;
    if (paused) {
      Sleep(1);
      RedrawWhilePaused();
    }
    MSG message;
    while (FetchMessage(&message)) {
      if (g_Window.modelessDialog != nullptr && IsDialogMessageW(g_Window.modelessDialog, &message)) {
        ended = false;
      } else {
        if (message.message == WM_ACTIVATEAPP && g_Window.windowed) {
          g_Window.active = LOWORD(message.wParam) != 0 ? 1 : 0;
        }
        if (g_Window.quit) return;  // dropped: the window is going
        if (message.message == WM_QUIT) {
          g_Window.quit = 1;
          SetQuittingFlag();
        }
        if (g_Window.accelerator == nullptr ||
            !TranslateAcceleratorW(g_Window.mainWindow, g_Window.accelerator, &message)) {
          TranslateMessage(&message);
          DispatchMessageW(&message);
        }
        if (++dispatched == kMessagesPerPass) {
          dispatched = 0;
          ended = true;
          break;
        }
        ended = false;
      }
      if (g_Window.modelessDialog != nullptr) {
        MSG dialogMessage;
        if (PeekMessageW(&dialogMessage, g_Window.modelessDialog, 0, 0, PM_REMOVE)) {
          IsDialogMessageW(g_Window.modelessDialog, &dialogMessage);
        }
      }
    }
    if (paused) {
      PumpNetworkMessages(1);
      RefillSoundOnOneProcessor();
      ServeMainThreadRequests();
      Sleep(24);
    }
    if (g_Window.quit || !onMainThread) break;
    ++passes;
    if (g_Window.windowState != kWindowRunning && passes >= kEndingPassLimit) break;
  }
}

void DeliverActivationChanges() {
  while (g_Window.ringCount > 0) {
    const ActivationChange change = g_Window.ring[g_Window.ringRead];
    g_Window.ringRead = (g_Window.ringRead + 1) % kActivationRingSize;
    --g_Window.ringCount;
    HandleActivation(static_cast<WPARAM>(change.wParam), change.fromActivateApp);
  }
}

void PerFrameWork() {
  RefillSoundOnOneProcessor();
  if (!g_Window.quit) ServeMainThreadRequests();
  CallWindowHook(GetWindowHooks().processMidi);
  RefreshKeyboardState(0);
  UpdateJoypadEffects();
  PumpNetworkMessages(1);
  g_Window.inTextInput = 1;
  ProcessTextInput();
  g_Window.inTextInput = 0;
}

}  // namespace

int PumpMessages() {
  if (g_Window.inTextInput) return 0;
  const bool onMainThread = g_Window.mainThreadId != 0 && GetCurrentThreadId() == g_Window.mainThreadId;
  // Only the main thread's calls count: the window procedure asks whether the main
  // thread is inside the pump.
  const bool nested = onMainThread && g_Window.pumpDepth > 0;
  if (onMainThread) ++g_Window.pumpDepth;

  // Without a window there is nothing to pump and no frame to serve.
  const bool windowExists = MainWindowExists();
  if (windowExists) DispatchPasses(nested);
  if (windowExists && !nested) {
    if (onMainThread) UpdateMenuAutoDisplay();
    if (!g_Window.closePosted) DeliverActivationChanges();
    PerFrameWork();
  }

  if (onMainThread) --g_Window.pumpDepth;
  return g_Window.quit ? -1 : 0;
}

int ShouldWaitWhileInactive() {
  if (CallWindowHook(GetWindowHooks().isScreenFlipInProgress)) return 0;
  if (g_Window.painting && g_Window.windowed) return 0;
  if (g_Window.active && !g_Window.minimised) return 0;
  return g_Window.runWhileInactive == 0 ? 1 : 0;
}

void WaitWhileInactive() {
  if (!ShouldWaitWhileInactive() || g_Window.quit || !MainWindowExists()) return;
  while (PumpMessages() == 0) {
    if (g_Window.active && !g_Window.minimised) break;
  }
}

int GetLocalDateTime(LocalDateTime* out) {
  SYSTEMTIME time;
  GetLocalTime(&time);
  out->year = time.wYear;
  out->month = time.wMonth;
  out->day = time.wDay;
  out->hour = time.wHour;
  out->minute = time.wMinute;
  out->second = time.wSecond;
  return 0;
}

int WideToMultiByte(int codePage, const wchar_t* text, char* out, int outSize) {
  return WideCharToMultiByte(static_cast<UINT>(codePage), 0, text, -1, out, outSize, nullptr, nullptr);
}

int MultiByteToWide(int codePage, const char* text, wchar_t* out, int outSize) {
  return MultiByteToWideChar(static_cast<UINT>(codePage), 0, text, -1, out, outSize);
}
