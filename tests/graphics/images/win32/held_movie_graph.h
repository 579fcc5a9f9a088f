// A movie graph for tests: the system's filter graph wrapped so that its build (Render,
// RenderFile) and its stop wait until the test lets them go, and what they do then: fail
// the build, or build the graph for real, reading the file slowly before or after if
// wanted. Made by MakeHeldMovieGraph through the library's graph maker
// (movie_graph_render.h).
#pragma once

#include <windows.h>

#include <control.h>
#include <strmif.h>

#include "engine/media/movie/win32/movie_graph_render.h"

namespace held_graph {

enum class AfterHold {
  kFail,    // the build fails (E_ABORT) once let go
  kRender,  // the build is made for real once let go
};

struct Settings {
  HANDLE buildGoes = nullptr;  // set: a held build goes on (null: it does not wait)
  HANDLE stopGoes = nullptr;   // set: a held stop goes on (null: it does not wait)
  AfterHold after = AfterHold::kFail;
  // Reads of the file, one byte every readEvery ms through the source's pin, as a slow
  // parser would: for this long before the build goes on, and for this long after it
  // was made for real.
  DWORD slowReadMilliseconds = 0;
  DWORD readAfterMilliseconds = 0;
  DWORD readEvery = 400;
};

inline Settings& Current() {
  static Settings settings;
  return settings;
}
inline volatile LONG& LiveGraphs() {
  static volatile LONG live = 0;
  return live;
}

inline void WaitFor(HANDLE event) {
  if (event != nullptr) WaitForSingleObject(event, INFINITE);
}

// The graph's IMediaControl with a stop that waits.
class HeldControl : public IMediaControl {
 public:
  HeldControl(IUnknown* graph, IMediaControl* inner) : graph_(graph), inner_(inner) {}
  virtual ~HeldControl() { inner_->Release(); }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override { return graph_->QueryInterface(iid, out); }
  ULONG STDMETHODCALLTYPE AddRef() override { return graph_->AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return graph_->Release(); }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return inner_->GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
    return inner_->GetTypeInfo(index, lcid, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
    return inner_->GetIDsOfNames(iid, names, count, lcid, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* exception, UINT* error) override {
    return inner_->Invoke(id, iid, lcid, flags, params, result, exception, error);
  }
  HRESULT STDMETHODCALLTYPE Run() override { return inner_->Run(); }
  HRESULT STDMETHODCALLTYPE Pause() override { return inner_->Pause(); }
  HRESULT STDMETHODCALLTYPE Stop() override {
    WaitFor(Current().stopGoes);
    return inner_->Stop();
  }
  HRESULT STDMETHODCALLTYPE GetState(LONG timeout, OAFilterState* state) override {
    return inner_->GetState(timeout, state);
  }
  HRESULT STDMETHODCALLTYPE RenderFile(BSTR name) override { return inner_->RenderFile(name); }
  HRESULT STDMETHODCALLTYPE AddSourceFilter(BSTR name, IDispatch** filter) override {
    return inner_->AddSourceFilter(name, filter);
  }
  HRESULT STDMETHODCALLTYPE get_FilterCollection(IDispatch** collection) override {
    return inner_->get_FilterCollection(collection);
  }
  HRESULT STDMETHODCALLTYPE get_RegFilterCollection(IDispatch** collection) override {
    return inner_->get_RegFilterCollection(collection);
  }
  HRESULT STDMETHODCALLTYPE StopWhenReady() override { return inner_->StopWhenReady(); }

 private:
  IUnknown* graph_;
  IMediaControl* inner_;
};

class HeldGraph : public IGraphBuilder {
 public:
  explicit HeldGraph(IGraphBuilder* inner) : inner_(inner), control_(nullptr) {
    InterlockedIncrement(&LiveGraphs());
    IMediaControl* control = nullptr;
    if (SUCCEEDED(inner_->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control)))) {
      control_ = new HeldControl(this, control);
    }
  }
  virtual ~HeldGraph() {
    delete control_;
    inner_->Release();
    InterlockedDecrement(&LiveGraphs());
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IFilterGraph) || IsEqualIID(iid, IID_IGraphBuilder)) {
      *out = static_cast<IGraphBuilder*>(this);
      AddRef();
      return S_OK;
    }
    if (IsEqualIID(iid, IID_IMediaControl) && control_ != nullptr) {
      *out = control_;
      AddRef();
      return S_OK;
    }
    return inner_->QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE AddFilter(IBaseFilter* filter, LPCWSTR name) override {
    return inner_->AddFilter(filter, name);
  }
  HRESULT STDMETHODCALLTYPE RemoveFilter(IBaseFilter* filter) override { return inner_->RemoveFilter(filter); }
  HRESULT STDMETHODCALLTYPE EnumFilters(IEnumFilters** filters) override { return inner_->EnumFilters(filters); }
  HRESULT STDMETHODCALLTYPE FindFilterByName(LPCWSTR name, IBaseFilter** filter) override {
    return inner_->FindFilterByName(name, filter);
  }
  HRESULT STDMETHODCALLTYPE ConnectDirect(IPin* out, IPin* in, const AM_MEDIA_TYPE* type) override {
    return inner_->ConnectDirect(out, in, type);
  }
  HRESULT STDMETHODCALLTYPE Reconnect(IPin* pin) override { return inner_->Reconnect(pin); }
  HRESULT STDMETHODCALLTYPE Disconnect(IPin* pin) override { return inner_->Disconnect(pin); }
  HRESULT STDMETHODCALLTYPE SetDefaultSyncSource() override { return inner_->SetDefaultSyncSource(); }
  HRESULT STDMETHODCALLTYPE Connect(IPin* out, IPin* in) override { return inner_->Connect(out, in); }
  HRESULT STDMETHODCALLTYPE Render(IPin* out) override {
    ReadSlowly(out, Current().slowReadMilliseconds);
    WaitFor(Current().buildGoes);
    if (Current().after != AfterHold::kRender) return E_ABORT;
    const HRESULT hr = inner_->Render(out);
    ReadSlowly(out, Current().readAfterMilliseconds);
    return hr;
  }
  // A build by the file's name reads nothing through a source of the library's: its slow
  // part is a wait as long.
  HRESULT STDMETHODCALLTYPE RenderFile(LPCWSTR file, LPCWSTR playList) override {
    Sleep(Current().slowReadMilliseconds);
    WaitFor(Current().buildGoes);
    if (Current().after != AfterHold::kRender) return E_ABORT;
    const HRESULT hr = inner_->RenderFile(file, playList);
    Sleep(Current().readAfterMilliseconds);
    return hr;
  }
  HRESULT STDMETHODCALLTYPE AddSourceFilter(LPCWSTR file, LPCWSTR name, IBaseFilter** filter) override {
    return inner_->AddSourceFilter(file, name, filter);
  }
  HRESULT STDMETHODCALLTYPE SetLogFile(DWORD_PTR file) override { return inner_->SetLogFile(file); }
  HRESULT STDMETHODCALLTYPE Abort() override { return inner_->Abort(); }
  HRESULT STDMETHODCALLTYPE ShouldOperationContinue() override { return inner_->ShouldOperationContinue(); }

 private:
  static void ReadSlowly(IPin* out, DWORD milliseconds) {
    if (milliseconds == 0) return;
    IAsyncReader* reader = nullptr;
    if (FAILED(out->QueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&reader)))) return;
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (LONGLONG at = 0; GetTickCount64() < end; ++at) {
      BYTE byte = 0;
      reader->SyncRead(at, 1, &byte);
      Sleep(Current().readEvery);
    }
    reader->Release();
  }

  IGraphBuilder* inner_;
  HeldControl* control_;
  volatile LONG references_ = 1;
};

// The library's graph maker for it.
inline HRESULT MakeHeldMovieGraph(IGraphBuilder** graph) {
  SetMovieGraphMaker(nullptr);
  IGraphBuilder* inner = nullptr;
  const HRESULT made = MakeMovieGraph(&inner);
  SetMovieGraphMaker(MakeHeldMovieGraph);
  if (FAILED(made)) return made;
  *graph = new HeldGraph(inner);
  return S_OK;
}

}  // namespace held_graph
