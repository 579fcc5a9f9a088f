// The text-input state's start and end, and switching the IME on and off for the game.
#include "engine/core/base/win32/system_dll_table.h"

#include "engine/core/base/log.h"
#include "engine/core/input/ime_state.h"
#include "engine/core/input/win32/text_input.h"
#include "engine/core/system/win32/main_window.h"

int InitCharBuffer() {
  LogWrite("文字コードバッファの初期化を行います... ");
  ClearTextInputState();
  LogWrite("完了しました\n");
  return 0;
}

int DeleteAllStringEntries() {
  g_ImeState.activeTextEntry = -1;
  // The window is going: nothing will ask for the candidate list again.
  FreeImeCandidateList();
  return 0;
}

int IsImeEnabled() { return g_ImeState.enabled != 0 ? 1 : 0; }

int EnableIme(int flag) {
  if (flag == g_ImeState.enabled) return 0;
  if (g_SystemDlls.WINNLSEnableIME != nullptr) g_SystemDlls.WINNLSEnableIME(GetMainWindow(), flag);
  g_ImeState.enabled = flag;
  if (flag == 0) ForgetImeInput();
  return 0;
}
