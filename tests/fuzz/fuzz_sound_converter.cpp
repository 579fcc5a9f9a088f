// The sound converter's readers over arbitrary bytes: the RIFF WAVE walk and its PCM and
// float decoding, the MP3 frame scan, and Ogg Vorbis through the stream callbacks; for
// what opens, reads in uneven pieces, seeks forward and back, and the whole-sound
// conversion when the sound is small.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "engine/core/files/stream_data.h"
#include "engine/media/sound/mp3_stream_scan.h"
#include "engine/media/sound/sound_converter.h"

namespace {

// Reading stops after this much PCM: a tiny file may announce hours.
const int kReadLimit = 1 << 20;
const int64_t kWholeLimit = 1 << 22;

void Exercise(SoundConverter* converter) {
  std::vector<uint8_t> buffer(7777);
  int total = 0;
  for (int piece : {1, 3, 1000, 7777, 4096}) {
    const int n = ReadSoundConverter(converter, buffer.data(), piece);
    if (n <= 0) break;
    total += n;
  }
  while (total < kReadLimit) {
    const int n = ReadSoundConverter(converter, buffer.data(), 7777);
    if (n <= 0) break;
    total += n;
  }
  for (int64_t sample : {int64_t{5}, int64_t{100000}, int64_t{0}, int64_t{-3}, int64_t{3}, int64_t{1} << 40}) {
    SeekSoundConverter(converter, sample);
    ReadSoundConverter(converter, buffer.data(), 999);
  }
  if (GetSoundConverterSize(converter) <= kWholeLimit) {
    SoundFormat format;
    uint8_t* pcm = nullptr;
    int size = 0;
    if (ConvertSoundToMemory(converter, &format, &pcm, &size) == 0) MemFree(pcm);
  }
}

void TryDecoder(const uint8_t* data, size_t size, int exclusion, int bytesPerSample) {
  StreamData stream;
  if (MakeMemoryStreamData(&stream, data, size) != 0) return;
  SoundConverter converter;
  if (OpenSoundConverter(&converter, &stream, exclusion, bytesPerSample, 0) == 0) {
    Exercise(&converter);
    CloseSoundConverter(&converter);
  }
  stream.ops.close(stream.data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each reader on its own, so that one taking the bytes does not hide the others.
  TryDecoder(data, size, ~kExcludeWave, 2);
  TryDecoder(data, size, ~kExcludeOggVorbis, size % 2 == 0 ? 2 : 1);
  StreamData stream;
  if (MakeMemoryStreamData(&stream, data, size) == 0) {
    Mp3ScanResult scan;
    ScanMp3Stream(&stream, &scan);
    stream.ops.close(stream.data);
  }
  return 0;
}
