// The library lock: the outermost lock of the library, taken by its public entry points
// (start-up, shut-down, the message pump), so that two threads never run them at once.
//
// It is recursive (the owner may take it again) and first come, first served: threads
// that find it held queue up, at most 4,096 of them, and are let in strictly in order of
// arrival, each woken through an event of its own. A thread holding it may then take a
// handle type's lock, the async lock and the allocator's lock, in that order.
#pragma once

#include <cstdint>

const int kEngineLockQueueSize = 4096;

struct EngineLockWaiter {
  uint32_t threadId;
  void* event;  // a manual-reset event, made when a thread first waits in the slot; moves
                // with its waiter along the queue
};

// Its own record: the window's record is cleared at window creation while the running
// start-up holds this lock.
struct EngineLock {
  int nesting;
  int locked;
  uint32_t owner;  // all ones when free
  EngineLockWaiter queue[kEngineLockQueueSize];
  int created;                         // the guard exists
  int waiting;                         // 0 to 4,096
  alignas(8) unsigned char guard[64];  // the critical section that protects the fields above
};

// Returns when the calling thread owns the lock. The first call creates the guard.
void EnterEngineLock();
// Drops one level; at the last one wakes the first waiter.
void LeaveEngineLock();
// Closes the events made and deletes the guard when it exists; the next EnterEngineLock
// creates it again.
void CloseEngineLock();
// The record, for inspection.
const EngineLock* GetEngineLock();
