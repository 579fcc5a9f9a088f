// The replaceable table of file functions through which every loader of the library
// reads, and direct entries into the current table.
//
// A file value is whatever the table's open entry returns (0 on failure); a find value
// is whatever find-first returns (-1 on failure). Both are pointer-sized, so a set may
// hand out record addresses.
//
// The table and its direct entries are in stream_functions.cpp; the archive-aware set is
// in archive_file_set.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/files/file_find_data.h"

typedef uintptr_t FileValue;
typedef intptr_t FindValue;

constexpr FindValue kNoFind = -1;

struct StreamFunctions {
  FileValue (*open)(const char* path, int cacheFlag, int blockFlag, int asyncFlag);
  int (*close)(FileValue file);
  int64_t (*tell)(FileValue file);
  int (*seek)(FileValue file, int64_t offset, int origin);  // 0 start, 1 position, 2 end
  size_t (*read)(void* buffer, size_t elementSize, size_t count, FileValue file);
  int (*eof)(FileValue file);   // -1 once a read met the end, else 0
  int (*idle)(FileValue file);  // 1 when no read is pending
  int (*setDirectory)(const char* path);
  int (*getDirectory)(char* buffer, size_t capacity);
  FindValue (*findFirst)(const char* pattern, FileFindData* data);
  int (*findNext)(FindValue find, FileFindData* data);
  int (*findClose)(FindValue find);
};

// With a table its entries are copied in; with null the archive-aware set is installed.
int SetStreamFunctions(const StreamFunctions* table);
// The current table (the archive-aware set until something else is installed).
const StreamFunctions* GetStreamFunctions();

// The archive-aware set, which looks into GLA archives before plain files.
const StreamFunctions* GetArchiveStreamFunctions();

FileValue FileFnOpen(const char* path, int cacheFlag, int blockFlag, int asyncFlag);
int FileFnClose(FileValue file);
int64_t FileFnTell(FileValue file);
int FileFnSeek(FileValue file, int64_t offset, int origin);
size_t FileFnRead(void* buffer, size_t elementSize, size_t count, FileValue file);
int FileFnEof(FileValue file);
int FileFnIdle(FileValue file);
int FileFnSetDirectory(const char* path);
int FileFnGetDirectory(char* buffer, size_t capacity);

// A StreamData over a file value of the current table; closing it closes the file.
struct StreamData;
void MakeFileStreamData(StreamData* out, FileValue file);
