// What the sound system needs of the platform: buffers that play PCM (DirectSound's
// secondary buffers on Windows) and the window's message pump, behind one table of
// functions. The Windows start-up installs DirectSound's; tests install a device of their
// own, so the sound system's logic runs and is tested in both trees.
#pragma once

#include <cstdint>

#include "engine/media/sound/sound_format.h"

// Buffer flags, with the platform's values.
const uint32_t kSoundBufferPrimary = 0x1;
const uint32_t kSoundBufferStatic = 0x2;
const uint32_t kSoundBufferCtrlFrequency = 0x20;
const uint32_t kSoundBufferCtrlPan = 0x40;
const uint32_t kSoundBufferCtrlVolume = 0x80;
const uint32_t kSoundBufferGlobalFocus = 0x8000;
const uint32_t kSoundBufferGetCurrentPosition2 = 0x10000;

// Status bits.
const uint32_t kSoundStatusPlaying = 0x1;
const uint32_t kSoundStatusLooping = 0x4;

// Volumes in hundredths of a decibel, pans from left to right.
const int kSoundVolumeMin = -10000;
const int kSoundVolumeMax = 0;
const int kSoundPanLeft = -10000;
const int kSoundPanRight = 10000;

struct SoundBufferDesc {
  uint32_t flags;
  uint32_t bytes;
  SoundFormat format;
};

// Buffer operations give 0 or a negative platform result. A buffer is the platform's
// object, opaque here.
struct SoundDevice {
  int (*createBuffer)(const SoundBufferDesc* desc, void** buffer);
  int (*duplicateBuffer)(void* original, void** buffer);
  int (*releaseBuffer)(void* buffer);
  int (*play)(void* buffer, int looping);
  int (*stop)(void* buffer);
  int (*getStatus)(void* buffer, uint32_t* status);
  // Up to two regions of the buffer from offset (the second from offset 0 when the range
  // wraps); the second may come back null and 0.
  int (*lock)(void* buffer, uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
              uint32_t* secondBytes);
  int (*unlock)(void* buffer, void* first, uint32_t firstBytes, void* second, uint32_t secondBytes);
  int (*setFrequency)(void* buffer, uint32_t samplesPerSecond);
  int (*setPan)(void* buffer, int pan);
  int (*setVolume)(void* buffer, int volume);
  int (*getPosition)(void* buffer, uint32_t* playCursor, uint32_t* writeCursor);
  int (*setPosition)(void* buffer, uint32_t playCursor);

  // The window: one pass of the library's message pump (0, -1 once the program must
  // quit), whether the window is active, and the wait of drawing and playing calls while
  // it is not.
  int (*pumpMessages)();
  int (*isWindowActive)();
  void (*waitWhileInactive)();
};
