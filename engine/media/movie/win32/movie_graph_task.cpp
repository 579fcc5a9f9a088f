#include "engine/media/movie/win32/movie_graph_task.h"

#include <tlhelp32.h>

#include "engine/core/base/log.h"
#include "engine/core/base/win32/system_dll_table.h"
#include "engine/media/movie/graph_progress_watch.h"
#include "engine/media/movie/win32/movie_copy_files.h"

namespace {

// How often a wait looks at the work's progress.
const DWORD kLookMilliseconds = 100;
// The processor time outside the threads there before the work (OutsideEarlierThreads)
// counts as its progress when it grows by this much within this long: a tenth of a
// processor. Measured under Wine, unrelated threads (a movie playing meanwhile, its sound,
// the sound device's threads) took about 1% of one, the times read jittering by up to
// 30 ms.
const int64_t kShareWindowMilliseconds = 1000;
const int64_t kShareLeastMilliseconds = 100;

// Shared by the waiting thread and the task's: each lets go of it once, and the last
// releases what it holds. It comes from the process heap, not the library's allocator: a
// task that never returns keeps it past the library's end.
struct TaskBlock {
  MovieGraphTask task;
  volatile LONG owners;
  HANDLE thread;  // for its running time, read while the task is abandoned
  // The process's threads when the task began, each held open (its times stay readable
  // after it ends); null when they could not be listed, and the share is not measured.
  HANDLE* earlier;
  int earlierCount;
  ProcessorShareMeter share;
  HRESULT result;
  MovieGraphHandOver handOver;  // filled only when the wait gave up
  int abandoned;                // in the list below
  int sealed;                   // the library has ended: let go of nothing
  TaskBlock* previous;
  TaskBlock* next;
};

// The abandoned tasks still at work.
SRWLOCK g_abandonedLock = SRWLOCK_INIT;
TaskBlock* g_abandoned = nullptr;

int64_t NowMilliseconds() { return static_cast<int64_t>(GetTickCount64()); }

int64_t Milliseconds(const FILETIME& kernel, const FILETIME& user) {
  const uint64_t ticks = ((uint64_t{kernel.dwHighDateTime} << 32) | kernel.dwLowDateTime) +
                         ((uint64_t{user.dwHighDateTime} << 32) | user.dwLowDateTime);
  return static_cast<int64_t>(ticks / 10000);
}

// Holds open the process's threads now, into the block; nothing when they cannot be
// listed. Threads started between the two passes over the list are left out: their time
// counts as the work's, as that of any thread started after.
void HoldEarlierThreads(TaskBlock* block) {
  const HANDLE list = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (list == INVALID_HANDLE_VALUE) return;
  const DWORD process = GetCurrentProcessId();
  THREADENTRY32 entry;
  int count = 0;
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(list, &entry); more; more = Thread32Next(list, &entry)) {
    if (entry.th32OwnerProcessID == process) ++count;
  }
  HANDLE* held = count > 0 ? static_cast<HANDLE*>(HeapAlloc(GetProcessHeap(), 0, sizeof(HANDLE) * count)) : nullptr;
  int opened = 0;
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(list, &entry); held != nullptr && more && opened < count;
       more = Thread32Next(list, &entry)) {
    if (entry.th32OwnerProcessID != process) continue;
    const HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID);
    if (thread != nullptr) held[opened++] = thread;
  }
  CloseHandle(list);
  block->earlier = held;
  block->earlierCount = opened;
}

// The process's processor time outside the threads it had when the task began, in
// milliseconds: the task's own thread and every thread started since, among them the
// system parser's. Wine's parser is GStreamer, run in Wine's Unix side on threads of its
// own that are no Windows threads (no handle, no GetThreadTimes, in no thread list), and
// it can work long without a read of the file or a moment of the task's thread, which
// only waits for it. Measured under Wine 8, the build of an AVI file whose index holds a
// million frames went 1.3 s without either, while the parser's Windows thread that reads
// the file took 0.4 s of a processor and GStreamer's demuxer thread 0.2 s; the process's
// times count both (and every other thread), and with them that build, given up before
// under a stall limit of half a second, was waited for. Their times are read before the
// earlier threads', so that a tick of those between the two reads lowers the difference
// for a moment rather than raising it.
int64_t OutsideEarlierThreads(const TaskBlock* block) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  int64_t outside = Milliseconds(kernel, user);
  for (int i = 0; i < block->earlierCount; ++i) {
    if (GetThreadTimes(block->earlier[i], &created, &exited, &kernel, &user)) outside -= Milliseconds(kernel, user);
  }
  return outside;
}

// The task's progress count: what its work counts, its thread's running time, and the
// times the threads started since it began took a share of a processor.
uint64_t ProgressOf(TaskBlock* block) {
  uint64_t count = 0;
  if (block->task.progress != nullptr) count += static_cast<uint64_t>(block->task.progress(block->task.data));
  FILETIME created, exited, kernel, user;
  if (GetThreadTimes(block->thread, &created, &exited, &kernel, &user)) {
    count += static_cast<uint64_t>(Milliseconds(kernel, user));
  }
  if (block->earlier != nullptr) {
    count += UpdateProcessorShareMeter(&block->share, NowMilliseconds(), OutsideEarlierThreads(block));
  }
  return count;
}

void Unlink(TaskBlock* block) {
  if (block->previous != nullptr) block->previous->next = block->next;
  if (block->next != nullptr) block->next->previous = block->previous;
  if (g_abandoned == block) g_abandoned = block->next;
  block->previous = block->next = nullptr;
}

void LetGoOf(TaskBlock* block) {
  if (InterlockedDecrement(&block->owners) != 0) return;
  if (block->abandoned) {
    AcquireSRWLockExclusive(&g_abandonedLock);
    Unlink(block);
    const int sealed = block->sealed;
    ReleaseSRWLockExclusive(&g_abandonedLock);
    // The process is ending: what the task holds stays as it is, out of the way.
    if (sealed) return;
  }
  for (int i = 0; i < block->task.ownCount; ++i) {
    if (block->task.own[i] != nullptr) block->task.own[i]->Release();
  }
  for (int i = 0; i < block->handOver.count; ++i) {
    if (block->handOver.references[i] != nullptr) block->handOver.references[i]->Release();
  }
  // The graph's file reader had it open until now.
  if (block->handOver.deleteFile[0] != L'\0') RemoveMovieCopyFile(block->handOver.deleteFile);
  for (int i = 0; i < block->earlierCount; ++i) CloseHandle(block->earlier[i]);
  if (block->earlier != nullptr) HeapFree(GetProcessHeap(), 0, block->earlier);
  CloseHandle(block->thread);
  HeapFree(GetProcessHeap(), 0, block);
}

DWORD WINAPI RunTask(void* parameter) {
  TaskBlock* block = static_cast<TaskBlock*>(parameter);
  // The main thread keeps the multithreaded apartment, so the graph stays usable there.
  const bool joined =
      g_SystemDlls.CoInitializeEx != nullptr && SUCCEEDED(g_SystemDlls.CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  block->result = block->task.procedure(block->task.data);
  LetGoOf(block);
  if (joined && g_SystemDlls.CoUninitialize != nullptr) g_SystemDlls.CoUninitialize();
  return 0;
}

}  // namespace

MovieGraphTaskResult RunMovieGraphTask(const MovieGraphTask& task, const MovieGraphLimits& limits,
                                       const MovieGraphHandOver& handOver, HRESULT* result) {
  TaskBlock* block = static_cast<TaskBlock*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(TaskBlock)));
  if (block == nullptr) {
    LogPrintf("ムービーのグラフを扱う領域を確保できませんでした");
    return kMovieGraphTaskNotStarted;
  }
  block->task = task;
  for (int i = 0; i < task.ownCount; ++i) {
    if (task.own[i] != nullptr) task.own[i]->AddRef();
  }
  block->owners = 2;
  block->result = E_FAIL;
  HoldEarlierThreads(block);
  block->share = StartProcessorShareMeter(NowMilliseconds(), OutsideEarlierThreads(block), kShareWindowMilliseconds,
                                          kShareLeastMilliseconds);
  block->thread = CreateThread(nullptr, 0, RunTask, block, CREATE_SUSPENDED, nullptr);
  if (block->thread == nullptr) {
    LogPrintf("ムービーのグラフを扱うスレッドを開始できませんでした");
    block->thread = GetCurrentThread();  // a pseudo handle: closing it does nothing
    block->owners = 1;
    LetGoOf(block);
    return kMovieGraphTaskNotStarted;
  }
  ResumeThread(block->thread);

  GraphProgressWatch watch = StartGraphProgressWatch(NowMilliseconds(), ProgressOf(block), limits.stallMilliseconds,
                                                     limits.ceilingMilliseconds);
  MovieGraphTaskResult verdict = kMovieGraphTaskDone;
  for (;;) {
    const int64_t look = GraphWatchNextLook(watch, NowMilliseconds(), kLookMilliseconds);
    if (WaitForSingleObject(block->thread, static_cast<DWORD>(look)) == WAIT_OBJECT_0) break;
    const GraphWatchVerdict now = UpdateGraphProgressWatch(&watch, NowMilliseconds(), ProgressOf(block));
    if (now == kGraphWatchGoOn) continue;
    // It may have returned while the last look was taken.
    if (WaitForSingleObject(block->thread, 0) == WAIT_OBJECT_0) break;
    verdict = now == kGraphWatchStalled ? kMovieGraphTaskStalled : kMovieGraphTaskTooLong;
    break;
  }
  if (verdict == kMovieGraphTaskDone) {
    if (result != nullptr) *result = block->result;
    LetGoOf(block);
    return verdict;
  }
  // The work may still return at any moment: what it takes over is in the block before
  // the caller lets go of it, and the last of the two releases it all.
  block->handOver = handOver;
  AcquireSRWLockExclusive(&g_abandonedLock);
  block->abandoned = 1;
  block->next = g_abandoned;
  if (g_abandoned != nullptr) g_abandoned->previous = block;
  g_abandoned = block;
  ReleaseSRWLockExclusive(&g_abandonedLock);
  LetGoOf(block);
  return verdict;
}

int SettleAbandonedMovieGraphTasks(const MovieGraphLimits& limits) {
  // The progress of the tasks not sealed by an earlier end, summed with their number, so
  // that one that ends counts too; and whether there are any.
  auto progress = [](bool* any) {
    uint64_t sum = 0;
    *any = false;
    AcquireSRWLockShared(&g_abandonedLock);
    for (TaskBlock* block = g_abandoned; block != nullptr; block = block->next) {
      if (block->sealed) continue;
      *any = true;
      sum += 1 + ProgressOf(block);
    }
    ReleaseSRWLockShared(&g_abandonedLock);
    return sum;
  };
  bool any = false;
  GraphProgressWatch watch =
      StartGraphProgressWatch(NowMilliseconds(), progress(&any), limits.stallMilliseconds, limits.ceilingMilliseconds);
  while (any) {
    if (UpdateGraphProgressWatch(&watch, NowMilliseconds(), progress(&any)) != kGraphWatchGoOn) break;
    if (any) Sleep(static_cast<DWORD>(GraphWatchNextLook(watch, NowMilliseconds(), kLookMilliseconds)));
  }
  int sealed = 0;
  AcquireSRWLockExclusive(&g_abandonedLock);
  for (TaskBlock* block = g_abandoned; block != nullptr; block = block->next) {
    if (!block->sealed) ++sealed;
    block->sealed = 1;
  }
  ReleaseSRWLockExclusive(&g_abandonedLock);
  if (sealed != 0) LogPrintf("打ち切ったムービーのグラフの処理が %d 個、終了までに終わりませんでした", sealed);
  return sealed;
}

int GetAbandonedMovieGraphTaskCount() {
  int count = 0;
  AcquireSRWLockShared(&g_abandonedLock);
  for (TaskBlock* block = g_abandoned; block != nullptr; block = block->next) ++count;
  ReleaseSRWLockShared(&g_abandonedLock);
  return count;
}
