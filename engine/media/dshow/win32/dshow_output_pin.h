// The base of the library's pushing output pins: on connecting it takes the downstream
// pin's IMemInputPin and settles an allocator with it (the downstream one when it has
// one, the system's memory allocator otherwise; the derived pin sizes its buffers), then
// delivers samples, the end of the stream, flushes and segments downstream.
#pragma once

#include "engine/media/dshow/win32/dshow_base_pin.h"

class D_CBaseOutputPin : public D_CBasePin {
 public:
  D_CBaseOutputPin(const char* objectName, D_CBaseFilter* filter, D_CCritSec* lock, LPCWSTR pinName);
  ~D_CBaseOutputPin() override;

  // Sets the buffer count, size and alignment the pin needs on the allocator.
  virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;
  virtual HRESULT DecideAllocator(IMemInputPin* input, IMemAllocator** allocator);

  // An empty sample of the settled allocator; waits for one when all are in use.
  HRESULT GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop, DWORD flags);
  // VFW_E_NOT_CONNECTED when nothing is downstream; else the downstream pin's answer.
  HRESULT Deliver(IMediaSample* sample);
  HRESULT DeliverEndOfStream();
  HRESULT DeliverBeginFlush();
  HRESULT DeliverEndFlush();
  HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

  HRESULT CheckConnect(IPin* pin) override;
  HRESULT CompleteConnect(IPin* receivePin) override;
  HRESULT BreakConnect() override;
  HRESULT Active() override;
  HRESULT Inactive() override;

  IMemAllocator* CurrentAllocator() const { return m_allocator; }  // no reference

 protected:
  IMemAllocator* m_allocator;  // with a reference
  IMemInputPin* m_input;       // the downstream pin's, with a reference
};
