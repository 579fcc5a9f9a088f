// The record behind a sound handle, the sound system's state, and the operations the
// sound files share: handle checks, the buffer slots and the stream-sound steps.
//
// Where its functions are:
//   sound_system.cpp                 the state, start, stop, lookup and lock
//   sound_buffer_slots.cpp           the buffer slots
//   sound_load.cpp                   loading, and the load job's steps
//   win32/sound_load_platform_win32.cpp, posix/sound_load_platform_posix.cpp
//                                    the load path and queueing the load
//   sound_release.cpp                deleting a sound
//   stream_sound_add.cpp             adding data to a stream sound, and releasing it
//   stream_sound_play.cpp            playing, stopping and timing stream sounds
//   stream_sound_refill.cpp          priming, refilling and counting what was played
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/core/base/handle_list.h"
#include "engine/core/base/handle_manager.h"
#include "engine/core/files/stream_data.h"
#include "engine/media/sound/sound.h"
#include "engine/media/sound/sound_converter.h"

const int kMaxStreamEntries = 3;
// The write position of a stream sound that has not been filled yet.
const int kStreamUnfilled = -800;

enum SoundKind {
  kSoundWhole = 0,
  kSoundStream = 1,
};

struct SoundBufferSlot {
  int inUse;
  void* buffer;
  int looping;  // of the slot's last play
};

// One source of a stream sound's data.
struct StreamSoundEntry {
  int8_t loopCount;  // -1 endless; n plays the entry n + 1 times
  int type;          // 2 a copy of a file image in memory, 3 a file read while playing
  uint8_t* memoryCopy;
  int memorySize;
  StreamData stream;  // over the memory copy (type 2) or the caller's file (type 3)
  int loopStart;      // sample a loop restarts at
  int loopEnd;        // -1: the pass runs to the end of the data
  SoundConverter converter;
};

struct StreamSoundPart {
  int playType;
  int bufferOwner;  // -1: the sound plays through its own buffer
  int bufferUsers;
  int currentBufferUser;
  int deletePending;
  int bufferSize;     // one second, whole sample frames
  int writePosition;  // W: where the next data goes; kStreamUnfilled before the first fill
  int validPosition;  // V: W less three quarters of a second; refills write while the cursor is in [V, W]
  StreamSoundEntry entries[kMaxStreamEntries];
  uint8_t entryOwnsStream[kMaxStreamEntries];
  int entryCount;
  int currentEntry;
  int currentEntryPasses;
  int written;  // PCM bytes read from the current entry since its start
  int64_t totalSamples;
  int played;  // bytes played since the start of the current pass through the data
  int lastPlayCursor;
  uint8_t refill;       // primed: the refill serves the sound
  uint8_t ended;        // the data has ended; silence is being written
  uint8_t wrapPending;  // looped back to the start; the cursor has not passed the switch yet
  uint8_t endedOnce;    // the last entry has been passed
  int playedBase;
  int dataEnd;         // S: write position at which the data ended
  int cursorAtEnd;     // E: play cursor when the data ended
  int switchPosition;  // write position at which the data looped back
  uint8_t* stage;      // one buffer of PCM: a refill decodes here and locks the buffer only to copy
};

struct SoundRecord {
  HandleHeader header;
  int suspendChecked[kMaxSoundBuffers];
  int restart[kMaxSoundBuffers];
  SoundBufferSlot slots[kMaxSoundBuffers];
  SoundFormat format;
  int kind;
  StreamSoundPart stream;
  ListNode streamNode;
  int pcmSize;
  uint8_t* pcm;
  int* pcmRefCount;
  int bufferCount;
  int currentBuffer;
  int volume;  // hundredths of a decibel, -10000 to 0
  int pan;
  int frequency;  // applied at each play; the sound's own rate once loaded
};

struct SoundSystemState {
  int soundOn;
  SoundDevice device;
  SoundLoadSettings defaults;
  int singleSound;
  ListNode streamHead, streamTail;  // every stream sound
  ListNode softHead, softTail;      // the software sound players (none in this library)
  std::atomic<int> threadControl;   // 0 run, 1 stop requested, 2 stopped
};

extern SoundSystemState g_SoundSystem;

// Steps of start-up and shut-down that need no platform: the handle types, the lists, the
// defaults and the flag. The device is copied. 0, or -1 when already on.
int StartSoundSystem(const SoundDevice* device);
// Deletes every sound, soft-sound and music handle, ends their types and clears the flag.
// 0, or -1 when off.
int StopSoundSystem();

// The record of a live sound handle, or null while the sound system is off, for a value
// that is not a sound handle, and (unless ignoreLoading) while its load is pending.
SoundRecord* LookupSound(int handle, int ignoreLoading = 0);
// The sound handle type's lock, taken recursively.
void EnterSoundLock();
void LeaveSoundLock();

// Buffer slots: -1 when the slot is not in use, else 0 or the device's result.
int CreateSoundBuffer(SoundRecord* record, int slot, const SoundBufferDesc* desc);
int DuplicateSoundBuffer(SoundRecord* record, int slot, int fromSlot);
int ReleaseSoundBuffer(SoundRecord* record, int slot);
int PlaySoundBuffer(SoundRecord* record, int slot, int looping);
int StopSoundBuffer(SoundRecord* record, int slot);
int GetSoundBufferStatus(SoundRecord* record, int slot, uint32_t* status);
int LockSoundBuffer(SoundRecord* record, int slot, uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes,
                    void** second, uint32_t* secondBytes);
int UnlockSoundBuffer(SoundRecord* record, int slot, void* first, uint32_t firstBytes, void* second,
                      uint32_t secondBytes);
int SetSoundBufferFrequency(SoundRecord* record, int slot, uint32_t frequency);
int SetSoundBufferPan(SoundRecord* record, int slot, int pan);
int SetSoundBufferVolume(SoundRecord* record, int slot, int volume);
int GetSoundBufferPosition(SoundRecord* record, int slot, uint32_t* playCursor, uint32_t* writeCursor);
int SetSoundBufferPosition(SoundRecord* record, int slot, uint32_t playCursor);
// 1 when the slot's buffer reports playing.
int IsSoundBufferPlaying(SoundRecord* record, int slot);
// Applies the record's volume, pan and frequency to the slot.
void ApplySoundSettings(SoundRecord* record, int slot);

// Loading.
int LoadSoundIntoHandle(const SoundLoadSettings* settings, int handle, const char* path, int bufferCount,
                        int shareHandle, int inLoaderThread);
int LoadSoundFromMemoryImage(int handle, const SoundLoadSettings* settings, const uint8_t* image, int size,
                             int bufferCount, int inLoaderThread);
// The path a load opens: the full path on Windows. 0, or -1 when it does not fit.
int ResolveSoundPath(const char* path, char* out, size_t capacity);
// Queues the load on the loading threads; -1 where there are none.
int QueueSoundLoadJob(const SoundLoadSettings* settings, int handle, const char* path, int bufferCount,
                      int shareHandle);
// The job's own steps, on a loading thread: the load, its end and, when it failed, the
// handle's deletion. 0 or -1.
int RunSoundLoadJob(const SoundLoadSettings* settings, int handle, const char* path, int bufferCount, int shareHandle);

// The type-3 delete callback.
int ReleaseSoundRecord(HandleHeader* header);

// Stream sounds.
int AddStreamSoundFile(const SoundLoadSettings* settings, const char* path, int loopCount, int handle, int createKind,
                       int shareHandle, int inLoaderThread);
int AddStreamSoundMemory(const SoundLoadSettings* settings, const uint8_t* image, int size, int loopCount, int handle,
                         int createKind, int shareHandle, int inLoaderThread);
// The entry takes the stream when *callerMayClose comes back 0.
int AddSreamSound(const SoundLoadSettings* settings, const StreamData* stream, int loopCount, int handle, int entryType,
                  int* callerMayClose, int shareHandle, int inLoaderThread);
int PrimeStreamSound(int handle, int inLoaderThread);
int PlayStreamSound(int handle, int playType, int fromTop);
int StopStreamSound(int handle);
int IsStreamSoundPlaying(int handle);
int GetStreamSoundTime(int handle);
int RefillStreamSound(int handle, int inLoaderThread);
// Takes the sound back to the start of its data, as if it had never played: nothing has
// ended, nothing was played, and the next play primes it again.
void RewindStreamSound(StreamSoundPart* part);
// Counts the bytes played up to the play cursor (read from the buffer when negative).
void TrackStreamPlayPosition(SoundRecord* record, int playCursor);
void ReleaseStreamSound(SoundRecord* record);
