#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/core/base/library_lock.h"

namespace {

// Waits until the lock shows the given number of queued threads.
bool WaitForWaiters(int count) {
  for (int i = 0; i < 5000; ++i) {
    if (GetEngineLock()->waiting == count) return true;
    Sleep(1);
  }
  return false;
}

struct Arrival {
  std::atomic<int>* order;
  std::vector<int>* admitted;
  CRITICAL_SECTION* record;
  int index;
};

DWORD WINAPI EnterAndRecord(LPVOID parameter) {
  Arrival* arrival = static_cast<Arrival*>(parameter);
  EnterEngineLock();
  EnterCriticalSection(arrival->record);
  arrival->admitted->push_back(arrival->index);
  LeaveCriticalSection(arrival->record);
  // Hold it a moment, so that a thread let in out of turn would show.
  Sleep(20);
  LeaveEngineLock();
  return 0;
}

class LibraryLockTest : public ::testing::Test {
 protected:
  void TearDown() override { CloseEngineLock(); }
};

TEST_F(LibraryLockTest, TheOwnerEntersAgainAndReleasesAfterAsManyLeaves) {
  EnterEngineLock();
  EnterEngineLock();
  EnterEngineLock();
  EXPECT_EQ(3, GetEngineLock()->nesting);
  EXPECT_EQ(GetCurrentThreadId(), GetEngineLock()->owner);

  std::vector<int> admitted;
  CRITICAL_SECTION record;
  InitializeCriticalSection(&record);
  Arrival arrival = {nullptr, &admitted, &record, 7};
  HANDLE other = CreateThread(nullptr, 0, EnterAndRecord, &arrival, 0, nullptr);
  ASSERT_TRUE(WaitForWaiters(1));
  LeaveEngineLock();
  LeaveEngineLock();
  Sleep(50);
  EXPECT_TRUE(admitted.empty());  // still held once
  EXPECT_EQ(1, GetEngineLock()->locked);
  LeaveEngineLock();
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(other, 5000));
  ASSERT_EQ(1u, admitted.size());
  EXPECT_EQ(0, GetEngineLock()->locked);
  EXPECT_EQ(0, GetEngineLock()->nesting);
  EXPECT_EQ(0xFFFFFFFFu, GetEngineLock()->owner);
  CloseHandle(other);
  DeleteCriticalSection(&record);
}

TEST_F(LibraryLockTest, WaitersAreAdmittedInTheirOrderOfArrival) {
  EnterEngineLock();
  std::vector<int> admitted;
  CRITICAL_SECTION record;
  InitializeCriticalSection(&record);
  const int kThreads = 5;
  Arrival arrivals[kThreads];
  HANDLE threads[kThreads];
  // Each thread queues before the next one starts; the later ones get the higher
  // priorities, so a scheduler that favours them cannot reorder the admission.
  for (int i = 0; i < kThreads; ++i) {
    arrivals[i] = Arrival{nullptr, &admitted, &record, i};
    threads[i] = CreateThread(nullptr, 0, EnterAndRecord, &arrivals[i], CREATE_SUSPENDED, nullptr);
    SetThreadPriority(threads[i], i < 2 ? THREAD_PRIORITY_BELOW_NORMAL : THREAD_PRIORITY_ABOVE_NORMAL);
    ResumeThread(threads[i]);
    ASSERT_TRUE(WaitForWaiters(i + 1));
  }
  for (int i = 0; i < kThreads; ++i) EXPECT_EQ(GetThreadId(threads[i]), GetEngineLock()->queue[i].threadId);
  LeaveEngineLock();
  ASSERT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(kThreads, threads, TRUE, 10000));
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), admitted);
  EXPECT_EQ(0, GetEngineLock()->waiting);
  // Each slot a thread waited in keeps an event of its own; the slots nobody waited in
  // have none yet.
  std::vector<void*> events;
  for (int i = 0; i < kThreads; ++i) {
    ASSERT_NE(nullptr, GetEngineLock()->queue[i].event);
    for (void* seen : events) EXPECT_NE(seen, GetEngineLock()->queue[i].event);
    events.push_back(GetEngineLock()->queue[i].event);
  }
  EXPECT_EQ(nullptr, GetEngineLock()->queue[kThreads].event);
  for (HANDLE t : threads) CloseHandle(t);
  DeleteCriticalSection(&record);
}

DWORD WINAPI EnterAndLeave(LPVOID parameter) {
  EnterEngineLock();
  static_cast<std::atomic<int>*>(parameter)->fetch_add(1);
  LeaveEngineLock();
  return 0;
}

TEST_F(LibraryLockTest, AFreeLockIsTakenWithoutQueueing) {
  EnterEngineLock();
  LeaveEngineLock();
  std::atomic<int> entered{0};
  HANDLE thread = CreateThread(nullptr, 0, EnterAndLeave, &entered, 0, nullptr);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 5000));
  CloseHandle(thread);
  EXPECT_EQ(1, entered.load());
  EXPECT_EQ(0, GetEngineLock()->waiting);
  EXPECT_EQ(0u, GetEngineLock()->queue[0].threadId);
}

TEST_F(LibraryLockTest, ManyThreadsNeverOverlapInside) {
  static std::atomic<int> inside{0};
  static std::atomic<int> overlaps{0};
  static std::atomic<int> total{0};
  struct Local {
    static DWORD WINAPI Run(LPVOID) {
      for (int i = 0; i < 200; ++i) {
        EnterEngineLock();
        EnterEngineLock();  // recursion inside the contention
        if (inside.fetch_add(1) != 0) overlaps++;
        if ((i & 15) == 0) Sleep(0);
        inside.fetch_sub(1);
        total++;
        LeaveEngineLock();
        LeaveEngineLock();
      }
      return 0;
    }
  };
  HANDLE threads[8];
  for (HANDLE& t : threads) t = CreateThread(nullptr, 0, Local::Run, nullptr, 0, nullptr);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(8, threads, TRUE, 60000));
  for (HANDLE t : threads) CloseHandle(t);
  EXPECT_EQ(0, overlaps.load());
  EXPECT_EQ(1600, total.load());
  EXPECT_EQ(0, GetEngineLock()->locked);
  EXPECT_EQ(0, GetEngineLock()->waiting);
}

TEST_F(LibraryLockTest, ClosingFreesTheEventsAndTheLockCanBeUsedAgain) {
  EnterEngineLock();
  LeaveEngineLock();
  EXPECT_EQ(1, GetEngineLock()->created);
  CloseEngineLock();
  EXPECT_EQ(0, GetEngineLock()->created);
  EXPECT_EQ(nullptr, GetEngineLock()->queue[0].event);
  EXPECT_EQ(nullptr, GetEngineLock()->queue[kEngineLockQueueSize - 1].event);
  CloseEngineLock();  // closing again does nothing
  EnterEngineLock();
  EXPECT_EQ(1, GetEngineLock()->created);
  EXPECT_EQ(1, GetEngineLock()->locked);
  LeaveEngineLock();
}

}  // namespace
