// Deleting a sound: its buffers, and the PCM block when no other record uses it.
#include "engine/core/base/mem_alloc.h"
#include "engine/media/sound/sound_record.h"

int ReleaseSoundRecord(HandleHeader* header) {
  SoundRecord* record = reinterpret_cast<SoundRecord*>(header);
  if (record->kind == kSoundStream) {
    ReleaseStreamSound(record);
    return 0;
  }
  if (record->slots[0].inUse) {
    for (int slot = 0; slot < kMaxSoundBuffers; ++slot) {
      if (IsSoundBufferPlaying(record, slot)) StopSoundBuffer(record, slot);
    }
  }
  for (int slot = 0; slot < kMaxSoundBuffers; ++slot) ReleaseSoundBuffer(record, slot);
  if (record->pcmRefCount != nullptr && --*record->pcmRefCount <= 0) {
    MemFree(record->pcm);
    MemFree(record->pcmRefCount);
  }
  record->pcm = nullptr;
  record->pcmRefCount = nullptr;
  return 0;
}
