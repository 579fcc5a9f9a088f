#include "tools/helpfile/chm_directory.h"

namespace helpfile {

namespace {

uint32_t Le32(const std::vector<uint8_t>& b, uint64_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint64_t Le64(const std::vector<uint8_t>& b, uint64_t at) { return Le32(b, at) | uint64_t{Le32(b, at + 4)} << 32; }

// A variable-length integer: seven bits a byte, most significant first, the top bit set
// on every byte but the last.
bool EncInt(const std::vector<uint8_t>& b, uint64_t* at, uint64_t end, uint64_t* value) {
  *value = 0;
  for (int k = 0; k < 9; ++k) {
    if (*at >= end) return false;
    const uint8_t byte = b[(*at)++];
    *value = *value << 7 | (byte & 0x7F);
    if ((byte & 0x80) == 0) return true;
  }
  return false;
}

bool Fail(std::string* error, const std::string& why) {
  *error = why;
  return false;
}

}  // namespace

const ChmEntry* ChmDirectory::Find(const std::string& name) const {
  for (const ChmEntry& e : entries) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

bool ReadChmDirectory(const std::vector<uint8_t>& b, ChmDirectory* dir, std::string* error) {
  *dir = ChmDirectory();
  if (b.size() < 0x60 || b[0] != 'I' || b[1] != 'T' || b[2] != 'S' || b[3] != 'F') {
    return Fail(error, "no ITSF header");
  }
  if (Le32(b, 4) != 3 || Le32(b, 8) != 0x60) return Fail(error, "not a version 3 header");
  dir->timestampOffset = 0x10;
  const uint64_t dirOffset = Le64(b, 0x48);
  const uint64_t dirLength = Le64(b, 0x50);
  dir->contentOffset = Le64(b, 0x58);
  if (dirOffset + dirLength > b.size() || dirLength < 0x54) return Fail(error, "directory outside the file");
  if (b[dirOffset] != 'I' || b[dirOffset + 1] != 'T' || b[dirOffset + 2] != 'S' || b[dirOffset + 3] != 'P') {
    return Fail(error, "no ITSP directory header");
  }
  const uint32_t headerLength = Le32(b, dirOffset + 8);
  const uint32_t chunkSize = Le32(b, dirOffset + 0x10);
  const uint32_t chunks = Le32(b, dirOffset + 0x2C);
  if (chunkSize < 0x20 || dirOffset + headerLength + uint64_t{chunks} * chunkSize > b.size()) {
    return Fail(error, "directory chunks outside the file");
  }
  for (uint32_t c = 0; c < chunks; ++c) {
    const uint64_t chunk = dirOffset + headerLength + uint64_t{c} * chunkSize;
    if (b[chunk] != 'P' || b[chunk + 1] != 'M' || b[chunk + 2] != 'G' || b[chunk + 3] != 'L') continue;  // index
    const uint32_t freeSpace = Le32(b, chunk + 4);
    if (freeSpace > chunkSize - 0x14) return Fail(error, "chunk with impossible free space");
    const uint64_t end = chunk + chunkSize - freeSpace;
    uint64_t at = chunk + 0x14;
    while (at < end) {
      uint64_t nameLength = 0;
      if (!EncInt(b, &at, end, &nameLength) || at + nameLength > end) return Fail(error, "broken entry name");
      ChmEntry e;
      e.name.assign(reinterpret_cast<const char*>(&b[at]), nameLength);
      at += nameLength;
      if (!EncInt(b, &at, end, &e.section) || !EncInt(b, &at, end, &e.offset) || !EncInt(b, &at, end, &e.length)) {
        return Fail(error, "broken entry " + e.name);
      }
      dir->entries.push_back(e);
    }
  }
  if (dir->entries.empty()) return Fail(error, "no entries");
  return true;
}

std::vector<uint64_t> ChmTimestampBytes(const std::vector<uint8_t>& b, const ChmDirectory& dir) {
  std::vector<uint64_t> at;
  for (uint64_t k = 0; k < 4; ++k) at.push_back(dir.timestampOffset + k);
  // "#SYSTEM" is stored uncompressed: a version, then records of code, length and data.
  // Record 10 is the compile time; record 4 may carry a FILETIME after five 32-bit fields.
  const ChmEntry* system = dir.Find("/#SYSTEM");
  if (system == nullptr || system->section != 0) return at;
  const uint64_t start = dir.contentOffset + system->offset;
  const uint64_t end = start + system->length;
  if (end > b.size()) return at;
  uint64_t p = start + 4;
  while (p + 4 <= end) {
    const uint32_t code = b[p] | b[p + 1] << 8;
    const uint32_t length = b[p + 2] | b[p + 3] << 8;
    p += 4;
    if (code == 10 && length >= 4 && p + 4 <= end) {
      for (uint64_t k = 0; k < 4; ++k) at.push_back(p + k);
    }
    if (code == 4 && length >= 28 && p + 28 <= end) {
      for (uint64_t k = 20; k < 28; ++k) at.push_back(p + k);
    }
    p += length;
  }
  return at;
}

}  // namespace helpfile
