#include "engine/core/base/log.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/system_dlls.h"
#include "engine/core/base/thread_functions.h"
#include "tests/core/core_test_support.h"

namespace {

using core_test::LogFixture;
using core_test::PrefixOf;
using core_test::WithoutPrefix;

class LogTest : public LogFixture {};

TEST_F(LogTest, InitCreatesAnEmptyFileAndANewInitDropsTheOldLines) {
  EXPECT_TRUE(core_test::FileExists(LogPath()));
  EXPECT_EQ("", LogText());
  LogWrite("first run\n");
  ASSERT_EQ(1u, LogLines().size());
  LogInit();
  EXPECT_EQ("", LogText());
  LogWrite("second run\n");
  const auto lines = LogLines();
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ("second run", WithoutPrefix(lines[0]));
}

TEST_F(LogTest, PiecesFormOneLineWithOnePrefix) {
  EXPECT_EQ(-1, LogWrite("ＣＯＭの初期化... "));
  EXPECT_EQ(-1, LogWrite("成功しました\n"));
  const std::string text = LogText();
  const auto lines = core_test::SplitCrlfLines(text);
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ("ＣＯＭの初期化... 成功しました", WithoutPrefix(lines[0]));
  EXPECT_EQ("\r\n", text.substr(text.size() - 2));
}

TEST_F(LogTest, EachIndentLevelIsOneTabAfterThePrefix) {
  const struct {
    int ups;
    int downs;
    const char* expected;
  } cases[] = {{0, 0, "line"}, {2, 0, "\t\tline"}, {3, 1, "\t\tline"}, {1, 5, "line"}};
  for (const auto& c : cases) {
    LogInit();
    for (int i = 0; i < c.ups; ++i) EXPECT_EQ(0, LogIndentUp());
    for (int i = 0; i < c.downs; ++i) EXPECT_EQ(0, LogIndentDown());
    LogWrite("line\n");
    const auto lines = LogLines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(c.expected, WithoutPrefix(lines[0])) << c.ups << " up, " << c.downs << " down";
  }
  // The level only ever shows at the start of a line.
  LogInit();
  LogIndentUp();
  LogWrite("start ");
  LogIndentUp();
  LogWrite("end\n");
  EXPECT_EQ("\tstart end", WithoutPrefix(LogLines()[0]));
}

// A prefix goes with the first piece a write puts on a fresh line; the further lines of
// the same write carry none.
TEST_F(LogTest, LineEndsBecomeCrLfAndEachWriteGetsOnePrefix) {
  LogWrite("one\ntwo\n");
  LogWrite("three\r\nfour\n");  // already CRLF: the rest stays as it is
  const std::string text = LogText();
  const auto lines = core_test::SplitCrlfLines(text);
  ASSERT_EQ(4u, lines.size());
  EXPECT_EQ("one", WithoutPrefix(lines[0]));
  EXPECT_EQ("two", lines[1]);
  EXPECT_EQ("three", WithoutPrefix(lines[2]));
  // The second text got one prefix, and "four" kept its bare line feed.
  EXPECT_EQ("four\n", lines[3]);
}

TEST_F(LogTest, LongTextsAreWrittenWhole) {
  for (size_t length : {255u, 256u, 300u, 5000u}) {
    LogInit();
    std::string text;
    for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
    const int blocksBefore = MemGetLiveBlockCount();
    LogWrite((text + "\n").c_str());
    EXPECT_EQ(blocksBefore, MemGetLiveBlockCount()) << "the work buffer is returned";
    const auto lines = LogLines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(text, WithoutPrefix(lines[0])) << length;
  }
}

TEST_F(LogTest, LogPrintfFormatsAndIsBounded) {
  EXPECT_EQ(-1, LogPrintf("%sハンドルの数が限界数( %d )に達しています", "グラフィック", 32768));
  EXPECT_EQ("グラフィックハンドルの数が限界数( 32768 )に達しています", WithoutPrefix(LogLines()[0]));

  LogInit();
  const std::string huge(3000, 'x');
  LogPrintf("%s", huge.c_str());
  LogWrite("next\n");
  const auto lines = LogLines();
  ASSERT_EQ(2u, lines.size());
  // Cut to 1,022 characters, and the line end still arrives.
  EXPECT_EQ(std::string(kLogPrintfBufferSize - 2, 'x'), WithoutPrefix(lines[0]));
  EXPECT_EQ("next", WithoutPrefix(lines[1]));
}

TEST_F(LogTest, LogWriteFFormatsWithoutALineEndOfItsOwn) {
  EXPECT_EQ(-1, LogWriteF("パッドの数は %d 個です", 2));
  EXPECT_EQ(-1, LogWriteF(" エラーコード 0x%x\n", 0x80004005u));
  auto lines = LogLines();
  ASSERT_EQ(1u, lines.size());  // one line, one prefix: the first piece ended mid-line
  EXPECT_EQ("パッドの数は 2 個です エラーコード 0x80004005", WithoutPrefix(lines[0]));

  LogInit();
  const std::string huge(3000, 'y');
  LogWriteF("%s", huge.c_str());
  LogWrite("\n");
  lines = LogLines();
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ(std::string(kLogPrintfBufferSize - 1, 'y'), WithoutPrefix(lines[0]));  // cut to fit the buffer
}

TEST_F(LogTest, PrefixCountsMillisecondsSinceInit) {
  LogWrite("at once\n");
  SleepMs(120);
  LogWrite("later\n");
  const auto lines = LogLines();
  ASSERT_EQ(2u, lines.size());
  EXPECT_LT(PrefixOf(lines[0]), 100);
  EXPECT_GE(PrefixOf(lines[1]), 100);
  EXPECT_LT(PrefixOf(lines[1]), 10000);
}

TEST_F(LogTest, NothingIsWrittenWithoutTheSystemClockOrALogFolder) {
  FreeSystemDlls();
  EXPECT_EQ(-1, LogWrite("lost\n"));
  EXPECT_EQ(-1, LogPrintf("lost %d", 1));
  LoadSystemDlls();
  EXPECT_EQ("", LogText());

  ASSERT_EQ(0, SetLogFolder(""));
  EXPECT_EQ(-1, LogWrite("nowhere\n"));
  ASSERT_EQ(0, SetLogFolder(dir_.path().c_str()));
  EXPECT_EQ("", LogText());
  LogWrite("kept\n");
  EXPECT_EQ("kept", WithoutPrefix(LogLines()[0]));
}

TEST_F(LogTest, AFolderEndingInASeparatorStillGetsTheLog) {
  const std::string withSeparator =
      dir_.path() + std::string(1, dir_.path().find('\\') != std::string::npos ? '\\' : '/');
  ASSERT_EQ(0, SetLogFolder(withSeparator.c_str()));
  LogInit();
  LogWrite("here\n");
  EXPECT_EQ("here", WithoutPrefix(LogLines()[0]));
}

TEST_F(LogTest, ATooLongFolderIsRefused) {
  const std::string tooLong(kLogFolderSize, 'a');
  EXPECT_EQ(-1, SetLogFolder(tooLong.c_str()));
  EXPECT_EQ(dir_.path(), GetLogFolder());
}

TEST_F(LogTest, ConcurrentWritersLoseNoLine) {
  const int kThreads = 4;
  const int kLines = 300;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) LogPrintf("thread %d line %d", t, i);
    });
  }
  for (std::thread& thread : threads) thread.join();

  const auto lines = LogLines();
  EXPECT_EQ(static_cast<size_t>(kThreads * kLines), lines.size());
  std::set<std::string> seen;
  for (const std::string& line : lines) seen.insert(WithoutPrefix(line));
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kLines; ++i) {
      EXPECT_EQ(1u, seen.count("thread " + std::to_string(t) + " line " + std::to_string(i))) << t << " " << i;
    }
  }
}

}  // namespace
