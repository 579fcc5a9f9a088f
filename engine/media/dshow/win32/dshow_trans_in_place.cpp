#include "engine/media/dshow/win32/dshow_trans_in_place.h"

#include <cstring>
#include <new>

#include "engine/media/dshow/win32/dshow_media_type.h"

D_CTransInPlaceInputPin::D_CTransInPlaceInputPin(const char* objectName, D_CTransInPlaceFilter* filter,
                                                 D_CCritSec* lock, LPCWSTR pinName)
    : D_CBaseInputPin(objectName, filter, lock, pinName), m_transform(filter) {}

HRESULT D_CTransInPlaceInputPin::CheckMediaType(const AM_MEDIA_TYPE* type) {
  if (type == nullptr) return E_POINTER;
  HRESULT hr = m_transform->CheckInputType(type);
  if (hr != S_OK) return hr;
  D_CTransInPlaceOutputPin* output = m_transform->OutputPin();
  if (output->IsConnected() && output->GetConnected()->QueryAccept(type) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CTransInPlaceInputPin::EnumMediaTypes(IEnumMediaTypes** types) {
  D_CTransInPlaceOutputPin* output = m_transform->OutputPin();
  if (output->IsConnected()) return output->GetConnected()->EnumMediaTypes(types);
  return D_CBaseInputPin::EnumMediaTypes(types);
}

HRESULT STDMETHODCALLTYPE D_CTransInPlaceInputPin::Receive(IMediaSample* sample) {
  D_CAutoLock lock(&m_transform->m_receiveLock);
  const HRESULT hr = D_CBaseInputPin::Receive(sample);
  if (hr != S_OK) return hr;
  return m_transform->Receive(sample);
}

HRESULT STDMETHODCALLTYPE D_CTransInPlaceInputPin::EndOfStream() {
  D_CAutoLock lock(&m_transform->m_receiveLock);
  const HRESULT hr = D_CBaseInputPin::EndOfStream();
  if (hr != S_OK) return hr;
  D_CTransInPlaceOutputPin* output = m_transform->OutputPin();
  return output->IsConnected() ? output->DeliverEndOfStream() : S_OK;
}

HRESULT STDMETHODCALLTYPE D_CTransInPlaceInputPin::BeginFlush() {
  D_CBaseInputPin::BeginFlush();
  D_CTransInPlaceOutputPin* output = m_transform->OutputPin();
  return output->IsConnected() ? output->DeliverBeginFlush() : S_OK;
}

HRESULT STDMETHODCALLTYPE D_CTransInPlaceInputPin::EndFlush() {
  D_CBaseInputPin::EndFlush();
  D_CTransInPlaceOutputPin* output = m_transform->OutputPin();
  return output->IsConnected() ? output->DeliverEndFlush() : S_OK;
}

HRESULT STDMETHODCALLTYPE D_CTransInPlaceInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
  D_CBasePin::NewSegment(start, stop, rate);
  D_CTransInPlaceOutputPin* output = m_transform->OutputPin();
  return output->IsConnected() ? output->DeliverNewSegment(start, stop, rate) : S_OK;
}

D_CTransInPlaceOutputPin::D_CTransInPlaceOutputPin(const char* objectName, D_CTransInPlaceFilter* filter,
                                                   D_CCritSec* lock, LPCWSTR pinName)
    : D_CBaseOutputPin(objectName, filter, lock, pinName), m_transform(filter), m_seeking(GetOwner(), nullptr) {}

HRESULT STDMETHODCALLTYPE D_CTransInPlaceOutputPin::NonDelegatingQueryInterface(REFIID iid, void** out) {
  if (out != nullptr && IsEqualIID(iid, IID_IMediaSeeking)) {
    m_seeking.SetInput(m_transform->InputPin());
    return GetInterface(&m_seeking, out);
  }
  return D_CBaseOutputPin::NonDelegatingQueryInterface(iid, out);
}

HRESULT D_CTransInPlaceOutputPin::CheckMediaType(const AM_MEDIA_TYPE* type) {
  if (type == nullptr) return E_POINTER;
  D_CTransInPlaceInputPin* input = m_transform->InputPin();
  if (!input->IsConnected()) return VFW_E_NOT_CONNECTED;
  if (m_transform->CheckInputType(type) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
  return SameMediaType(type, &input->CurrentMediaType()) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT D_CTransInPlaceOutputPin::GetMediaType(int position, AM_MEDIA_TYPE* type) {
  if (position < 0) return E_INVALIDARG;
  D_CTransInPlaceInputPin* input = m_transform->InputPin();
  if (!input->IsConnected()) return E_UNEXPECTED;
  if (position > 0) return VFW_S_NO_MORE_ITEMS;
  return CopyMediaTypeFields(type, &input->CurrentMediaType());
}

HRESULT D_CTransInPlaceOutputPin::DecideAllocator(IMemInputPin* input, IMemAllocator** allocator) {
  D_CTransInPlaceInputPin* ownInput = m_transform->InputPin();
  IMemAllocator* shared = ownInput->CurrentAllocator();
  if (shared != nullptr && SUCCEEDED(input->NotifyAllocator(shared, ownInput->IsReadOnly()))) {
    *allocator = shared;
    shared->AddRef();
    return S_OK;
  }
  return D_CBaseOutputPin::DecideAllocator(input, allocator);
}

HRESULT D_CTransInPlaceOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
  ALLOCATOR_PROPERTIES wanted = *request;
  IMemAllocator* upstream = m_transform->InputPin()->CurrentAllocator();
  ALLOCATOR_PROPERTIES input = {};
  if (upstream != nullptr && SUCCEEDED(upstream->GetProperties(&input))) {
    if (wanted.cBuffers < input.cBuffers) wanted.cBuffers = input.cBuffers;
    if (wanted.cbBuffer < input.cbBuffer) wanted.cbBuffer = input.cbBuffer;
  }
  if (wanted.cBuffers < 1) wanted.cBuffers = 1;
  if (wanted.cbBuffer < 1) wanted.cbBuffer = 65536;
  if (wanted.cbAlign < 1) wanted.cbAlign = 1;
  ALLOCATOR_PROPERTIES actual = {};
  const HRESULT hr = allocator->SetProperties(&wanted, &actual);
  if (FAILED(hr)) return hr;
  return actual.cbBuffer < wanted.cbBuffer ? E_FAIL : S_OK;
}

D_CTransInPlaceFilter::D_CTransInPlaceFilter(const char* name, IUnknown* outer, REFCLSID clsid)
    : D_CBaseFilter(name, outer, &m_filterLock, clsid), m_input(nullptr), m_output(nullptr) {}

D_CTransInPlaceFilter::~D_CTransInPlaceFilter() {
  delete m_output;
  delete m_input;
}

D_CTransInPlaceInputPin* D_CTransInPlaceFilter::MakeInputPin() {
  return new (std::nothrow) D_CTransInPlaceInputPin("D_CTransInPlaceInputPin", this, &m_filterLock, L"Input");
}

D_CTransInPlaceOutputPin* D_CTransInPlaceFilter::MakeOutputPin() {
  return new (std::nothrow) D_CTransInPlaceOutputPin("D_CTransInPlaceOutputPin", this, &m_filterLock, L"Output");
}

D_CTransInPlaceInputPin* D_CTransInPlaceFilter::InputPin() {
  D_CAutoLock lock(&m_filterLock);
  if (m_input == nullptr) m_input = MakeInputPin();
  return m_input;
}

D_CTransInPlaceOutputPin* D_CTransInPlaceFilter::OutputPin() {
  D_CAutoLock lock(&m_filterLock);
  if (m_output == nullptr) m_output = MakeOutputPin();
  return m_output;
}

int D_CTransInPlaceFilter::GetPinCount() { return InputPin() != nullptr && OutputPin() != nullptr ? 2 : 0; }

D_CBasePin* D_CTransInPlaceFilter::GetPin(int index) {
  if (GetPinCount() != 2) return nullptr;
  if (index == 0) return m_input;
  if (index == 1) return m_output;
  return nullptr;
}

IMediaSample* D_CTransInPlaceFilter::CopySample(IMediaSample* source) {
  IMediaSample* copy = nullptr;
  if (FAILED(m_output->GetDeliveryBuffer(&copy, nullptr, nullptr, 0)) || copy == nullptr) return nullptr;
  BYTE* from = nullptr;
  BYTE* to = nullptr;
  if (FAILED(source->GetPointer(&from)) || FAILED(copy->GetPointer(&to))) {
    copy->Release();
    return nullptr;
  }
  long length = source->GetActualDataLength();
  if (length > copy->GetSize()) length = copy->GetSize();
  if (length < 0) length = 0;
  std::memcpy(to, from, static_cast<size_t>(length));
  copy->SetActualDataLength(length);
  REFERENCE_TIME start = 0;
  REFERENCE_TIME stop = 0;
  const HRESULT times = source->GetTime(&start, &stop);
  if (times == S_OK) {
    copy->SetTime(&start, &stop);
  } else if (times == VFW_S_NO_STOP_TIME) {
    copy->SetTime(&start, nullptr);
  }
  LONGLONG mediaStart = 0;
  LONGLONG mediaStop = 0;
  if (source->GetMediaTime(&mediaStart, &mediaStop) == S_OK) copy->SetMediaTime(&mediaStart, &mediaStop);
  copy->SetSyncPoint(source->IsSyncPoint() == S_OK);
  copy->SetPreroll(source->IsPreroll() == S_OK);
  copy->SetDiscontinuity(source->IsDiscontinuity() == S_OK);
  AM_MEDIA_TYPE* type = nullptr;
  if (source->GetMediaType(&type) == S_OK && type != nullptr) {
    copy->SetMediaType(type);
    DeleteMediaType(type);
  }
  return copy;
}

HRESULT D_CTransInPlaceFilter::Receive(IMediaSample* sample) {
  if (sample == nullptr) return E_POINTER;
  IMediaSample2* extended = nullptr;
  if (SUCCEEDED(sample->QueryInterface(IID_IMediaSample2, reinterpret_cast<void**>(&extended)))) {
    AM_SAMPLE2_PROPERTIES properties = {};
    const HRESULT hr = extended->GetProperties(sizeof properties, reinterpret_cast<BYTE*>(&properties));
    extended->Release();
    if (SUCCEEDED(hr) && properties.dwStreamId != AM_STREAM_MEDIA) {
      return m_output->IsConnected() ? m_output->Deliver(sample) : S_OK;
    }
  }
  IMediaSample* work = sample;
  const bool copied = m_output->IsConnected() && m_output->CurrentAllocator() != m_input->CurrentAllocator();
  if (copied) {
    work = CopySample(sample);
    if (work == nullptr) return E_UNEXPECTED;
  }
  HRESULT hr = Transform(work);
  if (hr == S_OK) {
    hr = m_output->IsConnected() ? m_output->Deliver(work) : S_OK;
  } else if (hr == S_FALSE) {
    hr = S_OK;
  }
  if (copied) work->Release();
  return hr;
}
