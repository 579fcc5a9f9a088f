#include "engine/core/base/ring_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A writer as the ring's users write: reserve, copy at the write position with
// wrapping, advance, count.
void Write(RingBuffer* ring, const std::vector<uint8_t>& bytes) {
  ASSERT_EQ(RingBufferReserve(ring, bytes.size()), 0);
  for (uint8_t b : bytes) {
    RingBufferNormalize(ring);
    ring->data[ring->writePosition++] = b;
    ++ring->stored;
  }
}

TEST(RingBuffer, ReadWrapsAroundTheEnd) {
  RingBuffer ring;
  RingBufferInit(&ring);
  ring.data = new uint8_t[16];
  for (int i = 0; i < 16; ++i) ring.data[i] = static_cast<uint8_t>(i);
  ring.capacity = 16;
  ring.readPosition = 12;
  ring.writePosition = 6;
  ring.stored = 10;
  uint8_t out[10];
  ASSERT_EQ(RingBufferRead(&ring, out, 10, 1), 0);
  const uint8_t expected[10] = {12, 13, 14, 15, 0, 1, 2, 3, 4, 5};
  EXPECT_EQ(0, memcmp(out, expected, 10));
  EXPECT_EQ(ring.stored, 10u) << "peeking takes nothing out";
  ASSERT_EQ(RingBufferRead(&ring, out, 4, 0), 0);
  EXPECT_EQ(ring.readPosition, 0u);
  EXPECT_EQ(ring.stored, 6u);
  EXPECT_EQ(RingBufferRead(&ring, out, 7, 0), -1) << "more than is stored";
  EXPECT_EQ(ring.stored, 6u);
  delete[] ring.data;
}

TEST(RingBuffer, GrowthKeepsReadingOrder) {
  RingBuffer ring;
  RingBufferInit(&ring);
  std::vector<uint8_t> first(100);
  for (int i = 0; i < 100; ++i) first[i] = static_cast<uint8_t>(i);
  Write(&ring, first);
  EXPECT_EQ(ring.capacity, 1100u) << "0 stored: 100 + 0 + 1000";
  uint8_t sink[1000];
  // Move the read position near the end so that the stored bytes wrap.
  ring.readPosition = ring.writePosition = 1050;
  ring.stored = 0;
  std::vector<uint8_t> wrapped(100);
  for (int i = 0; i < 100; ++i) wrapped[i] = static_cast<uint8_t>(200 - i);
  Write(&ring, wrapped);
  EXPECT_EQ(ring.writePosition, 50u);
  ASSERT_EQ(RingBufferReserve(&ring, 50 + 1000), 0);
  EXPECT_EQ(ring.capacity, 1050u + 150 + 1000);
  EXPECT_EQ(ring.readPosition, 0u);
  EXPECT_EQ(ring.writePosition, 100u);
  ASSERT_EQ(RingBufferRead(&ring, sink, 100, 0), 0);
  EXPECT_EQ(std::vector<uint8_t>(sink, sink + 100), wrapped);
  RingBufferRelease(&ring);
  EXPECT_EQ(ring.data, nullptr);
  EXPECT_EQ(ring.capacity, 0u);
}

TEST(RingBuffer, GrowingAHundredByFifty) {
  RingBuffer ring;
  RingBufferInit(&ring);
  ASSERT_EQ(RingBufferReserve(&ring, 100), 0);
  ring.capacity = 100;  // exactly full
  for (int i = 0; i < 100; ++i) ring.data[i] = static_cast<uint8_t>(i);
  ring.stored = 100;
  ring.writePosition = 100;
  ASSERT_EQ(RingBufferReserve(&ring, 50), 0);
  EXPECT_EQ(ring.capacity, 1200u);
  EXPECT_EQ(ring.readPosition, 0u);
  EXPECT_EQ(ring.writePosition, 100u);
  RingBufferRelease(&ring);
}

TEST(RingBuffer, FailedGrowthKeepsTheStoredBytes) {
  RingBuffer ring;
  RingBufferInit(&ring);
  Write(&ring, {1, 2, 3});
  uint8_t* const data = ring.data;
  const uint32_t capacity = ring.capacity;
  EXPECT_EQ(RingBufferReserve(&ring, SIZE_MAX / 2), -1);
  EXPECT_EQ(ring.data, data);
  EXPECT_EQ(ring.capacity, capacity);
  EXPECT_EQ(ring.stored, 3u);
  uint8_t out[3];
  ASSERT_EQ(RingBufferRead(&ring, out, 3, 0), 0);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[2], 3);
  RingBufferRelease(&ring);
}

}  // namespace
