#include "engine/core/base/ring_buffer.h"

#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"

void RingBufferInit(RingBuffer* ring) { std::memset(ring, 0, sizeof *ring); }

void RingBufferRelease(RingBuffer* ring) {
  MemFree(ring->data);
  RingBufferInit(ring);
}

void RingBufferNormalize(RingBuffer* ring) {
  if (ring->readPosition == ring->capacity) ring->readPosition = 0;
  if (ring->writePosition == ring->capacity) ring->writePosition = 0;
}

int RingBufferRead(RingBuffer* ring, void* destination, size_t n, int peek) {
  if (n > ring->stored) return -1;
  RingBufferNormalize(ring);
  uint8_t* out = static_cast<uint8_t*>(destination);
  const size_t toEnd = ring->capacity - ring->readPosition;
  if (n > toEnd) {
    std::memcpy(out, ring->data + ring->readPosition, toEnd);
    std::memcpy(out + toEnd, ring->data, n - toEnd);
  } else if (n > 0) {
    std::memcpy(out, ring->data + ring->readPosition, n);
  }
  if (!peek) {
    ring->stored -= static_cast<uint32_t>(n);
    uint64_t position = static_cast<uint64_t>(ring->readPosition) + n;
    if (position >= ring->capacity) position -= ring->capacity;
    ring->readPosition = static_cast<uint32_t>(position);
  }
  return 0;
}

int RingBufferReserve(RingBuffer* ring, size_t n) {
  RingBufferNormalize(ring);
  if (static_cast<uint64_t>(ring->capacity) >= static_cast<uint64_t>(ring->stored) + n) return 0;
  const uint64_t wanted = static_cast<uint64_t>(n) + static_cast<uint64_t>(ring->stored) * 3 / 2 + 1000;
  uint8_t* block = wanted <= UINT32_MAX
                       ? static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(wanted), "ring_buffer", __LINE__))
                       : nullptr;
  if (block == nullptr) {
    LogPrintf("リングバッファの再確保に失敗しました(確保しようとしたサイズ %d byte)",
              wanted <= INT32_MAX ? static_cast<int>(wanted) : INT32_MAX);
    return -1;
  }
  const size_t toEnd = ring->capacity - ring->readPosition;
  if (ring->stored > toEnd) {
    std::memcpy(block, ring->data + ring->readPosition, toEnd);
    std::memcpy(block + toEnd, ring->data, ring->stored - toEnd);
  } else if (ring->stored > 0) {
    std::memcpy(block, ring->data + ring->readPosition, ring->stored);
  }
  MemFree(ring->data);
  ring->data = block;
  ring->capacity = static_cast<uint32_t>(wanted);
  ring->readPosition = 0;
  ring->writePosition = ring->stored;
  return 0;
}
