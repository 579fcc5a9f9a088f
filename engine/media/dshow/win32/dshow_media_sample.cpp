#include "engine/media/dshow/win32/dshow_media_sample.h"

#include "engine/media/dshow/win32/dshow_media_type.h"

D_CMediaSample::D_CMediaSample(D_CSampleOwner* owner, BYTE* buffer, long size)
    : m_owner(owner), m_buffer(buffer), m_size(size), m_actual(0), m_references(0), m_type(nullptr) {
  Reset();
}

D_CMediaSample::~D_CMediaSample() { DeleteMediaType(m_type); }

void D_CMediaSample::Reset() {
  m_actual = 0;
  m_start = m_stop = 0;
  m_mediaStart = m_mediaStop = 0;
  m_hasTime = 0;
  m_hasMediaTime = 0;
  m_syncPoint = 0;
  m_preroll = 0;
  m_discontinuity = 0;
  DeleteMediaType(m_type);
  m_type = nullptr;
}

void D_CMediaSample::Hand() { m_references = 1; }

HRESULT STDMETHODCALLTYPE D_CMediaSample::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IMediaSample)) {
    *out = static_cast<IMediaSample*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE D_CMediaSample::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }

ULONG STDMETHODCALLTYPE D_CMediaSample::Release() {
  const LONG left = InterlockedDecrement(&m_references);
  if (left == 0) m_owner->SampleReleased(this);
  return static_cast<ULONG>(left);
}

HRESULT STDMETHODCALLTYPE D_CMediaSample::GetPointer(BYTE** buffer) {
  if (buffer == nullptr) return E_POINTER;
  *buffer = m_buffer;
  return S_OK;
}

long STDMETHODCALLTYPE D_CMediaSample::GetSize() { return m_size; }

HRESULT STDMETHODCALLTYPE D_CMediaSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) {
  if (start == nullptr || stop == nullptr) return E_POINTER;
  if (m_hasTime == 0) return VFW_E_SAMPLE_TIME_NOT_SET;
  *start = m_start;
  if (m_hasTime == 1) {
    *stop = m_start + 1;
    return VFW_S_NO_STOP_TIME;
  }
  *stop = m_stop;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CMediaSample::SetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) {
  if (start == nullptr) {
    m_hasTime = 0;
    return S_OK;
  }
  m_start = *start;
  if (stop != nullptr) m_stop = *stop;
  m_hasTime = stop != nullptr ? 2 : 1;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CMediaSample::IsSyncPoint() { return m_syncPoint ? S_OK : S_FALSE; }
HRESULT STDMETHODCALLTYPE D_CMediaSample::SetSyncPoint(BOOL value) {
  m_syncPoint = value ? 1 : 0;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE D_CMediaSample::IsPreroll() { return m_preroll ? S_OK : S_FALSE; }
HRESULT STDMETHODCALLTYPE D_CMediaSample::SetPreroll(BOOL value) {
  m_preroll = value ? 1 : 0;
  return S_OK;
}
long STDMETHODCALLTYPE D_CMediaSample::GetActualDataLength() { return m_actual; }

HRESULT STDMETHODCALLTYPE D_CMediaSample::SetActualDataLength(long length) {
  if (length < 0 || length > m_size) return VFW_E_BUFFER_OVERFLOW;
  m_actual = length;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CMediaSample::GetMediaType(AM_MEDIA_TYPE** type) {
  if (type == nullptr) return E_POINTER;
  *type = nullptr;
  if (m_type == nullptr) return S_FALSE;
  *type = CloneMediaType(m_type);
  return *type != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE D_CMediaSample::SetMediaType(AM_MEDIA_TYPE* type) {
  DeleteMediaType(m_type);
  m_type = nullptr;
  if (type == nullptr) return S_OK;
  m_type = CloneMediaType(type);
  return m_type != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE D_CMediaSample::IsDiscontinuity() { return m_discontinuity ? S_OK : S_FALSE; }
HRESULT STDMETHODCALLTYPE D_CMediaSample::SetDiscontinuity(BOOL value) {
  m_discontinuity = value ? 1 : 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CMediaSample::GetMediaTime(LONGLONG* start, LONGLONG* stop) {
  if (start == nullptr || stop == nullptr) return E_POINTER;
  if (!m_hasMediaTime) return VFW_E_MEDIA_TIME_NOT_SET;
  *start = m_mediaStart;
  *stop = m_mediaStop;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CMediaSample::SetMediaTime(LONGLONG* start, LONGLONG* stop) {
  if (start == nullptr || stop == nullptr) {
    m_hasMediaTime = 0;
    return S_OK;
  }
  m_mediaStart = *start;
  m_mediaStop = *stop;
  m_hasMediaTime = 1;
  return S_OK;
}
