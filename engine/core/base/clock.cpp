#include "engine/core/base/clock.h"

#include <atomic>

#include "engine/core/base/clock_platform.h"
#include "engine/core/base/math_functions.h"

namespace {
std::atomic<int> g_counterFlag{0};
std::atomic<uint64_t> g_counterFrequency{0};
}  // namespace

int ElapsedMilliseconds(int then, int now) {
  return static_cast<int>((static_cast<uint32_t>(now) - static_cast<uint32_t>(then)) & 0x7FFFFFFFu);
}

int64_t CounterTicksToMicroseconds(uint64_t ticks, uint64_t frequency) {
  UInt128 product;
  Multiply64To128(ticks, 1000000, &product);
  uint64_t quotient = 0;
  if (Divide128By64(&product, frequency, &quotient) != 0) return 0;
  return static_cast<int64_t>(quotient);
}

int GetNowMilliseconds(int) {
  uint32_t milliseconds = 0;
  if (!PlatformReadMillisecondClock(&milliseconds)) return -1;
  return static_cast<int>(milliseconds & 0x7FFFFFFFu);
}

int64_t GetNowMicroseconds() {
  uint32_t milliseconds = 0;
  if (!PlatformReadMillisecondClock(&milliseconds)) return -1;
  const uint64_t frequency = g_counterFrequency.load();
  if (g_counterFlag.load() && frequency != 0) {
    return CounterTicksToMicroseconds(PlatformCounterValue(), frequency);
  }
  return static_cast<int64_t>(milliseconds) * 1000;
}

int QueryHighResolutionCounter() {
  const uint64_t frequency = PlatformCounterFrequency();
  g_counterFrequency = frequency;
  g_counterFlag = frequency != 0 ? 1 : 0;
  return g_counterFlag.load();
}

void SetHighResolutionCounterFlag(int flag) { g_counterFlag = flag != 0 ? 1 : 0; }
int GetHighResolutionCounterFlag() { return g_counterFlag.load(); }
uint64_t GetHighResolutionCounterFrequency() { return g_counterFrequency.load(); }
