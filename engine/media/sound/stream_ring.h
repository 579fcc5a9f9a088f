// The arithmetic of a stream sound's ring: positions in a looping buffer of a given size,
// and the amounts a refill writes.
#pragma once

#include "engine/media/sound/sound_format.h"

// Bytes from a forward to b around a ring of the size (0 when they are equal).
inline int RingDistance(int a, int b, int size) {
  const int d = (b - a) % size;
  return d < 0 ? d + size : d;
}

// p lies in the ring interval that runs forward from a to b, ends included.
inline bool InRingClosed(int a, int b, int p, int size) { return RingDistance(a, p, size) <= RingDistance(a, b, size); }

// p lies strictly inside the ring interval from a forward to b; when a and b meet, the
// interval is the whole ring but that point.
inline bool InRingOpen(int a, int b, int p, int size) {
  int span = RingDistance(a, b, size);
  if (span == 0) span = size;
  const int q = RingDistance(a, p, size);
  return q > 0 && q < span;
}

// Whole sample frames of an eighth of a second: what a refill normally writes.
inline int StreamEighthSecond(const SoundFormat& f) {
  return f.blockAlign * static_cast<int>(f.avgBytesPerSec / 8 / f.blockAlign);
}

// Whole sample frames of three quarters of a second, rounded down: the first fill.
inline int StreamFirstFill(const SoundFormat& f) {
  return f.blockAlign * static_cast<int>(int64_t{f.avgBytesPerSec} * 192 / 256 / f.blockAlign);
}

// Three quarters of a second rounded up to whole frames: how far V trails W.
inline int StreamValidLag(const SoundFormat& f) {
  const int64_t bytes = int64_t{f.avgBytesPerSec} * 192 / 256;
  return f.blockAlign * static_cast<int>((bytes + f.blockAlign - 1) / f.blockAlign);
}

// The amount of a refill while playing with lead bytes between the cursor and W: an eighth
// of a second, or, when less than 0.375 s is left, enough to make it 0.375 s again.
inline int StreamTopUp(const SoundFormat& f, int lead) {
  const int64_t avg = f.avgBytesPerSec;
  const int64_t level = int64_t{lead} * 512 / avg;
  if (level >= 192) return StreamEighthSecond(f);
  return f.blockAlign * static_cast<int>((192 - level) * avg / 512 / f.blockAlign);
}
