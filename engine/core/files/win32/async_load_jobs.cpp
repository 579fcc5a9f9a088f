// The job table: 32,768 slots filled from the high-water index upwards, searched for a
// free slot only once the top has been reached.
#include "engine/core/base/abort_with_log.h"
#include "engine/core/base/clock.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/files/win32/async_load_state.h"

int QueueAsyncLoadJob(AsyncLoadJob* job) {
  EnterAsyncLock();
  if (g_AsyncLoad.jobCount >= kAsyncJobSlots) {
    LeaveAsyncLock();
    AbortWithLog("非同期読み込みデータの数が許容量を越えました終了します");
  }
  int slot = g_AsyncLoad.highWater;
  if (slot >= kAsyncJobSlots) {
    slot = 0;
    while (g_AsyncLoad.jobs[slot] != nullptr) ++slot;  // a slot is free: the count is below the limit
  }
  job->slot = slot;
  job->taken = 0;
  job->timeStamp = GetNowMilliseconds();
  g_AsyncLoad.jobs[slot] = job;
  if (slot == g_AsyncLoad.highWater) ++g_AsyncLoad.highWater;
  ++g_AsyncLoad.jobCount;
  if (CreateAsyncLoadWorkers() != 0 && g_AsyncLoad.workerCount == 0) {
    LeaveAsyncLock();
    AbortWithLog("非同期読み込み処理を行うスレッドの立ち上げに失敗しました");
  }
  ResumeAsyncLoadThreads(0);
  LeaveAsyncLock();
  return 0;
}

int DeleteAsyncLoadJob(int slot, int onlyIfUntaken) {
  if (slot < 0 || slot >= kAsyncJobSlots) return -1;
  EnterAsyncLock();
  AsyncLoadJob* job = g_AsyncLoad.jobs[slot];
  if (job == nullptr) {
    LeaveAsyncLock();
    return -1;
  }
  if (onlyIfUntaken && job->taken) {
    LeaveAsyncLock();
    return -2;
  }
  g_AsyncLoad.jobs[slot] = nullptr;
  --g_AsyncLoad.jobCount;
  if (slot == g_AsyncLoad.highWater - 1) {
    int top = slot;
    while (top > 0 && g_AsyncLoad.jobs[top - 1] == nullptr) --top;
    g_AsyncLoad.highWater = top;
  }
  LeaveAsyncLock();
  MemFree(job);
  return 0;
}

int CountAsyncLoadJobs() {
  if (!g_AsyncLoad.lockCreated) return 0;
  EnterAsyncLock();
  const int count = g_AsyncLoad.jobCount;
  LeaveAsyncLock();
  return count;
}
