#include "engine/media/sound/growing_pcm_block.h"

#include <cstring>

#include "engine/core/base/mem_alloc.h"

int OpenGrowingPcmBlock(GrowingPcmBlock* block, int capacity) {
  if (capacity < 1) capacity = 1;
  block->data = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(capacity), "growing_pcm_block", __LINE__));
  block->capacity = block->data != nullptr ? capacity : 0;
  block->size = 0;
  return block->data != nullptr ? 0 : -1;
}

int AppendToGrowingPcmBlock(GrowingPcmBlock* block, const uint8_t* bytes, int length) {
  if (block->data == nullptr || length < 0) return -1;
  const int64_t needed = int64_t{block->size} + length;
  if (needed > block->capacity) {
    int64_t capacity = block->capacity;
    while (capacity < needed) capacity += kPcmBlockGrowthStep;
    uint8_t* grown = nullptr;
    if (capacity <= static_cast<int64_t>(kMemMaxUserSize)) {
      grown = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(capacity), "growing_pcm_block", __LINE__));
    }
    if (grown == nullptr) {
      FreeGrowingPcmBlock(block);
      return -1;
    }
    std::memcpy(grown, block->data, static_cast<size_t>(block->size));
    MemFree(block->data);
    block->data = grown;
    block->capacity = static_cast<int>(capacity);
  }
  std::memcpy(block->data + block->size, bytes, static_cast<size_t>(length));
  block->size += length;
  return 0;
}

void FreeGrowingPcmBlock(GrowingPcmBlock* block) {
  MemFree(block->data);
  block->data = nullptr;
  block->capacity = 0;
  block->size = 0;
}
