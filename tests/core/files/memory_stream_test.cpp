#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/files/stream_data.h"

namespace {

class MemoryStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(MakeMemoryStreamData(&stream_, bytes_, sizeof bytes_), 0); }
  void TearDown() override { EXPECT_EQ(stream_.ops.close(stream_.data), 0); }
  size_t Read(void* out, size_t elementSize, size_t count) {
    return stream_.ops.read(out, elementSize, count, stream_.data);
  }
  int Seek(int64_t offset, int origin) { return stream_.ops.seek(stream_.data, offset, origin); }
  int64_t Tell() { return stream_.ops.tell(stream_.data); }
  int Eof() { return stream_.ops.eof(stream_.data); }

  uint8_t bytes_[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  StreamData stream_;
};

TEST_F(MemoryStreamTest, WholeElementsThenEndWithoutAPartialElement) {
  uint8_t out[8];
  ASSERT_EQ(Seek(4, 0), 0);
  std::memset(out, 0xEE, sizeof out);
  EXPECT_EQ(Read(out, 4, 1), 1u);
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(out[3], 7);
  EXPECT_EQ(Tell(), 8);
  // Two bytes remain: less than one element. Nothing is copied, the end is reported.
  std::memset(out, 0xEE, sizeof out);
  EXPECT_EQ(Read(out, 4, 1), 0u);
  EXPECT_EQ(out[0], 0xEE);
  EXPECT_EQ(Tell(), 8);
  EXPECT_NE(Eof(), 0);
  // The remaining bytes can still be read as smaller elements.
  EXPECT_EQ(Read(out, 1, 4), 2u);
  EXPECT_EQ(out[0], 8);
  EXPECT_EQ(out[1], 9);
  EXPECT_EQ(Eof(), 0) << "a read that copies clears the end flag";
  EXPECT_EQ(Read(out, 1, 1), 0u);
  EXPECT_NE(Eof(), 0);
}

TEST_F(MemoryStreamTest, CountIsCutToTheWholeElementsLeft) {
  uint8_t out[12];
  EXPECT_EQ(Read(out, 4, 3), 2u) << "10 bytes hold two 4-byte elements";
  EXPECT_EQ(Tell(), 8);
  EXPECT_EQ(Eof(), 0);
}

TEST_F(MemoryStreamTest, SeekClampsAndClearsTheEnd) {
  struct Case {
    int64_t start, offset;
    int origin;
    int64_t expected;
  };
  const Case cases[] = {
      {3, -5, 0, 0},  {3, 20, 0, 10}, {3, 2, 1, 5},          {3, -9, 1, 0},        {3, -4, 2, 6},
      {3, 10, 2, 10}, {3, 5, 7, 0},   {3, INT64_MAX, 2, 10}, {3, INT64_MIN, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " from origin " << c.origin);
    ASSERT_EQ(Seek(c.start, 0), 0);
    EXPECT_EQ(Seek(c.offset, c.origin), 0);
    EXPECT_EQ(Tell(), c.expected);
  }
  uint8_t out;
  ASSERT_EQ(Seek(0, 2), 0);
  EXPECT_EQ(Read(&out, 1, 1), 0u);
  EXPECT_NE(Eof(), 0);
  EXPECT_EQ(Seek(0, 2), 0);
  EXPECT_EQ(Eof(), 0);
  EXPECT_EQ(stream_.ops.idle(stream_.data), 1);
}

TEST(MemoryStream, OpenAndCloseTheRecord) {
  const char text[] = "abc";
  MemoryStream* stream = OpenMemoryStream(text, 3);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->data, reinterpret_cast<const uint8_t*>(text));
  EXPECT_EQ(stream->size, 3u);
  EXPECT_EQ(stream->position, 0u);
  EXPECT_EQ(stream->endFlag, 0);
  char out[4] = {};
  EXPECT_EQ(GetMemStreamOps()->read(out, 1, 8, stream), 3u);
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(CloseMemoryStream(stream), 0);
}

}  // namespace
