// D_CSampleGrabber: a transform-in-place filter ("SampleGrabber") that takes the media
// types its accepted type allows (GUID_NULL fields mean any) and hands every media
// sample to a callback before passing it on. Its control interface also tells the type
// it was connected with and can make it deliver into a caller's buffer.
#pragma once

#include "engine/media/dshow/win32/dshow_trans_in_place.h"

class D_CSampleGrabberAllocator;

// sample, its start and stop times (offset by the input's segment start), whether the
// media type changed since the last call, the user data. The result is Transform's: S_OK
// passes the sample on, S_FALSE drops it.
typedef HRESULT (*SampleGrabberCallback)(IMediaSample* sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                                         BOOL typeChanged, void* user);

struct ISampleGrabberControl : public IUnknown {
  // A copy of type, or "any" for null.
  virtual HRESULT STDMETHODCALLTYPE SetAcceptedMediaType(const AM_MEDIA_TYPE* type) = 0;
  // The input's connection type, or VFW_E_NOT_CONNECTED.
  virtual HRESULT STDMETHODCALLTYPE GetConnectedMediaType(AM_MEDIA_TYPE* type) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetCallback(SampleGrabberCallback callback, void* user) = 0;
  // Makes the input deliver into buffer through an allocator of its own: E_INVALIDARG
  // once a pin is connected or for other than one buffer, E_POINTER for a null buffer.
  virtual HRESULT STDMETHODCALLTYPE SetDeliveryBuffer(ALLOCATOR_PROPERTIES properties, BYTE* buffer) = 0;
};

extern const IID IID_ISampleGrabberControl;

class D_CSampleGrabberInputPin : public D_CTransInPlaceInputPin {
 public:
  D_CSampleGrabberInputPin(D_CTransInPlaceFilter* filter, D_CCritSec* lock);
  ~D_CSampleGrabberInputPin() override;

  // The accepted type at position 0.
  HRESULT GetMediaType(int position, AM_MEDIA_TYPE* type) override;
  HRESULT SetMediaType(const AM_MEDIA_TYPE* type) override;
  HRESULT STDMETHODCALLTYPE GetAllocator(IMemAllocator** allocator) override;
  HRESULT STDMETHODCALLTYPE NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
  HRESULT STDMETHODCALLTYPE GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override;

  HRESULT SetDeliveryBuffer(const ALLOCATOR_PROPERTIES& properties, BYTE* buffer);
  // The media-type-changed flag, cleared by the reading.
  BOOL TakeTypeChanged();

 private:
  volatile LONG m_typeChanged;
  D_CSampleGrabberAllocator* m_deliveryAllocator;  // with a reference, while a buffer is set
  ALLOCATOR_PROPERTIES m_deliveryProperties;
};

class D_CSampleGrabber : public D_CTransInPlaceFilter, public ISampleGrabberControl {
 public:
  explicit D_CSampleGrabber(IUnknown* outer);
  ~D_CSampleGrabber() override;

  D_DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;

  HRESULT CheckInputType(const AM_MEDIA_TYPE* type) override;
  HRESULT Transform(IMediaSample* sample) override;

  HRESULT STDMETHODCALLTYPE SetAcceptedMediaType(const AM_MEDIA_TYPE* type) override;
  HRESULT STDMETHODCALLTYPE GetConnectedMediaType(AM_MEDIA_TYPE* type) override;
  HRESULT STDMETHODCALLTYPE SetCallback(SampleGrabberCallback callback, void* user) override;
  HRESULT STDMETHODCALLTYPE SetDeliveryBuffer(ALLOCATOR_PROPERTIES properties, BYTE* buffer) override;

  // A copy of the accepted type (the caller frees its fields).
  HRESULT CopyAcceptedMediaType(AM_MEDIA_TYPE* type);

 protected:
  D_CTransInPlaceInputPin* MakeInputPin() override;

 private:
  AM_MEDIA_TYPE m_accepted;
  D_CCritSec m_callbackLock;
  SampleGrabberCallback m_callback;
  void* m_user;
};

// A new grabber (no reference yet: the caller takes one), or null with *result
// E_OUTOFMEMORY.
D_CSampleGrabber* CreateSampleGrabber(IUnknown* outer, HRESULT* result);
