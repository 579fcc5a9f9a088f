// The POSIX side of critical sections and SleepMs, for the native tree's allocator, log
// and handle manager. Threads of the library itself are Win32-only.
#include <pthread.h>
#include <time.h>

#include "engine/core/base/thread_functions.h"

static_assert(sizeof(pthread_mutex_t) <= sizeof(CriticalSection::storage), "CriticalSection too small");
static_assert(alignof(pthread_mutex_t) <= alignof(CriticalSection), "CriticalSection under-aligned");

namespace {
inline pthread_mutex_t* Native(CriticalSection* section) {
  return reinterpret_cast<pthread_mutex_t*>(section->storage);
}
}  // namespace

void SleepMs(int milliseconds) {
  if (milliseconds < 0) milliseconds = 0;
  timespec delay;
  delay.tv_sec = milliseconds / 1000;
  delay.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  while (nanosleep(&delay, &delay) != 0) {
  }
}

int CriticalSectionInit(CriticalSection* section) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(Native(section), &attributes);
  pthread_mutexattr_destroy(&attributes);
  return 0;
}

int CriticalSectionDelete(CriticalSection* section) {
  pthread_mutex_destroy(Native(section));
  return 0;
}

int CriticalSectionEnter(CriticalSection* section) {
  pthread_mutex_lock(Native(section));
  return 0;
}

int CriticalSectionLeave(CriticalSection* section) {
  pthread_mutex_unlock(Native(section));
  return 0;
}
