// The loading pool: 32 workers, made with the first job, that stop themselves when they
// run out of jobs and are resumed, a few at a time, when jobs arrive.
#include <windows.h>

#include <cstring>

#include "engine/core/base/clock.h"
#include "engine/core/base/handle_manager.h"
#include "engine/core/files/win32/async_load_state.h"

AsyncLoadState g_AsyncLoad;

namespace {

// The newest stamp the clock has given counts as age 0, so the comparison stays right
// when the 31-bit clock wraps.
int AgeOf(int stamp, int now) { return ElapsedMilliseconds(stamp, now); }

int CancelJobFromHandle(int jobSlot) { return DeleteAsyncLoadJob(jobSlot, 1); }
void ServeFromHandle() { ServeMainThreadRequests(); }

// The untaken job queued longest ago; among jobs of the same millisecond the later slot.
// Caller holds the lock.
AsyncLoadJob* OldestUntakenJob() {
  const int now = GetNowMilliseconds();
  AsyncLoadJob* best = nullptr;
  int bestAge = -1;
  for (int slot = 0; slot < g_AsyncLoad.highWater; ++slot) {
    AsyncLoadJob* job = g_AsyncLoad.jobs[slot];
    if (job == nullptr || job->taken) continue;
    const int age = AgeOf(job->timeStamp, now);
    if (age >= bestAge) {
      best = job;
      bestAge = age;
    }
  }
  return best;
}

void AsyncLoadWorkerLoop(ThreadRecord* self) {
  while (!g_AsyncLoad.quit) {
    EnterAsyncLock();
    AsyncLoadJob* job = g_AsyncLoad.highWater != 0 ? OldestUntakenJob() : nullptr;
    if (job != nullptr) {
      job->taken = 1;
      self->busy = 1;
      self->currentJob = job;
      LeaveAsyncLock();
      job->procedure(job);
      EnterAsyncLock();
      DeleteAsyncLoadJob(job->slot, 0);
      self->busy = 0;
      self->currentJob = nullptr;
      LeaveAsyncLock();
      continue;
    }
    const int jobsLeft = g_AsyncLoad.highWater;
    LeaveAsyncLock();
    // Every job is taken: hand the turn to a worker that has waited. The 1 counts this
    // worker, which is about to stop.
    if (jobsLeft != 0) ResumeAsyncLoadThreads(1);

    EnterAsyncLock();
    MarkWorkerSuspended(self);
    --g_AsyncLoad.running;
    LeaveAsyncLock();
    SuspendSelf();
  }
  EnterAsyncLock();
  self->exited = 1;
  --g_AsyncLoad.running;
  LeaveAsyncLock();
}

void AsyncLoadThreadProc(ThreadRecord* record, uintptr_t) { AsyncLoadWorkerLoop(record); }

// Caller holds the lock. The worker to resume, or -1.
int ChooseWorkerToResume() {
  const int now = GetNowMilliseconds();
  // First a worker stopped in the middle of a job whose main-thread request has been
  // served: the oldest job first.
  int chosen = -1;
  int chosenAge = -1;
  for (int i = 0; i < g_AsyncLoad.workerCount; ++i) {
    const ThreadRecord& w = g_AsyncLoad.workers[i];
    if (w.exited || !w.suspended || !w.busy || w.waiting || w.currentJob == nullptr) continue;
    const int age = AgeOf(static_cast<AsyncLoadJob*>(w.currentJob)->timeStamp, now);
    if (age > chosenAge) {
      chosen = i;
      chosenAge = age;
    }
  }
  if (chosen >= 0) return chosen;
  // Otherwise the worker that has been stopped longest.
  for (int i = 0; i < g_AsyncLoad.workerCount; ++i) {
    const ThreadRecord& w = g_AsyncLoad.workers[i];
    if (w.exited || !w.suspended || w.waiting) continue;
    const int age = AgeOf(w.suspendTime, now);
    if (age > chosenAge) {
      chosen = i;
      chosenAge = age;
    }
  }
  return chosen;
}

}  // namespace

void MarkWorkerSuspended(ThreadRecord* worker) {
  worker->suspended = 1;
  worker->suspendTime = GetNowMilliseconds();
}

void ResumeAsyncLoadThreads(int extra) {
  if (!g_AsyncLoad.lockCreated) return;
  EnterAsyncLock();
  if (g_AsyncLoad.running < g_AsyncLoad.allowedRunning + extra) {
    for (;;) {
      const int chosen = ChooseWorkerToResume();
      if (chosen < 0) break;
      ThreadRecord* worker = &g_AsyncLoad.workers[chosen];
      // A worker marks itself stopped just before it stops; until it has, resuming it
      // does nothing and the choice is made again.
      if (ResumeThreadRecord(worker) == 1) {
        worker->suspended = 0;
        ++g_AsyncLoad.running;
        break;
      }
      SleepMs(0);
    }
  }
  LeaveAsyncLock();
}

int InitAsyncLoadLock(uint32_t mainThreadId) {
  if (g_AsyncLoad.lockCreated) return -1;
  std::memset(static_cast<void*>(&g_AsyncLoad), 0, sizeof g_AsyncLoad);
  g_AsyncLoad.mainThreadId = mainThreadId;
  CriticalSectionInit(&g_AsyncLoad.lock);
  g_AsyncLoad.allowedRunning = 1;
  g_AsyncLoad.lockCreated = 1;
  const HandleAsyncLoadHooks hooks = {CancelJobFromHandle, ServeFromHandle};
  SetHandleAsyncLoadHooks(&hooks);
  return 0;
}

int DeleteAsyncLoadLock() {
  if (!g_AsyncLoad.lockCreated) return -1;
  SetHandleAsyncLoadHooks(nullptr);
  // Jobs nobody ran are freed with the lock.
  for (int slot = 0; slot < g_AsyncLoad.highWater; ++slot) {
    if (g_AsyncLoad.jobs[slot] != nullptr) DeleteAsyncLoadJob(slot, 0);
  }
  g_AsyncLoad.lockCreated = 0;
  CriticalSectionDelete(&g_AsyncLoad.lock);
  return 0;
}

int StartAsyncLoadThreads(int processorCount) {
  if (!g_AsyncLoad.lockCreated) return -1;
  EnterAsyncLock();
  g_AsyncLoad.allowedRunning = processorCount - 1 > 1 ? processorCount - 1 : 1;
  g_AsyncLoad.quit = 0;
  g_AsyncLoad.running = 0;
  g_AsyncLoad.workersWanted = 1;
  LeaveAsyncLock();
  return 0;
}

int CreateAsyncLoadWorkers() {
  if (!g_AsyncLoad.workersWanted) return 0;
  g_AsyncLoad.workersWanted = 0;
  for (int i = g_AsyncLoad.workerCount; i < kAsyncWorkerCount; ++i) {
    ThreadRecord* worker = &g_AsyncLoad.workers[i];
    std::memset(static_cast<void*>(worker), 0, sizeof *worker);
    // The new thread stops itself before it runs anything, so it counts as stopped now;
    // a resume waits until it has.
    MarkWorkerSuspended(worker);
    if (StartThread(worker, AsyncLoadThreadProc, static_cast<uintptr_t>(i)) != 0) return -1;
    SetThreadPriorityCode(worker, kThreadPriorityLowest);
    g_AsyncLoad.workerCount = i + 1;
  }
  return 0;
}

int StopAsyncLoadThreads() {
  if (!g_AsyncLoad.lockCreated) return -1;
  g_AsyncLoad.quit = 1;
  for (int i = 0; i < g_AsyncLoad.workerCount; ++i) {
    ThreadRecord* worker = &g_AsyncLoad.workers[i];
    if (!IsThreadRecordOpen(worker)) continue;
    for (;;) {
      EnterAsyncLock();
      const int exited = worker->exited;
      const int running = g_AsyncLoad.running;
      LeaveAsyncLock();
      if (exited) break;
      ServeMainThreadRequests();
      if (running <= 0) ResumeAsyncLoadThreads(0);
      SleepMs(1);
    }
    // The thread has left its loop; let it end before its handle goes.
    WaitForSingleObject(static_cast<HANDLE>(worker->handle), INFINITE);
    CloseThreadRecord(worker);
  }
  EnterAsyncLock();
  g_AsyncLoad.workerCount = 0;
  g_AsyncLoad.workersWanted = 0;
  g_AsyncLoad.running = 0;
  LeaveAsyncLock();
  return 0;
}
