// Helpers of the tests that start the whole library in a window: a fresh starting
// folder (the log goes there), a window title of this process alone (so that test
// programs running side by side do not take each other for a second copy), and reading
// the log back.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/system/win32/main_window.h"
#include "engine/library/game_library.h"
#include "tests/core/core_test_support.h"

namespace engine_test {

inline std::string CurrentFolder() {
  char buffer[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof buffer, buffer);
  return buffer;
}

inline std::string ProcessTitle(const char* stem) {
  return std::string(stem) + " " + std::to_string(GetCurrentProcessId());
}

// The settings the game makes before start-up.
inline void MakeSettings(const std::string& title, int width, int height, int bits = 16) {
  SetMainWindowTitle(title.c_str());
  SetRunWhileInactive(1);
  ChangeWindowMode(1);
  SetScreenMode(width, height, bits, 60);
}

// The log's lines without their time prefixes.
inline std::vector<std::string> LogLinesOf(const std::string& path) {
  std::vector<std::string> lines;
  for (const std::string& line : core_test::SplitCrlfLines(core_test::ReadFileBytes(path))) {
    lines.push_back(core_test::WithoutPrefix(line));
  }
  return lines;
}

inline bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// Checks that each text is found in a later line than the one before it.
inline void ExpectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& texts) {
  size_t at = 0;
  for (const std::string& text : texts) {
    bool found = false;
    for (; at < lines.size(); ++at) {
      if (lines[at].find(text) != std::string::npos) {
        found = true;
        ++at;
        break;
      }
    }
    EXPECT_TRUE(found) << "not found in order: " << text;
    if (!found) return;
  }
}

// After the library's end: the window's destruction may leave its WM_QUIT in this
// thread's queue (the end sequence stops pumping once it has seen the destruction); the
// next window must not take it for its own, so the queue is emptied without it.
inline void DrainMessagesButQuit() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message != WM_QUIT) DispatchMessageA(&message);
  }
}

// Starts in a fresh folder, which is the starting folder and so the log folder; ends the
// library and goes back to the folder the test started in.
class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    previousFolder_ = CurrentFolder();
    ASSERT_TRUE(SetCurrentDirectoryA(dir_.path().c_str()));
    startFolder_ = CurrentFolder();
    SetLogFolder("");
    title_ = ProcessTitle("zvテスト窓");
    MakeSettings(title_, 800, 600);
  }
  void TearDown() override {
    EngineShutdown();
    DrainMessagesButQuit();
    SetLogFolder("");
    SetCurrentDirectoryA(previousFolder_.c_str());
  }
  std::string LogPath() const { return dir_.file("Log.txt"); }
  std::vector<std::string> Log() const { return LogLinesOf(LogPath()); }

  core_test::TempDir dir_;
  std::string previousFolder_;
  std::string startFolder_;
  std::string title_;
};

}  // namespace engine_test
