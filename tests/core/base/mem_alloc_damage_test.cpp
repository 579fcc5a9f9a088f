// Damage to a block's guards is reported in the log and ends the process with exit code
// -1, so each case runs in a death-test child; the parent reads the child's log.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/system_dlls.h"
#include "tests/core/core_test_support.h"

namespace {

using core_test::WithoutPrefix;

#ifdef _WIN32
const int kDamageExitCode = -1;
#else
const int kDamageExitCode = 255;  // -1 as the low byte of a POSIX exit status
#endif

const char kDirVariable[] = "ZV_CORE_DAMAGE_TEST_DIR";

void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value);
#else
  if (value[0] == 0) {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
#endif
}

// Two digits a byte; one blank between bytes, two after every fourth, four after every
// sixteenth.
size_t HexBytesLength(size_t count) {
  size_t length = 2 * count;
  for (size_t i = 1; i < count; ++i) length += i % 16 == 0 ? 4 : (i % 4 == 0 ? 2 : 1);
  return length;
}

class MemDamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A death-test child runs the test again from the start: it takes the parent's folder.
    const char* inherited = std::getenv(kDirVariable);
    if (inherited != nullptr && inherited[0] != 0) {
      dir_.reset(new core_test::TempDir(std::string(inherited)));
    } else {
      dir_.reset(new core_test::TempDir());
      SetEnvironment(kDirVariable, dir_->path().c_str());
    }
  }
  void TearDown() override {
    SetEnvironment(kDirVariable, "");
    SetLogFolder("");
  }

  // Runs in the child: the log goes to the shared folder.
  void StartLog() {
    LoadSystemDlls();
    SetLogFolder(dir_->path().c_str());
    LogInit();
  }

  std::vector<std::string> ChildLogLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : core_test::SplitCrlfLines(core_test::ReadFileBytes(dir_->file("Log.txt")))) {
      lines.push_back(WithoutPrefix(line));
    }
    return lines;
  }

  // The report's first four lines: the message and the three hex lines.
  void ExpectReportHead(const std::vector<std::string>& lines, bool tailReadable) {
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ("以下のメモリ確保情報が破損しました、強制終了します", lines[0]);
    const char* labels[] = {"HEAD  BASE:", "HEAD TEMP1:", "HEAD TEMP2:"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(labels[i], lines[1 + i].substr(0, 11)) << lines[1 + i];
      if (i < 2 || tailReadable) {
        EXPECT_EQ(11u + HexBytesLength(kMemGuardedSize), lines[1 + i].size()) << lines[1 + i];
      }
    }
  }

  std::unique_ptr<core_test::TempDir> dir_;
};

TEST_F(MemDamageTest, OneByteOverrunIsReportedWhenTheBlockIsFreed) {
  EXPECT_EXIT(
      {
        StartLog();
        char* p = static_cast<char*>(MemAlloc(10, "overrun.cpp", 5));
        std::memcpy(p, "0123456789", 10);
        p[10] = 'X';  // one byte past the user bytes: the first byte of the tail guard
        MemFree(p);
        std::exit(0);  // not reached
      },
      ::testing::ExitedWithCode(kDamageExitCode), "");

  const auto lines = ChildLogLines();
  ExpectReportHead(lines, true);
  ASSERT_EQ(7u, lines.size());
  // The header and its guard copy agree; the tail guard shows the 'X' (0x58) in place of
  // the tag's 'o' (0x6f).
  EXPECT_EQ("6f", lines[1].substr(11, 2));
  EXPECT_EQ(lines[1], "HEAD  BASE:" + lines[2].substr(11));
  EXPECT_EQ("58", lines[3].substr(11, 2));
  EXPECT_EQ(lines[1].substr(13), lines[3].substr(13));
  // Then the block lines: the header with its data, the two copies without.
  EXPECT_NE(std::string::npos, lines[4].find("size:        10(     0.010kb)  file:overrun.cpp "));
  EXPECT_NE(std::string::npos, lines[4].find("data:<0123456789> [30 31 32 33 34 35 36 37 38 39]"));
  EXPECT_NE(std::string::npos, lines[5].find("file:overrun.cpp "));
  EXPECT_EQ(std::string::npos, lines[5].find("data:"));
  EXPECT_NE(std::string::npos, lines[6].find("file:Xverrun.cpp "));
}

TEST_F(MemDamageTest, DamageIsFoundByACheckOfAllBlocks) {
  EXPECT_EXIT(
      {
        StartLog();
        char* p = static_cast<char*>(MemAlloc(4, "guard.cpp", 9));
        MemHeaderOf(p)->guard[16] ^= 0xFF;  // the guard copy's id
        MemCheckAll();
        std::exit(0);
      },
      ::testing::ExitedWithCode(kDamageExitCode), "");
  const auto lines = ChildLogLines();
  ExpectReportHead(lines, true);
  EXPECT_EQ(7u, lines.size());
}

TEST_F(MemDamageTest, AReportDoesNotTrustASizeThatBothCopiesAgreeOn) {
  // Header and guard copy both say 1 GiB: the tail guard would lie far outside the heap
  // block. The report must not read there.
  EXPECT_EXIT(
      {
        StartLog();
        char* p = static_cast<char*>(MemAlloc(10, "wild.cpp", 3));
        MemBlockHeader* header = MemHeaderOf(p);
        header->size = 0x40000000;
        std::memcpy(header->guard, header, kMemGuardedSize);
        MemFree(p);
        std::exit(0);
      },
      ::testing::ExitedWithCode(kDamageExitCode), "");
  const auto lines = ChildLogLines();
  ExpectReportHead(lines, false);
  ASSERT_EQ(6u, lines.size());
  EXPECT_EQ(0u, lines[3].find("HEAD TEMP2:(size 1073741824 does not fit the heap block"));
  EXPECT_NE(std::string::npos, lines[4].find("size:1073741824(1048576.000kb)"));
  EXPECT_NE(std::string::npos, lines[4].find("data:<"));
}

TEST_F(MemDamageTest, ADamagedGuardCopySizeFallsBackToTheHeadersOwn) {
  EXPECT_EXIT(
      {
        StartLog();
        char* p = static_cast<char*>(MemAlloc(10, "half.cpp", 3));
        const uint32_t wild = 0x7FFFFF00;
        std::memcpy(MemHeaderOf(p)->guard + 20, &wild, sizeof wild);
        MemFree(p);
        std::exit(0);
      },
      ::testing::ExitedWithCode(kDamageExitCode), "");
  const auto lines = ChildLogLines();
  ExpectReportHead(lines, true);
  ASSERT_EQ(7u, lines.size());
  // The tail guard was found through the header's size and is intact.
  EXPECT_EQ(lines[1].substr(11), lines[3].substr(11));
}

}  // namespace
