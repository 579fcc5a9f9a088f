// A window's input context, with the IME entry points of the system-DLL table bound to
// it for the typed-text state.
#pragma once

#include "engine/core/base/win32/system_dll_table.h"

#include "engine/core/input/ime_state.h"

struct ImeContext {
  HWND window;
  HIMC context;
  ImeContextCalls calls;
};

// ImmGetContext of the window; false when Imm32 is not loaded. The calls of entry points
// that are missing are null.
bool OpenImeContext(HWND window, ImeContext* out);
// ImmReleaseContext.
void CloseImeContext(const ImeContext& context);
