// D_CMemReader: a source filter named "Mem Reader" with one pulling output pin of a given
// media type over a D_CMemStream (or any asynchronous stream).
#pragma once

#include "engine/media/dshow/win32/dshow_async_reader_pin.h"
#include "engine/media/dshow/win32/dshow_base_filter.h"

class D_CMemReader : public D_CBaseFilter {
 public:
  D_CMemReader(D_CAsyncStream* stream, const AM_MEDIA_TYPE* type);
  ~D_CMemReader() override;

  int GetPinCount() override;
  D_CBasePin* GetPin(int index) override;

 private:
  D_CCritSec m_filterLock;
  D_CAsyncOutputPin m_pin;
};

// A new reader (no reference yet: the caller takes one) over stream, which must outlive
// it; null with *result E_OUTOFMEMORY.
D_CMemReader* CreateMemReader(D_CAsyncStream* stream, const AM_MEDIA_TYPE* type, HRESULT* result);
