// Bringing a half-typed composition back after the window was re-activated: the
// activation handling requests it, the next typed-text step of the pump runs it.
#include "engine/core/input/win32/ime_context.h"

#include "engine/core/input/win32/text_input.h"
#include "engine/core/system/win32/main_window.h"

int RequestImeReopen() { return RequestImeReopenIfOpen(); }

int ProcessTextInput() {
  if (g_ImeState.resetStep == 0) return 0;
  ImeContext context;
  if (!OpenImeContext(GetMainWindow(), &context)) {
    g_ImeState.resetStep = 0;
    return 0;
  }
  RunImeReopenSequence(context.calls);
  CloseImeContext(context);
  return 0;
}
