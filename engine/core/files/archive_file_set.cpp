// The archive-aware file-function set installed at start-up: a path under a folder for
// which a GLA archive exists is served from that archive (and only from it); any other
// path is a plain file.
#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/files/archive_cache.h"
#include "engine/core/files/full_path.h"
#include "engine/core/files/stream_functions.h"
#include "engine/core/files/win_file.h"

namespace {

constexpr int kMaxOpenFiles = 32768;
constexpr FileValue kFileValueTag = 0xF0000000u;
constexpr FileValue kFileValueSlotMask = 0x0FFFFFFFu;

struct ArchiveLayerFile {
  int inArchive;
  WinFileRecord* plain;
  int cacheIndex;
  ArchiveFileStream stream;
};

struct ArchiveLayerFind {
  int inArchive;
  int cacheIndex;
  ArchiveListing listing;
  FindValue win;
};

ArchiveLayerFile* g_files[kMaxOpenFiles];
int g_openCount = 0;
int g_firstFree = 0;  // no slot below this one is free

ArchiveLayerFile* Lookup(FileValue value) {
  const FileValue slot = value & kFileValueSlotMask;
  if ((value & ~kFileValueSlotMask) != kFileValueTag || slot >= static_cast<FileValue>(kMaxOpenFiles)) return nullptr;
  return g_files[slot];
}

FileValue Open(const char* path, int cacheFlag, int /*blockFlag*/, int asyncFlag) {
  EnterArchiveLock();
  if (g_openCount == kMaxOpenFiles) {
    LogWrite("同時に開けるファイルの数が限界を超えました\n");
    LeaveArchiveLock();
    return 0;
  }
  int slot = g_firstFree;
  while (g_files[slot] != nullptr) ++slot;
  ArchiveLayerFile* file =
      static_cast<ArchiveLayerFile*>(MemAllocZero(sizeof(ArchiveLayerFile), "archive_file_set", __LINE__));
  if (file == nullptr) {
    LogWrite("ファイルの情報を格納するメモリの確保に失敗しました\n");
    LeaveArchiveLock();
    return 0;
  }
  char archivePath[kCachedArchivePathSize];
  char inner[kFullPathCapacity];
  int index = -1;
  bool opened = false;
  const int mapped = MapPathToArchive(path, &index, archivePath, sizeof archivePath, inner, sizeof inner);
  if (mapped == 0) {
    file->inArchive = 1;
    file->cacheIndex = index;
    opened = OpenArchiveFileStream(&file->stream, GetCachedArchiveReader(index), inner, asyncFlag) == 0;
    // A file that the archive lacks is not looked for elsewhere.
    if (!opened) ReleaseCachedArchive(index);
  } else if (mapped == -1) {
    file->plain = WinFileOpen(path, cacheFlag, 1, asyncFlag);
    opened = file->plain != nullptr;
  }
  if (!opened) {
    MemFree(file);
    LeaveArchiveLock();
    return 0;
  }
  g_files[slot] = file;
  ++g_openCount;
  g_firstFree = slot + 1;
  LeaveArchiveLock();
  return static_cast<FileValue>(slot) | kFileValueTag;
}

int Close(FileValue value) {
  EnterArchiveLock();
  ArchiveLayerFile* file = Lookup(value);
  if (file == nullptr) {
    LeaveArchiveLock();
    return -1;
  }
  if (file->inArchive) {
    ReleaseCachedArchive(file->cacheIndex);
    CloseArchiveFileStream(&file->stream);
  } else {
    WinFileClose(file->plain);
  }
  MemFree(file);
  const int slot = static_cast<int>(value & kFileValueSlotMask);
  g_files[slot] = nullptr;
  if (slot < g_firstFree) g_firstFree = slot;
  --g_openCount;
  LeaveArchiveLock();
  return 0;
}

int64_t Tell(FileValue value) {
  ArchiveLayerFile* file = Lookup(value);
  if (file == nullptr) return -1;
  return file->inArchive ? TellArchiveFileStream(&file->stream) : WinFileTell(file->plain);
}

int Seek(FileValue value, int64_t offset, int origin) {
  ArchiveLayerFile* file = Lookup(value);
  if (file == nullptr) return -1;
  return file->inArchive ? SeekArchiveFileStream(&file->stream, offset, origin)
                         : WinFileSeek(file->plain, offset, origin);
}

// Whole elements only, as for plain files: when less than one element remains, nothing
// is consumed and the end flag is set.
size_t Read(void* buffer, size_t elementSize, size_t count, FileValue value) {
  ArchiveLayerFile* file = Lookup(value);
  if (file == nullptr) return 0;
  if (!file->inArchive) return WinFileRead(buffer, elementSize, count, file->plain);
  if (elementSize == 0 || count == 0) return 0;
  ArchiveFileStream* stream = &file->stream;
  PollArchiveFileStream(stream);
  const size_t whole = WholeElementsBefore(static_cast<int64_t>(stream->position),
                                           static_cast<int64_t>(ArchiveFileStreamSize(stream)), elementSize, count);
  if (whole == 0) {
    stream->endFlag = 1;
    return 0;
  }
  return ReadArchiveFileStream(stream, buffer, whole * elementSize) / elementSize;
}

int Eof(FileValue value) {
  ArchiveLayerFile* file = Lookup(value);
  if (file == nullptr) return -1;
  return file->inArchive ? ArchiveFileStreamEof(&file->stream) : WinFileEof(file->plain);
}

int Idle(FileValue value) {
  ArchiveLayerFile* file = Lookup(value);
  if (file == nullptr) return -1;
  return file->inArchive ? PollArchiveFileStream(&file->stream) : WinFileIdle(file->plain);
}

int SetDirectory(const char* path) {
  WinFileSetDirectory(path);
  return 0;
}

int GetDirectory(char* buffer, size_t capacity) { return WinFileGetDirectory(buffer, capacity); }

FindValue FindFirst(const char* pattern, FileFindData* data) {
  ArchiveLayerFind* find =
      static_cast<ArchiveLayerFind*>(MemAllocZero(sizeof(ArchiveLayerFind), "archive_file_set", __LINE__));
  if (find == nullptr) return kNoFind;
  EnterArchiveLock();
  char archivePath[kCachedArchivePathSize];
  char inner[kFullPathCapacity];
  int index = -1;
  bool found = false;
  const int mapped = MapPathToArchive(pattern, &index, archivePath, sizeof archivePath, inner, sizeof inner);
  if (mapped == 0) {
    find->inArchive = 1;
    find->cacheIndex = index;
    found = ArchiveFindFirstEntry(&find->listing, GetCachedArchiveReader(index), inner) == 0 &&
            ArchiveFindNextEntry(&find->listing, data) == 0;
    if (!found) ReleaseCachedArchive(index);
  } else if (mapped == -1) {
    find->win = WinFileFindFirst(pattern, data);
    found = find->win != kNoFind;
  }
  LeaveArchiveLock();
  if (!found) {
    MemFree(find);
    return kNoFind;
  }
  return reinterpret_cast<FindValue>(find);
}

int FindNext(FindValue value, FileFindData* data) {
  if (value == kNoFind || value == 0) return -1;
  ArchiveLayerFind* find = reinterpret_cast<ArchiveLayerFind*>(value);
  return find->inArchive ? ArchiveFindNextEntry(&find->listing, data) : WinFileFindNext(find->win, data);
}

int FindClose(FindValue value) {
  if (value == kNoFind || value == 0) return -1;
  ArchiveLayerFind* find = reinterpret_cast<ArchiveLayerFind*>(value);
  EnterArchiveLock();
  if (find->inArchive) {
    ReleaseCachedArchive(find->cacheIndex);
  } else {
    WinFileFindClose(find->win);
  }
  LeaveArchiveLock();
  MemFree(find);
  return 0;
}

const StreamFunctions kArchiveSet = {Open, Close,        Tell,         Seek,      Read,     Eof,
                                     Idle, SetDirectory, GetDirectory, FindFirst, FindNext, FindClose};

}  // namespace

const StreamFunctions* GetArchiveStreamFunctions() { return &kArchiveSet; }
