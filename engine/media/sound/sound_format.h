// The PCM and compressed sound formats the converters and the sound buffers speak of, laid
// out byte for byte as the platform's WAVEFORMATEX (18 bytes, packed), so that a format
// read from a file or handed to the platform is the same bytes in both trees.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct SoundFormat {
  uint16_t formatTag;  // 1 PCM, 3 IEEE float, 85 MPEG Layer-3, others compressed
  uint16_t channels;
  uint32_t samplesPerSec;
  uint32_t avgBytesPerSec;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
  uint16_t extraSize;  // bytes of format-specific data that follow
};
#pragma pack(pop)
static_assert(sizeof(SoundFormat) == 18, "the platform's format record is 18 bytes");

const int kSoundFormatPcm = 1;
const int kSoundFormatFloat = 3;
const int kSoundFormatMpegLayer3 = 85;

// A PCM format of the given shape: block align channels x bytes per sample, average
// bytes block align x rate, no extra bytes.
SoundFormat MakePcmSoundFormat(int channels, int samplesPerSec, int bitsPerSample);

// The PCM format a converter hands out for PCM a platform decoder delivered: the same
// channels, rate and block align, average bytes block align x rate, bits per sample block
// align x 8 / channels, no extra bytes. 0, or -1 for a delivered format that is not PCM
// or has no channels, rate or block align.
int PcmOutputFormatOf(const SoundFormat& delivered, SoundFormat* out);

// Milliseconds of a byte count of the format's PCM: whole samples (bytes / block align)
// x 1000 / rate, a 64-bit product truncated; 0 for a format without rate or block align.
int64_t SoundBytesToMilliseconds(int64_t bytes, const SoundFormat& format);
