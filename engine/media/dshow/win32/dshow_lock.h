// A critical section and its scoped holder, for the filters' and pins' locks.
#pragma once

#include <windows.h>

class D_CCritSec {
 public:
  D_CCritSec() { InitializeCriticalSection(&m_section); }
  ~D_CCritSec() { DeleteCriticalSection(&m_section); }
  D_CCritSec(const D_CCritSec&) = delete;
  D_CCritSec& operator=(const D_CCritSec&) = delete;
  void Lock() { EnterCriticalSection(&m_section); }
  void Unlock() { LeaveCriticalSection(&m_section); }

 private:
  CRITICAL_SECTION m_section;
};

class D_CAutoLock {
 public:
  explicit D_CAutoLock(D_CCritSec* lock) : m_lock(lock) { m_lock->Lock(); }
  ~D_CAutoLock() { m_lock->Unlock(); }
  D_CAutoLock(const D_CAutoLock&) = delete;
  D_CAutoLock& operator=(const D_CAutoLock&) = delete;

 private:
  D_CCritSec* m_lock;
};
