#include <windows.h>

#include "engine/core/base/library_lock.h"

static_assert(sizeof(CRITICAL_SECTION) <= sizeof(EngineLock::guard), "guard too small");

namespace {

EngineLock g_lock = {0, 0, 0xFFFFFFFFu, {}, 0, 0, {}};

// 0: nothing exists, 1: one thread is creating the events and the guard, 2: they exist.
// Threads that race to the first entry wait for the creator instead of entering a
// guard that is not initialised yet.
volatile LONG g_createState = 0;

CRITICAL_SECTION* Guard() { return reinterpret_cast<CRITICAL_SECTION*>(g_lock.guard); }

void CreateLockOnce() {
  for (;;) {
    const LONG state = InterlockedCompareExchange(&g_createState, 1, 0);
    if (state == 2) return;
    if (state == 1) {
      Sleep(0);
      continue;
    }
    // A slot's event is made when a thread first waits there: 4,096 events made at the
    // first entry cost the program's start a sixth of a second under Wine.
    for (EngineLockWaiter& waiter : g_lock.queue) {
      waiter.event = nullptr;
      waiter.threadId = 0;
    }
    InitializeCriticalSection(Guard());
    g_lock.owner = 0xFFFFFFFFu;
    g_lock.created = 1;
    InterlockedExchange(&g_createState, 2);
    return;
  }
}

// The caller, at the head of the queue, leaves it: the others move up one slot with
// their events, and the head's event goes to the slot that became free at the end.
void LeaveQueueHead() {
  if (g_lock.waiting > 1) {
    void* headEvent = g_lock.queue[0].event;
    for (int i = 1; i < g_lock.waiting; ++i) g_lock.queue[i - 1] = g_lock.queue[i];
    g_lock.queue[g_lock.waiting - 1].event = headEvent;
    g_lock.queue[g_lock.waiting - 1].threadId = 0;
  } else {
    g_lock.queue[0].threadId = 0;
  }
  --g_lock.waiting;
}

}  // namespace

void EnterEngineLock() {
  CreateLockOnce();
  const uint32_t caller = GetCurrentThreadId();
  for (;;) {
    EnterCriticalSection(Guard());
    const bool recursion = g_lock.locked && g_lock.owner == caller;
    const bool freeAndNobodyWaits = !g_lock.locked && g_lock.waiting == 0;
    const bool freeAndCallerIsHead = !g_lock.locked && g_lock.waiting > 0 && g_lock.queue[0].threadId == caller;
    if (recursion || freeAndNobodyWaits || freeAndCallerIsHead) {
      if (freeAndCallerIsHead) LeaveQueueHead();
      ++g_lock.nesting;
      g_lock.locked = 1;
      g_lock.owner = caller;
      LeaveCriticalSection(Guard());
      return;
    }
    if (g_lock.waiting >= kEngineLockQueueSize) {
      LeaveCriticalSection(Guard());
      Sleep(1);
      continue;
    }
    // A thread already queued (woken, but not yet at the head) keeps its place.
    int slot = -1;
    for (int i = 0; i < g_lock.waiting; ++i) {
      if (g_lock.queue[i].threadId == caller) {
        slot = i;
        break;
      }
    }
    if (slot < 0) {
      slot = g_lock.waiting++;
      g_lock.queue[slot].threadId = caller;
    }
    if (g_lock.queue[slot].event == nullptr) g_lock.queue[slot].event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE event = static_cast<HANDLE>(g_lock.queue[slot].event);
    if (event == nullptr) {
      // No event to wait on: the slot is given up and the entry tried again shortly.
      --g_lock.waiting;
      g_lock.queue[slot].threadId = 0;
      LeaveCriticalSection(Guard());
      Sleep(1);
      continue;
    }
    LeaveCriticalSection(Guard());
    WaitForSingleObject(event, INFINITE);
    ResetEvent(event);
  }
}

void LeaveEngineLock() {
  if (g_createState != 2) return;  // never taken: nothing to leave
  EnterCriticalSection(Guard());
  bool wake = false;
  HANDLE headEvent = nullptr;
  if (g_lock.nesting == 1) {
    g_lock.locked = 0;
    g_lock.owner = 0xFFFFFFFFu;
    wake = g_lock.waiting > 0;
    if (wake) headEvent = static_cast<HANDLE>(g_lock.queue[0].event);
  }
  if (g_lock.nesting > 0) --g_lock.nesting;
  LeaveCriticalSection(Guard());
  if (wake) {
    SetEvent(headEvent);
    Sleep(0);
  }
}

void CloseEngineLock() {
  if (!g_lock.created) return;
  g_lock.created = 0;
  for (EngineLockWaiter& waiter : g_lock.queue) {
    if (waiter.event != nullptr) CloseHandle(static_cast<HANDLE>(waiter.event));
    waiter.event = nullptr;
    waiter.threadId = 0;
  }
  DeleteCriticalSection(Guard());
  g_lock.nesting = 0;
  g_lock.locked = 0;
  g_lock.waiting = 0;
  g_lock.owner = 0xFFFFFFFFu;
  InterlockedExchange(&g_createState, 0);
}

const EngineLock* GetEngineLock() { return &g_lock; }
