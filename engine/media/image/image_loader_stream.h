// Small helpers the image-file readers share: measured, bounded reads from a stream,
// little-endian fields, size-checked buffers and the refusal message of a reader that
// recognised its file but found it broken.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/files/stream_data.h"

// The stream's length, leaving it at position 0; -1 when it cannot be measured.
int64_t MeasureStreamFromStart(StreamData* stream);
// Bytes from the current position to the end, the position unchanged; -1 on failure.
int64_t MeasureStreamRemaining(StreamData* stream);

int64_t StreamTell(StreamData* stream);
// true when the position is now offset (from the start).
bool StreamSeekTo(StreamData* stream, int64_t offset);
// Exactly count bytes, as one element; 0 bytes always succeed.
bool StreamReadExact(StreamData* stream, void* buffer, size_t count);

inline uint16_t LoadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t LoadLe32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline int32_t LoadLe32Signed(const uint8_t* p) { return static_cast<int32_t>(LoadLe32(p)); }

// A MemAlloc buffer of bytes bytes (at least 1), or null when the size is negative,
// beyond kMaxPixelImageBytes or refused by the heap.
uint8_t* AllocImageBuffer(int64_t bytes, const char* source, int line);

// Writes "<format>ファイルを読み込めません：<reason>" to the log; returns -1.
int RefuseImageFile(const char* format, const char* reason);
