#include "engine/media/sound/pcm_float.h"

#include <cstring>

int16_t FloatSampleToPcm16(float sample) {
  const float scaled = sample * 32768.0f;
  if (!(scaled == scaled)) return 0;
  if (scaled >= 32767.0f) return 32767;
  if (scaled <= -32768.0f) return -32768;
  return static_cast<int16_t>(scaled);
}

int ConvertFloatSamplesToPcm16(const uint8_t* source, int count, int16_t* destination) {
  for (int i = 0; i < count; ++i) {
    uint32_t bits = uint32_t{source[4 * i]} | (uint32_t{source[4 * i + 1]} << 8) | (uint32_t{source[4 * i + 2]} << 16) |
                    (uint32_t{source[4 * i + 3]} << 24);
    float sample;
    std::memcpy(&sample, &bits, sizeof sample);
    destination[i] = FloatSampleToPcm16(sample);
  }
  return count;
}
