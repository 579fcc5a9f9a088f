// The base of the library's input pins: IMemInputPin beside IPin. It takes the allocator
// the upstream pin settles on (offering the system's memory allocator when asked), refuses
// samples while stopped, flushing or after the end of the stream, and keeps the flushing
// and end-of-stream state for the derived pin.
#pragma once

#include "engine/media/dshow/win32/dshow_base_pin.h"

class D_CBaseInputPin : public D_CBasePin, public IMemInputPin {
 public:
  D_CBaseInputPin(const char* objectName, D_CBaseFilter* filter, D_CCritSec* lock, LPCWSTR pinName);
  ~D_CBaseInputPin() override;

  D_DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;

  // IMemInputPin
  HRESULT STDMETHODCALLTYPE GetAllocator(IMemAllocator** allocator) override;
  HRESULT STDMETHODCALLTYPE NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
  HRESULT STDMETHODCALLTYPE GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override;
  // Checks that the pin may take a sample now: S_OK, or VFW_E_WRONG_STATE (stopped,
  // flushing, after the end of the stream). Derived pins check this first.
  HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;
  HRESULT STDMETHODCALLTYPE ReceiveMultiple(IMediaSample** samples, long count, long* processed) override;
  HRESULT STDMETHODCALLTYPE ReceiveCanBlock() override;

  // IPin: the stream's state. Derived pins pass these on and call these too.
  HRESULT STDMETHODCALLTYPE EndOfStream() override;
  HRESULT STDMETHODCALLTYPE BeginFlush() override;
  HRESULT STDMETHODCALLTYPE EndFlush() override;

  HRESULT CheckConnect(IPin* pin) override;
  HRESULT BreakConnect() override;
  HRESULT Inactive() override;

  IMemAllocator* CurrentAllocator() const { return m_allocator; }  // no reference
  int IsFlushing() const { return m_flushing; }
  int IsReadOnly() const { return m_readOnly; }

 protected:
  HRESULT CheckStreaming();

  IMemAllocator* m_allocator;  // with a reference
  int m_readOnly;
  volatile int m_flushing;
  volatile int m_atEndOfStream;
};
