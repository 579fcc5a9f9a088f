// Opening and releasing GLA archive readers, and the checks that make a corrupt archive
// fail at open instead of steering later reads out of bounds.
#include <cstdlib>
#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/string_functions.h"
#include "engine/core/base/thread_functions.h"
#include "engine/core/files/gla_archive.h"
#include "engine/core/files/gla_cipher.h"
#include "engine/core/files/win_file.h"

namespace {

int LogBadArchive(const char* path, const char* what) {
  LogPrintf("アーカイブファイル %.200s が壊れています(%s)", path[0] != 0 ? path : "(メモリ上)", what);
  return -1;
}

// Deciphers the header from the first bytes of an archive into the reader, choosing the
// key under which the magic reads right: the one of keyString, else the fallback key.
int DecodeHeader(ArchiveReader* reader, const uint8_t* raw, size_t available, const char* keyString) {
  if (available < 8) return LogBadArchive(reader->path, "ヘッダー");
  uint8_t bytes[kGlaHeaderSizeNew];
  const size_t n = available < sizeof bytes ? available : sizeof bytes;
  std::memcpy(bytes, raw, n);
  MakeArchiveKey(keyString, reader->key);
  ApplyArchiveCipher(bytes, 8, reader->key, 0);
  if ((bytes[0] | bytes[1] << 8) != kGlaMagic) {
    std::memcpy(bytes, raw, 8);
    MakeFallbackArchiveKey(reader->key);
    ApplyArchiveCipher(bytes, 8, reader->key, 0);
    if ((bytes[0] | bytes[1] << 8) != kGlaMagic) return LogBadArchive(reader->path, "識別子");
  }
  const int version = bytes[2] | bytes[3] << 8;
  if (version > kGlaMaxVersion) return LogBadArchive(reader->path, "バージョン");
  const size_t headerSize = GlaHeaderSize(version);
  if (n < headerSize) return LogBadArchive(reader->path, "ヘッダー");
  ApplyArchiveCipher(bytes + 8, headerSize - 8, reader->key, 8);
  std::memset(&reader->header, 0, sizeof reader->header);
  std::memcpy(&reader->header, bytes, headerSize);
  reader->charSet = GlaCharSetFromCodePage(version, reader->header.codePage);
  reader->fileEntrySize = static_cast<uint32_t>(GlaFileEntrySize(version));
  return 0;
}

// The table block and the data offset must lie inside the archive.
int CheckHeaderExtents(ArchiveReader* reader, uint64_t archiveSize) {
  const GlaHeader& h = reader->header;
  if (h.dataOffset > archiveSize) return LogBadArchive(reader->path, "データ位置");
  if (static_cast<uint64_t>(h.tableOffset) + h.tableSize > archiveSize)
    return LogBadArchive(reader->path, "テーブル位置");
  if (h.fileTableOffset > h.tableSize) return LogBadArchive(reader->path, "ファイルテーブル位置");
  if (static_cast<uint64_t>(h.dirTableOffset) + kGlaDirectoryEntrySize > h.tableSize) {
    return LogBadArchive(reader->path, "ディレクトリテーブル位置");
  }
  return 0;
}

void SetTablePointers(ArchiveReader* reader) {
  reader->nameTable = reader->tableBlock;
  reader->fileTable = reader->tableBlock + reader->header.fileTableOffset;
  reader->dirTable = reader->tableBlock + reader->header.dirTableOffset;
  reader->currentFolder = 0;
}

inline bool DirectoryInBounds(const ArchiveReader* reader, uint32_t offset) {
  return static_cast<uint64_t>(reader->header.dirTableOffset) + offset + kGlaDirectoryEntrySize <=
         reader->header.tableSize;
}

// The key name and the terminated name as written must lie inside the table block.
bool NameInBounds(const ArchiveReader* reader, uint32_t nameOffset) {
  const uint64_t tableSize = reader->header.tableSize;
  if (static_cast<uint64_t>(nameOffset) + sizeof(GlaNameEntry) > tableSize) return false;
  const GlaNameEntry* name = reinterpret_cast<const GlaNameEntry*>(reader->nameTable + nameOffset);
  const uint64_t written = static_cast<uint64_t>(nameOffset) + sizeof(GlaNameEntry) + name->units * 4ull;
  if (name->units == 0 || written >= tableSize) return false;
  return std::memchr(reader->nameTable + written, 0, static_cast<size_t>(tableSize - written)) != nullptr;
}

typedef void (*FileVisitor)(ArchiveReader* reader, const GlaFileEntry* entry, void* context);

// The data extents of a version-5 archive's files. Each file is deciphered in place on
// its own, so two files whose bytes overlap would have the shared bytes deciphered
// twice by the whole and memory modes but once by the lazy mode: such an archive is
// refused in every mode.
struct DataExtents {
  uint64_t* pairs;  // start, end
  size_t count;
  size_t capacity;
};

bool AddDataExtent(DataExtents* extents, uint64_t start, uint64_t end) {
  if (extents->count == extents->capacity) {
    const size_t grown = extents->capacity != 0 ? extents->capacity * 2 : 64;
    void* bigger = MemRealloc(extents->pairs, grown * 2 * sizeof(uint64_t), "gla_archive_open", __LINE__);
    if (bigger == nullptr) return false;
    extents->pairs = static_cast<uint64_t*>(bigger);
    extents->capacity = grown;
  }
  extents->pairs[extents->count * 2] = start;
  extents->pairs[extents->count * 2 + 1] = end;
  ++extents->count;
  return true;
}

int CompareExtents(const void* a, const void* b) {
  const uint64_t x = *static_cast<const uint64_t*>(a);
  const uint64_t y = *static_cast<const uint64_t*>(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

bool ExtentsOverlap(DataExtents* extents) {
  // An archive without files has no extents (and no buffer to sort).
  if (extents->count < 2) return false;
  std::qsort(extents->pairs, extents->count, 2 * sizeof(uint64_t), CompareExtents);
  for (size_t i = 1; i < extents->count; ++i)
    if (extents->pairs[i * 2] < extents->pairs[i * 2 - 1]) return true;
  return false;
}

// Walks the folder tree from the root, checking every folder, entry, name and data
// extent, and calls visit for every file. A folder reached more often than the table
// could hold folders means a cycle. false with a log line on the first fault.
bool WalkArchive(ArchiveReader* reader, uint64_t archiveSize, FileVisitor visit, void* context) {
  const GlaHeader& h = reader->header;
  const uint64_t maxFolders = h.tableSize / kGlaDirectoryEntrySize + 1;
  // Pairs of folder offset and the offset of the folder it was reached from.
  uint32_t* stack = static_cast<uint32_t*>(
      MemAlloc(static_cast<size_t>(maxFolders) * 2 * sizeof(uint32_t), "gla_archive_open", __LINE__));
  if (stack == nullptr) {
    LogPrintf("アーカイブのディレクトリ走査用メモリの確保に失敗しました");
    return false;
  }
  const char* fault = nullptr;
  DataExtents extents = {nullptr, 0, 0};
  const bool perFile = h.version >= 5 && visit == nullptr;
  uint64_t depth = 0;
  uint64_t visits = 0;
  stack[0] = 0;
  stack[1] = kGlaNoParent;
  depth = 1;
  while (depth > 0 && fault == nullptr) {
    --depth;
    const uint32_t offset = stack[depth * 2];
    const uint32_t parent = stack[depth * 2 + 1];
    if (++visits > maxFolders) {
      fault = "ディレクトリの循環";
      break;
    }
    if (!DirectoryInBounds(reader, offset)) {
      fault = "ディレクトリ位置";
      break;
    }
    const GlaDirectoryEntry* folder = GetArchiveDirectory(reader, offset);
    // Every folder names the one it is listed in, so ".." stays among checked folders.
    if (folder->parentOffset != parent) {
      fault = "親ディレクトリ位置";
      break;
    }
    const uint64_t end = static_cast<uint64_t>(h.fileTableOffset) + folder->firstEntryOffset +
                         static_cast<uint64_t>(folder->count) * reader->fileEntrySize;
    if (end > h.tableSize) {
      fault = "ファイルエントリ数";
      break;
    }
    for (uint32_t i = 0; i < folder->count; ++i) {
      const GlaFileEntry* entry = GetArchiveFolderEntry(reader, folder, i);
      if (!NameInBounds(reader, entry->nameOffset)) {
        fault = "名前";
        break;
      }
      if (IsArchiveFolder(entry)) {
        if (depth == maxFolders) {
          fault = "ディレクトリの循環";
          break;
        }
        stack[depth * 2] = entry->dataPosition;
        stack[depth * 2 + 1] = offset;
        ++depth;
        continue;
      }
      const uint32_t packed = GetArchivePackedSize(reader, entry);
      const uint64_t stored = packed != kGlaNoPackedSize ? packed : entry->size;
      // A match token of four bytes yields at most 8195 bytes, so no block unpacks to
      // more than 2049 times its size.
      if (packed != kGlaNoPackedSize && (packed < 9 || entry->size > (packed - 9ull) * 2049)) {
        fault = "圧縮サイズ";
        break;
      }
      const uint64_t start = static_cast<uint64_t>(h.dataOffset) + entry->dataPosition;
      if (start + stored > archiveSize) {
        fault = "データ位置";
        break;
      }
      // File data never lies inside the table block: deciphering it in place would
      // change the tables after they were checked.
      if (stored > 0 && start < static_cast<uint64_t>(h.tableOffset) + h.tableSize && h.tableOffset < start + stored) {
        fault = "データ位置";
        break;
      }
      if (perFile && stored > 0 && !AddDataExtent(&extents, start, start + stored)) {
        fault = "メモリ不足";
        break;
      }
      if (visit != nullptr) visit(reader, entry, context);
    }
  }
  if (fault == nullptr && perFile && ExtentsOverlap(&extents)) fault = "データの重なり";
  MemFree(extents.pairs);
  MemFree(stack);
  if (fault != nullptr) {
    LogBadArchive(reader->path, fault);
    return false;
  }
  return true;
}

// Version 5 enciphers each file on its own, from key position = its unpacked size.
void CipherFileInImage(ArchiveReader* reader, const GlaFileEntry* entry, void*) {
  const uint32_t packed = GetArchivePackedSize(reader, entry);
  const uint32_t stored = packed != kGlaNoPackedSize ? packed : entry->size;
  ApplyArchiveCipher(reader->image + reader->header.dataOffset + entry->dataPosition, stored, reader->key, entry->size);
}

void CipherWholeImage(ArchiveReader* reader) {
  if (reader->header.version < 5) {
    ApplyArchiveCipher(reader->image, static_cast<size_t>(reader->imageSize), reader->key, 0);
  } else {
    WalkArchive(reader, reader->imageSize, CipherFileInImage, nullptr);
  }
}

int CopyArchivePath(ArchiveReader* reader, const char* path) {
  if (path == nullptr || static_cast<size_t>(StringLength(path)) >= sizeof reader->path) {
    LogPrintf("アーカイブファイルのパスが長すぎます");
    return -1;
  }
  CopyString(reader->path, path);
  return 0;
}

// Opens the archive file and reads, deciphers and checks the header and the tables.
int OpenTables(ArchiveReader* reader, const char* path, const char* keyString) {
  if (CopyArchivePath(reader, path) != 0) return -1;
  reader->file = WinFileOpen(path, 0, 1, 0);
  if (reader->file == nullptr) return -1;
  const int64_t size = WinFileSize(reader->file);
  uint8_t raw[kGlaHeaderSizeNew];
  const size_t got = WinFileRead(
      raw, 1, sizeof raw < static_cast<uint64_t>(size) ? sizeof raw : static_cast<size_t>(size), reader->file);
  if (DecodeHeader(reader, raw, got, keyString) != 0) return -1;
  reader->imageSize = static_cast<uint64_t>(size);
  if (CheckHeaderExtents(reader, reader->imageSize) != 0) return -1;
  const uint32_t tableSize = reader->header.tableSize;
  reader->tableBlock = static_cast<uint8_t*>(MemAlloc(tableSize != 0 ? tableSize : 1, "gla_archive_open", __LINE__));
  if (reader->tableBlock == nullptr) {
    LogPrintf("アーカイブのテーブルを格納するメモリの確保に失敗しました");
    return -1;
  }
  if (WinFileSeek(reader->file, reader->header.tableOffset, 0) != 0 ||
      WinFileRead(reader->tableBlock, 1, tableSize, reader->file) != tableSize) {
    return LogBadArchive(reader->path, "テーブル読み込み");
  }
  const uint64_t keyPosition = reader->header.version >= 5 ? 0 : reader->header.tableOffset;
  ApplyArchiveCipher(reader->tableBlock, tableSize, reader->key, keyPosition);
  SetTablePointers(reader);
  return WalkArchive(reader, reader->imageSize, nullptr, nullptr) ? 0 : -1;
}

}  // namespace

void ClearArchiveReader(ArchiveReader* reader) { std::memset(reader, 0, sizeof *reader); }

int OpenArchiveFileLazy(ArchiveReader* reader, const char* archivePath, const char* keyString) {
  ClearArchiveReader(reader);
  if (OpenTables(reader, archivePath, keyString) != 0) {
    ReleaseArchiveReader(reader);
    return -1;
  }
  return 0;
}

int OpenArchiveFileWhole(ArchiveReader* reader, const char* archivePath, const char* keyString, int background) {
  ClearArchiveReader(reader);
  if (OpenTables(reader, archivePath, keyString) != 0 || reader->imageSize > SIZE_MAX - 1) {
    ReleaseArchiveReader(reader);
    return -1;
  }
  const size_t size = static_cast<size_t>(reader->imageSize);
  reader->image = static_cast<uint8_t*>(MemAllocZero(size != 0 ? size : 1, "gla_archive_open", __LINE__));
  if (reader->image == nullptr) {
    LogPrintf("アーカイブを読み込むメモリの確保に失敗しました(%llu byte)", static_cast<unsigned long long>(size));
    ReleaseArchiveReader(reader);
    return -1;
  }
  WinFileClose(reader->file);
  reader->file = nullptr;
  reader->wholeInMemory = 1;
  if (background) {
    reader->backgroundFile = WinFileOpen(archivePath, 0, 1, 1);
    if (reader->backgroundFile != nullptr) {
      WinFileRead(reader->image, 1, size, reader->backgroundFile);
      reader->backgroundPending = 1;
      return 0;
    }
  }
  WinFileRecord* file = WinFileOpen(archivePath, 0, 1, 0);
  const size_t got = file != nullptr ? WinFileRead(reader->image, 1, size, file) : 0;
  if (file != nullptr) WinFileClose(file);
  if (got != size) {
    LogBadArchive(reader->path, "読み込み");
    ReleaseArchiveReader(reader);
    return -1;
  }
  CipherWholeImage(reader);
  return 0;
}

void FinishArchiveBackgroundRead(ArchiveReader* reader) {
  if (!reader->backgroundPending) return;
  while (WinFileIdle(reader->backgroundFile) == 0) SleepMs(1);
  WinFileClose(reader->backgroundFile);
  reader->backgroundFile = nullptr;
  reader->backgroundPending = 0;
  CipherWholeImage(reader);
}

int OpenArchiveFromMemory(ArchiveReader* reader, void* image, size_t imageSize, const char* keyString) {
  ClearArchiveReader(reader);
  uint8_t* bytes = static_cast<uint8_t*>(image);
  if (bytes == nullptr || DecodeHeader(reader, bytes, imageSize, keyString) != 0 ||
      CheckHeaderExtents(reader, imageSize) != 0) {
    ClearArchiveReader(reader);
    return -1;
  }
  reader->image = bytes;
  reader->imageSize = imageSize;
  reader->tableBlock = bytes + reader->header.tableOffset;
  const bool perFile = reader->header.version >= 5;
  if (perFile) {
    ApplyArchiveCipher(reader->tableBlock, reader->header.tableSize, reader->key, 0);
  } else {
    ApplyArchiveCipher(bytes, imageSize, reader->key, 0);
  }
  SetTablePointers(reader);
  if (!WalkArchive(reader, imageSize, nullptr, nullptr)) {
    // Put the caller's image back as it was given.
    if (perFile) {
      ApplyArchiveCipher(reader->tableBlock, reader->header.tableSize, reader->key, 0);
    } else {
      ApplyArchiveCipher(bytes, imageSize, reader->key, 0);
    }
    ClearArchiveReader(reader);
    return -1;
  }
  if (perFile) WalkArchive(reader, imageSize, CipherFileInImage, nullptr);
  reader->wholeInMemory = 1;
  reader->callerImage = 1;
  return 0;
}

void ReleaseArchiveReader(ArchiveReader* reader) {
  if (reader->backgroundPending) {
    while (WinFileIdle(reader->backgroundFile) == 0) SleepMs(1);
    WinFileClose(reader->backgroundFile);
  }
  if (reader->callerImage) {
    if (reader->header.version >= 5) {
      WalkArchive(reader, reader->imageSize, CipherFileInImage, nullptr);
      ApplyArchiveCipher(reader->tableBlock, reader->header.tableSize, reader->key, 0);
    } else {
      ApplyArchiveCipher(reader->image, static_cast<size_t>(reader->imageSize), reader->key, 0);
    }
  } else {
    if (reader->file != nullptr) WinFileClose(reader->file);
    MemFree(reader->tableBlock);
    MemFree(reader->image);
  }
  ClearArchiveReader(reader);
}

void CloseArchiveReader(ArchiveReader* reader) { ReleaseArchiveReader(reader); }

const void* GetArchiveMemoryImage(ArchiveReader* reader) {
  FinishArchiveBackgroundRead(reader);
  return reader->wholeInMemory ? reader->image : nullptr;
}
