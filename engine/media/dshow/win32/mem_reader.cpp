#include "engine/media/dshow/win32/mem_reader.h"

#include <new>

namespace {

// {6B1E3F52-2C4A-4D7B-9E1A-5A2F0C7D3E41}
const CLSID kMemReaderClassId = {0x6b1e3f52, 0x2c4a, 0x4d7b, {0x9e, 0x1a, 0x5a, 0x2f, 0x0c, 0x7d, 0x3e, 0x41}};

}  // namespace

D_CMemReader::D_CMemReader(D_CAsyncStream* stream, const AM_MEDIA_TYPE* type)
    : D_CBaseFilter("Mem Reader", nullptr, &m_filterLock, kMemReaderClassId),
      m_filterLock(),
      m_pin(this, &m_filterLock, stream, type) {}

D_CMemReader::~D_CMemReader() = default;

int D_CMemReader::GetPinCount() { return 1; }

D_CBasePin* D_CMemReader::GetPin(int index) { return index == 0 ? &m_pin : nullptr; }

D_CMemReader* CreateMemReader(D_CAsyncStream* stream, const AM_MEDIA_TYPE* type, HRESULT* result) {
  D_CMemReader* reader = new (std::nothrow) D_CMemReader(stream, type);
  if (result != nullptr) *result = reader != nullptr ? S_OK : E_OUTOFMEMORY;
  return reader;
}
