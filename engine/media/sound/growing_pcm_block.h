// PCM collected piece by piece into one block whose final size is not known beforehand:
// it starts at a guessed capacity and grows in steps of 1 MB when a piece does not fit.
#pragma once

#include <cstdint>

const int kPcmBlockGrowthStep = 1048576;

struct GrowingPcmBlock {
  uint8_t* data;  // MemAlloc block; null when never allocated or lost to a failed growth
  int capacity;
  int size;  // bytes collected
};

// An empty block of the given capacity (at least 1 byte). 0, or -1 when it cannot be
// allocated (the block is then null).
int OpenGrowingPcmBlock(GrowingPcmBlock* block, int capacity);
// Appends length bytes, growing the capacity by whole steps until they fit. 0; -1 when
// the block is null (the bytes are ignored) or cannot grow: more than an int holds, or
// the allocation fails, in which case the collected PCM is freed and the block is null.
int AppendToGrowingPcmBlock(GrowingPcmBlock* block, const uint8_t* bytes, int length);
// Frees the block; it is then null and empty.
void FreeGrowingPcmBlock(GrowingPcmBlock* block);
