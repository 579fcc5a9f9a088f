// Reading an AVI file's chunk headers: little-endian sizes and four-character tags, and a
// file read through the library's file functions (so one inside an archive as well) at
// any position, for the checks made before a file is handed to the platform's parsers.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/files/stream_functions.h"

// Reads `bytes` bytes at `offset` into `out`: the count read, fewer at the file's end, or
// -1 when the file could not be read.
using AviReadAt = int (*)(void* source, int64_t offset, uint8_t* out, int bytes);

inline uint32_t AviLe32(const uint8_t* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}
inline bool IsAviTag(const uint8_t* at, const char* tag) { return std::memcmp(at, tag, 4) == 0; }

// A file held in memory, and an AviReadAt over it.
struct AviMemory {
  const uint8_t* data;
  int64_t bytes;
};
int ReadAviMemoryAt(void* memory, int64_t offset, uint8_t* out, int bytes);

// A file opened through the library's file functions.
struct AviFile {
  const StreamFunctions* files;
  FileValue file;
  int64_t bytes;
};

// 0 with the file open and its length known, else -1 (nothing left open).
int OpenAviFile(const char* fileName, AviFile* out);
void CloseAviFile(AviFile* file);
// An AviReadAt over an open AviFile.
int ReadAviFileAt(void* file, int64_t offset, uint8_t* out, int bytes);
