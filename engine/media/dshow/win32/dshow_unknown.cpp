#include "engine/media/dshow/win32/dshow_unknown.h"

namespace {

volatile LONG g_liveObjects = 0;

}  // namespace

D_CUnknown::D_CUnknown(const char* name, IUnknown* outer)
    : m_owner(outer != nullptr ? outer : reinterpret_cast<IUnknown*>(static_cast<INonDelegatingUnknown*>(this))),
      m_name(name),
      m_references(0) {
  InterlockedIncrement(&g_liveObjects);
}

D_CUnknown::~D_CUnknown() { InterlockedDecrement(&g_liveObjects); }

HRESULT STDMETHODCALLTYPE D_CUnknown::NonDelegatingQueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown)) {
    *out = static_cast<INonDelegatingUnknown*>(this);
    NonDelegatingAddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE D_CUnknown::NonDelegatingAddRef() {
  return static_cast<ULONG>(InterlockedIncrement(&m_references));
}

ULONG STDMETHODCALLTYPE D_CUnknown::NonDelegatingRelease() {
  const LONG left = InterlockedDecrement(&m_references);
  if (left == 0) {
    // Guards against a destructor that takes and drops a reference to itself.
    m_references = 1;
    delete this;
    return 0;
  }
  return static_cast<ULONG>(left);
}

LONG GetLiveDirectShowObjectCount() { return InterlockedCompareExchange(&g_liveObjects, 0, 0); }

HRESULT GetInterface(IUnknown* unknown, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = unknown;
  unknown->AddRef();
  return S_OK;
}
