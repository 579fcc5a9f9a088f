#pragma once
// A fresh temporary folder for one test, removed again at its end, and small
// helpers to put files into it.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("zvmodel_") + (info ? info->name() : "test") + "_" +
                       std::to_string(static_cast<long long>(
                           std::filesystem::file_time_type::clock::now().time_since_epoch().count())) +
                       "_" + std::to_string(counter++);
    m_path = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(m_path);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder with a trailing "/".
  std::string Folder() const { return m_path.generic_string() + "/"; }
  std::string Path(const std::string& relative) const { return Folder() + relative; }

  void Write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path target = m_path / relative;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out << bytes;
  }

  std::string Read(const std::string& relative) const { return ReadFile(Path(relative)); }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path m_path;
};
