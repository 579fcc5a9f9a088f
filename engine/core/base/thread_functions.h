// Threads the library starts itself, and critical sections.
//
// Every thread started with StartThread stops itself before running anything, so its
// starter decides when it first runs (the loading pool relies on this). Critical
// sections are recursive on the owning thread and never time out.
//
// Threads are Win32-only. Critical sections and SleepMs exist in both trees so that the
// platform-neutral allocator, log and handle manager can guard their tables.
#pragma once

#include <cstdint>

struct ThreadRecord;

// Called on the new thread once it has been resumed.
typedef void (*ThreadProcedure)(ThreadRecord* record, uintptr_t parameter);

// Owned by the caller. Only procedure, parameter, handle and id belong to the thread
// layer; the flags and the job are the loading pool's, which guards them with its lock.
struct ThreadRecord {
  ThreadProcedure procedure;
  uintptr_t parameter;  // pointer-sized, so a pointer can be handed to the procedure
  void* handle;         // the Win32 thread handle; null when none
  uint32_t id;          // the Win32 thread id
  int exited;           // the procedure's loop has ended
  int busy;             // the thread runs a job
  int waiting;          // the thread waits for the main thread
  int suspended;        // the thread has stopped itself or is about to
  int suspendTime;      // milliseconds when it last stopped
  void* currentJob;     // the job it runs, or null
};

// Priority codes; any other code changes nothing.
enum ThreadPriorityCode {
  kThreadPriorityLowest = 0,
  kThreadPriorityBelowNormal = 1,
  kThreadPriorityNormal = 2,
  kThreadPriorityHighest = 3,
};

// Stores procedure and parameter and creates the thread (default stack) on the common
// start routine, which suspends its own thread first and, once resumed, calls
// procedure(record, parameter) and ends the thread with exit code 0. 0, or -1 when the
// thread cannot be created.
int StartThread(ThreadRecord* record, ThreadProcedure procedure, uintptr_t parameter);
// 0, or -1 when the system refuses the priority.
int SetThreadPriorityCode(ThreadRecord* record, int code);
uint32_t GetThreadRecordId(const ThreadRecord* record);
// 1 when the record holds a thread handle.
int IsThreadRecordOpen(const ThreadRecord* record);
// Closes the handle and clears it; returns the system's result (non-zero on success).
int CloseThreadRecord(ThreadRecord* record);
void SuspendSelf();
// 1 when the thread had been stopped (or the call failed), 0 when it was running: a
// thread that has not yet reached its own stop is not resumed, and the caller tries
// again.
int ResumeThreadRecord(ThreadRecord* record);

void SleepMs(int milliseconds);

// Room for the platform's critical section (a Win32 CRITICAL_SECTION or a recursive
// pthread mutex); the platform sources check that it fits.
struct CriticalSection {
  alignas(8) unsigned char storage[64];
};

// Each returns 0.
int CriticalSectionInit(CriticalSection* section);
int CriticalSectionDelete(CriticalSection* section);
int CriticalSectionEnter(CriticalSection* section);
int CriticalSectionLeave(CriticalSection* section);
