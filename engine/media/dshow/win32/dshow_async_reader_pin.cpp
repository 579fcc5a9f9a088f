#include "engine/media/dshow/win32/dshow_async_reader_pin.h"

#include <uuids.h>

#include "engine/media/dshow/win32/dshow_media_type.h"

namespace {

// The reader's sample times are byte positions scaled by this.
const LONGLONG kByteTimeUnits = 10000000;

}  // namespace

D_CAsyncOutputPin::D_CAsyncOutputPin(D_CBaseFilter* filter, D_CCritSec* lock, D_CAsyncStream* stream,
                                     const AM_MEDIA_TYPE* type)
    : D_CBasePin("D_CAsyncOutputPin", filter, lock, L"Output", PINDIR_OUTPUT),
      m_stream(stream),
      m_offered{},
      m_doneEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_flushing(0) {
  CopyMediaTypeFields(&m_offered, type);
}

D_CAsyncOutputPin::~D_CAsyncOutputPin() {
  for (const Done& done : m_done) done.sample->Release();
  FreeMediaTypeFields(&m_offered);
  if (m_doneEvent != nullptr) CloseHandle(m_doneEvent);
}

HRESULT STDMETHODCALLTYPE D_CAsyncOutputPin::NonDelegatingQueryInterface(REFIID iid, void** out) {
  if (out != nullptr && IsEqualIID(iid, IID_IAsyncReader)) return GetInterface(static_cast<IAsyncReader*>(this), out);
  return D_CBasePin::NonDelegatingQueryInterface(iid, out);
}

HRESULT D_CAsyncOutputPin::CheckMediaType(const AM_MEDIA_TYPE* type) {
  if (type == nullptr) return E_POINTER;
  return IsEqualGUID(type->majortype, m_offered.majortype) && IsEqualGUID(type->subtype, m_offered.subtype) ? S_OK
                                                                                                            : S_FALSE;
}

HRESULT D_CAsyncOutputPin::GetMediaType(int position, AM_MEDIA_TYPE* type) {
  if (position < 0) return E_INVALIDARG;
  if (position > 0) return VFW_S_NO_MORE_ITEMS;
  return CopyMediaTypeFields(type, &m_offered);
}

HRESULT D_CAsyncOutputPin::CheckConnect(IPin* pin) { return D_CBasePin::CheckConnect(pin); }

HRESULT STDMETHODCALLTYPE D_CAsyncOutputPin::RequestAllocator(IMemAllocator* preferred,
                                                              ALLOCATOR_PROPERTIES* properties,
                                                              IMemAllocator** actual) {
  if (properties == nullptr || actual == nullptr) return E_POINTER;
  *actual = nullptr;
  ALLOCATOR_PROPERTIES wanted = *properties;
  const LONG alignment = static_cast<LONG>(m_stream->Alignment());
  if (wanted.cbAlign < alignment) wanted.cbAlign = alignment;
  if (wanted.cbAlign < 1) wanted.cbAlign = 1;
  ALLOCATOR_PROPERTIES got = {};
  if (preferred != nullptr && SUCCEEDED(preferred->SetProperties(&wanted, &got))) {
    *actual = preferred;
    preferred->AddRef();
    return S_OK;
  }
  IMemAllocator* allocator = nullptr;
  HRESULT hr = CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                                reinterpret_cast<void**>(&allocator));
  if (FAILED(hr)) return hr;
  hr = allocator->SetProperties(&wanted, &got);
  if (FAILED(hr)) {
    allocator->Release();
    return hr;
  }
  *actual = allocator;
  return S_OK;
}

HRESULT D_CAsyncOutputPin::ReadAt(LONGLONG position, LONG length, BYTE* buffer, LONG* read) {
  *read = 0;
  m_stream->Lock();
  HRESULT hr = m_stream->SetPointer(position);
  if (hr == S_OK) hr = m_stream->Read(buffer, length, FALSE, read);
  m_stream->Unlock();
  if (FAILED(hr)) return hr;
  return *read == length ? S_OK : S_FALSE;
}

HRESULT D_CAsyncOutputPin::ReadIntoSample(IMediaSample* sample) {
  REFERENCE_TIME start = 0;
  REFERENCE_TIME stop = 0;
  HRESULT hr = sample->GetTime(&start, &stop);
  if (FAILED(hr)) return hr;
  const LONGLONG position = start / kByteTimeUnits;
  LONGLONG length = (stop - start) / kByteTimeUnits;
  if (position < 0 || length < 0) return E_INVALIDARG;
  if (length > sample->GetSize()) return E_INVALIDARG;
  BYTE* buffer = nullptr;
  hr = sample->GetPointer(&buffer);
  if (FAILED(hr)) return hr;
  LONG read = 0;
  hr = ReadAt(position, static_cast<LONG>(length), buffer, &read);
  sample->SetActualDataLength(read);
  return hr;
}

HRESULT STDMETHODCALLTYPE D_CAsyncOutputPin::Request(IMediaSample* sample, DWORD_PTR user) {
  if (sample == nullptr) return E_POINTER;
  {
    D_CAutoLock lock(&m_queueLock);
    if (m_flushing) return VFW_E_WRONG_STATE;
  }
  const HRESULT result = ReadIntoSample(sample);
  if (FAILED(result)) return result;
  D_CAutoLock lock(&m_queueLock);
  sample->AddRef();
  m_done.push_back(Done{sample, user, result});
  SetEvent(m_doneEvent);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CAsyncOutputPin::WaitForNext(DWORD timeout, IMediaSample** sample, DWORD_PTR* user) {
  if (sample == nullptr || user == nullptr) return E_POINTER;
  *sample = nullptr;
  *user = 0;
  if (WaitForSingleObject(m_doneEvent, timeout) != WAIT_OBJECT_0) return VFW_E_TIMEOUT;
  D_CAutoLock lock(&m_queueLock);
  if (m_done.empty()) {
    if (!m_flushing) ResetEvent(m_doneEvent);
    return m_flushing ? VFW_E_WRONG_STATE : VFW_E_TIMEOUT;
  }
  const Done done = m_done.front();
  m_done.pop_front();
  if (m_done.empty() && !m_flushing) ResetEvent(m_doneEvent);
  // The caller still holds the reference it had when it asked.
  *sample = done.sample;
  done.sample->Release();
  *user = done.user;
  return done.result;
}

HRESULT STDMETHODCALLTYPE D_CAsyncOutputPin::SyncReadAligned(IMediaSample* sample) {
  if (sample == nullptr) return E_POINTER;
  return ReadIntoSample(sample);
}

HRESULT STDMETHODCALLTYPE D_CAsyncOutputPin::SyncRead(LONGLONG position, LONG length, BYTE* buffer) {
  if (buffer == nullptr) return E_POINTER;
  if (position < 0 || length < 0) return E_INVALIDARG;
  LONG read = 0;
  return ReadAt(position, length, buffer, &read);
}

HRESULT STDMETHODCALLTYPE D_CAsyncOutputPin::Length(LONGLONG* total, LONGLONG* available) {
  if (total == nullptr || available == nullptr) return E_POINTER;
  *total = m_stream->Size(available);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CAsyncOutputPin::BeginFlush() {
  D_CAutoLock lock(&m_queueLock);
  m_flushing = 1;
  SetEvent(m_doneEvent);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CAsyncOutputPin::EndFlush() {
  D_CAutoLock lock(&m_queueLock);
  m_flushing = 0;
  if (m_done.empty()) ResetEvent(m_doneEvent);
  return S_OK;
}
