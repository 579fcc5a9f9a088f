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

int64_t SoundBytesToMilliseconds(int64_t bytes, const SoundFormat& format) {
  if (format.blockAlign == 0 || format.samplesPerSec == 0) return 0;
  const int64_t samples = bytes / format.blockAlign;
  return samples * 1000 / format.samplesPerSec;
}
