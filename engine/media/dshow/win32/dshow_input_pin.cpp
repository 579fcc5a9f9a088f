#include "engine/media/dshow/win32/dshow_input_pin.h"

#include <uuids.h>

#include "engine/media/dshow/win32/dshow_base_filter.h"

D_CBaseInputPin::D_CBaseInputPin(const char* objectName, D_CBaseFilter* filter, D_CCritSec* lock, LPCWSTR pinName)
    : D_CBasePin(objectName, filter, lock, pinName, PINDIR_INPUT),
      m_allocator(nullptr),
      m_readOnly(0),
      m_flushing(0),
      m_atEndOfStream(0) {}

D_CBaseInputPin::~D_CBaseInputPin() {
  if (m_allocator != nullptr) m_allocator->Release();
}

HRESULT STDMETHODCALLTYPE D_CBaseInputPin::NonDelegatingQueryInterface(REFIID iid, void** out) {
  if (out != nullptr && IsEqualIID(iid, IID_IMemInputPin)) return GetInterface(static_cast<IMemInputPin*>(this), out);
  return D_CBasePin::NonDelegatingQueryInterface(iid, out);
}

HRESULT STDMETHODCALLTYPE D_CBaseInputPin::GetAllocator(IMemAllocator** allocator) {
  if (allocator == nullptr) return E_POINTER;
  D_CAutoLock lock(m_lock);
  if (m_allocator == nullptr) {
    const HRESULT hr = CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                                        reinterpret_cast<void**>(&m_allocator));
    if (FAILED(hr)) {
      m_allocator = nullptr;
      *allocator = nullptr;
      return hr;
    }
  }
  *allocator = m_allocator;
  m_allocator->AddRef();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CBaseInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) {
  if (allocator == nullptr) return E_POINTER;
  D_CAutoLock lock(m_lock);
  allocator->AddRef();
  if (m_allocator != nullptr) m_allocator->Release();
  m_allocator = allocator;
  m_readOnly = readOnly ? 1 : 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CBaseInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) { return E_NOTIMPL; }

HRESULT D_CBaseInputPin::CheckStreaming() {
  if (m_filter->GetFilterState() == State_Stopped || m_flushing || m_atEndOfStream) return VFW_E_WRONG_STATE;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CBaseInputPin::Receive(IMediaSample* sample) {
  if (sample == nullptr) return E_POINTER;
  return CheckStreaming();
}

HRESULT STDMETHODCALLTYPE D_CBaseInputPin::ReceiveMultiple(IMediaSample** samples, long count, long* processed) {
  if (samples == nullptr || processed == nullptr) return E_POINTER;
  *processed = 0;
  HRESULT hr = S_OK;
  while (*processed < count) {
    hr = Receive(samples[*processed]);
    if (hr != S_OK) break;
    ++*processed;
  }
  return hr;
}

HRESULT STDMETHODCALLTYPE D_CBaseInputPin::ReceiveCanBlock() { return S_OK; }

HRESULT STDMETHODCALLTYPE D_CBaseInputPin::EndOfStream() {
  if (m_flushing) return VFW_E_WRONG_STATE;
  m_atEndOfStream = 1;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CBaseInputPin::BeginFlush() {
  m_flushing = 1;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CBaseInputPin::EndFlush() {
  m_flushing = 0;
  m_atEndOfStream = 0;
  return S_OK;
}

HRESULT D_CBaseInputPin::CheckConnect(IPin* pin) { return D_CBasePin::CheckConnect(pin); }

HRESULT D_CBaseInputPin::BreakConnect() {
  if (m_allocator != nullptr) {
    m_allocator->Decommit();
    m_allocator->Release();
    m_allocator = nullptr;
  }
  return S_OK;
}

HRESULT D_CBaseInputPin::Inactive() {
  m_atEndOfStream = 0;
  m_flushing = 0;
  if (m_allocator != nullptr) m_allocator->Decommit();
  return S_OK;
}
