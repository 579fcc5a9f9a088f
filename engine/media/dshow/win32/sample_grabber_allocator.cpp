#include "engine/media/dshow/win32/sample_grabber_allocator.h"

D_CSampleGrabberAllocator::D_CSampleGrabberAllocator(BYTE* buffer, long size)
    : D_CUnknown("SampleGrabberAllocator", nullptr),
      m_sample(this, buffer, size),
      m_size(size),
      m_freeEvent(CreateEventW(nullptr, TRUE, TRUE, nullptr)),
      m_out(0),
      m_committed(0) {}

D_CSampleGrabberAllocator::~D_CSampleGrabberAllocator() {
  if (m_freeEvent != nullptr) CloseHandle(m_freeEvent);
}

HRESULT STDMETHODCALLTYPE D_CSampleGrabberAllocator::NonDelegatingQueryInterface(REFIID iid, void** out) {
  if (out != nullptr && IsEqualIID(iid, IID_IMemAllocator)) return GetInterface(static_cast<IMemAllocator*>(this), out);
  return D_CUnknown::NonDelegatingQueryInterface(iid, out);
}

HRESULT STDMETHODCALLTYPE D_CSampleGrabberAllocator::SetProperties(ALLOCATOR_PROPERTIES* request,
                                                                   ALLOCATOR_PROPERTIES* actual) {
  if (request == nullptr || actual == nullptr) return E_POINTER;
  if (request->cBuffers > 1 || request->cbBuffer > m_size || request->cbAlign > 1 || request->cbPrefix != 0) {
    return E_FAIL;
  }
  return GetProperties(actual);
}

HRESULT STDMETHODCALLTYPE D_CSampleGrabberAllocator::GetProperties(ALLOCATOR_PROPERTIES* properties) {
  if (properties == nullptr) return E_POINTER;
  properties->cBuffers = 1;
  properties->cbBuffer = m_size;
  properties->cbAlign = 1;
  properties->cbPrefix = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CSampleGrabberAllocator::Commit() {
  InterlockedExchange(&m_committed, 1);
  if (m_out == 0) SetEvent(m_freeEvent);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CSampleGrabberAllocator::Decommit() {
  InterlockedExchange(&m_committed, 0);
  SetEvent(m_freeEvent);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CSampleGrabberAllocator::GetBuffer(IMediaSample** sample, REFERENCE_TIME*, REFERENCE_TIME*,
                                                               DWORD flags) {
  if (sample == nullptr) return E_POINTER;
  *sample = nullptr;
  for (;;) {
    if (!m_committed) return VFW_E_NOT_COMMITTED;
    if (InterlockedCompareExchange(&m_out, 1, 0) == 0) break;
    if ((flags & AM_GBF_NOWAIT) != 0) return VFW_E_TIMEOUT;
    ResetEvent(m_freeEvent);
    if (m_out == 0 || !m_committed) continue;
    WaitForSingleObject(m_freeEvent, INFINITE);
  }
  // The allocator outlives the samples it has handed out.
  NonDelegatingAddRef();
  m_sample.Reset();
  m_sample.Hand();
  *sample = &m_sample;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CSampleGrabberAllocator::ReleaseBuffer(IMediaSample* sample) {
  if (sample != &m_sample) return E_INVALIDARG;
  InterlockedExchange(&m_out, 0);
  SetEvent(m_freeEvent);
  NonDelegatingRelease();
  return S_OK;
}

void D_CSampleGrabberAllocator::SampleReleased(D_CMediaSample* sample) { ReleaseBuffer(sample); }
