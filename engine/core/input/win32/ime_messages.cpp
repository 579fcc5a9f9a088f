// The IME messages of the library's window: composition start and end, the composition
// string, the candidate lists and the open status. The system gets none of them for its
// own composition or candidate windows.
#include "engine/core/input/win32/ime_context.h"

#include "engine/core/base/abort_with_log.h"
#include "engine/core/base/clock.h"
#include "engine/core/base/engine_status.h"
#include "engine/core/input/win32/text_input.h"
#include "engine/core/system/message_pump.h"
#include "engine/core/system/win32/window_state.h"

namespace {

// How long the open-status notification lets the IME's own messages through before it
// reads the new status.
const int64_t kOpenStatusWait = 2000;  // microseconds

LRESULT StoreCandidateList(HWND window) {
  ImeContext context;
  if (!OpenImeContext(window, &context)) return 0;
  unsigned long wanted = 0;
  const int result = StoreImeCandidateList(context.calls, window, &wanted);
  CloseImeContext(context);
  if (result == kCandidateListNoMemory) {
    AbortWithLogF("漢字変換候補を保存するメモリの確保に失敗しました( 確保しようとしたサイズ %lu バイト )", wanted);
  }
  return 0;
}

// Lets the messages the IME posts for the status change through. This runs inside the
// window procedure, so the pump is entered as a nested one: it only dispatches, and the
// activation changes and the per-frame work stay with the outer pump.
void PumpForOpenStatus() {
  const bool mainThread = GetCurrentThreadId() == g_Window.mainThreadId;
  if (mainThread) ++g_Window.pumpDepth;
  const int64_t start = GetNowMicroseconds();
  while (PumpMessages() == 0) {
    if (start < 0 || GetNowMicroseconds() - start >= kOpenStatusWait) break;
  }
  if (mainThread) --g_Window.pumpDepth;
}

LRESULT OnOpenStatus(HWND window, WPARAM wParam, LPARAM lParam) {
  if (g_ImeState.inOpenStatusWait) return 0;
  g_ImeState.inOpenStatusWait = 1;
  DefWindowProcA(window, WM_IME_NOTIFY, wParam, lParam);
  PumpForOpenStatus();
  if (g_SystemDlls.ImmGetContext != nullptr && g_SystemDlls.ImmGetOpenStatus != nullptr) {
    const HIMC context = g_SystemDlls.ImmGetContext(window);
    g_ImeState.open = g_SystemDlls.ImmGetOpenStatus(context) ? 1 : 0;
    if (g_SystemDlls.ImmReleaseContext != nullptr) g_SystemDlls.ImmReleaseContext(window, context);
  }
  g_ImeState.inOpenStatusWait = 0;
  return 0;
}

LRESULT OnNotify(HWND window, WPARAM wParam, LPARAM lParam) {
  switch (wParam) {
    case IMN_CHANGECANDIDATE:
    case IMN_OPENCANDIDATE:
    case IMN_SETCANDIDATEPOS:
      return StoreCandidateList(window);
    case IMN_CLOSECANDIDATE:
      FreeImeCandidateList();
      return 0;
    case IMN_SETOPENSTATUS:
      return OnOpenStatus(window, wParam, lParam);
    default:
      return DefWindowProcA(window, WM_IME_NOTIFY, wParam, lParam);
  }
}

}  // namespace

LRESULT StoreImeCandidates(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_IME_STARTCOMPOSITION:
      OnImeCompositionStart(GetOsVersionCode());
      return 0;
    case WM_IME_ENDCOMPOSITION:
      OnImeCompositionEnd(GetOsVersionCode());
      return 0;
    case WM_IME_COMPOSITION: {
      // No default processing: the result string must not come back as WM_IME_CHAR or
      // WM_CHAR messages.
      ImeContext context;
      if (OpenImeContext(window, &context)) {
        ReadCompositionText(context.calls, g_ImeState.composition);
        CloseImeContext(context);
      }
      return 0;
    }
    case WM_IME_SETCONTEXT:
      // With no show flags the IME draws none of its own windows for this window.
      return DefWindowProcA(window, message, wParam, 0);
    case WM_IME_NOTIFY:
      return OnNotify(window, wParam, lParam);
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
