#include "engine/media/sound/riff_wave.h"

#include <cstring>

#include "engine/core/base/mem_alloc.h"
#include "engine/media/image/image_loader_stream.h"

namespace {

const int kChunkHeaderSize = 8;
const int kPcmFormatChunkSize = 16;

struct ChunkHeader {
  char id[4];
  uint32_t size;
};

bool ReadChunkHeader(StreamData* stream, ChunkHeader* header) {
  uint8_t bytes[kChunkHeaderSize];
  if (!StreamReadExact(stream, bytes, sizeof bytes)) return false;
  std::memcpy(header->id, bytes, 4);
  header->size = LoadLe32(bytes + 4);
  return true;
}

bool IsChunk(const ChunkHeader& header, const char* id) { return std::memcmp(header.id, id, 4) == 0; }

// Past the chunk's body and its pad byte.
bool SkipChunk(StreamData* stream, uint32_t size) {
  const int64_t target = StreamTell(stream) + ((int64_t{size} + 1) & ~int64_t{1});
  return StreamSeekTo(stream, target);
}

bool HasZeroField(const SoundFormat& format) {
  return format.channels == 0 || format.samplesPerSec == 0 || format.blockAlign == 0 || format.avgBytesPerSec == 0;
}

}  // namespace

int WalkRiffWave(StreamData* stream, RiffWaveLayout* layout, uint8_t** formatBytes) {
  const int64_t fileSize = MeasureStreamFromStart(stream);
  if (fileSize < 0 || fileSize > INT32_MAX) return -1;
  ChunkHeader header;
  uint8_t wave[4];
  if (!ReadChunkHeader(stream, &header) || !IsChunk(header, "RIFF")) return -1;
  if (!StreamReadExact(stream, wave, sizeof wave) || std::memcmp(wave, "WAVE", 4) != 0) return -1;
  if (!ReadChunkHeader(stream, &header)) return -1;
  if (IsChunk(header, "bext")) {
    if (!SkipChunk(stream, header.size) || !ReadChunkHeader(stream, &header)) return -1;
  }
  if (!IsChunk(header, "fmt ")) return -1;
  if (header.size < kPcmFormatChunkSize || header.size > static_cast<uint32_t>(kMaxWaveFormatChunkSize)) return -1;
  const int chunkSize = static_cast<int>(header.size);
  const int64_t chunkPosition = StreamTell(stream);
  const size_t blockSize = chunkSize < static_cast<int>(sizeof(SoundFormat)) ? sizeof(SoundFormat) : chunkSize;
  uint8_t* chunk = static_cast<uint8_t*>(MemAllocZero(blockSize, "riff_wave", __LINE__));
  if (chunk == nullptr) return -1;
  SoundFormat format;
  bool ok = StreamReadExact(stream, chunk, static_cast<size_t>(chunkSize));
  if (ok) {
    std::memcpy(&format, chunk, sizeof format);
    ok = !HasZeroField(format) && (chunkSize % 2 == 0 || StreamSeekTo(stream, StreamTell(stream) + 1));
  }
  while (ok) {
    if (!ReadChunkHeader(stream, &header)) {
      ok = false;
      break;
    }
    if (IsChunk(header, "data")) break;
    ok = SkipChunk(stream, header.size);
  }
  if (!ok) {
    MemFree(chunk);
    return -1;
  }
  const int64_t dataStart = StreamTell(stream);
  const int64_t present = fileSize - dataStart;
  int64_t dataSize = header.size;
  if (dataSize == 0 || dataSize == 0xFFFFFFFF || dataSize > present) dataSize = present;
  layout->formatChunkPosition = static_cast<int>(chunkPosition);
  layout->formatChunkSize = chunkSize;
  layout->dataStart = static_cast<int>(dataStart);
  layout->dataSize = static_cast<int>(dataSize);
  *formatBytes = chunk;
  return 0;
}

int NormalisePcmWaveFormat(const uint8_t* chunk, int chunkSize, SoundFormat* format) {
  SoundFormat f;
  std::memcpy(&f, chunk, sizeof f);
  if (f.channels == 0 || f.blockAlign % f.channels != 0) return -1;
  const int bytesPerSample = f.blockAlign / f.channels;
  if (chunkSize < static_cast<int>(sizeof(SoundFormat))) {
    f.bitsPerSample = static_cast<uint16_t>(bytesPerSample * 8);
    f.extraSize = 0;
  }
  if (bytesPerSample < 1 || bytesPerSample > 4 || (f.bitsPerSample + 7) / 8 != bytesPerSample) return -1;
  if (int64_t{f.blockAlign} * f.samplesPerSec > kMaxWaveBytesPerSecond) return -1;
  f.avgBytesPerSec = f.blockAlign * f.samplesPerSec;
  *format = f;
  return 0;
}
