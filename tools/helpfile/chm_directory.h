// Reads the file directory of a compiled HTML Help (.chm) file: the name, content
// section, offset and length of every file stored in it, without decompressing anything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace helpfile {

struct ChmEntry {
  std::string name;      // "/concept_materials.html", "/#SYSTEM", ...
  uint64_t section = 0;  // 0 stored as is, 1 compressed
  uint64_t offset = 0;   // within the section's uncompressed data
  uint64_t length = 0;
};

struct ChmDirectory {
  uint32_t timestampOffset = 0;  // byte offset of the header's build time stamp
  uint64_t contentOffset = 0;    // byte offset of section 0's data
  std::vector<ChmEntry> entries;
  const ChmEntry* Find(const std::string& name) const;
};

// False (with a reason) for anything that is not a well-formed version 3 directory.
bool ReadChmDirectory(const std::vector<uint8_t>& bytes, ChmDirectory* directory, std::string* error);

// The byte offsets in the file where the compiler writes the time of the build: the
// header's stamp and the one in the "#SYSTEM" file. Two builds of the same sources differ
// only there.
std::vector<uint64_t> ChmTimestampBytes(const std::vector<uint8_t>& bytes, const ChmDirectory& directory);

}  // namespace helpfile
