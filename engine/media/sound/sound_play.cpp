// Playing, stopping, volume, position and length of sound handles. Whole sounds are
// served here; stream sounds go to the stream-sound operations.
#include <cmath>

#include "engine/media/sound/sound_record.h"

namespace {

const int kMaxVolume255 = 255;
const int kFullVolumeDb = 10000;

// The wait of a play of type 0: pump the window until the sound has ended or the program
// must quit.
void WaitForEnd(int handle) {
  const SoundDevice& device = g_SoundSystem.device;
  if (device.pumpMessages() != 0) return;
  while (IsSoundHandlePlaying(handle) == 1) {
    SleepMs(1);
    if (device.pumpMessages() != 0) return;
  }
}

void SetVolumeOnEverySlot(SoundRecord* record, int volume) {
  for (int slot = 0; slot < kMaxSoundBuffers; ++slot) SetSoundBufferVolume(record, slot, volume);
  record->volume = volume;
}

}  // namespace

int PlaySoundHandle(int handle, int playType, int fromTop) {
  SoundRecord* record = LookupSound(handle);
  if (record == nullptr) return -1;
  if (record->kind == kSoundStream) return PlayStreamSound(handle, playType, fromTop);
  const SoundDevice& device = g_SoundSystem.device;
  if (!device.isWindowActive()) device.waitWhileInactive();

  // The next slot in turn; its own cursor is where a play that continues starts.
  uint32_t remembered = 0;
  uint32_t writeCursor = 0;
  if (GetSoundBufferPosition(record, record->currentBuffer, &remembered, &writeCursor) != 0) remembered = 0;
  record->currentBuffer = record->bufferCount > 0 ? (record->currentBuffer + 1) % record->bufferCount : 0;
  const int slot = record->currentBuffer;
  if (!record->slots[slot].inUse) return -1;

  uint32_t status = 0;
  if (GetSoundBufferStatus(record, slot, &status) == 0) {
    if ((status & kSoundStatusPlaying) != 0) {
      if (!fromTop) return 0;
      StopSoundBuffer(record, slot);
    }
    SetSoundBufferPosition(record, slot, fromTop ? 0 : remembered);
    ApplySoundSettings(record, slot);
  }
  if (PlaySoundBuffer(record, slot, playType == kPlayLoop ? 1 : 0) != 0) return -1;
  if (playType == kPlayWait) WaitForEnd(handle);
  return 0;
}

int StopSoundHandle(int handle) {
  SoundRecord* record = LookupSound(handle);
  if (record == nullptr) return -1;
  if (record->kind == kSoundStream) return StopStreamSound(handle);
  for (int slot = 0; slot < kMaxSoundBuffers; ++slot) {
    if (!record->slots[slot].inUse) continue;
    record->suspendChecked[slot] = 0;
    record->restart[slot] = 0;
    uint32_t status = 0;
    if (GetSoundBufferStatus(record, slot, &status) != 0) return -1;
    if ((status & kSoundStatusPlaying) != 0) StopSoundBuffer(record, slot);
  }
  return 0;
}

int IsSoundHandlePlaying(int handle) {
  SoundRecord* record = LookupSound(handle);
  if (record == nullptr) return -1;
  if (record->kind == kSoundStream) return IsStreamSoundPlaying(handle);
  for (int slot = 0; slot < kMaxSoundBuffers; ++slot) {
    if (IsSoundBufferPlaying(record, slot)) return 1;
  }
  return 0;
}

int SetSoundVolume(int volume, int handle) {
  SoundRecord* record = LookupSound(handle);
  if (record == nullptr) return -1;
  if (volume > kMaxVolume255) volume = kMaxVolume255;
  int db = kSoundVolumeMin;
  if (volume > 0) {
    db = static_cast<int>(1000.0 * std::log10(static_cast<double>(volume) / kMaxVolume255));
    if (db < kSoundVolumeMin) db = kSoundVolumeMin;
  }
  SetVolumeOnEverySlot(record, db);
  return 0;
}

int SetSoundVolumeDb(int volume, int handle) {
  SoundRecord* record = LookupSound(handle);
  if (record == nullptr) return -1;
  int db = volume - kFullVolumeDb;
  if (db < kSoundVolumeMin) db = kSoundVolumeMin;
  if (db > kSoundVolumeMax) db = kSoundVolumeMax;
  SetVolumeOnEverySlot(record, db);
  return 0;
}

int GetSoundPlayTime(int handle) {
  SoundRecord* record = LookupSound(handle);
  if (record == nullptr) return -1;
  if (record->kind == kSoundStream) return GetStreamSoundTime(handle);
  uint32_t playCursor = 0;
  uint32_t writeCursor = 0;
  if (GetSoundBufferPosition(record, record->currentBuffer, &playCursor, &writeCursor) != 0) return -1;
  return static_cast<int>(SoundBytesToMilliseconds(playCursor, record->format));
}

int GetSoundLengthSamples(int handle) {
  SoundRecord* record = LookupSound(handle, 1);
  if (record == nullptr) return -1;
  if (record->kind == kSoundStream) return static_cast<int>(record->stream.totalSamples);
  return record->format.blockAlign > 0 ? record->pcmSize / record->format.blockAlign : 0;
}

int GetSoundLengthMs(int handle) {
  SoundRecord* record = LookupSound(handle);
  if (record == nullptr) return -1;
  const int samples = GetSoundLengthSamples(handle);
  if (samples < 0 || record->format.samplesPerSec == 0) return samples < 0 ? -1 : 0;
  return static_cast<int>(int64_t{samples} * 1000 / record->format.samplesPerSec);
}
