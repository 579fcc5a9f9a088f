// The on-disk layout of GLA archives. All numbers are little-endian; the records are
// read in place from the (deciphered) table block, so they are declared byte-packed.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint16_t kGlaMagic = 0x4C47;  // "GL"
constexpr uint16_t kGlaMaxVersion = 5;
constexpr size_t kGlaHeaderSizeOld = 24;     // versions 0-3
constexpr size_t kGlaHeaderSizeNew = 28;     // versions 4-5 add the code page
constexpr size_t kGlaFileEntrySizeOld = 40;  // versions 0-1: no packed size
constexpr size_t kGlaFileEntrySizeNew = 44;
constexpr size_t kGlaDirectoryEntrySize = 16;
constexpr uint32_t kGlaNoPackedSize = 0xFFFFFFFFu;  // data stored unpacked
constexpr uint32_t kGlaNoParent = 0xFFFFFFFFu;      // the root folder's parent
constexpr uint32_t kGlaFolderAttribute = 0x10;
constexpr size_t kGlaKeySize = 12;
constexpr size_t kGlaMaxKeyName = 1024;

#pragma pack(push, 1)

struct GlaHeader {
  uint16_t magic;
  uint16_t version;
  uint32_t tableSize;        // bytes of the table block
  uint32_t dataOffset;       // file position where file data begins
  uint32_t tableOffset;      // file position of the table block
  uint32_t fileTableOffset;  // relative to the table block
  uint32_t dirTableOffset;   // relative to the table block
  uint32_t codePage;         // versions 4 and later
};

// 44 bytes; versions 0 and 1 end before packedSize.
struct GlaFileEntry {
  uint32_t nameOffset;  // into the name table (the start of the table block)
  uint32_t attributes;  // Win32 attribute bits; 0x10 marks a folder
  uint32_t creationTime[2];
  uint32_t accessTime[2];
  uint32_t writeTime[2];
  uint32_t dataPosition;  // file: relative to dataOffset; folder: its directory entry
  uint32_t size;          // unpacked bytes
  uint32_t packedSize;    // versions 2+: stored bytes, or kGlaNoPackedSize
};

struct GlaDirectoryEntry {
  uint32_t fileEntryOffset;   // the folder's own file entry (not read)
  uint32_t parentOffset;      // in the directory table; kGlaNoParent for the root
  uint32_t count;             // entries in the folder
  uint32_t firstEntryOffset;  // in the file table
};

// At a byte offset into the name table: units and sum of the key name, the key name
// (upper-cased, zero-padded to units * 4 bytes), then the name as written.
struct GlaNameEntry {
  uint16_t units;
  uint16_t sum;
};

#pragma pack(pop)

static_assert(sizeof(GlaHeader) == 28, "GlaHeader layout");
static_assert(sizeof(GlaFileEntry) == 44, "GlaFileEntry layout");
static_assert(sizeof(GlaDirectoryEntry) == 16, "GlaDirectoryEntry layout");

inline size_t GlaHeaderSize(int version) { return version >= 4 ? kGlaHeaderSizeNew : kGlaHeaderSizeOld; }
inline size_t GlaFileEntrySize(int version) { return version >= 2 ? kGlaFileEntrySizeNew : kGlaFileEntrySizeOld; }

// The character set of names inside an archive (0 behaves like Shift-JIS).
inline int GlaCharSetFromCodePage(int version, uint32_t codePage) {
  if (version < 4) return 0;
  switch (codePage) {
    case 932:
      return 1;
    case 949:
      return 2;
    case 950:
      return 3;
    case 936:
      return 4;
    default:
      return 0;
  }
}
