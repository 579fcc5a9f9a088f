// What the clocks need of the operating system (one implementation per platform).
#pragma once

#include <cstdint>

// 1 and the system's millisecond tick count when the clock is loaded, else 0.
int PlatformReadMillisecondClock(uint32_t* milliseconds);
// The high-resolution counter's frequency in ticks per second, 0 when there is none.
uint64_t PlatformCounterFrequency();
uint64_t PlatformCounterValue();
