// Plain files over Win32 and the file-access thread behind cached and asynchronous files.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/files/full_path.h"
#include "engine/core/files/temp_file.h"
#include "engine/core/files/win_file.h"
#include "tests/core/core_test_support.h"
#include "tests/core/files/gla_test_archives.h"
#include "tests/core/files/win32/win_file_read_watch.h"

namespace {

// How long a test waits for what a working file set does at once; only a fault waits so long.
constexpr DWORD kFaultWaitMs = 30000;

class WinFileTest : public core_test::LogFixture {
 protected:
  void SetUp() override {
    core_test::LogFixture::SetUp();
    content_ = gla_test::Noise(1 << 20, 11);
    path_ = scratch_.Path("big.bin");
    gla_test::WriteFile(path_, content_);
    small_ = scratch_.Path("ten.bin");
    gla_test::WriteFile(small_, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  }
  gla_test::ScratchFolder scratch_;
  std::vector<uint8_t> content_;
  std::string path_;
  std::string small_;
};

struct Flags {
  int cache;
  int async;
};

TEST_F(WinFileTest, EveryModeReadsTheFile) {
  for (Flags f : {Flags{0, 0}, Flags{1, 0}, Flags{0, 1}, Flags{1, 1}}) {
    SCOPED_TRACE(testing::Message() << "cache " << f.cache << " async " << f.async);
    WinFileRecord* file = WinFileOpen(path_.c_str(), f.cache, 1, f.async);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(WinFileSize(file), 1 << 20);
    std::vector<uint8_t> read(content_.size());
    size_t at = 0;
    while (at < read.size()) {
      const size_t want = read.size() - at < 1000 ? read.size() - at : 1000;
      ASSERT_EQ(WinFileRead(read.data() + at, 1, want, file), want);
      at += want;
      if (at == 300000) Sleep(250);  // the thread reads ahead meanwhile
    }
    while (WinFileIdle(file) == 0) Sleep(1);
    EXPECT_TRUE(read == content_);
    // Back to the middle; the seek returns before a thread has moved.
    ASSERT_EQ(WinFileSeek(file, 123456, 0), 0);
    EXPECT_EQ(WinFileTell(file), 123456);
    uint8_t four[4];
    ASSERT_EQ(WinFileRead(four, 4, 1, file), 1u);
    while (WinFileIdle(file) == 0) Sleep(1);
    EXPECT_EQ(0, memcmp(four, content_.data() + 123456, 4));
    EXPECT_EQ(WinFileClose(file), 0);
  }
}

// The system read of an asynchronous file is held at a gate: the call has returned the
// count asked for, the file is not idle and the bytes still to come from the file have
// not arrived until the gate opens. A read that waited for its data would sit at the gate
// until its time limit.
TEST_F(WinFileTest, AsynchronousReadReturnsBeforeTheData) {
  for (int cache : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "cache " << cache);
    win_file_test::ReadFileWatch watch(path_);
    WinFileRecord* file = WinFileOpen(path_.c_str(), cache, 1, 1);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(WinFileIdle(file), 1);
    std::vector<uint8_t> read(content_.size(), 0);
    watch.CloseGate();
    EXPECT_EQ(WinFileRead(read.data(), 4, read.size() / 4, file), read.size() / 4) << "the count asked for";
    EXPECT_FALSE(watch.GateTimedOut()) << "the read waited for the data";
    EXPECT_EQ(WinFileTell(file), 1 << 20);
    ASSERT_TRUE(watch.WaitForHeldRead(kFaultWaitMs)) << "the file-access thread never read the file";
    EXPECT_EQ(WinFileIdle(file), 0) << "idle while the read is still pending";
    // A cache that the thread filled before the read came may already have given its part.
    const size_t mayHaveArrived = cache ? 0x20000 : 0;
    EXPECT_TRUE(std::all_of(read.begin() + mayHaveArrived, read.end(), [](uint8_t b) { return b == 0; }))
        << "bytes arrived before the file was read";
    watch.OpenGate();
    for (DWORD waited = 0; waited < kFaultWaitMs && WinFileIdle(file) == 0; ++waited) Sleep(1);
    ASSERT_EQ(WinFileIdle(file), 1);
    EXPECT_TRUE(read == content_);
    EXPECT_FALSE(watch.GateTimedOut());
    WinFileClose(file);
  }
}

// After a first read the file-access thread reads the next 128 KB ahead while it is
// idle; the sequential reads within that window are copied from the cache, so no system
// read touches the window again, and the bytes equal the file's.
TEST_F(WinFileTest, CachedSequentialReadsComeFromTheReadAhead) {
  constexpr int64_t kFirst = 1000;
  constexpr int64_t kWindowEnd = kFirst + 0x20000;
  for (int async : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "async " << async);
    win_file_test::ReadFileWatch watch(path_);
    WinFileRecord* file = WinFileOpen(path_.c_str(), 1, 1, async);
    ASSERT_NE(file, nullptr);
    std::vector<uint8_t> read(content_.size(), 0);
    ASSERT_EQ(WinFileRead(read.data(), 1, kFirst, file), static_cast<size_t>(kFirst));
    ASSERT_TRUE(watch.WaitUntilCovered(0, kFirst, kWindowEnd, kFaultWaitMs)) << "no read-ahead after the first read";
    const size_t before = watch.Calls().size();
    for (int64_t at = kFirst; at < kWindowEnd;) {
      const size_t want = static_cast<size_t>(std::min<int64_t>(kWindowEnd - at, 1000));
      ASSERT_EQ(WinFileRead(read.data() + at, 1, want, file), want);
      at += static_cast<int64_t>(want);
    }
    for (DWORD waited = 0; waited < kFaultWaitMs && WinFileIdle(file) == 0; ++waited) Sleep(1);
    ASSERT_EQ(WinFileIdle(file), 1);
    // Reading ahead again, at the cache's end, is allowed; reading the window again is not.
    const std::vector<win_file_test::ReadFileWatch::Call> calls = watch.Calls();
    const auto reread =
        std::find_if(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end(),
                     [&](const win_file_test::ReadFileWatch::Call& c) { return c.offset < kWindowEnd; });
    if (reread != calls.end()) ADD_FAILURE() << "cached bytes read from the file again, from offset " << reread->offset;
    EXPECT_EQ(0, memcmp(read.data(), content_.data(), static_cast<size_t>(kWindowEnd)));
    // Past the window the reads reach the file again and go on where the cache ended.
    ASSERT_EQ(WinFileRead(read.data() + kWindowEnd, 1, read.size() - kWindowEnd, file), read.size() - kWindowEnd);
    for (DWORD waited = 0; waited < kFaultWaitMs && WinFileIdle(file) == 0; ++waited) Sleep(1);
    ASSERT_EQ(WinFileIdle(file), 1);
    EXPECT_TRUE(read == content_);
    WinFileClose(file);
  }
}

TEST_F(WinFileTest, EndOfFileInEveryMode) {
  for (Flags f : {Flags{0, 0}, Flags{1, 0}, Flags{0, 1}}) {
    SCOPED_TRACE(testing::Message() << "cache " << f.cache << " async " << f.async);
    WinFileRecord* file = WinFileOpen(small_.c_str(), f.cache, 1, f.async);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(WinFileSeek(file, 8, 0), 0);
    uint8_t out[4];
    EXPECT_EQ(WinFileRead(out, 4, 1, file), 0u) << "a trailing partial element is not read";
    EXPECT_EQ(WinFileEof(file), -1);
    EXPECT_EQ(WinFileEof(file), -1);
    ASSERT_EQ(WinFileSeek(file, 40, 0), 0);
    EXPECT_EQ(WinFileEof(file), 0);
    EXPECT_EQ(WinFileRead(out, 1, 1, file), 0u) << "past the end: nothing, never a negative count";
    EXPECT_EQ(WinFileEof(file), -1);
    EXPECT_EQ(WinFileSeek(file, -41, 1), -1);
    EXPECT_EQ(WinFileTell(file), 40);
    EXPECT_EQ(WinFileSeek(file, -2, 2), 0);
    EXPECT_EQ(WinFileRead(out, 2, 1, file), 1u);
    while (WinFileIdle(file) == 0) Sleep(1);
    EXPECT_EQ(out[1], 9);
    WinFileClose(file);
  }
}

TEST_F(WinFileTest, MissingFileFailsInEveryMode) {
  const std::string missing = scratch_.Path("missing.bin");
  EXPECT_EQ(WinFileOpen(missing.c_str(), 0, 1, 0), nullptr);
  EXPECT_EQ(LogText().find("ファイルのオープンに失敗しました"), std::string::npos) << "a plain open fails silently";
  // The cached and asynchronous modes look the file up before starting their thread,
  // so a missing file fails at once, without a thread and without a log line.
  EXPECT_EQ(WinFileOpen(missing.c_str(), 1, 1, 1), nullptr);
  EXPECT_EQ(WinFileOpen(missing.c_str(), 1, 1, 0), nullptr);
  EXPECT_EQ(WinFileOpen(missing.c_str(), 0, 1, 1), nullptr);
  const std::string longPath(400, 'a');
  EXPECT_EQ(WinFileOpen(longPath.c_str(), 0, 1, 0), nullptr);
  EXPECT_NE(LogText().find("パスが長すぎます"), std::string::npos);
}

TEST_F(WinFileTest, TemporaryFileIsNewAndWritable) {
  char name[kFullPathCapacity];
  HANDLE file = static_cast<HANDLE>(CreateTempFile(name, sizeof name));
  ASSERT_NE(file, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, "abc", 3, &written, nullptr));
  EXPECT_EQ(written, 3u);
  CloseHandle(file);
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  EXPECT_EQ(_strnicmp(name, folder, strlen(folder) - 1), 0) << name;
  EXPECT_EQ(core_test::ReadFileBytes(name), "abc");
  EXPECT_TRUE(DeleteFileA(name));
  char tiny[4];
  EXPECT_EQ(CreateTempFile(tiny, sizeof tiny), nullptr);
}

}  // namespace
