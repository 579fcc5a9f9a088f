// Names, folders and file lookups inside an open GLA archive. The tables were checked
// when the archive was opened, so the accessors here index them directly.
#include <cstring>

#include "engine/core/base/string_functions.h"
#include "engine/core/files/full_path.h"
#include "engine/core/files/gla_archive.h"

namespace {

// Index of the first separator at or after start (double-byte aware), or the length.
size_t NextSeparator(const char* path, size_t start, int charSet) {
  size_t i = start;
  while (path[i] != 0 && !IsPathSeparator(path[i])) {
    i += (IsDoubleByteLead(static_cast<unsigned char>(path[i]), charSet) && path[i + 1] != 0) ? 2 : 1;
  }
  return i;
}

// The folder entry named by key inside the folder at offset; null when there is none.
const GlaFileEntry* FindInFolder(const ArchiveReader* reader, uint32_t folderOffset, const ArchiveNameKey* key,
                                 bool wantFolder) {
  if (key->units == 0) return nullptr;
  const GlaDirectoryEntry* folder = GetArchiveDirectory(reader, folderOffset);
  for (uint32_t i = 0; i < folder->count; ++i) {
    const GlaFileEntry* entry = GetArchiveFolderEntry(reader, folder, i);
    if (IsArchiveFolder(entry) != wantFolder) continue;
    if (ArchiveNameMatches(reader, entry->nameOffset, key)) return entry;
  }
  return nullptr;
}

}  // namespace

void MakeArchiveNameKey(const char* name, size_t n, int charSet, ArchiveNameKey* key) {
  key->units = 0;
  key->sum = 0;
  if (n + 1 > kGlaMaxKeyName) return;
  size_t i = 0;
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (IsDoubleByteLead(c, charSet) && i + 1 < n) {
      key->bytes[i] = c;
      key->bytes[i + 1] = static_cast<uint8_t>(name[i + 1]);
      i += 2;
      continue;
    }
    key->bytes[i++] = (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c;
  }
  const size_t units = n / 4 + 1;
  std::memset(key->bytes + n, 0, units * 4 - n);
  unsigned sum = 0;
  for (size_t k = 0; k < units * 4; ++k) sum += key->bytes[k];
  key->units = static_cast<uint16_t>(units);
  key->sum = static_cast<uint16_t>(sum);
}

bool ArchiveNameMatches(const ArchiveReader* reader, uint32_t nameOffset, const ArchiveNameKey* key) {
  const GlaNameEntry* name = reinterpret_cast<const GlaNameEntry*>(reader->nameTable + nameOffset);
  if (name->units != key->units || name->sum != key->sum) return false;
  return std::memcmp(reader->nameTable + nameOffset + sizeof(GlaNameEntry), key->bytes, key->units * 4u) == 0;
}

const char* GetArchiveEntryName(const ArchiveReader* reader, const GlaFileEntry* entry) {
  const GlaNameEntry* name = reinterpret_cast<const GlaNameEntry*>(reader->nameTable + entry->nameOffset);
  return reinterpret_cast<const char*>(reader->nameTable + entry->nameOffset + sizeof(GlaNameEntry) + name->units * 4u);
}

const GlaDirectoryEntry* GetArchiveDirectory(const ArchiveReader* reader, uint32_t offset) {
  return reinterpret_cast<const GlaDirectoryEntry*>(reader->dirTable + offset);
}

const GlaFileEntry* GetArchiveFolderEntry(const ArchiveReader* reader, const GlaDirectoryEntry* folder,
                                          uint32_t index) {
  return reinterpret_cast<const GlaFileEntry*>(reader->fileTable + folder->firstEntryOffset +
                                               static_cast<size_t>(index) * reader->fileEntrySize);
}

uint32_t GetArchivePackedSize(const ArchiveReader* reader, const GlaFileEntry* entry) {
  return reader->header.version >= 2 ? entry->packedSize : kGlaNoPackedSize;
}

int ChangeArchiveDirectory(ArchiveReader* reader, const char* path, int restoreOnFailure, ArchiveNameKey* lastKey) {
  const uint32_t saved = reader->currentFolder;
  if (lastKey == nullptr) {
    if (std::strcmp(path, ".") == 0) return 0;
    if (std::strcmp(path, "..") == 0) {
      const uint32_t parent = GetArchiveDirectory(reader, reader->currentFolder)->parentOffset;
      if (parent == kGlaNoParent) return -1;
      reader->currentFolder = parent;
      return 0;
    }
  }
  size_t start = 0;
  for (;;) {
    const size_t end = NextSeparator(path, start, reader->charSet);
    const bool last = path[end] == 0;
    if (last && lastKey != nullptr) {
      MakeArchiveNameKey(path + start, end - start, reader->charSet, lastKey);
      return 0;
    }
    if (end == start) {
      // A leading or doubled separator; a trailing one changes nothing.
      if (!last || start == 0) reader->currentFolder = 0;
    } else {
      ArchiveNameKey key;
      MakeArchiveNameKey(path + start, end - start, reader->charSet, &key);
      const GlaFileEntry* folder = FindInFolder(reader, reader->currentFolder, &key, true);
      if (folder == nullptr) {
        if (restoreOnFailure) reader->currentFolder = saved;
        return -1;
      }
      reader->currentFolder = folder->dataPosition;
    }
    if (last) return 0;
    start = end + 1;
  }
}

const GlaFileEntry* FindArchiveFileEntry(const char* path, ArchiveReader* reader) {
  ArchiveNameKey key;
  const size_t end = NextSeparator(path, 0, reader->charSet);
  if (path[end] == 0) {
    MakeArchiveNameKey(path, end, reader->charSet, &key);
    return FindInFolder(reader, reader->currentFolder, &key, false);
  }
  const uint32_t saved = reader->currentFolder;
  const GlaFileEntry* entry = nullptr;
  if (ChangeArchiveDirectory(reader, path, 1, &key) == 0) {
    entry = FindInFolder(reader, reader->currentFolder, &key, false);
  }
  reader->currentFolder = saved;
  return entry;
}

int GetArchiveFileLocation(ArchiveReader* reader, const char* path, uint64_t* position, uint64_t* size) {
  FinishArchiveBackgroundRead(reader);
  const GlaFileEntry* entry = FindArchiveFileEntry(path, reader);
  if (entry == nullptr) return -1;
  const uint32_t packed = GetArchivePackedSize(reader, entry);
  if (position != nullptr) *position = static_cast<uint64_t>(reader->header.dataOffset) + entry->dataPosition;
  if (size != nullptr) *size = packed != kGlaNoPackedSize ? packed : entry->size;
  return 0;
}
