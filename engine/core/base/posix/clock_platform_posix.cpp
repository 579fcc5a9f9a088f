#include <time.h>

#include "engine/core/base/clock_platform.h"
#include "engine/core/base/system_dlls.h"

namespace {
uint64_t MonotonicNanoseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}
}  // namespace

int PlatformReadMillisecondClock(uint32_t* milliseconds) {
  if (!IsSystemClockLoaded()) return 0;
  *milliseconds = static_cast<uint32_t>(MonotonicNanoseconds() / 1000000ull);
  return 1;
}

uint64_t PlatformCounterFrequency() { return 1000000000ull; }

uint64_t PlatformCounterValue() { return MonotonicNanoseconds(); }
