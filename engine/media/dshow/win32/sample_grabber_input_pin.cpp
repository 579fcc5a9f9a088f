#include <new>

#include "engine/media/dshow/media_type_rules.h"
#include "engine/media/dshow/win32/dshow_media_type.h"
#include "engine/media/dshow/win32/sample_grabber.h"
#include "engine/media/dshow/win32/sample_grabber_allocator.h"

D_CSampleGrabberInputPin::D_CSampleGrabberInputPin(D_CTransInPlaceFilter* filter, D_CCritSec* lock)
    : D_CTransInPlaceInputPin("SampleGrabberInputPin", filter, lock, L"Input"),
      m_typeChanged(0),
      m_deliveryAllocator(nullptr),
      m_deliveryProperties{} {}

D_CSampleGrabberInputPin::~D_CSampleGrabberInputPin() {
  if (m_deliveryAllocator != nullptr) m_deliveryAllocator->Release();
}

HRESULT D_CSampleGrabberInputPin::GetMediaType(int position, AM_MEDIA_TYPE* type) {
  if (position < 0) return E_INVALIDARG;
  if (position > 0) return VFW_S_NO_MORE_ITEMS;
  AM_MEDIA_TYPE accepted = {};
  HRESULT hr = static_cast<D_CSampleGrabber*>(m_transform)->CopyAcceptedMediaType(&accepted);
  if (FAILED(hr)) return hr;
  // Only a whole type is offered. An upstream decoder that took a pattern such as "PCM
  // audio, any format" as its output would connect without a format block, and the grabber
  // would hand that on to renderers that read the format it does not have.
  if (!IsWholeMediaType(MediaTypeGuidsOf(&accepted), accepted.pbFormat != nullptr ? accepted.cbFormat : 0)) {
    FreeMediaTypeFields(&accepted);
    return VFW_S_NO_MORE_ITEMS;
  }
  *type = accepted;
  return S_OK;
}

HRESULT D_CSampleGrabberInputPin::SetMediaType(const AM_MEDIA_TYPE* type) {
  InterlockedExchange(&m_typeChanged, 1);
  return D_CTransInPlaceInputPin::SetMediaType(type);
}

BOOL D_CSampleGrabberInputPin::TakeTypeChanged() { return InterlockedExchange(&m_typeChanged, 0) != 0; }

HRESULT STDMETHODCALLTYPE D_CSampleGrabberInputPin::GetAllocator(IMemAllocator** allocator) {
  if (allocator == nullptr) return E_POINTER;
  if (m_deliveryAllocator == nullptr) return D_CTransInPlaceInputPin::GetAllocator(allocator);
  *allocator = m_deliveryAllocator;
  m_deliveryAllocator->AddRef();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CSampleGrabberInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) {
  if (m_deliveryAllocator != nullptr && allocator != static_cast<IMemAllocator*>(m_deliveryAllocator)) return E_FAIL;
  return D_CTransInPlaceInputPin::NotifyAllocator(allocator, readOnly);
}

HRESULT STDMETHODCALLTYPE D_CSampleGrabberInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) {
  if (properties == nullptr) return E_POINTER;
  if (m_deliveryAllocator == nullptr) return D_CTransInPlaceInputPin::GetAllocatorRequirements(properties);
  *properties = m_deliveryProperties;
  return S_OK;
}

HRESULT D_CSampleGrabberInputPin::SetDeliveryBuffer(const ALLOCATOR_PROPERTIES& properties, BYTE* buffer) {
  D_CSampleGrabberAllocator* allocator = new (std::nothrow) D_CSampleGrabberAllocator(buffer, properties.cbBuffer);
  if (allocator == nullptr) return E_OUTOFMEMORY;
  allocator->NonDelegatingAddRef();
  if (m_deliveryAllocator != nullptr) m_deliveryAllocator->Release();
  m_deliveryAllocator = allocator;
  m_deliveryProperties = properties;
  m_deliveryProperties.cbAlign = 1;
  m_deliveryProperties.cbPrefix = 0;
  return S_OK;
}
