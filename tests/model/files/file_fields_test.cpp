// The signature at the head of the game's files and their fixed-width text fields.
#include "game/model/files/file_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const ZVFileSignature kSignature = {"zvx", "zvx file for tests"};

}  // namespace

TEST(FileSignature, IsWrittenAsMagicThenIdentification) {
  std::vector<uint8_t> header(32, 0);
  WriteFileSignature(header.data(), kSignature);
  EXPECT_EQ(std::string(header.begin(), header.begin() + 4), std::string("zvx\0", 4));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(header.data() + 4)), "zvx file for tests");
  EXPECT_EQ(header[4 + 18], 0);
  EXPECT_EQ(CompareFileSignature(header.data(), kSignature), 0);
}

TEST(FileSignature, TellsAWrongMagicFromAWrongIdentification) {
  std::vector<uint8_t> good(32, 0);
  WriteFileSignature(good.data(), kSignature);
  const struct {
    const char* what;
    int offset;
    uint8_t value;
    int result;
  } cases[] = {
      {"magic", 2, 'm', -1},
      {"magic terminator", 3, 'x', -1},
      {"identification", 4, 'Z', -2},
      {"identification's last letter", 4 + 17, 'S', -2},
      {"identification longer", 4 + 18, '!', -2},
      {"a byte after the identification", 4 + 19, '!', 0},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> header = good;
    header[size_t(c.offset)] = c.value;
    EXPECT_EQ(CompareFileSignature(header.data(), kSignature), c.result) << c.what;
  }
}

TEST(TextField, IsClearedCutAndTerminated) {
  const struct {
    const char* text;
    std::string stored;  // the field's 6 bytes
  } cases[] = {
      {"ab", std::string("ab\0\0\0\0", 6)},    {"abcde", std::string("abcde\0", 6)},
      {"abcdefgh", std::string("abcde\0", 6)}, {"", std::string(6, '\0')},
      {nullptr, std::string(6, '\0')},
  };
  for (const auto& c : cases) {
    uint8_t field[8];
    std::memset(field, 'x', sizeof field);
    StoreTextField(field, 6, c.text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(field), 6), c.stored) << (c.text ? c.text : "null");
    EXPECT_EQ(field[6], 'x');  // nothing past the field
    EXPECT_TRUE(IsTextFieldTerminated(field, 6));
  }
  const uint8_t full[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
  EXPECT_FALSE(IsTextFieldTerminated(full, 6));
  EXPECT_TRUE(IsTextFieldTerminated(full, 6) || !IsTextFieldTerminated(full, 5));
}
