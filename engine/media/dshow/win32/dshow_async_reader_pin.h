// The output pin of a pulling source: IAsyncReader over a D_CAsyncStream. The downstream
// filter (a parser) connects to it, asks it for an allocator and reads from it, either
// synchronously or by queuing requests and waiting for them. Requests are served as they
// are queued, so a wait only ever finds them done; a flush makes a wait on an empty queue
// return at once.
#pragma once

#include <deque>

#include "engine/media/dshow/win32/dshow_base_pin.h"

// A stream of bytes that the reader pin serves: positioned reads under its own lock.
class D_CAsyncStream {
 public:
  virtual ~D_CAsyncStream() = default;
  // S_OK, or S_FALSE for a position beyond the data (the position is kept).
  virtual HRESULT SetPointer(LONGLONG position) = 0;
  // Reads up to bytes from the position; *read says how many came.
  virtual HRESULT Read(BYTE* buffer, LONG bytes, BOOL aligned, LONG* read) = 0;
  // The whole length; *available the bytes that can be read now.
  virtual LONGLONG Size(LONGLONG* available) = 0;
  virtual DWORD Alignment() = 0;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
};

class D_CAsyncOutputPin : public D_CBasePin, public IAsyncReader {
 public:
  // The pin offers the one media type given and reads from the stream (not owned).
  D_CAsyncOutputPin(D_CBaseFilter* filter, D_CCritSec* lock, D_CAsyncStream* stream, const AM_MEDIA_TYPE* type);
  ~D_CAsyncOutputPin() override;

  D_DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;

  HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
  HRESULT GetMediaType(int position, AM_MEDIA_TYPE* type) override;
  // The downstream pin must read through IAsyncReader: it needs no IMemInputPin.
  HRESULT CheckConnect(IPin* pin) override;

  // IAsyncReader
  HRESULT STDMETHODCALLTYPE RequestAllocator(IMemAllocator* preferred, ALLOCATOR_PROPERTIES* properties,
                                             IMemAllocator** actual) override;
  HRESULT STDMETHODCALLTYPE Request(IMediaSample* sample, DWORD_PTR user) override;
  HRESULT STDMETHODCALLTYPE WaitForNext(DWORD timeout, IMediaSample** sample, DWORD_PTR* user) override;
  HRESULT STDMETHODCALLTYPE SyncReadAligned(IMediaSample* sample) override;
  HRESULT STDMETHODCALLTYPE SyncRead(LONGLONG position, LONG length, BYTE* buffer) override;
  HRESULT STDMETHODCALLTYPE Length(LONGLONG* total, LONGLONG* available) override;
  // While flushing, requests are refused and a wait on an empty queue fails at once.
  HRESULT STDMETHODCALLTYPE BeginFlush() override;
  HRESULT STDMETHODCALLTYPE EndFlush() override;

 private:
  struct Done {
    IMediaSample* sample;
    DWORD_PTR user;
    HRESULT result;
  };
  // Reads the byte range the sample's times name into it.
  HRESULT ReadIntoSample(IMediaSample* sample);
  HRESULT ReadAt(LONGLONG position, LONG length, BYTE* buffer, LONG* read);

  D_CAsyncStream* m_stream;
  AM_MEDIA_TYPE m_offered;
  D_CCritSec m_queueLock;
  std::deque<Done> m_done;
  HANDLE m_doneEvent;  // set while m_done holds requests or the pin is flushing
  int m_flushing;
};
