#include "engine/graphics/device/win32/direct_draw_worker.h"

#include "engine/core/base/win32/system_dll_table.h"

#include <ddraw.h>

namespace {

struct Creation {
  HANDLE thread;
  void* object;
  HRESULT created;
  HRESULT initialised;
};

Creation g_made = {};

DWORD WINAPI CreateOnWorker(void*) {
  if (FAILED(g_SystemDlls.CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
    g_made.created = E_FAIL;
    return 0;
  }
  g_made.created = g_SystemDlls.CoCreateInstance(CLSID_DirectDraw7, nullptr,
                                                 CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                                 IID_IDirectDraw7, &g_made.object);
  if (SUCCEEDED(g_made.created) && g_made.object != nullptr)
    g_made.initialised = static_cast<IDirectDraw7*>(g_made.object)->Initialize(nullptr);
  // The main thread keeps the apartment, so the object stays usable there.
  g_SystemDlls.CoUninitialize();
  return 0;
}

}  // namespace

void BeginDirectDrawCreation() {
  if (g_made.thread != nullptr || g_SystemDlls.CoInitializeEx == nullptr || g_SystemDlls.CoCreateInstance == nullptr ||
      g_SystemDlls.CoUninitialize == nullptr)
    return;
  g_made = Creation{};
  g_made.created = E_FAIL;
  g_made.initialised = E_FAIL;
  g_made.thread = CreateThread(nullptr, 0, CreateOnWorker, nullptr, 0, nullptr);
}

int IsDirectDrawCreationRunning() {
  return g_made.thread != nullptr && WaitForSingleObject(g_made.thread, 0) == WAIT_TIMEOUT ? 1 : 0;
}

int TakeMadeDirectDraw(void** object, int32_t* created, int32_t* initialised) {
  if (g_made.thread == nullptr) return 0;
  WaitForSingleObject(g_made.thread, INFINITE);
  CloseHandle(g_made.thread);
  *object = g_made.object;
  *created = g_made.created;
  *initialised = g_made.initialised;
  g_made = Creation{};
  return 1;
}

void DiscardMadeDirectDraw() {
  void* object = nullptr;
  int32_t created = 0, initialised = 0;
  if (TakeMadeDirectDraw(&object, &created, &initialised) && object != nullptr)
    static_cast<IUnknown*>(object)->Release();
}
