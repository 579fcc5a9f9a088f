#include "engine/graphics/device/win32/direct_draw_early.h"

#include "engine/core/base/win32/system_dll_table.h"

#include <ddraw.h>

namespace {

struct EarlyCreation {
  HANDLE thread;
  void* object;
  HRESULT created;
  HRESULT initialised;
};

EarlyCreation g_early = {};

DWORD WINAPI CreateOnWorker(void*) {
  if (FAILED(g_SystemDlls.CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
    g_early.created = E_FAIL;
    return 0;
  }
  g_early.created = g_SystemDlls.CoCreateInstance(CLSID_DirectDraw7, nullptr,
                                                  CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                                  IID_IDirectDraw7, &g_early.object);
  if (SUCCEEDED(g_early.created) && g_early.object != nullptr)
    g_early.initialised = static_cast<IDirectDraw7*>(g_early.object)->Initialize(nullptr);
  // The main thread keeps the apartment, so the object stays usable there.
  g_SystemDlls.CoUninitialize();
  return 0;
}

}  // namespace

void BeginDirectDrawCreation() {
  if (g_early.thread != nullptr || g_SystemDlls.CoInitializeEx == nullptr || g_SystemDlls.CoCreateInstance == nullptr ||
      g_SystemDlls.CoUninitialize == nullptr)
    return;
  g_early = EarlyCreation{};
  g_early.created = E_FAIL;
  g_early.initialised = E_FAIL;
  g_early.thread = CreateThread(nullptr, 0, CreateOnWorker, nullptr, 0, nullptr);
}

int TakeEarlyDirectDraw(void** object, int32_t* created, int32_t* initialised) {
  if (g_early.thread == nullptr) return 0;
  WaitForSingleObject(g_early.thread, INFINITE);
  CloseHandle(g_early.thread);
  *object = g_early.object;
  *created = g_early.created;
  *initialised = g_early.initialised;
  g_early = EarlyCreation{};
  return 1;
}

void DiscardEarlyDirectDraw() {
  void* object = nullptr;
  int32_t created = 0, initialised = 0;
  if (TakeEarlyDirectDraw(&object, &created, &initialised) && object != nullptr)
    static_cast<IUnknown*>(object)->Release();
}
