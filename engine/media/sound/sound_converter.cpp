#include "engine/media/sound/sound_converter.h"

#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/media/sound/sound_converter_kinds.h"

namespace {

typedef int (*OpenDecoder)(SoundConverter* converter);

struct DecoderChoice {
  int exclusionBit;
  OpenDecoder open;
};

// In the order they are tried; WAVE is checked before the decoders that would also take it.
const DecoderChoice kDecoders[] = {
    {kExcludeWave, OpenWaveConverter},
    {kExcludeAcmWave, OpenAcmWaveConverter},
    {kExcludeOggVorbis, OpenOggVorbisConverter},
    {kExcludeMp3Acm, OpenMp3AcmConverter},
    {kExcludeMp3DirectShow, OpenDirectShowMp3Converter},
};

void ReleaseDecoder(SoundConverter* converter) {
  switch (converter->kind) {
    case kConverterWave:
      CloseWaveConverter(converter);
      break;
    case kConverterAcm:
      CloseAcmConverter(converter);
      break;
    case kConverterOggVorbis:
      CloseOggVorbisConverter(converter);
      break;
    case kConverterPcmInMemory:
      ClosePcmMemoryConverter(converter);
      break;
  }
}

int ReadBlockOfKind(SoundConverter* converter) {
  switch (converter->kind) {
    case kConverterWave:
      return ReadWaveBlock(converter);
    case kConverterAcm:
      return ReadAcmBlock(converter);
    case kConverterOggVorbis:
      return ReadOggVorbisBlock(converter);
    case kConverterPcmInMemory:
      return ReadPcmMemoryBlock(converter);
  }
  return 0;
}

int SeekKind(SoundConverter* converter, int64_t sample) {
  switch (converter->kind) {
    case kConverterWave:
      return SeekWaveConverter(converter, sample);
    case kConverterAcm:
      return SeekAcmConverter(converter, sample);
    case kConverterOggVorbis:
      return SeekOggVorbisConverter(converter, sample);
    case kConverterPcmInMemory:
      return SeekPcmMemoryConverter(converter, sample);
  }
  return -1;
}

int FinishOpen(SoundConverter* converter) {
  converter->block = static_cast<uint8_t*>(
      MemAlloc(static_cast<size_t>(converter->blockSize > 0 ? converter->blockSize : 1), "sound_converter", __LINE__));
  if (converter->block == nullptr) {
    ReleaseDecoder(converter);
    return -1;
  }
  converter->blockBytesLeft = 0;
  converter->blockReadOffset = 0;
  converter->outputPosition = 0;
  converter->endOfData = 0;
  converter->initialised = 1;
  return 0;
}

// Whether a decoder that was given data made nothing of it: the ACM's first step is
// converted, and the block then waits in the converter for the first read. A codec that
// needs more than the one frame a file holds would otherwise give a sound that announces
// its length and plays nothing. (An empty WAVE data chunk, given nothing, stays a sound of
// silence.)
int MakesNothingOfItsData(SoundConverter* converter) {
  if (converter->kind != kConverterAcm || converter->acm.sourceSize <= 0) return 0;
  const int got = ReadBlockOfKind(converter);
  if (got <= 0 || got < static_cast<int>(converter->outputFormat.blockAlign)) return 1;
  converter->blockBytesLeft = got;
  converter->blockReadOffset = 0;
  return 0;
}

}  // namespace

int SampleToOutputBytes(const SoundConverter* converter, int64_t sample) {
  if (sample < 0) sample = 0;
  const int64_t bytes = sample * converter->outputFormat.blockAlign;
  if (sample > INT32_MAX || bytes > INT32_MAX) return INT32_MAX - INT32_MAX % (converter->outputFormat.blockAlign | 1);
  return static_cast<int>(bytes);
}

void EmptyConverterBlock(SoundConverter* converter) {
  converter->blockBytesLeft = 0;
  converter->blockReadOffset = 0;
}

int OpenSoundConverter(SoundConverter* converter, const StreamData* stream, int exclusionFlags, int oggBytesPerSample,
                       int oggVariant) {
  auto reset = [&] {
    std::memset(converter, 0, sizeof *converter);
    converter->oggBytesPerSample = oggBytesPerSample;
    converter->oggVariant = oggVariant;
    converter->stream = *stream;
  };
  reset();
  converter->stream.ops.seek(converter->stream.data, 0, 0);
  int madeNothing = 0;
  for (const DecoderChoice& decoder : kDecoders) {
    if ((exclusionFlags & decoder.exclusionBit) != 0) continue;
    if (decoder.open(converter) == 0) {
      if (FinishOpen(converter) != 0) return -1;
      if (!MakesNothingOfItsData(converter)) return 0;
      // The next decoder may do better with the same file.
      madeNothing = 1;
      CloseSoundConverter(converter);
      reset();
    }
    converter->stream.ops.seek(converter->stream.data, 0, 0);
  }
  if (madeNothing) LogPrintf("音声データを変換しても１サンプルも得られませんでした");
  return -1;
}

int OpenPcmMemoryConverter(SoundConverter* converter, const SoundFormat& format, uint8_t* pcm, int size) {
  std::memset(converter, 0, sizeof *converter);
  if (format.formatTag != kSoundFormatPcm || format.blockAlign == 0 || format.avgBytesPerSec == 0 || size < 0) {
    MemFree(pcm);
    return -1;
  }
  converter->kind = kConverterPcmInMemory;
  converter->outputFormat = format;
  converter->memory.pcm = pcm;
  converter->memory.size = size;
  converter->memory.position = 0;
  converter->dataSize = size;
  converter->blockSize = static_cast<int>(format.avgBytesPerSec);
  return FinishOpen(converter);
}

int CloseSoundConverter(SoundConverter* converter) {
  if (!converter->initialised) return -1;
  MemFree(converter->block);
  converter->block = nullptr;
  ReleaseDecoder(converter);
  converter->initialised = 0;
  return 0;
}

int ReadSoundConverter(SoundConverter* converter, void* buffer, int bytes) {
  if (!converter->initialised) return -1;
  if (converter->endOfData || bytes <= 0) return 0;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  int delivered = 0;
  while (delivered < bytes) {
    if (converter->blockBytesLeft <= 0) {
      converter->blockReadOffset = 0;
      const int got = ReadBlockOfKind(converter);
      if (got <= 0) {
        converter->blockBytesLeft = 0;
        converter->endOfData = 1;
        return delivered;
      }
      converter->blockBytesLeft = got;
    }
    int copy = bytes - delivered;
    if (copy > converter->blockBytesLeft) copy = converter->blockBytesLeft;
    std::memcpy(out + delivered, converter->block + converter->blockReadOffset, static_cast<size_t>(copy));
    converter->blockReadOffset += copy;
    converter->blockBytesLeft -= copy;
    converter->outputPosition += copy;
    delivered += copy;
  }
  return delivered;
}

int SeekSoundConverter(SoundConverter* converter, int64_t sample) {
  if (!converter->initialised) return -1;
  const int64_t target = SampleToOutputBytes(converter, sample);
  const int64_t distance = target - converter->outputPosition;
  if (distance >= -kSeekToleranceBytes && distance <= kSeekToleranceBytes) return 0;
  const int result = SeekKind(converter, sample);
  converter->endOfData = 0;
  return result;
}

int64_t GetSoundConverterSize(const SoundConverter* converter) {
  switch (converter->kind) {
    case kConverterWave:
      return GetWaveConverterSize(converter);
    case kConverterAcm:
      return GetAcmConverterSize(converter);
    case kConverterOggVorbis:
      return GetOggVorbisPcmSize(converter);
    case kConverterPcmInMemory:
      return converter->memory.size;
  }
  return 0;
}

int GetSoundConverterFormat(const SoundConverter* converter, SoundFormat* format) {
  *format = converter->outputFormat;
  return 0;
}

int ConvertSoundToMemory(SoundConverter* converter, SoundFormat* format, uint8_t** pcm, int* size) {
  if (!converter->initialised) return -1;
  int64_t total = GetSoundConverterSize(converter);
  if (total < 0) total = 0;
  if (total > INT32_MAX) return -1;
  uint8_t* block =
      static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(total > 0 ? total : 1), "sound_converter", __LINE__));
  if (block == nullptr) return -1;
  // From the very start, whatever was read before: a seek within the tolerance would keep
  // what the block or the stream had already moved past.
  SeekKind(converter, 0);
  converter->endOfData = 0;
  int filled = 0;
  if (converter->kind == kConverterWave && converter->wave.floatBuffer == nullptr) {
    filled = static_cast<int>(converter->stream.ops.read(block, 1, static_cast<size_t>(total), converter->stream.data));
    converter->stream.ops.seek(converter->stream.data, converter->dataStart, 0);
  } else {
    filled = ReadSoundConverter(converter, block, static_cast<int>(total));
    if (filled < 0) filled = 0;
  }
  *format = converter->outputFormat;
  *pcm = block;
  *size = filled;
  return 0;
}
