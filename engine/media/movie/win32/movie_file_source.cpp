#include "engine/media/movie/win32/movie_file_source.h"

#include <uuids.h>

#include <new>

#include "engine/media/dshow/win32/dshow_media_type.h"

namespace {

// {3C5A9E27-7B14-4F0D-A1C6-2E98D4B07F53}
const CLSID kMovieFileSourceClassId = {0x3c5a9e27, 0x7b14, 0x4f0d, {0xa1, 0xc6, 0x2e, 0x98, 0xd4, 0xb0, 0x7f, 0x53}};

// The system's file source's output pin with the file loaded, or null.
IPin* LoadedOutputPin(IBaseFilter* source, const WCHAR* fileName) {
  IFileSourceFilter* load = nullptr;
  if (FAILED(source->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&load)))) return nullptr;
  const HRESULT loaded = load->Load(fileName, nullptr);
  load->Release();
  if (FAILED(loaded)) return nullptr;
  IEnumPins* pins = nullptr;
  if (FAILED(source->EnumPins(&pins))) return nullptr;
  IPin* pin = nullptr;
  if (pins->Next(1, &pin, nullptr) != S_OK) pin = nullptr;
  pins->Release();
  return pin;
}

}  // namespace

D_CCountedReaderStream::D_CCountedReaderStream(IBaseFilter* owner, IAsyncReader* reader)
    : m_owner(owner), m_reader(reader), m_length(0), m_position(0), m_reads(0), m_lock() {
  LONGLONG available = 0;
  if (FAILED(m_reader->Length(&m_length, &available))) m_length = 0;
}

D_CCountedReaderStream::~D_CCountedReaderStream() {
  m_reader->Release();
  m_owner->Release();
}

HRESULT D_CCountedReaderStream::SetPointer(LONGLONG position) {
  if (position < 0 || position > m_length) return S_FALSE;
  m_position = position;
  return S_OK;
}

HRESULT D_CCountedReaderStream::Read(BYTE* buffer, LONG bytes, BOOL, LONG* read) {
  *read = 0;
  InterlockedIncrement(&m_reads);
  const LONGLONG left = m_length - m_position;
  const LONG count = bytes < left ? bytes : static_cast<LONG>(left);
  if (count <= 0) return S_OK;
  const HRESULT hr = m_reader->SyncRead(m_position, count, buffer);
  if (hr != S_OK) return FAILED(hr) ? hr : E_FAIL;
  m_position += count;
  *read = count;
  return S_OK;
}

LONGLONG D_CCountedReaderStream::Size(LONGLONG* available) {
  if (available != nullptr) *available = m_length;
  return m_length;
}

DWORD D_CCountedReaderStream::Alignment() { return 1; }
void D_CCountedReaderStream::Lock() { m_lock.Lock(); }
void D_CCountedReaderStream::Unlock() { m_lock.Unlock(); }

D_CMovieFileSource::D_CMovieFileSource(IBaseFilter* owner, IAsyncReader* reader, const AM_MEDIA_TYPE* type)
    : D_CBaseFilter("Movie File Source", nullptr, &m_filterLock, kMovieFileSourceClassId),
      m_filterLock(),
      m_stream(owner, reader),
      m_pin(this, &m_filterLock, &m_stream, type) {}

D_CMovieFileSource::~D_CMovieFileSource() = default;

int D_CMovieFileSource::GetPinCount() { return 1; }

D_CBasePin* D_CMovieFileSource::GetPin(int index) { return index == 0 ? &m_pin : nullptr; }

D_CMovieFileSource* CreateMovieFileSource(const WCHAR* fileName) {
  IBaseFilter* system = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AsyncReader, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              reinterpret_cast<void**>(&system)))) {
    return nullptr;
  }
  IPin* pin = LoadedOutputPin(system, fileName);
  IAsyncReader* reader = nullptr;
  AM_MEDIA_TYPE* type = nullptr;
  if (pin != nullptr) {
    if (FAILED(pin->QueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&reader)))) reader = nullptr;
    IEnumMediaTypes* types = nullptr;
    if (SUCCEEDED(pin->EnumMediaTypes(&types))) {
      if (types->Next(1, &type, nullptr) != S_OK) type = nullptr;
      types->Release();
    }
    pin->Release();
  }
  D_CMovieFileSource* source = nullptr;
  if (reader != nullptr && type != nullptr) {
    // The stream takes both references.
    source = new (std::nothrow) D_CMovieFileSource(system, reader, type);
    if (source != nullptr) system = nullptr;
    if (source != nullptr) reader = nullptr;
  }
  if (type != nullptr) DeleteMediaType(type);
  if (reader != nullptr) reader->Release();
  if (system != nullptr) system->Release();
  return source;
}
