// D_CSampleGrabberAllocator: the allocator of a sample grabber given a delivery buffer.
// It hands out that one buffer as its one sample and accepts only properties that fit it.
#pragma once

#include "engine/media/dshow/win32/dshow_media_sample.h"
#include "engine/media/dshow/win32/dshow_unknown.h"

class D_CSampleGrabberAllocator : public D_CUnknown, public IMemAllocator, public D_CSampleOwner {
 public:
  D_CSampleGrabberAllocator(BYTE* buffer, long size);
  ~D_CSampleGrabberAllocator() override;

  D_DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;

  // E_FAIL unless one buffer of at most the buffer's size, unaligned and without prefix.
  HRESULT STDMETHODCALLTYPE SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override;
  HRESULT STDMETHODCALLTYPE GetProperties(ALLOCATOR_PROPERTIES* properties) override;
  HRESULT STDMETHODCALLTYPE Commit() override;
  // Wakes a GetBuffer that waits.
  HRESULT STDMETHODCALLTYPE Decommit() override;
  // Waits while the sample is out, unless flags has AM_GBF_NOWAIT.
  HRESULT STDMETHODCALLTYPE GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                                      DWORD flags) override;
  HRESULT STDMETHODCALLTYPE ReleaseBuffer(IMediaSample* sample) override;

  void SampleReleased(D_CMediaSample* sample) override;

 private:
  D_CMediaSample m_sample;
  long m_size;
  HANDLE m_freeEvent;  // set while the sample is in, or decommitted
  volatile LONG m_out;
  volatile LONG m_committed;
};
