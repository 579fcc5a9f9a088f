#include "engine/graphics/device/win32/direct3d_early.h"

#include <windows.h>

#include <d3d9.h>

#include <cstring>

namespace {

struct EarlyDirect3D {
  HANDLE thread;
  HMODULE module;  // the worker's own reference to d3d9.dll, kept while its object lives
  IDirect3D9Ex* object;
  HRESULT created;
};

EarlyDirect3D g_earlyDirect3D = {};

DWORD WINAPI CreateDirect3DOnWorker(void*) {
  g_earlyDirect3D.module = LoadLibraryA("d3d9.dll");
  if (g_earlyDirect3D.module == nullptr) return 0;
  typedef HRESULT(WINAPI * Create9Ex)(UINT, IDirect3D9Ex**);
  const FARPROC address = GetProcAddress(g_earlyDirect3D.module, "Direct3DCreate9Ex");
  if (address == nullptr) return 0;
  // An entry point's address is copied bytewise rather than cast to its own type.
  Create9Ex create = nullptr;
  std::memcpy(&create, &address, sizeof create);
  g_earlyDirect3D.created = create(D3D_SDK_VERSION, &g_earlyDirect3D.object);
  return 0;
}

// Waits for the worker and hands its record over, leaving none begun.
EarlyDirect3D FinishDirect3DWorker() {
  WaitForSingleObject(g_earlyDirect3D.thread, INFINITE);
  CloseHandle(g_earlyDirect3D.thread);
  const EarlyDirect3D made = g_earlyDirect3D;
  g_earlyDirect3D = EarlyDirect3D{};
  return made;
}

}  // namespace

void BeginDirect3DCreation() {
  if (g_earlyDirect3D.thread != nullptr) return;
  g_earlyDirect3D = EarlyDirect3D{};
  g_earlyDirect3D.created = E_FAIL;
  g_earlyDirect3D.thread = CreateThread(nullptr, 0, CreateDirect3DOnWorker, nullptr, 0, nullptr);
}

int TakeEarlyDirect3D(void** object, int32_t* created) {
  if (g_earlyDirect3D.thread == nullptr) return 0;
  const EarlyDirect3D made = FinishDirect3DWorker();
  *object = made.object;
  *created = made.object != nullptr ? made.created : E_FAIL;
  // The graphics start holds d3d9.dll itself by now; the object keeps what it needs.
  if (made.module != nullptr) FreeLibrary(made.module);
  return 1;
}

void DiscardEarlyDirect3D() {
  if (g_earlyDirect3D.thread == nullptr) return;
  const EarlyDirect3D made = FinishDirect3DWorker();
  if (made.object != nullptr) made.object->Release();
  if (made.module != nullptr) FreeLibrary(made.module);
}
