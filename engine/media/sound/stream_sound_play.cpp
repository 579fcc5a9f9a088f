// Playing, stopping and timing stream sounds. The buffer always loops; the end of the data
// is found and served by the refill.
#include "engine/core/base/thread_functions.h"
#include "engine/media/sound/sound_record.h"

int PlayStreamSound(int handle, int playType, int fromTop) {
  SoundRecord* record = LookupSound(handle);
  if (record == nullptr || record->kind != kSoundStream) return -1;
  StreamSoundPart* part = &record->stream;
  EnterSoundLock();
  part->currentBufferUser = handle;
  if (!fromTop && IsSoundBufferPlaying(record, 0)) {
    LeaveSoundLock();
    return 0;
  }
  StopStreamSound(handle);
  if ((playType & 2) != (part->playType & 2) && part->endedOnce) RewindStreamSound(part);
  if (fromTop) {
    part->endedOnce = 0;
    if (part->played > 0) RewindStreamSound(part);
  }
  part->playType = playType;
  PrimeStreamSound(handle, 0);
  ApplySoundSettings(record, 0);
  const int result = PlaySoundBuffer(record, 0, 1);
  LeaveSoundLock();
  if (result != 0) return -1;
  if (playType == kPlayWait) {
    const SoundDevice& device = g_SoundSystem.device;
    if (device.pumpMessages() != 0) return 0;
    while (IsStreamSoundPlaying(handle) == 1) {
      SleepMs(1);
      if (device.pumpMessages() != 0) break;
    }
  }
  return 0;
}

int StopStreamSound(int handle) {
  SoundRecord* record = LookupSound(handle);
  if (record == nullptr || record->kind != kSoundStream) return -1;
  EnterSoundLock();
  TrackStreamPlayPosition(record, -1);
  if (IsSoundBufferPlaying(record, 0)) {
    StopSoundBuffer(record, 0);
    record->suspendChecked[0] = 0;
    record->restart[0] = 0;
  }
  LeaveSoundLock();
  return 0;
}

int IsStreamSoundPlaying(int handle) {
  SoundRecord* record = LookupSound(handle);
  if (record == nullptr || record->kind != kSoundStream) return -1;
  return IsSoundBufferPlaying(record, 0);
}

int GetStreamSoundTime(int handle) {
  SoundRecord* record = LookupSound(handle);
  if (record == nullptr || record->kind != kSoundStream) return -1;
  EnterSoundLock();
  TrackStreamPlayPosition(record, -1);
  const int64_t milliseconds = SoundBytesToMilliseconds(record->stream.played, record->format);
  LeaveSoundLock();
  const int length = GetSoundLengthMs(handle);
  return static_cast<int>(length >= 0 && milliseconds > length ? length : milliseconds);
}
