// The position, pacing and clipping of a memory block served to a DirectShow source as
// an asynchronous stream. The bytes "arrive" at a delivery rate from a start time, so
// that a source can be made to behave like one that is still downloading; the largest
// rate serves them all at once.
#pragma once

#include <cstdint>

struct MemStreamState {
  const uint8_t* data;  // not owned
  int64_t length;
  int64_t position;
  uint32_t bytesPerMillisecond;  // at least 1
  int startMilliseconds;         // the millisecond clock when the stream was made
};

// A stream at position 0; a rate of 0 is taken as 1.
MemStreamState MakeMemStreamState(const uint8_t* data, int64_t length, uint32_t bytesPerMillisecond,
                                  int startMilliseconds);
// 0 and the position moved for a position from 0 to the length; 1 (the stream's S_FALSE)
// and the position kept for any other.
int SetMemStreamPosition(MemStreamState* stream, int64_t position);
// How many of count bytes a read from the current position delivers: none past the end.
int64_t ClipMemStreamRead(const MemStreamState* stream, int64_t count);
// Milliseconds still to wait, elapsed milliseconds after the start, before the bytes up
// to endPosition have arrived; 0 when they have.
int64_t MemStreamArrivalWait(const MemStreamState* stream, int64_t endPosition, int64_t elapsed);
// The bytes that have arrived after elapsed milliseconds, at most the length.
int64_t MemStreamAvailable(const MemStreamState* stream, int64_t elapsed);
