#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>

#include "engine/core/base/thread_functions.h"

namespace {

struct Probe {
  std::atomic<int> runs{0};
  std::atomic<uintptr_t> parameterSeen{0};
  std::atomic<ThreadRecord*> recordSeen{nullptr};
};

Probe* g_probe = nullptr;

void RecordingProcedure(ThreadRecord* record, uintptr_t parameter) {
  g_probe->recordSeen = record;
  g_probe->parameterSeen = parameter;
  g_probe->runs++;
}

// Resumes until the thread is found stopped: it may not have reached its own stop yet.
void ResumeWhenStopped(ThreadRecord* record) {
  for (int i = 0; i < 2000; ++i) {
    if (ResumeThreadRecord(record) == 1) return;
    SleepMs(1);
  }
  FAIL() << "the thread never stopped itself";
}

class ThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override { g_probe = &probe_; }
  void TearDown() override {
    if (IsThreadRecordOpen(&record_)) {
      // Let a thread a failed test left stopped finish before the probe goes away.
      ResumeThreadRecord(&record_);
      WaitForSingleObject(static_cast<HANDLE>(record_.handle), 5000);
      CloseThreadRecord(&record_);
    }
    g_probe = nullptr;
  }
  Probe probe_;
  ThreadRecord record_ = {};
};

TEST_F(ThreadsTest, AStartedThreadRunsNothingUntilResumed) {
  // A parameter above 32 bits: the record carries pointer-sized values on x64.
  const uintptr_t parameter = static_cast<uintptr_t>(0x123456789ABCull);
  ASSERT_EQ(0, StartThread(&record_, RecordingProcedure, parameter));
  EXPECT_EQ(1, IsThreadRecordOpen(&record_));
  EXPECT_NE(0u, GetThreadRecordId(&record_));
  EXPECT_EQ(GetThreadId(static_cast<HANDLE>(record_.handle)), GetThreadRecordId(&record_));

  SleepMs(100);
  EXPECT_EQ(0, probe_.runs.load());
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(static_cast<HANDLE>(record_.handle), 0));

  ResumeWhenStopped(&record_);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(static_cast<HANDLE>(record_.handle), 5000));
  EXPECT_EQ(1, probe_.runs.load());
  EXPECT_EQ(parameter, probe_.parameterSeen.load());
  EXPECT_EQ(&record_, probe_.recordSeen.load());
  DWORD exitCode = 1234;
  ASSERT_TRUE(GetExitCodeThread(static_cast<HANDLE>(record_.handle), &exitCode));
  EXPECT_EQ(0u, exitCode);

  EXPECT_NE(0, CloseThreadRecord(&record_));
  EXPECT_EQ(0, IsThreadRecordOpen(&record_));
  EXPECT_EQ(nullptr, record_.handle);
}

void SpinningProcedure(ThreadRecord*, uintptr_t) {
  g_probe->runs++;
  while (g_probe->parameterSeen.load() == 0) SleepMs(1);
}

TEST_F(ThreadsTest, ResumeOnARunningThreadReturnsZero) {
  ASSERT_EQ(0, StartThread(&record_, SpinningProcedure, 0));
  ResumeWhenStopped(&record_);
  while (probe_.runs.load() == 0) SleepMs(1);
  EXPECT_EQ(0, ResumeThreadRecord(&record_));
  probe_.parameterSeen = 1;  // let it end
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(static_cast<HANDLE>(record_.handle), 5000));
}

TEST_F(ThreadsTest, PriorityCodes) {
  ASSERT_EQ(0, StartThread(&record_, RecordingProcedure, 0));
  HANDLE handle = static_cast<HANDLE>(record_.handle);
  const struct {
    int code;
    int priority;
  } cases[] = {{kThreadPriorityHighest, THREAD_PRIORITY_HIGHEST},
               {kThreadPriorityLowest, THREAD_PRIORITY_LOWEST},
               {kThreadPriorityNormal, THREAD_PRIORITY_NORMAL},
               {kThreadPriorityBelowNormal, THREAD_PRIORITY_BELOW_NORMAL}};
  for (const auto& c : cases) {
    EXPECT_EQ(0, SetThreadPriorityCode(&record_, c.code));
    EXPECT_EQ(c.priority, GetThreadPriority(handle)) << c.code;
  }
  // Codes outside 0-3 leave the priority as it was.
  for (int code : {5, 4, -1}) {
    EXPECT_EQ(0, SetThreadPriorityCode(&record_, code));
    EXPECT_EQ(THREAD_PRIORITY_BELOW_NORMAL, GetThreadPriority(handle)) << code;
  }
  ResumeWhenStopped(&record_);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(handle, 5000));
}

struct SharedCounter {
  CriticalSection section;
  long long value = 0;
};

void CountingProcedure(ThreadRecord* record, uintptr_t parameter) {
  (void)record;
  SharedCounter* counter = reinterpret_cast<SharedCounter*>(parameter);
  for (int i = 0; i < 200000; ++i) {
    CriticalSectionEnter(&counter->section);
    // A read-modify-write that loses counts when two threads run it at once.
    const long long v = counter->value;
    if ((i & 1023) == 0) SleepMs(0);
    counter->value = v + 1;
    CriticalSectionLeave(&counter->section);
  }
}

TEST(CriticalSectionTest, GuardsAgainstLostUpdates) {
  SharedCounter counter;
  ASSERT_EQ(0, CriticalSectionInit(&counter.section));
  ThreadRecord records[2] = {};
  for (ThreadRecord& r : records)
    ASSERT_EQ(0, StartThread(&r, CountingProcedure, reinterpret_cast<uintptr_t>(&counter)));
  for (ThreadRecord& r : records) ResumeWhenStopped(&r);
  for (ThreadRecord& r : records) {
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(static_cast<HANDLE>(r.handle), 30000));
    CloseThreadRecord(&r);
  }
  EXPECT_EQ(400000, counter.value);
  EXPECT_EQ(0, CriticalSectionDelete(&counter.section));
}

struct Gate {
  CriticalSection section;
  std::atomic<int> entered{0};
};

void EnteringProcedure(ThreadRecord*, uintptr_t parameter) {
  Gate* gate = reinterpret_cast<Gate*>(parameter);
  CriticalSectionEnter(&gate->section);
  gate->entered = 1;
  CriticalSectionLeave(&gate->section);
}

TEST(CriticalSectionTest, IsRecursiveOnTheOwnerAndBlocksOthersUntilFullyLeft) {
  Gate gate;
  CriticalSectionInit(&gate.section);
  EXPECT_EQ(0, CriticalSectionEnter(&gate.section));
  EXPECT_EQ(0, CriticalSectionEnter(&gate.section));  // the owner enters again without blocking

  ThreadRecord record = {};
  ASSERT_EQ(0, StartThread(&record, EnteringProcedure, reinterpret_cast<uintptr_t>(&gate)));
  ResumeWhenStopped(&record);
  SleepMs(50);
  EXPECT_EQ(0, gate.entered.load());
  EXPECT_EQ(0, CriticalSectionLeave(&gate.section));
  SleepMs(50);
  EXPECT_EQ(0, gate.entered.load());  // still held once
  CriticalSectionLeave(&gate.section);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(static_cast<HANDLE>(record.handle), 5000));
  EXPECT_EQ(1, gate.entered.load());
  CloseThreadRecord(&record);
  CriticalSectionDelete(&gate.section);
}

void SuspendingProcedure(ThreadRecord*, uintptr_t) {
  g_probe->runs++;
  SuspendSelf();
  g_probe->runs++;
}

TEST_F(ThreadsTest, SuspendSelfStopsTheCallerUntilResumed) {
  ASSERT_EQ(0, StartThread(&record_, SuspendingProcedure, 0));
  ResumeWhenStopped(&record_);
  while (probe_.runs.load() == 0) SleepMs(1);
  SleepMs(50);
  EXPECT_EQ(1, probe_.runs.load());
  ResumeWhenStopped(&record_);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(static_cast<HANDLE>(record_.handle), 5000));
  EXPECT_EQ(2, probe_.runs.load());
}

TEST(SleepTest, SleepMsWaitsAtLeastRoughlyThatLong) {
  const DWORD before = GetTickCount();
  SleepMs(60);
  EXPECT_GE(GetTickCount() - before, 40u);
}

}  // namespace
