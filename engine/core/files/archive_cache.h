// The cache of open GLA archives and the mapping of a path to the archive that covers
// it: C:\GAME\DATA\IMG\A.PNG is looked for in C:.GLA, C:\GAME.GLA, C:\GAME\DATA.GLA and
// C:\GAME\DATA\IMG.GLA, top down, and the archive found is remembered so that the next
// path under the same folder needs no probing.
//
// The cache and the remembered archive are guarded by the archive lock, which the
// archive-aware file set also holds while it opens, closes and lists files.
#pragma once

#include <cstddef>

#include "engine/core/files/gla_archive.h"

constexpr int kArchiveCacheSlots = 4096;
constexpr size_t kCachedArchivePathSize = 256;

struct CachedArchive {
  int referenceCount;
  ArchiveReader reader;
  char path[kCachedArchivePathSize];  // full path
};

// Creates the archive lock and empties the cache; -1 when already done.
int InitArchiveCache();
// Empties the cache and deletes the lock; -1 when it was not started.
int EndArchiveCache();
// Closes every cached archive whose reference count is 0; the number closed.
int PurgeArchiveCache();

// Creates the lock (and empties the cache) when it does not exist yet; used by the
// archive-aware file set, which may run before start-up.
void EnsureArchiveLock();
void EnterArchiveLock();
void LeaveArchiveLock();

// The cache index of the archive at fullPath with a reference taken, opening it (on
// demand, or whole) when it is not cached; -1 when it cannot be opened. The caller holds
// the archive lock.
int OpenCachedArchive(int hint, const char* fullPath, int whole, int background);
// Drops one reference (not below 0).
void ReleaseCachedArchive(int index);
ArchiveReader* GetCachedArchiveReader(int index);
int GetCachedArchiveReferenceCount(int index);

// The archive that covers path: its cache index (a reference taken), its path and the
// rest of the path inside it. 0; -1 when no archive covers the path; -2 (with a log
// line) when a path does not fit its buffer. The caller holds the archive lock.
int MapPathToArchive(const char* path, int* cacheIndex, char* archivePath, size_t archivePathCapacity, char* innerPath,
                     size_t innerPathCapacity);
