#include "engine/media/dshow/win32/sample_grabber.h"

#include <cstring>
#include <new>

#include "engine/media/dshow/media_type_rules.h"
#include "engine/media/dshow/win32/dshow_media_type.h"

// {3A8D0C11-7E5B-4F2A-B6C9-2D4E8F1A0B73}
const IID IID_ISampleGrabberControl = {0x3a8d0c11, 0x7e5b, 0x4f2a, {0xb6, 0xc9, 0x2d, 0x4e, 0x8f, 0x1a, 0x0b, 0x73}};

namespace {

// {9C2E4B6A-1D3F-4A5C-8E7B-0F1A2B3C4D5E}
const CLSID kSampleGrabberClassId = {0x9c2e4b6a, 0x1d3f, 0x4a5c, {0x8e, 0x7b, 0x0f, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}};

}  // namespace

D_CSampleGrabber::D_CSampleGrabber(IUnknown* outer)
    : D_CTransInPlaceFilter("SampleGrabber", outer, kSampleGrabberClassId),
      m_accepted{},
      m_callback(nullptr),
      m_user(nullptr) {}

D_CSampleGrabber::~D_CSampleGrabber() { FreeMediaTypeFields(&m_accepted); }

HRESULT STDMETHODCALLTYPE D_CSampleGrabber::NonDelegatingQueryInterface(REFIID iid, void** out) {
  if (out != nullptr && IsEqualIID(iid, IID_ISampleGrabberControl)) {
    return GetInterface(static_cast<ISampleGrabberControl*>(this), out);
  }
  return D_CTransInPlaceFilter::NonDelegatingQueryInterface(iid, out);
}

D_CTransInPlaceInputPin* D_CSampleGrabber::MakeInputPin() {
  return new (std::nothrow) D_CSampleGrabberInputPin(this, &m_filterLock);
}

HRESULT D_CSampleGrabber::CheckInputType(const AM_MEDIA_TYPE* type) {
  if (type == nullptr) return E_POINTER;
  D_CAutoLock lock(&m_filterLock);
  return AcceptsMediaType(MediaTypeGuidsOf(&m_accepted), MediaTypeGuidsOf(type)) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT D_CSampleGrabber::Transform(IMediaSample* sample) {
  if (sample == nullptr) return E_POINTER;
  D_CAutoLock lock(&m_callbackLock);
  if (m_callback == nullptr) return S_OK;
  REFERENCE_TIME start = 0;
  REFERENCE_TIME stop = 0;
  sample->GetTime(&start, &stop);
  const REFERENCE_TIME offset = m_input->CurrentSegmentStart();
  start += offset;
  stop += offset;
  const BOOL changed = static_cast<D_CSampleGrabberInputPin*>(m_input)->TakeTypeChanged();
  return m_callback(sample, &start, &stop, changed, m_user);
}

HRESULT STDMETHODCALLTYPE D_CSampleGrabber::SetAcceptedMediaType(const AM_MEDIA_TYPE* type) {
  D_CAutoLock lock(&m_filterLock);
  FreeMediaTypeFields(&m_accepted);
  if (type == nullptr) return S_OK;
  return CopyMediaTypeFields(&m_accepted, type);
}

HRESULT D_CSampleGrabber::CopyAcceptedMediaType(AM_MEDIA_TYPE* type) {
  D_CAutoLock lock(&m_filterLock);
  return CopyMediaTypeFields(type, &m_accepted);
}

HRESULT STDMETHODCALLTYPE D_CSampleGrabber::GetConnectedMediaType(AM_MEDIA_TYPE* type) {
  if (type == nullptr) return E_POINTER;
  D_CTransInPlaceInputPin* input = InputPin();
  if (input == nullptr || !input->IsConnected()) return VFW_E_NOT_CONNECTED;
  return input->ConnectionMediaType(type);
}

HRESULT STDMETHODCALLTYPE D_CSampleGrabber::SetCallback(SampleGrabberCallback callback, void* user) {
  D_CAutoLock lock(&m_callbackLock);
  m_callback = callback;
  m_user = user;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CSampleGrabber::SetDeliveryBuffer(ALLOCATOR_PROPERTIES properties, BYTE* buffer) {
  D_CAutoLock lock(&m_filterLock);
  if (InputPin() == nullptr || OutputPin() == nullptr) return E_OUTOFMEMORY;
  if (m_input->IsConnected() || m_output->IsConnected() || properties.cBuffers != 1) return E_INVALIDARG;
  if (buffer == nullptr) return E_POINTER;
  return static_cast<D_CSampleGrabberInputPin*>(m_input)->SetDeliveryBuffer(properties, buffer);
}

D_CSampleGrabber* CreateSampleGrabber(IUnknown* outer, HRESULT* result) {
  D_CSampleGrabber* grabber = new (std::nothrow) D_CSampleGrabber(outer);
  if (result != nullptr) *result = grabber != nullptr ? S_OK : E_OUTOFMEMORY;
  return grabber;
}
