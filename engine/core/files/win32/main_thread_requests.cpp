// Calls that loading workers need made on the main thread (Direct3D is only called
// there). A worker queues its request and stops; the message pump runs the request and
// resumes the worker.
#include <windows.h>

#include "engine/core/base/abort_with_log.h"
#include "engine/core/base/clock.h"
#include "engine/core/files/win32/async_load_state.h"

namespace {

// The main thread spends about this long a call on requests.
const int64_t kServeBudgetMicroseconds = 2000;

}  // namespace

int RequestMainThreadCall(MainThreadRequest* request) {
  const uint32_t caller = GetCurrentThreadId();
  EnterAsyncLock();
  if (g_AsyncLoad.requestCount >= kMainThreadRequestSlots) {
    LeaveAsyncLock();
    AbortWithLog("非同期読み込みスレッドからメインスレッドへの処理依頼数が許容量を越えました終了します");
  }
  int index = -1;
  for (int i = 0; i < g_AsyncLoad.workerCount; ++i) {
    if (g_AsyncLoad.workers[i].id == caller && IsThreadRecordOpen(&g_AsyncLoad.workers[i])) {
      index = i;
      break;
    }
  }
  if (index < 0) {
    LeaveAsyncLock();
    AbortWithLog("非同期読み込みスレッド以外からメインスレッドへの処理依頼が行われました");
  }
  ThreadRecord* self = &g_AsyncLoad.workers[index];
  request->result = 0;
  request->workerIndex = index;
  g_AsyncLoad.requests[g_AsyncLoad.requestCount++] = request;
  self->waiting = 1;
  // Another worker may take the processor while this one waits.
  ResumeAsyncLoadThreads(1);
  MarkWorkerSuspended(self);
  --g_AsyncLoad.running;
  LeaveAsyncLock();
  SuspendSelf();
  return request->result;
}

int ServeMainThreadRequests() {
  if (!g_AsyncLoad.lockCreated || GetCurrentThreadId() != g_AsyncLoad.mainThreadId) return -1;
  EnterAsyncLock();
  const int64_t start = GetNowMicroseconds();
  int served = 0;
  while (served < g_AsyncLoad.requestCount) {
    if (served > 0 && GetNowMicroseconds() - start > kServeBudgetMicroseconds) break;
    MainThreadRequest* request = g_AsyncLoad.requests[served];
    request->result = request->procedure(request);
    g_AsyncLoad.workers[request->workerIndex].waiting = 0;
    ResumeAsyncLoadThreads(0);
    ++served;
  }
  if (served > 0) {
    for (int i = served; i < g_AsyncLoad.requestCount; ++i) g_AsyncLoad.requests[i - served] = g_AsyncLoad.requests[i];
    g_AsyncLoad.requestCount -= served;
  }

  // Keep enough workers going while jobs wait.
  int wanted = g_AsyncLoad.allowedRunning - 1;
  if (wanted == 0) wanted = 1;
  if (wanted > g_AsyncLoad.jobCount) wanted = g_AsyncLoad.jobCount;
  if (g_AsyncLoad.jobCount > 0 && g_AsyncLoad.running < wanted) {
    for (int times = wanted - g_AsyncLoad.running; times > 0; --times) ResumeAsyncLoadThreads(0);
  }
  LeaveAsyncLock();
  return 0;
}
