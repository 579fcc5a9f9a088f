// Plain read-only files, folders and folder listings: the plain half of the file-function
// table, which the archive code also opens its archive files through.
//
// A file opened with the cache or asynchronous flag is served by a file-access thread of
// its own (Windows only): with the cache flag the thread reads ahead into a 128 KB
// buffer while it is idle; with the asynchronous flag a read returns before the data has
// arrived and WinFileIdle tells when it has.
//
// Positions are 64-bit. A read at or past the end sets the end flag and returns 0, and a
// trailing partial element is never read; a seek to a negative position fails and
// leaves the position unchanged.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

#include "engine/core/files/file_find_data.h"
#include "engine/core/files/stream_functions.h"

struct WinFileRecord;

// Null on failure (a missing file logs nothing; a failed cache allocation or thread
// start logs its line). The block flag is ignored.
WinFileRecord* WinFileOpen(const char* path, int cacheFlag, int blockFlag, int asyncFlag);
// Ends the file's thread or closes its handle, and frees the record. 0.
int WinFileClose(WinFileRecord* file);
int64_t WinFileTell(WinFileRecord* file);
// Origin 0 start, 1 position, 2 end; any other origin gives position 0. No clamping
// past the end. Clears the end flag. 0, or -1 (position kept) for a negative target or
// a failing system seek.
int WinFileSeek(WinFileRecord* file, int64_t offset, int origin);
// Whole elements read (for an asynchronous file: the count asked for, the data follows).
size_t WinFileRead(void* buffer, size_t elementSize, size_t count, WinFileRecord* file);
// -1 once a read met the end, else 0.
int WinFileEof(WinFileRecord* file);
// 1 when no read is pending.
int WinFileIdle(WinFileRecord* file);
// The size the file had when it was opened.
int64_t WinFileSize(WinFileRecord* file);

int WinFileSetDirectory(const char* path);
// The current folder into buffer; 0, or -1 when it does not fit.
int WinFileGetDirectory(char* buffer, size_t capacity);

// A listing of the folder entries that match pattern; the first entry is copied into
// data (when given). kNoFind when nothing matches.
FindValue WinFileFindFirst(const char* pattern, FileFindData* data);
// 0, or -1 when there are no more entries.
int WinFileFindNext(FindValue find, FileFindData* data);
int WinFileFindClose(FindValue find);

// The plain set in table order (open, close, tell, seek, read, end of file, idle check,
// set directory, get directory, find first, find next, find close).
const StreamFunctions* GetWinFileStreamFunctions();

// Shared by both platform sides: how many whole elements of elementSize can be read at
// position of a file of size bytes, at most count; 0 at or past the end.
inline size_t WholeElementsBefore(int64_t position, int64_t size, size_t elementSize, size_t count) {
  if (elementSize == 0 || position < 0 || position >= size) return 0;
  const uint64_t remaining = static_cast<uint64_t>(size - position);
  const uint64_t whole = remaining / elementSize;
  return whole < count ? static_cast<size_t>(whole) : count;
}

// The target of a seek, or -1 when it would be negative (or overflow).
inline int64_t SeekTarget(int64_t position, int64_t size, int64_t offset, int origin) {
  int64_t base = 0;
  if (origin == 1)
    base = position;
  else if (origin == 2)
    base = size;
  else if (origin != 0)
    return 0;
  if (offset > 0 && base > INT64_MAX - offset) return -1;
  const int64_t target = base + offset;
  return target < 0 ? -1 : target;
}
