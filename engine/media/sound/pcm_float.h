// 32-bit IEEE float samples to 16-bit signed PCM.
#pragma once

#include <cstdint>

// The sample x 32768, truncated toward zero and clamped to -32768..32767 (1.0 gives 32767,
// -1.0 gives -32768); NaN gives 0.
int16_t FloatSampleToPcm16(float sample);

// Converts count little-endian float samples at source into 16-bit samples. Returns count.
int ConvertFloatSamplesToPcm16(const uint8_t* source, int count, int16_t* destination);
