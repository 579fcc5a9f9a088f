// The table brings winsock2.h, which must come before windows.h.
#include "engine/core/base/win32/system_dll_table.h"

#include "engine/core/base/clock_platform.h"

int PlatformReadMillisecondClock(uint32_t* milliseconds) {
  if (g_SystemDlls.timeGetTime == nullptr) return 0;
  *milliseconds = g_SystemDlls.timeGetTime();
  return 1;
}

uint64_t PlatformCounterFrequency() {
  LARGE_INTEGER frequency;
  if (!QueryPerformanceFrequency(&frequency)) return 0;
  return static_cast<uint64_t>(frequency.QuadPart);
}

uint64_t PlatformCounterValue() {
  LARGE_INTEGER value;
  QueryPerformanceCounter(&value);
  return static_cast<uint64_t>(value.QuadPart);
}
