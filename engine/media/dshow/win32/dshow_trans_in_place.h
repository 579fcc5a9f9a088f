// The base of filters that change samples where they lie: one input and one output pin
// of the same media type. A sample received is handed to Transform and, when that says
// S_OK, delivered downstream in the same buffer; S_FALSE drops it. When the two pins
// could not share an allocator the sample is first copied into one of the output's. The
// end of the stream, flushes, segments and seeking pass straight through.
#pragma once

#include "engine/media/dshow/win32/dshow_base_filter.h"
#include "engine/media/dshow/win32/dshow_input_pin.h"
#include "engine/media/dshow/win32/dshow_output_pin.h"
#include "engine/media/dshow/win32/dshow_pos_pass_thru.h"

class D_CTransInPlaceFilter;

class D_CTransInPlaceInputPin : public D_CBaseInputPin {
 public:
  D_CTransInPlaceInputPin(const char* objectName, D_CTransInPlaceFilter* filter, D_CCritSec* lock, LPCWSTR pinName);

  // The filter's CheckInputType, and the downstream pin's consent when the output is
  // connected.
  HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
  // The downstream pin's types when the output is connected, else the pin's own.
  HRESULT STDMETHODCALLTYPE EnumMediaTypes(IEnumMediaTypes** types) override;
  HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;
  HRESULT STDMETHODCALLTYPE EndOfStream() override;
  HRESULT STDMETHODCALLTYPE BeginFlush() override;
  HRESULT STDMETHODCALLTYPE EndFlush() override;
  HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

 protected:
  D_CTransInPlaceFilter* m_transform;
};

class D_CTransInPlaceOutputPin : public D_CBaseOutputPin {
 public:
  D_CTransInPlaceOutputPin(const char* objectName, D_CTransInPlaceFilter* filter, D_CCritSec* lock, LPCWSTR pinName);

  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;
  // The input's connection type, once the input is connected.
  HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
  HRESULT GetMediaType(int position, AM_MEDIA_TYPE* type) override;
  // The input's allocator when the downstream pin takes it, so that nothing is copied.
  HRESULT DecideAllocator(IMemInputPin* input, IMemAllocator** allocator) override;
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

 protected:
  D_CTransInPlaceFilter* m_transform;
  D_CPosPassThru m_seeking;
};

class D_CTransInPlaceFilter : public D_CBaseFilter {
 public:
  D_CTransInPlaceFilter(const char* name, IUnknown* outer, REFCLSID clsid);
  ~D_CTransInPlaceFilter() override;

  int GetPinCount() override;
  D_CBasePin* GetPin(int index) override;

  // S_OK when the filter takes the type on its input.
  virtual HRESULT CheckInputType(const AM_MEDIA_TYPE* type) = 0;
  // S_OK to deliver the sample, S_FALSE to drop it, a failure to stop the stream.
  virtual HRESULT Transform(IMediaSample* sample) = 0;
  // A sample from the input pin, which has checked the state.
  virtual HRESULT Receive(IMediaSample* sample);

  D_CTransInPlaceInputPin* InputPin();
  D_CTransInPlaceOutputPin* OutputPin();

 protected:
  // The pins, made on first use; a derived filter may give its own.
  virtual D_CTransInPlaceInputPin* MakeInputPin();
  virtual D_CTransInPlaceOutputPin* MakeOutputPin();
  // A copy of the sample in a buffer of the output's allocator, or null.
  IMediaSample* CopySample(IMediaSample* source);

  D_CCritSec m_filterLock;
  D_CCritSec m_receiveLock;  // serialises the streaming calls
  D_CTransInPlaceInputPin* m_input;
  D_CTransInPlaceOutputPin* m_output;

  friend class D_CTransInPlaceInputPin;
};
