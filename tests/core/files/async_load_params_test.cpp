#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "engine/core/files/async_load.h"
#include "tests/core/core_test_support.h"

namespace {

TEST(AsyncLoadParamsTest, FieldsReadBackInOrderWithTheSizeLearnedFromANullArea) {
  const unsigned char blob[] = {0, 1, 2, 0xFF, 0x80};
  const std::string longText(1000, 'x');
  auto pack = [&](unsigned char* area, int* offset) {
    EXPECT_EQ(0, AsyncParamPutInt(area, offset, -2));
    EXPECT_EQ(0, AsyncParamPutText(area, offset, "画像.png"));
    EXPECT_EQ(0, AsyncParamPutBytes(area, offset, blob, sizeof blob));
    EXPECT_EQ(0, AsyncParamPutText(area, offset, nullptr));
    EXPECT_EQ(0, AsyncParamPutText(area, offset, ""));
    EXPECT_EQ(0, AsyncParamPutBytes(area, offset, nullptr, 0));
    EXPECT_EQ(0, AsyncParamPutText(area, offset, longText.c_str()));
    EXPECT_EQ(0, AsyncParamPutInt(area, offset, 0x12345678));
  };
  int size = 0;
  pack(nullptr, &size);
  const int textBytes = static_cast<int>(std::strlen("画像.png")) + 1;
  EXPECT_EQ(4 + (2 + textBytes) + (2 + 5) + 2 + (2 + 1) + 2 + (2 + 1001) + 4, size);

  std::vector<unsigned char> area(static_cast<size_t>(size) + 8, 0xCC);
  int written = 0;
  pack(area.data(), &written);
  EXPECT_EQ(size, written);
  EXPECT_EQ(0xCC, area[static_cast<size_t>(size)]);  // nothing past the end

  int offset = 0;
  EXPECT_EQ(-2, AsyncParamGetInt(area.data(), &offset));
  EXPECT_STREQ("画像.png", AsyncParamGetText(area.data(), &offset));
  int bytesSize = -1;
  const void* bytes = AsyncParamGetBytes(area.data(), &offset, &bytesSize);
  ASSERT_EQ(5, bytesSize);
  EXPECT_EQ(0, std::memcmp(blob, bytes, sizeof blob));
  EXPECT_EQ(nullptr, AsyncParamGetText(area.data(), &offset));  // null stays null
  const char* empty = AsyncParamGetText(area.data(), &offset);
  ASSERT_NE(nullptr, empty);  // an empty text is not a null one
  EXPECT_STREQ("", empty);
  AsyncParamGetBytes(area.data(), &offset, &bytesSize);
  EXPECT_EQ(0, bytesSize);
  EXPECT_EQ(longText, AsyncParamGetText(area.data(), &offset));
  EXPECT_EQ(0x12345678, AsyncParamGetInt(area.data(), &offset));
  EXPECT_EQ(size, offset);
}

TEST(AsyncLoadParamsTest, LengthsAreLittleEndianAndCountThemselves) {
  unsigned char area[16] = {};
  int offset = 0;
  AsyncParamPutText(area, &offset, "ab");
  AsyncParamPutInt(area, &offset, 0x01020304);
  const unsigned char expected[] = {5, 0, 'a', 'b', 0, 4, 3, 2, 1};
  EXPECT_EQ(0, std::memcmp(expected, area, sizeof expected));
}

TEST(AsyncLoadParamsTest, FieldsTooLongForTheirLengthAreRefused) {
  // The 16-bit length counts its own two bytes: 65,533 data bytes is the most.
  std::vector<unsigned char> big(70000, 'a');
  int offset = 7;
  EXPECT_EQ(0, AsyncParamPutBytes(nullptr, &offset, big.data(), 65533));
  EXPECT_EQ(7 + 2 + 65533, offset);
  offset = 7;
  EXPECT_EQ(-1, AsyncParamPutBytes(nullptr, &offset, big.data(), 65534));
  EXPECT_EQ(7, offset);
  EXPECT_EQ(-1, AsyncParamPutBytes(nullptr, &offset, big.data(), -1));
  EXPECT_EQ(-1, AsyncParamPutBytes(nullptr, &offset, nullptr, 3));
  EXPECT_EQ(7, offset);
  std::string text(65533, 't');  // with its terminator one byte too many
  EXPECT_EQ(-1, AsyncParamPutText(nullptr, &offset, text.c_str()));
  EXPECT_EQ(7, offset);
  text.pop_back();
  EXPECT_EQ(0, AsyncParamPutText(nullptr, &offset, text.c_str()));

  // A refused field leaves the area untouched.
  std::vector<unsigned char> area(16, 0xEE);
  offset = 0;
  EXPECT_EQ(-1, AsyncParamPutBytes(area.data(), &offset, big.data(), 65534));
  for (unsigned char b : area) EXPECT_EQ(0xEE, b);
}

TEST(AsyncLoadParamsTest, AJobHoldsItsHeaderAndParameters) {
  LoadSystemDlls();
  const int before = MemGetLiveBlockCount();
  AsyncLoadJob* job = AsyncParamAlloc(40);
  ASSERT_NE(nullptr, job);
  EXPECT_EQ(before + 1, MemGetLiveBlockCount());
  // The parameters start right after the header, and 40 bytes fit inside the block.
  EXPECT_EQ(reinterpret_cast<unsigned char*>(job) + sizeof(AsyncLoadJob), AsyncJobParams(job));
  EXPECT_GE(MemHeaderOf(job)->size, sizeof(AsyncLoadJob) + 40);
  std::memset(AsyncJobParams(job), 0x5A, 40);
  EXPECT_EQ(0, MemCheckAll());
  MemFree(job);
  EXPECT_EQ(before, MemGetLiveBlockCount());
}

class AsyncLoadAllocFailureTest : public core_test::LogFixture {};

TEST_F(AsyncLoadAllocFailureTest, AJobTooLargeForTheHeapIsLoggedAndRefused) {
  EXPECT_EQ(nullptr, AsyncParamAlloc(0x7FFFFFF0));
  const auto lines = LogLines();
  ASSERT_FALSE(lines.empty());
  const std::string last = core_test::WithoutPrefix(lines.back());
  EXPECT_EQ(0u, last.find("非同期読み込みデータを格納するメモリ領域 ")) << last;
  EXPECT_NE(std::string::npos, last.find("Byte の確保に失敗しました")) << last;
}

}  // namespace
