// The library's clocks.
//
// The millisecond clock is 31 bits wide: it runs from 0 to 0x7FFFFFFF and wraps to 0.
// Every difference of two of its readings goes through ElapsedMilliseconds, which stays
// right across the wrap.
#pragma once

#include <cstdint>

// The system's millisecond clock masked to 31 bits; -1 while the clock is not loaded
// (before LoadSystemDlls and after FreeSystemDlls). The argument is ignored.
int GetNowMilliseconds(int ignored = 0);

// Microseconds from the high-resolution counter when it is in use, exactly converted
// through a 128-bit product; else the millisecond clock's full reading x 1000; -1 while
// the clock is not loaded.
int64_t GetNowMicroseconds();

// Milliseconds from then to now on the 31-bit clock: (now - then) & 0x7FFFFFFF.
int ElapsedMilliseconds(int then, int now);

// ticks x 1,000,000 / frequency without overflow; 0 for a frequency of 0.
int64_t CounterTicksToMicroseconds(uint64_t ticks, uint64_t frequency);

// Start-up asks the system for its high-resolution counter: the flag becomes 1 unless
// the frequency is 0. Returns the flag.
int QueryHighResolutionCounter();
// The timer set-up may decide against the counter after measuring both clocks.
void SetHighResolutionCounterFlag(int flag);
int GetHighResolutionCounterFlag();
uint64_t GetHighResolutionCounterFrequency();
