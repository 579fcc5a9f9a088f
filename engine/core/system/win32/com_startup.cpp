#include "engine/core/base/win32/system_dll_table.h"

#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/system/system_startup.h"

int InitializeCom() {
  if (IsComStarted()) return -1;
  LogWrite("ＣＯＭの初期化... ");
  const HRESULT result = g_SystemDlls.CoInitializeEx != nullptr ? g_SystemDlls.CoInitializeEx(nullptr, 0) : E_FAIL;
  if (FAILED(result)) {
    LogWrite("ＣＯＭの初期化に失敗しました\n");
    return -1;
  }
  LogWrite("成功しました\n");
  SetComStarted(1);
  return 0;
}

int TerminateCom() {
  if (!IsComStarted()) return -1;
  if (g_SystemDlls.CoUninitialize != nullptr) g_SystemDlls.CoUninitialize();
  LogWrite("ＣＯＭを終了... 完了\n");
  SetComStarted(0);
  return 0;
}
