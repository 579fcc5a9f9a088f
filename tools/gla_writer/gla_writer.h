// Builds GLA archives in memory, the format the library's archive reader reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GlaSourceEntry {
  std::string path;  // inside the archive, components separated by '\\' or '/'
  std::vector<uint8_t> data;
  bool folder = false;        // an (empty) folder; folders on the way to a file are made anyway
  uint64_t creationTime = 0;  // FILETIME
  uint64_t writeTime = 0;     // FILETIME
};

struct GlaWriteOptions {
  int version = 5;                  // 0 to 5
  bool pack = false;                // LZ-pack every file (versions 2 and later)
  const char* keyString = nullptr;  // null: the library's default key
  bool fallbackKey = false;         // encipher with the library's fallback key instead
  uint32_t codePage = 932;          // stored from version 4 on
};

// The archive bytes into archive. false with a reason in error for a version outside
// 0-5, packing asked of a version below 2, an empty or over-long name, or two entries
// of the same name in one folder (names compare without regard to a-z case).
bool BuildGlaArchive(const std::vector<GlaSourceEntry>& entries, const GlaWriteOptions& options,
                     std::vector<uint8_t>* archive, std::string* error);
