// Archives for the archive tests, made with the archive writer (tools/gla_writer), and a
// scratch folder for tests that write files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tools/gla_writer/gla_writer.h"

namespace gla_test {

inline std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

inline std::vector<uint8_t> Noise(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> data(size);
  for (auto& b : data) b = static_cast<uint8_t>(rng());
  return data;
}

// Compressible but not trivial.
inline std::vector<uint8_t> Text(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  static const char* const words[] = {"colony ", "trade ", "road ", "harvest ", "ゲーム ", "\x01", "\xFF"};
  std::vector<uint8_t> data;
  while (data.size() < size) {
    const std::string w = words[rng() % 7];
    data.insert(data.end(), w.begin(), w.end());
  }
  data.resize(size);
  return data;
}

inline GlaSourceEntry File(const std::string& path, std::vector<uint8_t> data, uint64_t time = 0) {
  GlaSourceEntry e;
  e.path = path;
  e.data = std::move(data);
  e.creationTime = time;
  e.writeTime = time;
  return e;
}

inline GlaSourceEntry Folder(const std::string& path) {
  GlaSourceEntry e;
  e.path = path;
  e.folder = true;
  return e;
}

inline std::vector<uint8_t> Build(const std::vector<GlaSourceEntry>& entries, int version, bool pack,
                                  bool fallbackKey = false, const char* keyString = nullptr) {
  GlaWriteOptions options;
  options.version = version;
  options.pack = pack;
  options.fallbackKey = fallbackKey;
  options.keyString = keyString;
  std::vector<uint8_t> archive;
  std::string error;
  EXPECT_TRUE(BuildGlaArchive(entries, options, &archive, &error)) << error;
  return archive;
}

// A fresh folder, removed with everything in it at the end of the test.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("zvfiles_" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }
  std::string Root() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  if (!bytes.empty()) {
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  }
  std::fclose(f);
}

}  // namespace gla_test
