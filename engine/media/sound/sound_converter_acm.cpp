// Compressed WAVE and MP3 through the Audio Compression Manager. The whole source data is
// held in memory and converted step by step; a second conversion stream waits at its start
// so that a backward seek need not wait for a stream to be reopened first.
#include <cstring>

#include "engine/core/base/mem_alloc.h"
#include "engine/media/image/image_loader_stream.h"
#include "engine/media/sound/acm_functions.h"
#include "engine/media/sound/mp3_stream_scan.h"
#include "engine/media/sound/riff_wave.h"
#include "engine/media/sound/sound_converter_kinds.h"

namespace {

// The MPEG Layer-3 format record: the common 18 bytes and 12 of its own.
const int kMp3FormatSize = 30;
const int kMp3CodecDelay = 700;

void StoreLe16(uint8_t* p, int value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

void StoreLe32(uint8_t* p, uint32_t value) {
  StoreLe16(p, static_cast<int>(value & 0xFFFF));
  StoreLe16(p + 2, static_cast<int>(value >> 16));
}

const SoundFormat* SourceFormatOf(const SoundConverter* converter) {
  return reinterpret_cast<const SoundFormat*>(converter->acm.sourceFormat);
}

void ReleaseAcmState(const AcmFunctions* acm, AcmDecoderState* state) {
  if (acm != nullptr && state->stream != nullptr) acm->close(state->stream);
  if (acm != nullptr && state->spareStream != nullptr) acm->close(state->spareStream);
  MemFree(state->sourceFormat);
  MemFree(state->sourceData);
  MemFree(state->spareOutput);
  std::memset(state, 0, sizeof *state);
}

// The steps common to WAVE and MP3 once the source format and the data's place are known:
// the output format, the source data in memory and the two conversion streams. The source
// format block becomes the converter's; on failure everything is released.
int OpenAcmStreams(SoundConverter* converter, uint8_t* sourceFormat, int blockNumerator, int blockDenominator) {
  const AcmFunctions* acm = GetAcmFunctions();
  AcmDecoderState* state = &converter->acm;
  std::memset(state, 0, sizeof *state);
  state->sourceFormat = sourceFormat;
  const SoundFormat* source = SourceFormatOf(converter);
  SoundFormat output = {};
  output.formatTag = kSoundFormatPcm;
  if (acm->suggestPcm(source, &output) != 0 || output.formatTag != kSoundFormatPcm || output.blockAlign == 0 ||
      output.avgBytesPerSec == 0 || output.avgBytesPerSec > kMaxWaveBytesPerSecond) {
    ReleaseAcmState(acm, state);
    return -1;
  }
  state->sourceSize = converter->dataSize;
  state->sourceData = static_cast<uint8_t*>(
      MemAlloc(static_cast<size_t>(state->sourceSize > 0 ? state->sourceSize : 1), "acm", __LINE__));
  bool ok = state->sourceData != nullptr && StreamSeekTo(&converter->stream, converter->dataStart) &&
            StreamReadExact(&converter->stream, state->sourceData, static_cast<size_t>(state->sourceSize)) &&
            StreamSeekTo(&converter->stream, converter->dataStart);
  ok = ok && acm->open(source, &output, &state->stream) == 0;
  ok = ok && acm->open(source, &output, &state->spareStream) == 0;
  const int64_t blockSize = int64_t{output.avgBytesPerSec} * blockNumerator / blockDenominator;
  if (ok) {
    state->spareOutput = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(blockSize), "acm", __LINE__));
    ok = state->spareOutput != nullptr;
  }
  if (!ok) {
    ReleaseAcmState(acm, state);
    return -1;
  }
  // A format whose blocks are larger than a step would convert nothing in a step.
  state->stepBytes = source->blockAlign > kAcmStepBytes ? source->blockAlign : kAcmStepBytes;
  state->sourcePosition = 0;
  converter->kind = kConverterAcm;
  converter->outputFormat = output;
  converter->blockSize = static_cast<int>(blockSize);
  return 0;
}

}  // namespace

int OpenAcmWaveConverter(SoundConverter* converter) {
  if (GetAcmFunctions() == nullptr) return -1;
  RiffWaveLayout layout;
  uint8_t* chunk = nullptr;
  if (WalkRiffWave(&converter->stream, &layout, &chunk) != 0) return -1;
  SoundFormat source;
  std::memcpy(&source, chunk, sizeof source);
  if (source.formatTag == kSoundFormatPcm) {
    if (NormalisePcmWaveFormat(chunk, layout.formatChunkSize, &source) != 0) {
      MemFree(chunk);
      return -1;
    }
    std::memcpy(chunk, &source, sizeof source);
  }
  converter->formatChunkPosition = layout.formatChunkPosition;
  converter->formatChunkSize = layout.formatChunkSize;
  converter->dataStart = layout.dataStart;
  converter->dataSize = layout.dataSize;
  if (OpenAcmStreams(converter, chunk, 1, 1) != 0) return -1;
  converter->acm.totalSamples = -1;
  return 0;
}

int OpenMp3AcmConverter(SoundConverter* converter) {
  const AcmFunctions* acm = GetAcmFunctions();
  if (acm == nullptr) return -1;
  Mp3ScanResult scan;
  if (ScanMp3Stream(&converter->stream, &scan) != 0) return -1;
  const int dataSize = scan.dataEnd - scan.dataStart;
  if (dataSize <= 0) return -1;

  int formatSize = acm->maxFormatSize();
  if (formatSize < kMp3FormatSize) formatSize = kMp3FormatSize;
  uint8_t* format = static_cast<uint8_t*>(MemAllocZero(static_cast<size_t>(formatSize), "acm", __LINE__));
  if (format == nullptr) return -1;
  const Mp3FrameHeader& first = scan.first;
  StoreLe16(format + 0, kSoundFormatMpegLayer3);
  StoreLe16(format + 2, first.channels);
  StoreLe32(format + 4, static_cast<uint32_t>(first.sampleRate));
  StoreLe32(format + 8, static_cast<uint32_t>(first.bitrate * 1000 / 8));
  StoreLe16(format + 12, 1);   // block align
  StoreLe16(format + 14, 0);   // bits per sample
  StoreLe16(format + 16, 12);  // extra size
  StoreLe16(format + 18, 1);   // MPEG id
  StoreLe32(format + 20, static_cast<uint32_t>(first.padding));
  StoreLe16(format + 24, first.frameLength);  // block size
  StoreLe16(format + 26, 1);                  // frames per block
  StoreLe16(format + 28, kMp3CodecDelay);

  converter->dataStart = scan.dataStart;
  converter->dataSize = dataSize;
  if (OpenAcmStreams(converter, format, 4, 3) != 0) return -1;
  converter->acm.totalSamples = scan.totalSamples;
  return 0;
}

int ReadAcmBlock(SoundConverter* converter) {
  AcmDecoderState* state = &converter->acm;
  const AcmFunctions* acm = GetAcmFunctions();
  if (acm == nullptr || state->sourcePosition >= state->sourceSize) return 0;
  int step = state->sourceSize - state->sourcePosition;
  if (step > state->stepBytes) step = state->stepBytes;
  int sourceUsed = 0;
  int outputUsed = 0;
  if (acm->convert(state->stream, state->sourceData + state->sourcePosition, step, converter->block,
                   converter->blockSize, &sourceUsed, &outputUsed) != 0) {
    return 0;
  }
  if (sourceUsed < 0) sourceUsed = 0;
  if (sourceUsed > step) sourceUsed = step;
  state->sourcePosition += sourceUsed;
  if (outputUsed <= 0) {
    state->sourcePosition = state->sourceSize;
    return 0;
  }
  return outputUsed < converter->blockSize ? outputUsed : converter->blockSize;
}

int SeekAcmConverter(SoundConverter* converter, int64_t sample) {
  AcmDecoderState* state = &converter->acm;
  const AcmFunctions* acm = GetAcmFunctions();
  if (acm == nullptr) return -1;
  const int target = SampleToOutputBytes(converter, sample);
  if (target < converter->outputPosition) {
    // Start again on the spare stream, which has converted nothing yet; the used one is
    // reopened to become the next spare.
    void* used = state->stream;
    if (state->spareStream == nullptr &&
        acm->open(SourceFormatOf(converter), &converter->outputFormat, &state->spareStream) != 0) {
      state->spareStream = nullptr;
      return -1;
    }
    state->stream = state->spareStream;
    state->spareStream = nullptr;
    acm->close(used);
    if (acm->open(SourceFormatOf(converter), &converter->outputFormat, &state->spareStream) != 0) {
      state->spareStream = nullptr;
    }
    state->sourcePosition = 0;
    converter->outputPosition = 0;
    EmptyConverterBlock(converter);
  }
  while (target > converter->outputPosition + converter->blockBytesLeft) {
    converter->outputPosition += converter->blockBytesLeft;
    EmptyConverterBlock(converter);
    const int got = ReadAcmBlock(converter);
    if (got <= 0) {
      converter->endOfData = 1;
      return 0;
    }
    converter->blockBytesLeft = got;
  }
  const int advance = target - converter->outputPosition;
  converter->blockReadOffset += advance;
  converter->blockBytesLeft -= advance;
  converter->outputPosition = target;
  return 0;
}

void CloseAcmConverter(SoundConverter* converter) { ReleaseAcmState(GetAcmFunctions(), &converter->acm); }

int64_t GetAcmConverterSize(const SoundConverter* converter) {
  const AcmDecoderState* state = &converter->acm;
  if (state->totalSamples >= 0) return state->totalSamples * converter->outputFormat.blockAlign;
  const AcmFunctions* acm = GetAcmFunctions();
  int bytes = 0;
  if (acm == nullptr || acm->outputSize(state->stream, state->sourceSize, &bytes) != 0 || bytes < 0) return 0;
  return bytes;
}
