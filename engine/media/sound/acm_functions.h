// The Audio Compression Manager as the converters use it: msacm32's entry points behind a
// table, so that the conversion code stays the same in both trees. On Windows
// LoadAcmFunctions fills it from "msacm32.dll" loaded by name; in the native tree there is
// no ACM, and tests install a decoder of their own.
#pragma once

#include <cstdint>

#include "engine/media/sound/sound_format.h"

struct AcmFunctions {
  // The size of the largest format record any installed codec uses; 0 when unknown.
  int (*maxFormatSize)();
  // A PCM format the codec can decode the source to (only the format tag is fixed). 0 or -1.
  int (*suggestPcm)(const SoundFormat* source, SoundFormat* pcm);
  // A non-real-time conversion stream from source to output. 0 or -1.
  int (*open)(const SoundFormat* source, const SoundFormat* output, void** stream);
  int (*close)(void* stream);
  // One conversion step over whole source blocks: prepares a header for the two buffers,
  // converts block-aligned and unprepares it. 0 with the bytes used of each, or -1 when
  // the header cannot be prepared or the conversion fails.
  int (*convert)(void* stream, const uint8_t* source, int sourceBytes, uint8_t* output, int outputBytes,
                 int* sourceUsed, int* outputUsed);
  // The output bytes of sourceBytes of source data. 0 or -1.
  int (*outputSize)(void* stream, int sourceBytes, int* outputBytes);
};

// The table, or null while the ACM is not loaded (then the ACM decoders refuse).
const AcmFunctions* GetAcmFunctions();
// Puts a table in place of the loaded one (null takes it away); for the tests' decoders.
void InstallAcmFunctions(const AcmFunctions* functions);
