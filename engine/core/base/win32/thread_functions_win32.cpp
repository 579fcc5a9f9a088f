#include <windows.h>

#include "engine/core/base/thread_functions.h"

static_assert(sizeof(CRITICAL_SECTION) <= sizeof(CriticalSection::storage), "CriticalSection too small");
static_assert(alignof(CRITICAL_SECTION) <= alignof(CriticalSection), "CriticalSection under-aligned");

namespace {

inline CRITICAL_SECTION* Native(CriticalSection* section) {
  return reinterpret_cast<CRITICAL_SECTION*>(section->storage);
}

// The common start routine: stop first, so that the starter decides when the thread
// first runs.
DWORD WINAPI ThreadEntry(LPVOID argument) {
  ThreadRecord* record = static_cast<ThreadRecord*>(argument);
  SuspendThread(GetCurrentThread());
  record->procedure(record, record->parameter);
  ExitThread(0);
}

}  // namespace

int StartThread(ThreadRecord* record, ThreadProcedure procedure, uintptr_t parameter) {
  record->procedure = procedure;
  record->parameter = parameter;
  DWORD id = 0;
  HANDLE handle = CreateThread(nullptr, 0, ThreadEntry, record, 0, &id);
  if (handle == nullptr) return -1;
  record->handle = handle;
  record->id = id;
  return 0;
}

int SetThreadPriorityCode(ThreadRecord* record, int code) {
  static const int kPriorities[] = {THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
                                    THREAD_PRIORITY_HIGHEST};
  if (code < 0 || code > 3) return 0;
  return SetThreadPriority(static_cast<HANDLE>(record->handle), kPriorities[code]) ? 0 : -1;
}

uint32_t GetThreadRecordId(const ThreadRecord* record) { return record->id; }

int IsThreadRecordOpen(const ThreadRecord* record) { return record->handle != nullptr ? 1 : 0; }

int CloseThreadRecord(ThreadRecord* record) {
  const BOOL result = CloseHandle(static_cast<HANDLE>(record->handle));
  record->handle = nullptr;
  return result;
}

void SuspendSelf() { SuspendThread(GetCurrentThread()); }

int ResumeThreadRecord(ThreadRecord* record) {
  const DWORD previous = ResumeThread(static_cast<HANDLE>(record->handle));
  return previous != 0 ? 1 : 0;  // (DWORD)-1 on failure counts as stopped
}

void SleepMs(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }

int CriticalSectionInit(CriticalSection* section) {
  InitializeCriticalSection(Native(section));
  return 0;
}

int CriticalSectionDelete(CriticalSection* section) {
  DeleteCriticalSection(Native(section));
  return 0;
}

int CriticalSectionEnter(CriticalSection* section) {
  EnterCriticalSection(Native(section));
  return 0;
}

int CriticalSectionLeave(CriticalSection* section) {
  LeaveCriticalSection(Native(section));
  return 0;
}
