// The log on Windows: real system DLLs, Win32 file sharing, Shift-JIS folder names and
// the library's own threads.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/core/base/log.h"
#include "engine/core/base/system_dlls.h"
#include "engine/core/base/thread_functions.h"
#include "tests/core/core_test_support.h"

namespace {

using core_test::PrefixOf;
using core_test::WithoutPrefix;

class LogWin32Test : public core_test::LogFixture {};

TEST_F(LogWin32Test, NothingIsLoggedBeforeTheDllsAreLoadedOrAfterTheyAreReleased) {
  FreeSystemDlls();
  LogWrite("before\n");
  LoadSystemDlls();
  LogWrite("between\n");
  FreeSystemDlls();
  LogWrite("after\n");
  LoadSystemDlls();
  const auto lines = LogLines();
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ("between", WithoutPrefix(lines[0]));
}

// OutputDebugStringA raises DBG_PRINTEXCEPTION_C with the text before it looks for a
// debugger; a vectored handler sees each piece in order.
std::vector<std::string>* g_debugPieces = nullptr;

LONG CALLBACK CatchDebugOutput(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD* record = info->ExceptionRecord;
  if (record->ExceptionCode != DBG_PRINTEXCEPTION_C || g_debugPieces == nullptr || record->NumberParameters < 2) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  const char* text = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
  const size_t length = static_cast<size_t>(record->ExceptionInformation[0]);
  // The length counts the terminator.
  g_debugPieces->emplace_back(text, length > 0 && text[length - 1] == 0 ? length - 1 : length);
  return EXCEPTION_CONTINUE_EXECUTION;
}

TEST_F(LogWin32Test, EveryPieceAlsoGoesToTheDebuggerOutput) {
  std::vector<std::string> pieces;
  g_debugPieces = &pieces;
  void* handler = AddVectoredExceptionHandler(1, CatchDebugOutput);
  ASSERT_NE(handler, nullptr);
  LogIndentUp();
  LogWrite("indented ");
  LogWrite("line\n");
  LogIndentDown();
  RemoveVectoredExceptionHandler(handler);
  g_debugPieces = nullptr;

  // The prefix, one tab, then each text as written: the same bytes as the file.
  ASSERT_EQ(4u, pieces.size());
  EXPECT_EQ(std::to_string(PrefixOf(LogLines()[0])) + ":", pieces[0]);
  EXPECT_EQ("\t", pieces[1]);
  EXPECT_EQ("indented ", pieces[2]);
  EXPECT_EQ("line\r\n", pieces[3]);
  std::string joined;
  for (const std::string& piece : pieces) joined += piece;
  EXPECT_EQ(LogText(), joined);
}

TEST_F(LogWin32Test, EachRunRecreatesTheFile) {
  LogWrite("run one\n");
  LogWrite("run one, second line\n");
  ASSERT_EQ(2u, LogLines().size());
  // A new start-up: the old lines are gone, the new ones are there.
  LogInit();
  LogPrintf("run %s", "two");
  const auto lines = LogLines();
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ("run two", WithoutPrefix(lines[0]));
}

TEST_F(LogWin32Test, WritesSucceedWhileAnotherHandleHasTheFileOpen) {
  // A viewer following the log keeps it open for reading and writing.
  HANDLE viewer = CreateFileA(LogPath().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, viewer);
  LogWrite("seen by the viewer\n");
  char buffer[128] = {};
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(viewer, buffer, sizeof buffer - 1, &read, nullptr));
  CloseHandle(viewer);
  EXPECT_NE(nullptr, std::strstr(buffer, "seen by the viewer\r\n"));
}

TEST_F(LogWin32Test, AFolderEndingInATrailByteThatLooksLikeABackslashGetsASeparator) {
  // "ソ" is 0x83 0x5C: its trail byte equals '\\' but does not end the folder name.
  const std::string folder = dir_.path() + "\\ソ";
  if (!CreateDirectoryA(folder.c_str(), nullptr)) {
    // Wine maps such names onto the host's file names only when the host has a Japanese
    // locale; the path itself is checked natively by the path-join test.
    GTEST_SKIP() << "this file system cannot hold a Shift-JIS folder name (error " << GetLastError() << ")";
  }
  ASSERT_EQ(0, SetLogFolder(folder.c_str()));
  LogInit();
  LogWrite("inside\n");
  const std::string inside = core_test::ReadFileBytes(folder + "\\Log.txt");
  EXPECT_EQ("inside\r\n", inside.substr(inside.find(':') + 1));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((dir_.path() + "\\ソLog.txt").c_str()));
}

struct WriterJob {
  int index;
  int lines;
};

void WriterProcedure(ThreadRecord*, uintptr_t parameter) {
  const WriterJob* job = reinterpret_cast<const WriterJob*>(parameter);
  for (int i = 0; i < job->lines; ++i) LogPrintf("worker %d line %d", job->index, i);
}

TEST_F(LogWin32Test, TwoLibraryThreadsLoggingAtOnceLoseNoLine) {
  const int kLines = 400;
  WriterJob jobs[2] = {{0, kLines}, {1, kLines}};
  ThreadRecord records[2] = {};
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(0, StartThread(&records[i], WriterProcedure, reinterpret_cast<uintptr_t>(&jobs[i])));
  // Both start together once resumed.
  for (ThreadRecord& record : records) {
    while (ResumeThreadRecord(&record) != 1) SleepMs(1);
  }
  for (ThreadRecord& record : records) {
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(static_cast<HANDLE>(record.handle), 60000));
    CloseThreadRecord(&record);
  }
  const auto lines = LogLines();
  EXPECT_EQ(static_cast<size_t>(2 * kLines), lines.size());
  std::set<std::string> seen;
  for (const std::string& line : lines) seen.insert(WithoutPrefix(line));
  for (int w = 0; w < 2; ++w) {
    for (int i = 0; i < kLines; ++i) {
      EXPECT_EQ(1u, seen.count("worker " + std::to_string(w) + " line " + std::to_string(i))) << w << " " << i;
    }
  }
}

}  // namespace
