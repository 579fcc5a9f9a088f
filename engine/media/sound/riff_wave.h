// The chunk layout of a RIFF WAVE file: where its "fmt " chunk and its sample data are.
#pragma once

#include <cstdint>

#include "engine/core/files/stream_data.h"
#include "engine/media/sound/sound_format.h"

// The largest "fmt " chunk taken: the format record and as many extra bytes as its
// 16-bit extra-size field can announce.
const int kMaxWaveFormatChunkSize = 18 + 0xFFFF;

// Sample data beyond this rate is refused: no real format comes near it (768 kHz x 8
// channels x 4 bytes is under a half), and a rate read from a damaged header must not size
// a buffer of gigabytes.
const int64_t kMaxWaveBytesPerSecond = int64_t{1} << 26;

struct RiffWaveLayout {
  int formatChunkPosition;  // stream position of the "fmt " chunk's body
  int formatChunkSize;
  int dataStart;  // stream position of the first sample byte
  int dataSize;   // the "data" chunk's size, clamped to the bytes the stream holds
};

// Walks the chunks from the stream's start: "RIFF", "WAVE", an optional "bext" chunk, then
// the "fmt " chunk (no other chunk may come first), then any chunks up to "data". Every
// skipped chunk is rounded up to an even size. A data size larger than the bytes present,
// or the placeholders 0 and 0xFFFFFFFF that streaming writers leave, becomes the bytes
// present. On success *formatBytes is a MemAlloc block holding the "fmt " chunk,
// zero-filled to at least 18 bytes (the caller frees it), and the stream stands at the
// data start. -1 (nothing allocated) when the bytes are no such file, the "fmt " chunk is
// shorter than 16 bytes or longer than kMaxWaveFormatChunkSize, the format names zero
// channels, rate, block align or average bytes, or the end comes before "data".
int WalkRiffWave(StreamData* stream, RiffWaveLayout* layout, uint8_t** formatBytes);

// For a PCM "fmt " chunk: the format with the bits per sample derived from the block align
// when the chunk is shorter than 18 bytes, the extra size then 0 and the average bytes
// per second made block align x rate. -1 when the block align is not channels x whole bytes
// per sample of 8 to 32 bits, or the rate exceeds kMaxWaveBytesPerSecond.
int NormalisePcmWaveFormat(const uint8_t* chunk, int chunkSize, SoundFormat* format);
