// Sounds: handles (type 3) on whole sounds decoded to PCM at load, played through up to ten
// buffers so that a sound can overlap itself, or on stream sounds decoded while they play;
// volume, pan, frequency, play position and length; the one music sound that the game's
// music player uses. Every operation gives -1 while the sound system is off and for a
// handle that is not a live sound (or that is still loading).
//
// Where its functions are:
//   sound_load.cpp     loading
//   sound_play.cpp     playing, volume, position and length
//   single_sound.cpp   the single sound
//   sound_system.cpp   the load settings, from the system's defaults
#pragma once

#include "engine/media/sound/sound_device.h"

// Play types.
const int kPlayWait = 0;  // play once and return when the sound has ended
const int kPlayOnce = 1;  // play once and return at once (any type but 0 and 3)
const int kPlayLoop = 3;

// Create kinds.
const int kCreateWhole = 0;         // decode the whole sound into buffers
const int kCreateStreamMemory = 2;  // stream from a copy of the file image in memory
const int kCreateStreamFile = 3;    // stream from the file while it plays

const int kMaxSoundBuffers = 10;
// Sounds longer than this many seconds are streamed instead of decoded whole.
const int kStreamThresholdSeconds = 180;

struct SoundLoadSettings {
  int createKind;
  int exclusionFlags;  // of the converter's decoders
  int oggBytesPerSample;
  int oggVariant;
};

// The settings LoadSoundFile and PlaySingleSoundFile load with. 0.
int CaptureSoundLoadSettings(SoundLoadSettings* settings);

// A new sound handle, or -1. The buffer count (at most 10) is how many plays may overlap;
// the share handle is only passed to a stream sound (-1 for none).
int LoadSoundFile(const char* path, int bufferCount, int shareHandle);
// With the asynchronous flag (and not from a loading thread) the load is queued on the
// loading threads and the handle comes back at once, refused by every operation until the
// load has ended; a failed load deletes it.
int LoadSoundFileWithSettings(const SoundLoadSettings* settings, const char* path, int bufferCount, int shareHandle,
                              int asynchronous, int inLoaderThread);

// From-top 1 starts from the beginning; 0 continues where the sound stands and leaves a
// playing sound alone. 0, or -1.
int PlaySoundHandle(int handle, int playType, int fromTop);
int StopSoundHandle(int handle);
// 1 playing, 0 not, -1.
int IsSoundHandlePlaying(int handle);
// 0-255 on a log scale: 255 full, 128 about -3 dB, 0 silent. 0, or -1.
int SetSoundVolume(int volume, int handle);
// 0-10000, linear in hundredths of a decibel: 10000 full, 0 silent. 0, or -1.
int SetSoundVolumeDb(int volume, int handle);
// The play position in milliseconds, or -1.
int GetSoundPlayTime(int handle);
int GetSoundLengthSamples(int handle);
int GetSoundLengthMs(int handle);

// The single sound: each call deletes the previous one and plays the file (buffer count
// 1, default settings) with the play type from its start. 0, or -1 when it cannot be
// loaded (then there is no single sound).
int PlaySingleSoundFile(const char* path, int playType);
// Each gives 0 when there is no single sound.
int SetSingleSoundVolume(int volume);
int StopSingleSound();
int IsSingleSoundPlaying();
