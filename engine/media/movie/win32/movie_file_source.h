// D_CMovieFileSource: the source filter of a movie's graph. The system's file source
// (File Source (Async.)) opens the file by its name and tells its media type; the parser
// reads it through this filter's pulling pin, which passes each read on and counts it,
// so that the wait for the graph's build can tell a parser that still reads the file
// from one that waits for ever.
#pragma once

#include <windows.h>

#include <strmif.h>

#include "engine/media/dshow/win32/dshow_async_reader_pin.h"
#include "engine/media/dshow/win32/dshow_base_filter.h"

// The system's reader of the file, served as a stream to the pin.
class D_CCountedReaderStream : public D_CAsyncStream {
 public:
  // Takes the reader's reference and the filter's that owns it.
  D_CCountedReaderStream(IBaseFilter* owner, IAsyncReader* reader);
  ~D_CCountedReaderStream() override;

  HRESULT SetPointer(LONGLONG position) override;
  HRESULT Read(BYTE* buffer, LONG bytes, BOOL aligned, LONG* read) override;
  LONGLONG Size(LONGLONG* available) override;
  DWORD Alignment() override;
  void Lock() override;
  void Unlock() override;

  LONG GetReadCount() const { return m_reads; }

 private:
  IBaseFilter* m_owner;
  IAsyncReader* m_reader;
  LONGLONG m_length;
  LONGLONG m_position;
  volatile LONG m_reads;
  D_CCritSec m_lock;
};

class D_CMovieFileSource : public D_CBaseFilter {
 public:
  D_CMovieFileSource(IBaseFilter* owner, IAsyncReader* reader, const AM_MEDIA_TYPE* type);
  ~D_CMovieFileSource() override;

  int GetPinCount() override;
  D_CBasePin* GetPin(int index) override;

  // The reads served so far; it only grows.
  LONG GetReadCount() const { return m_stream.GetReadCount(); }
  IPin* GetOutputPin() { return &m_pin; }

 private:
  D_CCritSec m_filterLock;
  D_CCountedReaderStream m_stream;
  D_CAsyncOutputPin m_pin;
};

// A source over the file (no reference taken yet: the caller takes one), or null when the
// system's file source cannot open it (no such file on disk: one inside an archive, say).
D_CMovieFileSource* CreateMovieFileSource(const WCHAR* fileName);
