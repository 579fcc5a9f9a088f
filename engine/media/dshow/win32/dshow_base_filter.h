// The base of the library's filters: IBaseFilter with its state (stopped, paused,
// running), its reference clock, its graph and name, and its pins, which a derived filter
// names through GetPinCount and GetPin. State changes reach every connected pin: Active
// on leaving the stopped state, Run with the stream's start time, Inactive on stopping.
#pragma once

#include <windows.h>

#include <strmif.h>

#include "engine/media/dshow/win32/dshow_lock.h"
#include "engine/media/dshow/win32/dshow_unknown.h"

class D_CBasePin;

class D_CBaseFilter : public D_CUnknown, public IBaseFilter {
 public:
  // lock: the filter's state lock, owned by the derived filter and shared with its pins.
  D_CBaseFilter(const char* name, IUnknown* outer, D_CCritSec* lock, REFCLSID clsid);
  ~D_CBaseFilter() override;

  D_DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;

  // IPersist
  HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
  // IMediaFilter
  HRESULT STDMETHODCALLTYPE Stop() override;
  HRESULT STDMETHODCALLTYPE Pause() override;
  HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME start) override;
  HRESULT STDMETHODCALLTYPE GetState(DWORD milliseconds, FILTER_STATE* state) override;
  HRESULT STDMETHODCALLTYPE SetSyncSource(IReferenceClock* clock) override;
  HRESULT STDMETHODCALLTYPE GetSyncSource(IReferenceClock** clock) override;
  // IBaseFilter
  HRESULT STDMETHODCALLTYPE EnumPins(IEnumPins** pins) override;
  HRESULT STDMETHODCALLTYPE FindPin(LPCWSTR id, IPin** pin) override;
  HRESULT STDMETHODCALLTYPE QueryFilterInfo(FILTER_INFO* info) override;
  HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
  HRESULT STDMETHODCALLTYPE QueryVendorInfo(LPWSTR* info) override;

  virtual int GetPinCount() = 0;
  // The pin at index, without a reference; null past the last.
  virtual D_CBasePin* GetPin(int index) = 0;

  // Sends an event to the graph's event sink: S_OK, or E_NOTIMPL outside a graph.
  HRESULT NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2);
  FILTER_STATE GetFilterState() const { return m_state; }
  IFilterGraph* GetFilterGraph() const { return m_graph; }
  D_CCritSec* GetFilterLock() const { return m_lock; }

 protected:
  D_CCritSec* m_lock;
  FILTER_STATE m_state;
  IReferenceClock* m_clock;  // with a reference; null runs the graph unclocked
  REFERENCE_TIME m_start;    // the stream time origin given to Run
  // The graph and its event sink hold this filter; the filter keeps no reference to them.
  IFilterGraph* m_graph;
  IMediaEventSink* m_sink;
  WCHAR m_name[MAX_FILTER_NAME];
  CLSID m_clsid;
};
