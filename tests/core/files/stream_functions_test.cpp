// The file-function table, the file stream operations and plain files through the
// archive-aware set (in the native tree over the POSIX side of the plain file layer,
// under Wine over Win32).
#include "engine/core/files/stream_functions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/files/file_handles.h"
#include "engine/core/files/stream_data.h"
#include "engine/core/files/win_file.h"
#include "tests/core/files/gla_test_archives.h"

namespace {

class PlainFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStreamFunctions(nullptr);
    path_ = scratch_.Path("ten.bin");
    gla_test::WriteFile(path_, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  }
  gla_test::ScratchFolder scratch_;
  std::string path_;
};

TEST_F(PlainFileTest, ReadsSeeksAndReportsTheEnd) {
  const FileValue file = FileFnOpen(path_.c_str(), 0, 1, 0);
  ASSERT_NE(file, 0u);
  EXPECT_EQ(file & 0xF0000000u, 0xF0000000u) << "values of the archive-aware set carry the top bits";
  uint8_t out[8];
  EXPECT_EQ(FileFnRead(out, 4, 1, file), 1u);
  EXPECT_EQ(out[3], 3);
  ASSERT_EQ(FileFnSeek(file, 8, 0), 0);
  // Two bytes are left: a 4-byte element is not read, the end is reported.
  EXPECT_EQ(FileFnRead(out, 4, 1, file), 0u);
  EXPECT_EQ(FileFnEof(file), -1);
  EXPECT_EQ(FileFnTell(file), 8);
  ASSERT_EQ(FileFnSeek(file, -1, 1), 0);
  EXPECT_EQ(FileFnEof(file), 0) << "a seek clears the end";
  EXPECT_EQ(FileFnRead(out, 1, 5, file), 3u);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(FileFnIdle(file), 1);
  EXPECT_EQ(FileFnClose(file), 0);
  EXPECT_EQ(FileFnClose(file), -1) << "the slot is empty now";
  EXPECT_EQ(FileFnTell(file), -1);
  EXPECT_EQ(FileFnRead(out, 1, 1, file), 0u);
}

TEST_F(PlainFileTest, SeekPastTheEndThenReadGivesNothing) {
  const FileValue file = FileFnOpen(path_.c_str(), 0, 1, 0);
  ASSERT_NE(file, 0u);
  ASSERT_EQ(FileFnSeek(file, 100, 0), 0) << "plain files do not clamp";
  EXPECT_EQ(FileFnTell(file), 100);
  uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(FileFnRead(out, 1, 4, file), 0u);
  EXPECT_EQ(out[0], 0xEE);
  EXPECT_EQ(FileFnEof(file), -1);
  EXPECT_EQ(FileFnSeek(file, -200, 1), -1) << "a negative position fails";
  EXPECT_EQ(FileFnTell(file), 100) << "and keeps the position";
  EXPECT_EQ(FileFnSeek(file, -4, 2), 0);
  EXPECT_EQ(FileFnRead(out, 2, 2, file), 2u);
  EXPECT_EQ(out[3], 9);
  FileFnClose(file);
}

TEST_F(PlainFileTest, MissingFileGivesZero) { EXPECT_EQ(FileFnOpen(scratch_.Path("nope.bin").c_str(), 0, 1, 0), 0u); }

TEST_F(PlainFileTest, FileStreamDataForwardsToTheTable) {
  const FileValue file = FileFnOpen(path_.c_str(), 0, 1, 0);
  ASSERT_NE(file, 0u);
  StreamData stream;
  MakeFileStreamData(&stream, file);
  uint8_t out[3];
  EXPECT_EQ(stream.ops.read(out, 3, 1, stream.data), 1u);
  EXPECT_EQ(stream.ops.tell(stream.data), 3);
  EXPECT_EQ(stream.ops.seek(stream.data, 9, 0), 0);
  EXPECT_EQ(stream.ops.read(out, 3, 1, stream.data), 0u);
  EXPECT_NE(stream.ops.eof(stream.data), 0);
  EXPECT_EQ(stream.ops.idle(stream.data), 1);
  EXPECT_EQ(stream.ops.close(stream.data), 0);
  EXPECT_EQ(FileFnClose(file), -1) << "closing the stream closed the file";
}

TEST_F(PlainFileTest, PlainListing) {
  gla_test::WriteFile(scratch_.Path("b.txt"), {1});
  std::vector<std::string> names;
  FileFindData data;
  const std::string pattern = scratch_.Path("*.bin");
  const FindValue find = GetStreamFunctions()->findFirst(pattern.c_str(), &data);
  ASSERT_NE(find, kNoFind);
  do {
    names.push_back(data.name);
    EXPECT_EQ(data.size, 10u);
    EXPECT_EQ(data.directory, 0);
  } while (GetStreamFunctions()->findNext(find, &data) == 0);
  EXPECT_EQ(GetStreamFunctions()->findClose(find), 0);
  EXPECT_EQ(names, std::vector<std::string>{"ten.bin"});
  const std::string none = scratch_.Path("*.none");
  EXPECT_EQ(GetStreamFunctions()->findFirst(none.c_str(), &data), kNoFind);
}

// A table that records what reaches it.
std::vector<std::string> g_calls;
FileValue FakeOpen(const char* path, int, int, int) {
  g_calls.push_back(std::string("open ") + path);
  return 42;
}
int FakeClose(FileValue file) {
  g_calls.push_back("close " + std::to_string(file));
  return 0;
}
int64_t FakeTell(FileValue) { return 7; }

TEST(StreamFunctionTable, ReplacedTableServesEveryCaller) {
  StreamFunctions table = *GetArchiveStreamFunctions();
  table.open = FakeOpen;
  table.close = FakeClose;
  table.tell = FakeTell;
  g_calls.clear();
  ASSERT_EQ(SetStreamFunctions(&table), 0);
  EXPECT_EQ(FileFnOpen("x", 0, 1, 0), 42u);
  StreamData stream;
  MakeFileStreamData(&stream, 42);
  EXPECT_EQ(stream.ops.tell(stream.data), 7);
  stream.ops.close(stream.data);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"open x", "close 42"}));
  ASSERT_EQ(SetStreamFunctions(nullptr), 0);
  EXPECT_EQ(GetStreamFunctions()->open, GetArchiveStreamFunctions()->open);
}

TEST(FileHandles, DeletingAHandleClosesItsFile) {
  SetStreamFunctions(nullptr);
  gla_test::ScratchFolder scratch;
  const std::string path = scratch.Path("f.bin");
  gla_test::WriteFile(path, {1, 2, 3});
  ASSERT_EQ(InitFileHandles(), 0);
  EXPECT_EQ(InitFileHandles(), -1);
  const int handle = HandleAdd(kHandleTypeFile, -1);
  ASSERT_GE(handle, 0);
  FileHandleRecord* record = reinterpret_cast<FileHandleRecord*>(HandleLookup(handle));
  ASSERT_NE(record, nullptr);
  record->file = FileFnOpen(path.c_str(), 0, 1, 0);
  const FileValue file = record->file;
  ASSERT_NE(file, 0u);
  EXPECT_EQ(DeleteHandle(handle), 0);
  EXPECT_EQ(FileFnClose(file), -1) << "the handle's deletion closed the file";

  const int kept = HandleAdd(kHandleTypeFile, -1);
  reinterpret_cast<FileHandleRecord*>(HandleLookup(kept))->file = FileFnOpen(path.c_str(), 0, 1, 0);
  const FileValue keptFile = reinterpret_cast<FileHandleRecord*>(HandleLookup(kept))->file;
  EXPECT_EQ(EndFileHandles(), 0);
  EXPECT_EQ(FileFnClose(keptFile), -1) << "ending the type closed the file still held";
  EXPECT_EQ(EndFileHandles(), -1);
}

}  // namespace
