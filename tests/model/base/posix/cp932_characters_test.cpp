// The table of what code page 932 writes, held against the system's own converter
// (glibc's iconv), character by character.
#include "game/model/base/cp932_characters.h"

#include <iconv.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "game/model/base/string_utils.h"

namespace {

// Whether glibc's CP932 converter writes the code point as one whole Shift-JIS character.
bool ConverterWritesWhole(iconv_t converter, uint32_t codePoint) {
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  char in[4] = {char(codePoint), char(codePoint >> 8), char(codePoint >> 16), char(codePoint >> 24)};
  char out[8];
  char* inPointer = in;
  char* outPointer = out;
  size_t inLeft = sizeof in, outLeft = sizeof out;
  if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == size_t(-1) || inLeft != 0) return false;
  const size_t size = size_t(outPointer - out);
  return size > 0 && SjisCharacterLength(out, size, 0) == size;
}

}  // namespace

TEST(Cp932Characters, AreWhatTheSystemsConverterWrites) {
  iconv_t converter = iconv_open("CP932", "UTF-32LE");
  ASSERT_NE(converter, iconv_t(-1));
  // glibc writes these three as JIS X 0208 has them, where the code page has U+FFE5,
  // U+FFE3 and U+2015.
  const std::set<uint32_t> jisOnly = {0xA5, 0x203E, 0x2014};
  int whole = 0;
  for (uint32_t codePoint = 0; codePoint <= 0xFFFF; ++codePoint) {
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
      EXPECT_FALSE(IsCp932Character(codePoint)) << std::hex << codePoint;
      continue;
    }
    const bool written = ConverterWritesWhole(converter, codePoint) && !jisOnly.count(codePoint);
    EXPECT_EQ(IsCp932Character(codePoint), written) << std::hex << codePoint;
    whole += written;
  }
  iconv_close(converter);
  EXPECT_GT(whole, 9000);
}

TEST(Cp932Characters, AKnownFew) {
  const struct {
    uint32_t codePoint;
    bool written;
  } cases[] = {
      {'A', true},    {0x7F, true},    {0x80, false},   {0xA5, false},   {0xE9, false},    {0x3000, true},
      {0x3001, true}, {0x3042, true},  {0x4E00, true},  {0x4E02, false}, {0x6771, true},   {0x2460, true},
      {0x301C, true}, {0xFF5E, true},  {0xFF71, true},  {0xFF9F, true},  {0xFFE5, true},   {0xE000, true},
      {0xE757, true}, {0xE758, false}, {0xF8F0, false}, {0xFFFF, false}, {0x10000, false}, {0x1F600, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsCp932Character(c.codePoint), c.written) << std::hex << c.codePoint;
}
