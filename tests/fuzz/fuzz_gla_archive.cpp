// Fuzz target: GLA archives opened from memory, every folder listed and every file read.
//
// The input is an archive in plain form; the target enciphers it with the library's
// default key first (versions 0-4 as one stream; version 5 its header and table block),
// so that mutations reach the tables instead of the cipher.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/files/gla_archive.h"
#include "engine/core/files/gla_cipher.h"

namespace {

void Encipher(std::vector<uint8_t>* image) {
  if (image->size() < kGlaHeaderSizeOld) return;
  uint8_t key[kGlaKeySize];
  MakeArchiveKey(nullptr, key);
  const unsigned version = (*image)[2] | (*image)[3] << 8;
  if (version < 5) {
    ApplyArchiveCipher(image->data(), image->size(), key, 0);
    return;
  }
  uint32_t tableSize, tableOffset;
  std::memcpy(&tableSize, image->data() + 4, 4);
  std::memcpy(&tableOffset, image->data() + 12, 4);
  const size_t header = image->size() < kGlaHeaderSizeNew ? image->size() : kGlaHeaderSizeNew;
  if (static_cast<uint64_t>(tableOffset) + tableSize <= image->size()) {
    ApplyArchiveCipher(image->data() + tableOffset, tableSize, key, 0);
  }
  ApplyArchiveCipher(image->data(), header, key, 0);
}

// Many entries may name the same well-packed block; the budgets keep one input's work
// bounded.
int g_budget;
uint64_t g_bytesLeft;

void ReadFile(ArchiveReader* reader, const std::string& path) {
  const GlaFileEntry* entry = FindArchiveFileEntry(path.c_str(), reader);
  if (entry == nullptr || entry->size > g_bytesLeft) return;
  g_bytesLeft -= entry->size;
  uint64_t position = 0, size = 0;
  if (GetArchiveFileLocation(reader, path.c_str(), &position, &size) == 0 && position + size > reader->imageSize) {
    std::abort();
  }
  ArchiveFileStream stream;
  if (OpenArchiveFileStream(&stream, reader, path.c_str(), 0) != 0) return;
  uint8_t buffer[4096];
  while (ReadArchiveFileStream(&stream, buffer, sizeof buffer) > 0) {
  }
  SeekArchiveFileStream(&stream, -7, 2);
  ReadArchiveFileStream(&stream, buffer, 3);
  SeekArchiveFileStream(&stream, INT64_MIN, 1);
  ReadArchiveFileStream(&stream, buffer, 1);
  CloseArchiveFileStream(&stream);
}

void Explore(ArchiveReader* reader, const std::string& folder, int depth) {
  if (depth > 8) return;
  ArchiveListing listing;
  if (ArchiveFindFirstEntry(&listing, reader, (folder + "*").c_str()) != 0) return;
  FileFindData data;
  while (ArchiveFindNextEntry(&listing, &data) == 0 && --g_budget > 0) {
    const std::string name = data.name;
    if (name == "." || name == "..") continue;
    if (data.directory) {
      Explore(reader, folder + name + "\\", depth + 1);
    } else {
      ReadFile(reader, folder + name);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> image(data, data + size);
  Encipher(&image);
  const std::vector<uint8_t> given = image;
  ArchiveReader reader;
  if (OpenArchiveFromMemory(&reader, image.data(), image.size(), nullptr) == 0) {
    g_budget = 2000;
    g_bytesLeft = 32u << 20;
    Explore(&reader, "", 0);
    ChangeArchiveDirectory(&reader, "..", 0, nullptr);
    CloseArchiveReader(&reader);
  }
  // Whether the open failed or the reader was released, the image is as it was given.
  if (image != given) std::abort();
  return 0;
}
