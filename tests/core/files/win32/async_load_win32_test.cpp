#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/handle_manager.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/system_dlls.h"
#include "engine/core/files/async_load.h"
#include "engine/core/files/win32/async_load_state.h"
#include "tests/core/core_test_support.h"

namespace {

// What the test jobs share with the test.
struct Board {
  CRITICAL_SECTION section;
  std::vector<int> order;       // job ids in the order they started
  std::atomic<int> running{0};  // jobs running now
  std::atomic<int> maxRunning{0};
  std::atomic<int> finished{0};
  std::atomic<int> gateEntered{0};
  HANDLE gate = nullptr;  // the gate job waits for it
  int jobMilliseconds = 0;
  std::atomic<DWORD> requestThread{0};
  std::atomic<int> requestsMade{0};
  std::atomic<int> requestsServed{0};
  std::vector<int> results;
  Board() { InitializeCriticalSection(&section); }
  ~Board() {
    DeleteCriticalSection(&section);
    if (gate != nullptr) CloseHandle(gate);
  }
};

Board* g_board = nullptr;

enum JobKind { kRecord, kGate, kRequest, kSlowRequest };

int RunTestJob(AsyncLoadJob* job) {
  int offset = 0;
  const int id = AsyncParamGetInt(AsyncJobParams(job), &offset);
  const int kind = AsyncParamGetInt(AsyncJobParams(job), &offset);
  const int now = ++g_board->running;
  int seen = g_board->maxRunning.load();
  while (now > seen && !g_board->maxRunning.compare_exchange_weak(seen, now)) {
  }
  EnterCriticalSection(&g_board->section);
  g_board->order.push_back(id);
  LeaveCriticalSection(&g_board->section);

  if (kind == kGate) {
    g_board->gateEntered = 1;
    WaitForSingleObject(g_board->gate, 10000);
  } else if (kind == kRequest || kind == kSlowRequest) {
    MainThreadRequest request = {};
    request.procedure = [](MainThreadRequest* r) {
      g_board->requestThread = GetCurrentThreadId();
      if (r->arguments[1] != 0) Sleep(5);
      g_board->requestsServed++;
      return static_cast<int>(r->arguments[0]) * 2;
    };
    request.arguments[0] = static_cast<uintptr_t>(id);
    request.arguments[1] = kind == kSlowRequest ? 1 : 0;
    g_board->requestsMade++;
    const int result = RequestMainThreadCall(&request);
    EnterCriticalSection(&g_board->section);
    g_board->results.push_back(result);
    LeaveCriticalSection(&g_board->section);
  } else if (g_board->jobMilliseconds > 0) {
    Sleep(static_cast<DWORD>(g_board->jobMilliseconds));
  }
  g_board->running--;
  g_board->finished++;
  return 0;
}

AsyncLoadJob* MakeJob(int id, int kind) {
  int size = 0;
  AsyncParamPutInt(nullptr, &size, id);
  AsyncParamPutInt(nullptr, &size, kind);
  AsyncLoadJob* job = AsyncParamAlloc(size);
  job->procedure = RunTestJob;
  int offset = 0;
  AsyncParamPutInt(AsyncJobParams(job), &offset, id);
  AsyncParamPutInt(AsyncJobParams(job), &offset, kind);
  return job;
}

int QueueJob(int id, int kind = kRecord) {
  AsyncLoadJob* job = MakeJob(id, kind);
  QueueAsyncLoadJob(job);
  return job->slot;
}

// The main thread's side while jobs run: serve requests, as the pump does each frame.
bool ServeUntil(const std::atomic<int>& counter, int target, int timeoutMs = 20000) {
  const DWORD start = GetTickCount();
  while (counter.load() < target) {
    if (GetTickCount() - start > static_cast<DWORD>(timeoutMs)) return false;
    ServeMainThreadRequests();
    Sleep(1);
  }
  return true;
}

class AsyncLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadSystemDlls();
    g_board = &board_;
    board_.gate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    liveBlocks_ = MemGetLiveBlockCount();
    ASSERT_EQ(0, InitAsyncLoadLock(GetCurrentThreadId()));
  }
  void TearDown() override {
    SetEvent(board_.gate);
    StopAsyncLoadThreads();
    DeleteAsyncLoadLock();
    g_board = nullptr;
    EXPECT_EQ(liveBlocks_, MemGetLiveBlockCount());  // every job was freed
  }
  // Holds the only allowed worker in a gate job, so that the jobs queued next wait.
  void CloseTheGate() {
    QueueJob(-1, kGate);
    const DWORD start = GetTickCount();
    while (!board_.gateEntered.load() && GetTickCount() - start < 10000) Sleep(1);
    ASSERT_EQ(1, board_.gateEntered.load());
  }
  std::vector<int> OrderAfterGate() {
    std::vector<int> order(board_.order.begin() + 1, board_.order.end());
    return order;
  }
  Board board_;
  int liveBlocks_ = 0;
};

TEST_F(AsyncLoadTest, JobsRunOldestFirst) {
  ASSERT_EQ(0, StartAsyncLoadThreads(1));
  CloseTheGate();
  for (int id = 1; id <= 4; ++id) {
    QueueJob(id);
    Sleep(3);  // a millisecond stamp of its own
  }
  SetEvent(board_.gate);
  ASSERT_TRUE(ServeUntil(board_.finished, 5));
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), OrderAfterGate());
}

TEST_F(AsyncLoadTest, JobsOfTheSameMillisecondRunLaterSlotFirst) {
  ASSERT_EQ(0, StartAsyncLoadThreads(1));
  CloseTheGate();
  std::vector<int> slots;
  for (int id = 1; id <= 3; ++id) slots.push_back(QueueJob(id));
  // The worker is held in the gate: give the three waiting jobs one stamp.
  EnterAsyncLock();
  const int stamp = g_AsyncLoad.jobs[slots[0]]->timeStamp;
  for (int slot : slots) g_AsyncLoad.jobs[slot]->timeStamp = stamp;
  LeaveAsyncLock();
  SetEvent(board_.gate);
  ASSERT_TRUE(ServeUntil(board_.finished, 4));
  EXPECT_EQ((std::vector<int>{3, 2, 1}), OrderAfterGate());
}

TEST_F(AsyncLoadTest, NoMoreThanProcessorsLessOneRunAtOnce) {
  const struct {
    int processors;
    int allowed;
  } cases[] = {{1, 1}, {2, 1}, {4, 3}};
  for (const auto& c : cases) {
    board_.maxRunning = 0;
    board_.finished = 0;
    board_.jobMilliseconds = 40;
    ASSERT_EQ(0, StartAsyncLoadThreads(c.processors));
    for (int id = 0; id < 12; ++id) QueueJob(id);
    ASSERT_TRUE(ServeUntil(board_.finished, 12));
    EXPECT_EQ(c.allowed, board_.maxRunning.load()) << c.processors << " processors";
    StopAsyncLoadThreads();
    EXPECT_EQ(0, CountAsyncLoadJobs());
  }
}

TEST_F(AsyncLoadTest, ARequestFromAWorkerRunsOnTheMainThread) {
  ASSERT_EQ(0, StartAsyncLoadThreads(2));
  QueueJob(21, kRequest);
  ASSERT_TRUE(ServeUntil(board_.finished, 1));
  EXPECT_EQ(GetCurrentThreadId(), board_.requestThread.load());
  EXPECT_EQ((std::vector<int>{42}), board_.results);  // the worker got the procedure's result
}

TEST_F(AsyncLoadTest, ServingStopsAfterAboutTwoMillisecondsAndGoesOnNextTime) {
  ASSERT_EQ(0, StartAsyncLoadThreads(3));  // two may run: both jobs wait on a request
  QueueJob(1, kSlowRequest);
  QueueJob(2, kSlowRequest);
  const DWORD start = GetTickCount();
  for (;;) {
    EnterAsyncLock();
    const int queued = g_AsyncLoad.requestCount;
    LeaveAsyncLock();
    if (queued == 2) break;
    ASSERT_LT(GetTickCount() - start, 10000u) << "the requests never arrived";
    Sleep(1);
  }
  EXPECT_EQ(0, ServeMainThreadRequests());
  EXPECT_EQ(1, board_.requestsServed.load());  // the 5 ms request used up the budget
  EXPECT_EQ(0, ServeMainThreadRequests());
  EXPECT_EQ(2, board_.requestsServed.load());
  ASSERT_TRUE(ServeUntil(board_.finished, 2));
  std::sort(board_.results.begin(), board_.results.end());
  EXPECT_EQ((std::vector<int>{2, 4}), board_.results);
}

TEST_F(AsyncLoadTest, RequestsAreServedOnlyOnTheMainThread) {
  std::atomic<int> result{0};
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        static_cast<std::atomic<int>*>(p)->store(ServeMainThreadRequests());
        return 0;
      },
      &result, 0, nullptr);
  WaitForSingleObject(thread, 5000);
  CloseHandle(thread);
  EXPECT_EQ(-1, result.load());
}

TEST_F(AsyncLoadTest, DeletingJobsLowersTheHighWaterIndex) {
  // No workers: the jobs stay queued.
  const int a = QueueJob(1), b = QueueJob(2), c = QueueJob(3);
  EXPECT_EQ((std::vector<int>{0, 1, 2}), (std::vector<int>{a, b, c}));
  EXPECT_EQ(3, CountAsyncLoadJobs());
  EXPECT_EQ(3, g_AsyncLoad.highWater);
  EXPECT_EQ(0, DeleteAsyncLoadJob(a, 1));
  EXPECT_EQ(3, g_AsyncLoad.highWater);
  EXPECT_EQ(-1, DeleteAsyncLoadJob(a, 0));  // already empty
  EXPECT_EQ(-1, DeleteAsyncLoadJob(-1, 0));
  EXPECT_EQ(-1, DeleteAsyncLoadJob(kAsyncJobSlots, 0));
  g_AsyncLoad.jobs[c]->taken = 1;
  EXPECT_EQ(-2, DeleteAsyncLoadJob(c, 1));  // a worker has it: it stays
  EXPECT_EQ(2, CountAsyncLoadJobs());
  EXPECT_EQ(0, DeleteAsyncLoadJob(c, 0));
  EXPECT_EQ(2, g_AsyncLoad.highWater);  // down to one past slot 1
  EXPECT_EQ(0, DeleteAsyncLoadJob(b, 0));
  EXPECT_EQ(0, g_AsyncLoad.highWater);
  EXPECT_EQ(0, CountAsyncLoadJobs());
  EXPECT_EQ(0, QueueJob(4));  // queueing starts at slot 0 again
}

TEST_F(AsyncLoadTest, AFullTableHandsOutTheLowestFreeSlot) {
  for (int i = 0; i < kAsyncJobSlots; ++i) QueueJob(i);
  EXPECT_EQ(kAsyncJobSlots, CountAsyncLoadJobs());
  EXPECT_EQ(0, DeleteAsyncLoadJob(100, 0));
  EXPECT_EQ(0, DeleteAsyncLoadJob(50, 0));
  EXPECT_EQ(kAsyncJobSlots, g_AsyncLoad.highWater);
  EXPECT_EQ(50, QueueJob(-1));
  EXPECT_EQ(100, QueueJob(-2));
  EXPECT_EQ(kAsyncJobSlots, CountAsyncLoadJobs());
  // The rest are freed with the lock in TearDown.
}

TEST_F(AsyncLoadTest, DeletingAHandleRemovesItsUntakenJob) {
  ASSERT_EQ(0, HandleTypeInit(kHandleTypeModel, sizeof(HandleHeader), 16, nullptr, nullptr, "test"));
  const int handle = HandleAdd(kHandleTypeModel, -1);
  ASSERT_GE(handle, 0);
  const int slot = QueueJob(5);  // no workers: nobody takes it
  ASSERT_EQ(0, HandleBeginAsyncLoad(handle, slot));
  EXPECT_EQ(1, HandleIsLoading(handle));
  EXPECT_EQ(0, DeleteHandle(handle));
  EXPECT_EQ(0, CountAsyncLoadJobs());
  EXPECT_EQ(nullptr, HandleLookup(handle));
  HandleTypeTerminate(kHandleTypeModel);
}

TEST_F(AsyncLoadTest, StoppingEndsEveryWorkerAndServesTheirRequests) {
  ASSERT_EQ(0, StartAsyncLoadThreads(2));
  EXPECT_EQ(0, g_AsyncLoad.workerCount);  // a start with nothing to load makes no thread
  QueueJob(1, kRequest);                  // its worker waits for the main thread when the stop begins
  EXPECT_EQ(kAsyncWorkerCount, g_AsyncLoad.workerCount);
  for (int i = 0; i < kAsyncWorkerCount; ++i) {
    EXPECT_EQ(THREAD_PRIORITY_LOWEST, GetThreadPriority(static_cast<HANDLE>(g_AsyncLoad.workers[i].handle)));
  }
  std::vector<HANDLE> handles;
  for (int i = 0; i < kAsyncWorkerCount; ++i) {
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), static_cast<HANDLE>(g_AsyncLoad.workers[i].handle), GetCurrentProcess(), &copy,
                    0, FALSE, DUPLICATE_SAME_ACCESS);
    handles.push_back(copy);
  }
  const DWORD start = GetTickCount();
  while (board_.requestsMade.load() == 0 && GetTickCount() - start < 10000) Sleep(1);
  Sleep(20);
  EXPECT_EQ(0, StopAsyncLoadThreads());
  EXPECT_EQ(1, board_.requestsServed.load());
  EXPECT_EQ(1, board_.finished.load());
  for (HANDLE h : handles) {
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 5000));  // every thread has ended
    CloseHandle(h);
  }
}

// The request of a thread that is not a worker ends the process.
const char kDirVariable[] = "ZV_ASYNC_TEST_DIR";

TEST(AsyncLoadAbortTest, ARequestFromAnotherThreadEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::unique_ptr<core_test::TempDir> dir;
  const char* inherited = std::getenv(kDirVariable);
  if (inherited != nullptr && inherited[0] != 0) {
    dir.reset(new core_test::TempDir(std::string(inherited)));
  } else {
    dir.reset(new core_test::TempDir());
    SetEnvironmentVariableA(kDirVariable, dir->path().c_str());
  }
  EXPECT_EXIT(
      {
        LoadSystemDlls();
        SetLogFolder(dir->path().c_str());
        LogInit();
        InitAsyncLoadLock(GetCurrentThreadId());
        MainThreadRequest request = {};
        request.procedure = [](MainThreadRequest*) { return 0; };
        RequestMainThreadCall(&request);
        std::exit(0);
      },
      ::testing::ExitedWithCode(-1), "");
  SetEnvironmentVariableA(kDirVariable, nullptr);
  const auto lines = core_test::SplitCrlfLines(core_test::ReadFileBytes(dir->file("Log.txt")));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ("非同期読み込みスレッド以外からメインスレッドへの処理依頼が行われました",
            core_test::WithoutPrefix(lines[0]));
}

}  // namespace
