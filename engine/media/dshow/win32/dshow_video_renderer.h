// The base of the library's video renderers: one input pin, and each sample drawn by
// DoRenderSample at its presentation time on the graph's reference clock (at once when
// the graph runs without a clock or the sample has no time). While paused, a sample waits
// for the graph to run; stopping or flushing abandons it. The end of the stream is
// reported to the graph as EC_COMPLETE once the graph runs and the last sample's stop
// time has come. Seeking is passed upstream;
// the filter tells the graph it is a renderer.
#pragma once

#include "engine/media/dshow/win32/dshow_base_filter.h"
#include "engine/media/dshow/win32/dshow_input_pin.h"
#include "engine/media/dshow/win32/dshow_pos_pass_thru.h"

class D_CBaseVideoRenderer;

class D_CRendererInputPin : public D_CBaseInputPin {
 public:
  D_CRendererInputPin(D_CBaseVideoRenderer* renderer, D_CCritSec* lock);

  HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
  HRESULT SetMediaType(const AM_MEDIA_TYPE* type) override;
  HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;
  HRESULT STDMETHODCALLTYPE EndOfStream() override;
  HRESULT STDMETHODCALLTYPE BeginFlush() override;
  HRESULT STDMETHODCALLTYPE EndFlush() override;

 private:
  D_CBaseVideoRenderer* m_renderer;
};

class D_CBaseVideoRenderer : public D_CBaseFilter, public IAMFilterMiscFlags {
 public:
  D_CBaseVideoRenderer(REFCLSID clsid, const char* name, IUnknown* outer);
  ~D_CBaseVideoRenderer() override;

  D_DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE GetMiscFlags() override;

  HRESULT STDMETHODCALLTYPE Stop() override;
  HRESULT STDMETHODCALLTYPE Pause() override;
  HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME start) override;

  int GetPinCount() override;
  D_CBasePin* GetPin(int index) override;

  // S_OK for a type the renderer can draw.
  virtual HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) = 0;
  // The connection's type, once agreed.
  virtual HRESULT SetMediaType(const AM_MEDIA_TYPE* type);
  // Draws one sample, on the streaming thread, at its time.
  virtual HRESULT DoRenderSample(IMediaSample* sample) = 0;

  // 1 once the end of the stream has been reported to the graph (EC_COMPLETE), until the
  // graph stops or flushes.
  int HasReachedEnd() const { return m_completeSent; }

  // From the input pin, which has checked the state.
  HRESULT ReceiveSample(IMediaSample* sample);
  HRESULT EndOfStream();
  void BeginFlush();
  void EndFlush();

 protected:
  // Waits for the sample's time: S_OK to draw it, S_FALSE when stopping or flushing
  // abandoned it.
  HRESULT WaitForPresentation(IMediaSample* sample);
  // Waits for the stream time start (at once when untimed), as a sample would.
  HRESULT WaitForStreamTime(bool timed, REFERENCE_TIME start);
  // Holds while paused: 1 once running, 0 when stopping or flushing.
  int HoldWhilePaused();
  void SendComplete();

  D_CCritSec m_filterLock;
  D_CRendererInputPin m_pin;
  D_CPosPassThru m_seeking;
  HANDLE m_abortEvent;   // set while stopped or flushing
  HANDLE m_adviseEvent;  // the clock's signal that a sample is due
  HANDLE m_stateEvent;   // set by a change between paused and running
  volatile int m_endOfStream;
  volatile int m_completeSent;
  // The last sample's stop time, which the end of the stream waits for.
  REFERENCE_TIME m_lastSampleEnd;
  volatile int m_lastSampleTimed;
};
