#include "engine/media/dshow/win32/dshow_base_filter.h"

#include <cwchar>
#include <new>

#include "engine/media/dshow/win32/dshow_base_pin.h"
#include "engine/media/dshow/win32/dshow_enumerators.h"

D_CBaseFilter::D_CBaseFilter(const char* name, IUnknown* outer, D_CCritSec* lock, REFCLSID clsid)
    : D_CUnknown(name, outer),
      m_lock(lock),
      m_state(State_Stopped),
      m_clock(nullptr),
      m_start(0),
      m_graph(nullptr),
      m_sink(nullptr),
      m_name{},
      m_clsid(clsid) {}

D_CBaseFilter::~D_CBaseFilter() {
  if (m_clock != nullptr) m_clock->Release();
}

HRESULT STDMETHODCALLTYPE D_CBaseFilter::NonDelegatingQueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  if (IsEqualIID(iid, IID_IBaseFilter) || IsEqualIID(iid, IID_IMediaFilter) || IsEqualIID(iid, IID_IPersist)) {
    return GetInterface(static_cast<IBaseFilter*>(this), out);
  }
  return D_CUnknown::NonDelegatingQueryInterface(iid, out);
}

HRESULT STDMETHODCALLTYPE D_CBaseFilter::GetClassID(CLSID* clsid) {
  if (clsid == nullptr) return E_POINTER;
  *clsid = m_clsid;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CBaseFilter::Stop() {
  D_CAutoLock lock(m_lock);
  HRESULT result = S_OK;
  if (m_state != State_Stopped) {
    for (int i = 0; i < GetPinCount(); ++i) {
      D_CBasePin* pin = GetPin(i);
      if (pin->IsConnected()) {
        const HRESULT hr = pin->Inactive();
        if (FAILED(hr) && SUCCEEDED(result)) result = hr;
      }
    }
  }
  m_state = State_Stopped;
  return result;
}

HRESULT STDMETHODCALLTYPE D_CBaseFilter::Pause() {
  D_CAutoLock lock(m_lock);
  if (m_state == State_Stopped) {
    for (int i = 0; i < GetPinCount(); ++i) {
      D_CBasePin* pin = GetPin(i);
      if (!pin->IsConnected()) continue;
      const HRESULT hr = pin->Active();
      if (FAILED(hr)) return hr;
    }
  }
  m_state = State_Paused;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CBaseFilter::Run(REFERENCE_TIME start) {
  D_CAutoLock lock(m_lock);
  m_start = start;
  if (m_state == State_Stopped) {
    const HRESULT hr = Pause();
    if (FAILED(hr)) return hr;
  }
  if (m_state != State_Running) {
    for (int i = 0; i < GetPinCount(); ++i) {
      D_CBasePin* pin = GetPin(i);
      if (!pin->IsConnected()) continue;
      const HRESULT hr = pin->Run(start);
      if (FAILED(hr)) return hr;
    }
  }
  m_state = State_Running;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CBaseFilter::GetState(DWORD, FILTER_STATE* state) {
  if (state == nullptr) return E_POINTER;
  *state = m_state;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CBaseFilter::SetSyncSource(IReferenceClock* clock) {
  D_CAutoLock lock(m_lock);
  if (clock != nullptr) clock->AddRef();
  if (m_clock != nullptr) m_clock->Release();
  m_clock = clock;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CBaseFilter::GetSyncSource(IReferenceClock** clock) {
  if (clock == nullptr) return E_POINTER;
  D_CAutoLock lock(m_lock);
  *clock = m_clock;
  if (m_clock != nullptr) m_clock->AddRef();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CBaseFilter::EnumPins(IEnumPins** pins) {
  if (pins == nullptr) return E_POINTER;
  D_CEnumPins* enumerator = new (std::nothrow) D_CEnumPins(this, 0);
  if (enumerator == nullptr) return E_OUTOFMEMORY;
  return enumerator->NonDelegatingQueryInterface(IID_IEnumPins, reinterpret_cast<void**>(pins));
}

HRESULT STDMETHODCALLTYPE D_CBaseFilter::FindPin(LPCWSTR id, IPin** pin) {
  if (id == nullptr || pin == nullptr) return E_POINTER;
  D_CAutoLock lock(m_lock);
  for (int i = 0; i < GetPinCount(); ++i) {
    D_CBasePin* candidate = GetPin(i);
    LPWSTR name = nullptr;
    if (FAILED(candidate->QueryId(&name))) continue;
    const bool same = std::wcscmp(name, id) == 0;
    CoTaskMemFree(name);
    if (same) {
      *pin = candidate;
      candidate->AddRef();
      return S_OK;
    }
  }
  *pin = nullptr;
  return VFW_E_NOT_FOUND;
}

HRESULT STDMETHODCALLTYPE D_CBaseFilter::QueryFilterInfo(FILTER_INFO* info) {
  if (info == nullptr) return E_POINTER;
  std::wcsncpy(info->achName, m_name, MAX_FILTER_NAME - 1);
  info->achName[MAX_FILTER_NAME - 1] = 0;
  info->pGraph = m_graph;
  if (m_graph != nullptr) m_graph->AddRef();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CBaseFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) {
  D_CAutoLock lock(m_lock);
  m_graph = graph;
  m_sink = nullptr;
  m_name[0] = 0;
  if (graph != nullptr) {
    // The graph owns this filter: its sink is kept without a reference, as the graph is.
    if (SUCCEEDED(graph->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(&m_sink)))) m_sink->Release();
    if (name != nullptr) {
      std::wcsncpy(m_name, name, MAX_FILTER_NAME - 1);
      m_name[MAX_FILTER_NAME - 1] = 0;
    }
  }
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CBaseFilter::QueryVendorInfo(LPWSTR*) { return E_NOTIMPL; }

HRESULT D_CBaseFilter::NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2) {
  IMediaEventSink* sink = m_sink;
  if (sink == nullptr) return E_NOTIMPL;
  return sink->Notify(code, param1, param2);
}
