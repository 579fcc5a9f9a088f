#include "engine/core/files/archive_cache.h"

#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/string_functions.h"
#include "engine/core/base/thread_functions.h"
#include "engine/core/files/full_path.h"

namespace {

CriticalSection g_lock;
bool g_lockReady = false;
CachedArchive* g_slots[kArchiveCacheSlots];
int g_usedSlots = 0;

// The archive that served the last mapped path: its full path, the length of the folder
// prefix it stands for (C:\GAME\DATA for C:\GAME\DATA.GLA) and its cache index.
struct LastArchive {
  bool valid;
  char path[kCachedArchivePathSize];
  size_t prefixLength;
  int index;
};
LastArchive g_last;

bool ValidIndex(int index) { return index >= 0 && index < kArchiveCacheSlots && g_slots[index] != nullptr; }

}  // namespace

void EnsureArchiveLock() {
  if (g_lockReady) return;
  CriticalSectionInit(&g_lock);
  g_lockReady = true;
  PurgeArchiveCache();
}

void EnterArchiveLock() {
  EnsureArchiveLock();
  CriticalSectionEnter(&g_lock);
}

void LeaveArchiveLock() { CriticalSectionLeave(&g_lock); }

int InitArchiveCache() {
  if (g_lockReady) return -1;
  EnsureArchiveLock();
  g_last.valid = false;
  return 0;
}

int EndArchiveCache() {
  if (!g_lockReady) return -1;
  PurgeArchiveCache();
  g_last.valid = false;
  CriticalSectionDelete(&g_lock);
  g_lockReady = false;
  return 0;
}

int PurgeArchiveCache() {
  int closed = 0;
  for (int i = 0; i < kArchiveCacheSlots; ++i) {
    CachedArchive* archive = g_slots[i];
    if (archive == nullptr || archive->referenceCount > 0) continue;
    CloseArchiveReader(&archive->reader);
    MemFree(archive);
    g_slots[i] = nullptr;
    --g_usedSlots;
    ++closed;
  }
  return closed;
}

int OpenCachedArchive(int hint, const char* fullPath, int whole, int background) {
  int index = -1;
  if (ValidIndex(hint) && std::strcmp(g_slots[hint]->path, fullPath) == 0) {
    index = hint;
  } else {
    for (int i = 0; i < kArchiveCacheSlots && index < 0; ++i) {
      if (g_slots[i] != nullptr && std::strcmp(g_slots[i]->path, fullPath) == 0) index = i;
    }
  }
  if (index >= 0) {
    ++g_slots[index]->referenceCount;
    return index;
  }
  if (static_cast<size_t>(StringLength(fullPath)) >= kCachedArchivePathSize) return -1;
  if (g_usedSlots == kArchiveCacheSlots && PurgeArchiveCache() == 0) return -1;
  for (int i = 0; i < kArchiveCacheSlots && index < 0; ++i) {
    if (g_slots[i] == nullptr) index = i;
  }
  CachedArchive* archive = static_cast<CachedArchive*>(MemAllocZero(sizeof(CachedArchive), "archive_cache", __LINE__));
  if (archive == nullptr) {
    LogPrintf("アーカイブの情報を格納するメモリの確保に失敗しました");
    return -1;
  }
  const int opened = whole ? OpenArchiveFileWhole(&archive->reader, fullPath, nullptr, background)
                           : OpenArchiveFileLazy(&archive->reader, fullPath, nullptr);
  if (opened != 0) {
    MemFree(archive);
    return -1;
  }
  archive->referenceCount = 1;
  CopyString(archive->path, fullPath);
  g_slots[index] = archive;
  ++g_usedSlots;
  return index;
}

void ReleaseCachedArchive(int index) {
  if (ValidIndex(index) && g_slots[index]->referenceCount > 0) --g_slots[index]->referenceCount;
}

ArchiveReader* GetCachedArchiveReader(int index) { return ValidIndex(index) ? &g_slots[index]->reader : nullptr; }

int GetCachedArchiveReferenceCount(int index) { return ValidIndex(index) ? g_slots[index]->referenceCount : -1; }

int MapPathToArchive(const char* path, int* cacheIndex, char* archivePath, size_t archivePathCapacity, char* innerPath,
                     size_t innerPathCapacity) {
  char full[kFullPathCapacity];
  if (MakeUpperFullPath(path, full, sizeof full) != 0) return -2;
  const size_t length = static_cast<size_t>(StringLength(full));

  int index = -1;
  size_t prefix = 0;
  if (g_last.valid && g_last.prefixLength < length && IsPathSeparator(full[g_last.prefixLength]) &&
      std::strncmp(full, g_last.path, g_last.prefixLength) == 0) {
    index = OpenCachedArchive(g_last.index, g_last.path, 0, 0);
    if (index < 0) return -1;
    g_last.index = index;
    prefix = g_last.prefixLength;
  } else {
    const int charSet = GetCharSet();
    // A network path keeps its two leading backslashes in every candidate.
    size_t i = (IsPathSeparator(full[0]) && IsPathSeparator(full[1])) ? 2 : 0;
    char candidate[kCachedArchivePathSize];
    while (full[i] != 0 && index < 0) {
      const unsigned char c = static_cast<unsigned char>(full[i]);
      if (IsDoubleByteLead(c, charSet) && full[i + 1] != 0) {
        i += 2;
        continue;
      }
      if (IsPathSeparator(full[i]) && i > 0 && i + 4 < sizeof candidate) {
        std::memcpy(candidate, full, i);
        std::memcpy(candidate + i, ".GLA", 5);
        index = OpenCachedArchive(-1, candidate, 0, 0);
        if (index >= 0) {
          g_last.valid = true;
          CopyString(g_last.path, candidate);
          g_last.prefixLength = i;
          g_last.index = index;
          prefix = i;
        }
      }
      ++i;
    }
    if (index < 0) return -1;
  }

  const char* inner = full + prefix + 1;
  if (static_cast<size_t>(StringLength(g_last.path)) >= archivePathCapacity ||
      static_cast<size_t>(StringLength(inner)) >= innerPathCapacity) {
    ReleaseCachedArchive(index);
    LogPrintf("パスが長すぎます: %.200s", full);
    return -2;
  }
  *cacheIndex = index;
  CopyString(archivePath, g_last.path);
  CopyString(innerPath, inner);
  return 0;
}
