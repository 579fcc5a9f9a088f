// Ogg Vorbis through vorbisfile, reading the converter's own copy of the caller's stream
// through callbacks. Both decoder variants are served by the one vorbisfile build.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/media/sound/sound_converter_kinds.h"
#include "engine/media/sound/vorbis_callbacks.h"

namespace {

// Holes (lost pages) are skipped; this many in a row end the data all the same.
const int kMaxHolesInARow = 256;

OggVorbis_File* FileOf(const SoundConverter* converter) { return static_cast<OggVorbis_File*>(converter->vorbis.file); }

}  // namespace

int OpenOggVorbisConverter(SoundConverter* converter) {
  const int bytesPerSample = converter->oggBytesPerSample;
  if (bytesPerSample != 1 && bytesPerSample != 2) return -1;
  OggVorbis_File* file = static_cast<OggVorbis_File*>(MemAllocZero(sizeof(OggVorbis_File), "vorbis", __LINE__));
  if (file == nullptr) return -1;
  if (ov_open_callbacks(&converter->stream, file, nullptr, 0, StreamVorbisCallbacks()) != 0) {
    MemFree(file);
    return -1;
  }
  const vorbis_info* info = ov_info(file, -1);
  const ogg_int64_t samples = ov_pcm_total(file, -1);
  const int64_t blockAlign = info != nullptr ? int64_t{info->channels} * bytesPerSample : 0;
  if (info == nullptr || info->channels <= 0 || info->rate <= 0 || samples < 0 || blockAlign * info->rate > INT32_MAX ||
      samples > INT32_MAX / blockAlign) {
    ov_clear(file);
    MemFree(file);
    return -1;
  }
  if (samples == 0) {
    // Whole headers and no audio: opened, it would be a sound of nothing that plays forever
    // when looped.
    LogWrite("Ogg Vorbis 変換で１サンプルも得られませんでした\n");
    ov_clear(file);
    MemFree(file);
    return -1;
  }
  converter->kind = kConverterOggVorbis;
  converter->vorbis.opened = 1;
  converter->vorbis.file = file;
  converter->vorbis.bytesPerSample = bytesPerSample;
  converter->outputFormat = MakePcmSoundFormat(info->channels, static_cast<int>(info->rate), bytesPerSample * 8);
  converter->dataSize = static_cast<int>(samples * blockAlign);
  converter->blockSize = kOggVorbisBlockSize;
  return 0;
}

int ReadOggVorbisBlock(SoundConverter* converter) {
  const int bytesPerSample = converter->vorbis.bytesPerSample;
  for (int holes = 0; holes < kMaxHolesInARow; ++holes) {
    int section = 0;
    const long got = ov_read(FileOf(converter), reinterpret_cast<char*>(converter->block), kOggVorbisBlockSize, 0,
                             bytesPerSample, bytesPerSample == 1 ? 0 : 1, &section);
    if (got == OV_HOLE) continue;
    return got > 0 ? static_cast<int>(got) : 0;
  }
  return 0;
}

int SeekOggVorbisConverter(SoundConverter* converter, int64_t sample) {
  if (sample < 0) sample = 0;
  EmptyConverterBlock(converter);
  if (ov_pcm_seek(FileOf(converter), sample) != 0) return -1;
  converter->outputPosition = SampleToOutputBytes(converter, sample);
  return 0;
}

void CloseOggVorbisConverter(SoundConverter* converter) {
  if (converter->vorbis.opened) ov_clear(FileOf(converter));
  MemFree(converter->vorbis.file);
  converter->vorbis.file = nullptr;
  converter->vorbis.opened = 0;
}

int64_t GetOggVorbisPcmSize(const SoundConverter* converter) {
  const ogg_int64_t samples = ov_pcm_total(FileOf(converter), -1);
  if (samples < 0) return 0;
  return samples * converter->outputFormat.blockAlign;
}
