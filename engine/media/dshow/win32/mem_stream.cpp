#include "engine/media/dshow/win32/mem_stream.h"

#include <cstring>
#include <new>

#include "engine/core/base/clock.h"

namespace {

int64_t ElapsedSince(int start) {
  const int now = GetNowMilliseconds();
  if (now < 0 || start < 0) return INT64_MAX / 2;  // no clock: everything has arrived
  return ElapsedMilliseconds(start, now);
}

}  // namespace

D_CMemStream::D_CMemStream(const BYTE* data, LONGLONG length, DWORD bytesPerMillisecond)
    : m_state(MakeMemStreamState(data, length, bytesPerMillisecond, GetNowMilliseconds())) {}

HRESULT D_CMemStream::SetPointer(LONGLONG position) {
  return SetMemStreamPosition(&m_state, position) == 0 ? S_OK : S_FALSE;
}

HRESULT D_CMemStream::Read(BYTE* buffer, LONG bytes, BOOL, LONG* read) {
  D_CAutoLock lock(&m_lock);
  const int64_t count = ClipMemStreamRead(&m_state, bytes);
  for (;;) {
    const int64_t wait =
        MemStreamArrivalWait(&m_state, m_state.position + count, ElapsedSince(m_state.startMilliseconds));
    if (wait <= 0) break;
    Sleep(static_cast<DWORD>(wait < 1000 ? wait : 1000));
  }
  if (count > 0) std::memcpy(buffer, m_state.data + m_state.position, static_cast<size_t>(count));
  m_state.position += count;
  *read = static_cast<LONG>(count);
  return S_OK;
}

LONGLONG D_CMemStream::Size(LONGLONG* available) {
  if (available != nullptr) *available = MemStreamAvailable(&m_state, ElapsedSince(m_state.startMilliseconds));
  return m_state.length;
}

DWORD D_CMemStream::Alignment() { return 1; }
void D_CMemStream::Lock() { m_lock.Lock(); }
void D_CMemStream::Unlock() { m_lock.Unlock(); }

D_CMemStream* CreateMemStream(const BYTE* data, LONGLONG length, DWORD bytesPerMillisecond) {
  if (data == nullptr && length > 0) return nullptr;
  return new (std::nothrow) D_CMemStream(data, length, bytesPerMillisecond);
}

void DeleteMemStream(D_CMemStream* stream) { delete stream; }
