// D_CMemStream: a memory block served to a reader pin as an asynchronous stream, its bytes
// arriving at a delivery rate from the stream's creation (the largest rate serves them
// all at once). Reads are serialised by the stream's lock.
#pragma once

#include "engine/media/dshow/mem_stream_state.h"
#include "engine/media/dshow/win32/dshow_async_reader_pin.h"
#include "engine/media/dshow/win32/dshow_lock.h"

class D_CMemStream : public D_CAsyncStream {
 public:
  D_CMemStream(const BYTE* data, LONGLONG length, DWORD bytesPerMillisecond);

  HRESULT SetPointer(LONGLONG position) override;
  // Waits until the bytes up to the end of the read have arrived.
  HRESULT Read(BYTE* buffer, LONG bytes, BOOL aligned, LONG* read) override;
  LONGLONG Size(LONGLONG* available) override;
  DWORD Alignment() override;
  void Lock() override;
  void Unlock() override;

 private:
  MemStreamState m_state;
  D_CCritSec m_lock;
};

// A stream over data (not owned), or null.
D_CMemStream* CreateMemStream(const BYTE* data, LONGLONG length, DWORD bytesPerMillisecond);
void DeleteMemStream(D_CMemStream* stream);
