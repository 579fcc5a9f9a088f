// A growable byte ring. A writer makes room with RingBufferReserve, copies its bytes in
// at the write position (wrapping at the capacity), advances the write position and adds
// to the stored count; readers take bytes out in order with RingBufferRead.
#pragma once

#include <cstddef>
#include <cstdint>

struct RingBuffer {
  uint8_t* data;
  uint32_t readPosition;   // 0..capacity; capacity means 0
  uint32_t writePosition;  // 0..capacity; capacity means 0
  uint32_t stored;
  uint32_t capacity;
};

// Clears every field.
void RingBufferInit(RingBuffer* ring);
// Frees the data and clears every field.
void RingBufferRelease(RingBuffer* ring);
// Copies n bytes out in reading order; unless peeking they are taken out. 0, or -1 when
// fewer than n bytes are stored.
int RingBufferRead(RingBuffer* ring, void* destination, size_t n, int peek);
// Makes room for n more bytes; growing moves the stored bytes to the start of a new block
// with room for half as much again plus 1000 bytes. 0, or -1 with a log line when the
// block cannot be allocated, in which case the ring and its bytes are left as they were.
int RingBufferReserve(RingBuffer* ring, size_t n);
// Sets a read or write position that equals the capacity to 0.
void RingBufferNormalize(RingBuffer* ring);
