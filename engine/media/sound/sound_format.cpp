#include "engine/media/sound/sound_format.h"

SoundFormat MakePcmSoundFormat(int channels, int samplesPerSec, int bitsPerSample) {
  SoundFormat format = {};
  format.formatTag = kSoundFormatPcm;
  format.channels = static_cast<uint16_t>(channels);
  format.samplesPerSec = static_cast<uint32_t>(samplesPerSec);
  format.bitsPerSample = static_cast<uint16_t>(bitsPerSample);
  format.blockAlign = static_cast<uint16_t>(channels * (bitsPerSample / 8));
  format.avgBytesPerSec = format.blockAlign * format.samplesPerSec;
  format.extraSize = 0;
  return format;
}

int PcmOutputFormatOf(const SoundFormat& delivered, SoundFormat* out) {
  if (delivered.formatTag != kSoundFormatPcm || delivered.channels == 0 || delivered.samplesPerSec == 0 ||
      delivered.blockAlign == 0) {
    return -1;
  }
  SoundFormat format = {};
  format.formatTag = kSoundFormatPcm;
  format.channels = delivered.channels;
  format.samplesPerSec = delivered.samplesPerSec;
  format.blockAlign = delivered.blockAlign;
  format.avgBytesPerSec = uint32_t{delivered.blockAlign} * delivered.samplesPerSec;
  format.bitsPerSample = static_cast<uint16_t>(delivered.blockAlign * 8 / delivered.channels);
  format.extraSize = 0;
  *out = format;
  return 0;
}

int64_t SoundBytesToMilliseconds(int64_t bytes, const SoundFormat& format) {
  if (format.blockAlign == 0 || format.samplesPerSec == 0) return 0;
  const int64_t samples = bytes / format.blockAlign;
  return samples * 1000 / format.samplesPerSec;
}
