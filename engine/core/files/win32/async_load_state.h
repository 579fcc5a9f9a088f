// The loading pool's shared state, guarded by the async lock. Only the pool's own
// sources include this. The state and MarkWorkerSuspended are defined in
// async_load_pool.cpp.
#pragma once

#include <cstdint>

#include "engine/core/base/thread_functions.h"
#include "engine/core/files/async_load.h"

struct AsyncLoadState {
  int lockCreated;
  CriticalSection lock;
  uint32_t mainThreadId;
  ThreadRecord workers[kAsyncWorkerCount];
  int workerCount;
  int workersWanted;   // started, but the workers wait for the first job to be made
  int allowedRunning;  // processors - 1, at least 1
  int running;
  volatile int quit;
  AsyncLoadJob* jobs[kAsyncJobSlots];
  int jobCount;
  int highWater;  // one past the highest used slot
  MainThreadRequest* requests[kMainThreadRequestSlots];
  int requestCount;
};

extern AsyncLoadState g_AsyncLoad;

inline void EnterAsyncLock() { CriticalSectionEnter(&g_AsyncLoad.lock); }
inline void LeaveAsyncLock() { CriticalSectionLeave(&g_AsyncLoad.lock); }

// Caller holds the lock: makes the workers the start left for the first job, once. -1
// when a thread cannot be created (the workers made so far serve the jobs).
int CreateAsyncLoadWorkers();
// Caller holds the lock: marks the worker stopped (or about to stop) now.
void MarkWorkerSuspended(ThreadRecord* worker);
