#include "engine/core/base/mem_block_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string Tag(const char* source) {
  char tag[kMemTagSize];
  MemFillTag(tag, source);
  return std::string(tag, kMemTagSize);
}

TEST(MemBlockFormatTest, TagKeepsTheLastFifteenCharacters) {
  const std::string fill(1, static_cast<char>(kMemFillByte));
  const struct {
    const char* source;
    std::string expected;
  } cases[] = {
      {"abcdefghijklmnopqrst", std::string("fghijklmnopqrst") + '\0'},  // 20 characters
      {"abcdefghijklmn", std::string("abcdefghijklmn") + '\0' + fill},  // 14: whole
      {"abcdefghijklmno", std::string("abcdefghijklmno") + '\0'},       // 15: whole
      {"mem.cpp", std::string("mem.cpp") + '\0' + std::string(8, static_cast<char>(kMemFillByte))},
      {"", std::string(1, '\0') + std::string(15, static_cast<char>(kMemFillByte))},
      {nullptr, std::string(1, '\0') + std::string(15, static_cast<char>(kMemFillByte))},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, Tag(c.source)) << (c.source ? c.source : "(none)");
}

// Guarded bytes of a header with the given fields.
void MakeGuarded(unsigned char* bytes, const char* source, uint16_t id, uint16_t line, uint32_t size) {
  std::memset(bytes, 0, kMemGuardedSize);
  MemFillTag(reinterpret_cast<char*>(bytes), source);
  std::memcpy(bytes + 16, &id, 2);
  std::memcpy(bytes + 18, &line, 2);
  std::memcpy(bytes + 20, &size, 4);
}

std::string Address(const void* p) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*llx", static_cast<int>(sizeof(void*) * 2),
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
  return text;
}

TEST(MemBlockFormatTest, BlockLines) {
  const void* user = reinterpret_cast<const void*>(static_cast<uintptr_t>(0x12345670));
  const unsigned char bytes[20] = {'H', 'i', 0x01, 0x80, 0x7F, 'z', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'X', 'Y', 0, 0};
  const std::string head =
      "\tsize:         3(     0.003kb)  file:image.cpp                   line:120    ID:7      addr:";
  const struct {
    uint32_t size;
    size_t shown;
    int withData;
    std::string expected;
  } cases[] = {
      {3, 3, 1, head + Address(user) + "  data:<Hi.> [48 69 01]\n"},
      {3, 3, 0, head + Address(user) + "\n"},
      {0, 0, 1,
       "\tsize:         0(     0.000kb)  file:image.cpp                   line:120    ID:7      addr:" + Address(user) +
           "  data:<> ]\n"},
      {20, 20, 1,
       "\tsize:        20(     0.020kb)  file:image.cpp                   line:120    ID:7      addr:" + Address(user) +
           "  data:<Hi..\x7f"
           "z..........> [48 69 01 80 7f 7a 00 00 00 00 00 00 00 00 00 00]\n"},
      {2048, 6, 1,
       "\tsize:      2048(     2.000kb)  file:image.cpp                   line:120    ID:7      addr:" + Address(user) +
           "  data:<Hi..\x7f"
           "z> [48 69 01 80 7f 7a]\n"},
  };
  for (const auto& c : cases) {
    unsigned char guarded[kMemGuardedSize];
    MakeGuarded(guarded, "image.cpp", 7, 120, c.size);
    char line[256];
    const int length = MemFormatBlockLine(line, sizeof line, guarded, user, bytes, c.shown, c.withData);
    EXPECT_EQ(c.expected, std::string(line)) << c.size;
    EXPECT_EQ(static_cast<int>(c.expected.size()), length);
  }
}

TEST(MemBlockFormatTest, BlockLineOfADamagedTagStopsAtItsSixteenBytes) {
  unsigned char guarded[kMemGuardedSize];
  std::memset(guarded, 'Q', sizeof guarded);  // no terminator anywhere in the tag
  char line[256];
  MemFormatBlockLine(line, sizeof line, guarded, nullptr, nullptr, 0, 0);
  EXPECT_NE(nullptr, std::strstr(line, "file:QQQQQQQQQQQQQQQQ            line:"));
}

TEST(MemBlockFormatTest, BlockLineIsCutToItsBuffer) {
  unsigned char guarded[kMemGuardedSize];
  MakeGuarded(guarded, "x.cpp", 1, 2, 16);
  const unsigned char data[16] = {};
  char line[40];
  std::memset(line, 'Z', sizeof line);
  const int length = MemFormatBlockLine(line, sizeof line, guarded, nullptr, data, 16, 1);
  EXPECT_EQ(39, length);
  EXPECT_EQ(0, line[39]);
}

TEST(MemBlockFormatTest, GuardHexLineSpacing) {
  unsigned char bytes[kMemGuardedSize];
  for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(i * 5);
  char line[256];
  MemFormatGuardHexLine(line, sizeof line, "HEAD  BASE:", bytes, sizeof bytes);
  EXPECT_STREQ(
      "HEAD  BASE:00 05 0a 0f  14 19 1e 23  28 2d 32 37  3c 41 46 4b    50 55 5a 5f  64 69 6e 73  78 7d 82 87  "
      "8c 91 96 9b    a0 a5 aa af  b4 b9 be c3  c8 cd d2 d7  dc e1 e6 eb",
      line);
  MemFormatGuardHexLine(line, sizeof line, "HEAD TEMP1:", bytes, 5);
  EXPECT_STREQ("HEAD TEMP1:00 05 0a 0f  14", line);
}

}  // namespace
