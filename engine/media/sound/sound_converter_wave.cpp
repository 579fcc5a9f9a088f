// WAVE files with PCM or 32-bit float samples, read straight from the stream.
#include <cstring>

#include "engine/core/base/mem_alloc.h"
#include "engine/media/image/image_loader_stream.h"
#include "engine/media/sound/pcm_float.h"
#include "engine/media/sound/riff_wave.h"
#include "engine/media/sound/sound_converter_kinds.h"

namespace {

bool IsFloatSource(const SoundConverter* converter) { return converter->wave.floatBuffer != nullptr; }

int SourceBlockAlign(const SoundConverter* converter) {
  return IsFloatSource(converter) ? 4 * converter->outputFormat.channels : converter->outputFormat.blockAlign;
}

}  // namespace

int OpenWaveConverter(SoundConverter* converter) {
  RiffWaveLayout layout;
  uint8_t* chunk = nullptr;
  if (WalkRiffWave(&converter->stream, &layout, &chunk) != 0) return -1;
  SoundFormat source;
  std::memcpy(&source, chunk, sizeof source);
  SoundFormat output;
  uint8_t* floatBuffer = nullptr;
  int floatBufferSize = 0;
  int sourceBlockAlign = 0;
  if (source.formatTag == kSoundFormatPcm) {
    if (NormalisePcmWaveFormat(chunk, layout.formatChunkSize, &output) != 0) {
      MemFree(chunk);
      return -1;
    }
    sourceBlockAlign = output.blockAlign;
  } else if (source.formatTag == kSoundFormatFloat) {
    sourceBlockAlign = 4 * source.channels;
    const int64_t bytesPerSecond = int64_t{sourceBlockAlign} * source.samplesPerSec;
    if (source.bitsPerSample != 32 || source.blockAlign != sourceBlockAlign ||
        bytesPerSecond > kMaxWaveBytesPerSecond) {
      MemFree(chunk);
      return -1;
    }
    output = MakePcmSoundFormat(source.channels, static_cast<int>(source.samplesPerSec), 16);
    floatBufferSize = static_cast<int>(bytesPerSecond);
    floatBuffer =
        static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(floatBufferSize), "sound_converter_wave", __LINE__));
    if (floatBuffer == nullptr) {
      MemFree(chunk);
      return -1;
    }
  } else {
    MemFree(chunk);
    return -1;
  }
  converter->kind = kConverterWave;
  converter->formatChunkPosition = layout.formatChunkPosition;
  converter->formatChunkSize = layout.formatChunkSize;
  converter->dataStart = layout.dataStart;
  // Whole sample frames only: a torn last frame would shift every channel after it.
  converter->dataSize = layout.dataSize - layout.dataSize % sourceBlockAlign;
  converter->outputFormat = output;
  converter->wave.sourceFormat = chunk;
  converter->wave.floatBuffer = floatBuffer;
  converter->wave.floatBufferSize = floatBufferSize;
  converter->blockSize = static_cast<int>(output.avgBytesPerSec);
  return 0;
}

int ReadWaveBlock(SoundConverter* converter) {
  StreamData* stream = &converter->stream;
  const int64_t position = StreamTell(stream);
  if (position < converter->dataStart) return 0;
  const int64_t remaining = converter->dataSize - (position - converter->dataStart);
  if (remaining <= 0) return 0;
  if (!IsFloatSource(converter)) {
    const int64_t want = remaining < converter->blockSize ? remaining : converter->blockSize;
    return static_cast<int>(stream->ops.read(converter->block, 1, static_cast<size_t>(want), stream->data));
  }
  const int64_t want = remaining < converter->wave.floatBufferSize ? remaining : converter->wave.floatBufferSize;
  const size_t got = stream->ops.read(converter->wave.floatBuffer, 1, static_cast<size_t>(want), stream->data);
  const int frames = static_cast<int>(got / static_cast<size_t>(SourceBlockAlign(converter)));
  const int channels = converter->outputFormat.channels;
  ConvertFloatSamplesToPcm16(converter->wave.floatBuffer, frames * channels,
                             reinterpret_cast<int16_t*>(converter->block));
  return frames * converter->outputFormat.blockAlign;
}

int SeekWaveConverter(SoundConverter* converter, int64_t sample) {
  const int sourceAlign = SourceBlockAlign(converter);
  const int64_t frames = converter->dataSize / sourceAlign;
  if (sample < 0) sample = 0;
  if (sample > frames) sample = frames;
  converter->stream.ops.seek(converter->stream.data, converter->dataStart + sample * sourceAlign, 0);
  converter->outputPosition = SampleToOutputBytes(converter, sample);
  EmptyConverterBlock(converter);
  return 0;
}

void CloseWaveConverter(SoundConverter* converter) {
  MemFree(converter->wave.floatBuffer);
  MemFree(converter->wave.sourceFormat);
  converter->wave.floatBuffer = nullptr;
  converter->wave.sourceFormat = nullptr;
}

int64_t GetWaveConverterSize(const SoundConverter* converter) {
  return int64_t{converter->dataSize} / SourceBlockAlign(converter) * converter->outputFormat.blockAlign;
}
