#include "game/model/files/save_header.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/model/base/le_bytes.h"
#include "game/model/files/chunk_node.h"

namespace fs = std::filesystem;

namespace {

class SaveHeaderFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() /
            ("zv_save_header_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }
  std::string WriteFile(const char* name, const std::vector<uint8_t>& bytes) {
    fs::path p = m_dir / name;
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p.string();
  }
  fs::path m_dir;
};

std::vector<uint8_t> Header(int version) {
  std::vector<uint8_t> h(kSaveHeaderSize);
  FillSaveHeader(h.data(), 20240131, true, "map title", 8);
  StoreLE32(h.data() + 132, uint32_t(version));
  return h;
}

}  // namespace

TEST(SaveHeader, LayoutOfAFilledHeader) {
  std::vector<uint8_t> h(kSaveHeaderSize, 0xEE);
  FillSaveHeader(h.data(), 20240131, false, "Title", 1234);
  EXPECT_EQ(std::memcmp(h.data(), "zvs\0", 4), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(h.data() + 4), "zvs file for zelvaran");
  EXPECT_EQ(LoadLEInt32(h.data() + 132), 10001);
  EXPECT_EQ(LoadLEInt32(h.data() + 136), 20240131);
  EXPECT_EQ(h[140], 0);  // decided scenario
  EXPECT_STREQ(reinterpret_cast<const char*>(h.data() + 141), "Title");
  EXPECT_EQ(LoadLEInt32(h.data() + 272), 1234);
  // Every byte not named is zero.
  for (int i = 4 + 22; i < 132; ++i) EXPECT_EQ(h[size_t(i)], 0) << i;
  for (int i = 141 + 5; i < 272; ++i) EXPECT_EQ(h[size_t(i)], 0) << i;
  EXPECT_EQ(CheckSaveHeader(h.data()), 0);

  FillSaveHeader(h.data(), 1, true, "", 0);
  EXPECT_EQ(h[140], 1);
}

TEST(SaveHeader, VersionTable) {
  EXPECT_EQ(CheckSaveHeader(Header(10001).data()), 0);
  EXPECT_EQ(CheckSaveHeader(Header(10000).data()), 0);
  EXPECT_EQ(CheckSaveHeader(Header(9999).data()), 0);
  EXPECT_EQ(CheckSaveHeader(Header(10002).data()), -1);
}

TEST(SaveHeader, ForeignHeadersAreRefused) {
  struct Case {
    const char* what;
    int offset;
    uint8_t value;
  };
  const Case cases[] = {
      {"magic", 0, 'Z'},
      {"magic terminator", 3, 'x'},
      {"identification string case", 4, 'Z'},
      {"identification string longer", 4 + 21, '!'},
      {"title without terminator", 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> h = Header(10001);
    if (std::string(c.what) == "title without terminator")
      std::memset(h.data() + 141, 'x', 128);
    else
      h[size_t(c.offset)] = c.value;
    EXPECT_EQ(CheckSaveHeader(h.data()), -1) << c.what;
  }
}

TEST(SaveHeader, LongTitleIsCutAndStaysTerminated) {
  std::string longTitle(300, 'T');
  std::vector<uint8_t> h(kSaveHeaderSize);
  FillSaveHeader(h.data(), 0, true, longTitle.c_str(), 0);
  EXPECT_EQ(std::strlen(GetSaveHeaderTitle(h.data())), 127u);
  EXPECT_EQ(LoadLEInt32(h.data() + 272), 0);
}

TEST(SaveHeader, DateCodeIsAPlausibleDay) {
  const int d = GetSaveDateCode();
  EXPECT_GE(d / 10000, 2000);
  EXPECT_GE(d / 100 % 100, 1);
  EXPECT_LE(d / 100 % 100, 12);
  EXPECT_GE(d % 100, 1);
  EXPECT_LE(d % 100, 31);
}

TEST_F(SaveHeaderFiles, ReadSaveHeaderFromFiles) {
  uint8_t h[kSaveHeaderSize];
  std::vector<uint8_t> good = Header(10001);
  EXPECT_EQ(ReadSaveHeader(WriteFile("good.zvs", good).c_str(), h), 0);
  EXPECT_STREQ(GetSaveHeaderTitle(h), "map title");
  EXPECT_EQ(GetSaveHeaderDate(h), 20240131);

  EXPECT_EQ(ReadSaveHeader(WriteFile("new.zvs", Header(10002)).c_str(), h), -1);
  std::vector<uint8_t> shortFile(good.begin(), good.begin() + 200);
  EXPECT_EQ(ReadSaveHeader(WriteFile("short.zvs", shortFile).c_str(), h), -1);
  for (uint8_t b : h) ASSERT_EQ(b, 0);
  EXPECT_EQ(ReadSaveHeader((m_dir / "missing.zvs").string().c_str(), h), -1);
}

TEST(SaveHeader, SaveImageBodyIsBoundedByTheImage) {
  CZVChunkNode root(3);
  root.GetData()[0] = 42;
  std::vector<uint8_t> image(kSaveHeaderSize + size_t(root.GetTotalSize()));
  FillSaveHeader(image.data(), 20240101, true, "t", root.GetTotalSize());
  ASSERT_EQ(root.Write(image.data() + kSaveHeaderSize, size_t(root.GetTotalSize())), 0);

  CZVChunkNode back;
  ASSERT_EQ(ReadSaveImage(image.data(), image.size(), &back), 0);
  EXPECT_EQ(back.GetData()[0], 42);

  StoreLE32(image.data() + 272, uint32_t(root.GetTotalSize() + 1));
  EXPECT_EQ(ReadSaveImage(image.data(), image.size(), &back), -1);
  StoreLE32(image.data() + 272, uint32_t(-5));
  EXPECT_EQ(ReadSaveImage(image.data(), image.size(), &back), -1);
  EXPECT_EQ(ReadSaveImage(image.data(), 100, &back), -1);
}
