// Folder listings inside a GLA archive.
#include <cstring>

#include "engine/core/base/string_functions.h"
#include "engine/core/base/wildcard.h"
#include "engine/core/files/gla_archive.h"

namespace {

inline bool IsListingSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

void UpperCase(char* text, int charSet) {
  for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p != 0; ++p) {
    if (IsDoubleByteLead(*p, charSet) && p[1] != 0) {
      ++p;
    } else if (*p >= 'a' && *p <= 'z') {
      *p = static_cast<unsigned char>(*p - 'a' + 'A');
    }
  }
}

void FillDotEntry(FileFindData* data, const char* name) {
  if (data == nullptr) return;
  std::memset(data, 0, sizeof *data);
  CopyString(data->name, name);
  data->directory = 1;
}

inline uint64_t FileTimeOf(uint32_t low, uint32_t high) { return static_cast<uint64_t>(high) << 32 | low; }

}  // namespace

int ArchiveFindFirstEntry(ArchiveListing* listing, ArchiveReader* reader, const char* pattern) {
  std::memset(listing, 0, sizeof *listing);
  // Split at the last separator, stepping over double-byte characters.
  size_t split = 0;
  bool hasFolder = false;
  for (size_t i = 0; pattern[i] != 0;) {
    if (IsDoubleByteLead(static_cast<unsigned char>(pattern[i]), reader->charSet) && pattern[i + 1] != 0) {
      i += 2;
      continue;
    }
    if (IsListingSeparator(pattern[i])) {
      split = i;
      hasFolder = true;
    }
    ++i;
  }
  const char* name = hasFolder ? pattern + split + 1 : pattern;
  if (static_cast<size_t>(StringLength(name)) >= sizeof listing->pattern || split >= kGlaMaxKeyName) return -1;
  CopyString(listing->pattern, name);
  UpperCase(listing->pattern, reader->charSet);

  const uint32_t saved = reader->currentFolder;
  if (hasFolder && split > 0) {
    char folder[kGlaMaxKeyName];
    std::memcpy(folder, pattern, split);
    folder[split] = 0;
    UpperCase(folder, reader->charSet);
    const int result = ChangeArchiveDirectory(reader, folder, 0, nullptr);
    listing->folder = reader->currentFolder;
    reader->currentFolder = saved;
    if (result != 0) return -1;
  } else {
    listing->folder = saved;
  }
  listing->reader = reader;
  listing->next = 0;
  return 0;
}

int ArchiveFindNextEntry(ArchiveListing* listing, FileFindData* data) {
  const ArchiveReader* reader = listing->reader;
  if (reader == nullptr) return -1;
  const GlaDirectoryEntry* folder = GetArchiveDirectory(reader, listing->folder);
  const int charSet = reader->charSet;
  if (listing->next == 0) {
    listing->next = 1;
    if (MatchWildcard(".", listing->pattern, charSet) == 0) {
      FillDotEntry(data, ".");
      return 0;
    }
  }
  if (listing->next == 1) {
    listing->next = 2;
    if (folder->parentOffset != kGlaNoParent && MatchWildcard("..", listing->pattern, charSet) == 0) {
      FillDotEntry(data, "..");
      return 0;
    }
  }
  while (listing->next - 2 < folder->count) {
    const GlaFileEntry* entry = GetArchiveFolderEntry(reader, folder, listing->next - 2);
    ++listing->next;
    const char* keyName = reinterpret_cast<const char*>(reader->nameTable + entry->nameOffset + sizeof(GlaNameEntry));
    if (MatchWildcard(keyName, listing->pattern, charSet) != 0) continue;
    if (data != nullptr) {
      std::memset(data, 0, sizeof *data);
      CopyStringN(data->name, GetArchiveEntryName(reader, entry), kFindNameSize - 1);
      data->directory = IsArchiveFolder(entry) ? 1 : 0;
      data->size = entry->size;
      LocalDateFromFileTime(FileTimeOf(entry->creationTime[0], entry->creationTime[1]), &data->creationTime);
      LocalDateFromFileTime(FileTimeOf(entry->writeTime[0], entry->writeTime[1]), &data->lastWriteTime);
    }
    return 0;
  }
  return -1;
}
