// Helpers shared by the core tests: fresh temporary folders, reading the log file back,
// and a fixture that points the log at such a folder.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/base/log.h"
#include "engine/core/base/system_dlls.h"

namespace core_test {

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::ostringstream name;
      name << "zv_core_" << stamp << "_" << counter++ << "_" << attempt;
      path_ = base / name.str();
      if (std::filesystem::create_directory(path_)) return;
    }
    ADD_FAILURE() << "cannot create a temporary folder";
  }
  // Adopts a folder made by a parent process (death tests re-run the test in a child).
  explicit TempDir(const std::string& existing) : path_(existing), owned_(false) {}
  ~TempDir() {
    if (!owned_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string path() const { return path_.string(); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
  bool owned_ = true;
};

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

// The lines of a CRLF text without their line ends; a last line without CRLF is kept too.
inline std::vector<std::string> SplitCrlfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A log line without its "N:" prefix; the prefix must be digits then a colon.
inline std::string WithoutPrefix(const std::string& line) {
  size_t i = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
  if (i == 0 || i >= line.size() || line[i] != ':') {
    ADD_FAILURE() << "no \"N:\" prefix in: " << line;
    return line;
  }
  return line.substr(i + 1);
}

inline int PrefixOf(const std::string& line) { return std::atoi(line.c_str()); }

// The log writes into a fresh folder with the system clock loaded.
class LogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadSystemDlls();
    ASSERT_EQ(0, SetLogFolder(dir_.path().c_str()));
    LogInit();
  }
  void TearDown() override { SetLogFolder(""); }

  std::string LogPath() const { return dir_.file("Log.txt"); }
  std::string LogText() const { return ReadFileBytes(LogPath()); }
  std::vector<std::string> LogLines() const { return SplitCrlfLines(LogText()); }

  TempDir dir_;
};

}  // namespace core_test
