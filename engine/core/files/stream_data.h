// Readable streams handed to decoders: six operations copied in by value and a data
// pointer that stands for an open file of the file-function table or for a block of
// memory. Decoders never see the file-function table itself.
//
// The memory streams are in memory_stream.cpp; the operation set over open files is in
// stream_functions.cpp, beside the table it forwards to.
#pragma once

#include <cstddef>
#include <cstdint>

struct StreamDataOps {
  int64_t (*tell)(void* data);                                                 // position in bytes
  int (*seek)(void* data, int64_t offset, int origin);                         // 0; origin 0 start, 1 current, 2 end
  size_t (*read)(void* buffer, size_t elementSize, size_t count, void* data);  // whole elements read
  int (*eof)(void* data);                                                      // non-zero once a read met the end
  int (*idle)(void* data);                                                     // 1 when no read is pending
  int (*close)(void* data);                                                    // 0
};

struct StreamData {
  StreamDataOps ops;
  void* data;
};

// A block of memory read as a stream. The bytes are not owned.
struct MemoryStream {
  const uint8_t* data;
  size_t size;
  size_t position;
  int endFlag;
};

// The operation set over open files of the current file-function table (the data
// pointer is the file value), and the one over MemoryStream records.
const StreamDataOps* GetFileStreamOps();
const StreamDataOps* GetMemStreamOps();

// A memory stream at position 0; null when the record cannot be allocated.
MemoryStream* OpenMemoryStream(const void* data, size_t size);
// Frees the record only.
int CloseMemoryStream(MemoryStream* stream);

// Convenience for decoders and tests: a StreamData over a memory block. Closing it
// (ops.close) frees the MemoryStream record. -1 when the record cannot be allocated.
int MakeMemoryStreamData(StreamData* out, const void* data, size_t size);
