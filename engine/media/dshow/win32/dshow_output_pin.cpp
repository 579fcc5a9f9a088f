#include "engine/media/dshow/win32/dshow_output_pin.h"

#include <uuids.h>

D_CBaseOutputPin::D_CBaseOutputPin(const char* objectName, D_CBaseFilter* filter, D_CCritSec* lock, LPCWSTR pinName)
    : D_CBasePin(objectName, filter, lock, pinName, PINDIR_OUTPUT), m_allocator(nullptr), m_input(nullptr) {}

D_CBaseOutputPin::~D_CBaseOutputPin() { BreakConnect(); }

HRESULT D_CBaseOutputPin::CheckConnect(IPin* pin) {
  HRESULT hr = D_CBasePin::CheckConnect(pin);
  if (FAILED(hr)) return hr;
  if (m_input != nullptr) m_input->Release();
  m_input = nullptr;
  hr = pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&m_input));
  if (FAILED(hr)) {
    m_input = nullptr;
    return E_NOINTERFACE;
  }
  return S_OK;
}

HRESULT D_CBaseOutputPin::CompleteConnect(IPin*) {
  if (m_allocator != nullptr) m_allocator->Release();
  m_allocator = nullptr;
  return DecideAllocator(m_input, &m_allocator);
}

HRESULT D_CBaseOutputPin::DecideAllocator(IMemInputPin* input, IMemAllocator** allocator) {
  ALLOCATOR_PROPERTIES request = {};
  input->GetAllocatorRequirements(&request);
  if (request.cbAlign == 0) request.cbAlign = 1;
  *allocator = nullptr;
  HRESULT hr = input->GetAllocator(allocator);
  if (SUCCEEDED(hr)) {
    hr = DecideBufferSize(*allocator, &request);
    if (SUCCEEDED(hr)) hr = input->NotifyAllocator(*allocator, FALSE);
    if (SUCCEEDED(hr)) return S_OK;
    (*allocator)->Release();
    *allocator = nullptr;
  }
  hr = CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                        reinterpret_cast<void**>(allocator));
  if (FAILED(hr)) {
    *allocator = nullptr;
    return hr;
  }
  hr = DecideBufferSize(*allocator, &request);
  if (SUCCEEDED(hr)) hr = input->NotifyAllocator(*allocator, FALSE);
  if (SUCCEEDED(hr)) return S_OK;
  (*allocator)->Release();
  *allocator = nullptr;
  return hr;
}

HRESULT D_CBaseOutputPin::GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                                            DWORD flags) {
  if (m_allocator == nullptr) return VFW_E_NO_ALLOCATOR;
  return m_allocator->GetBuffer(sample, start, stop, flags);
}

HRESULT D_CBaseOutputPin::Deliver(IMediaSample* sample) {
  if (m_input == nullptr) return VFW_E_NOT_CONNECTED;
  return m_input->Receive(sample);
}

HRESULT D_CBaseOutputPin::DeliverEndOfStream() {
  if (m_connected == nullptr) return VFW_E_NOT_CONNECTED;
  return m_connected->EndOfStream();
}

HRESULT D_CBaseOutputPin::DeliverBeginFlush() {
  if (m_connected == nullptr) return VFW_E_NOT_CONNECTED;
  return m_connected->BeginFlush();
}

HRESULT D_CBaseOutputPin::DeliverEndFlush() {
  if (m_connected == nullptr) return VFW_E_NOT_CONNECTED;
  return m_connected->EndFlush();
}

HRESULT D_CBaseOutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
  if (m_connected == nullptr) return VFW_E_NOT_CONNECTED;
  return m_connected->NewSegment(start, stop, rate);
}

HRESULT D_CBaseOutputPin::BreakConnect() {
  if (m_allocator != nullptr) {
    m_allocator->Decommit();
    m_allocator->Release();
    m_allocator = nullptr;
  }
  if (m_input != nullptr) {
    m_input->Release();
    m_input = nullptr;
  }
  return S_OK;
}

HRESULT D_CBaseOutputPin::Active() { return m_allocator != nullptr ? m_allocator->Commit() : VFW_E_NO_ALLOCATOR; }

HRESULT D_CBaseOutputPin::Inactive() { return m_allocator != nullptr ? m_allocator->Decommit() : S_OK; }
