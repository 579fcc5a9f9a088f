// Pausing every sound while the window is inactive and restarting what was playing when it
// becomes active again.
#include "engine/media/media_startup.h"
#include "engine/media/sound/sound_record.h"

namespace {

void SuspendSlots(SoundRecord* record, int deactivating) {
  for (int slot = 0; slot < kMaxSoundBuffers; ++slot) {
    if (!record->slots[slot].inUse) continue;
    if (deactivating) {
      if (record->suspendChecked[slot]) continue;
      uint32_t status = 0;
      if (GetSoundBufferStatus(record, slot, &status) != 0) continue;
      record->suspendChecked[slot] = 1;
      if ((status & kSoundStatusPlaying) != 0) {
        record->restart[slot] = 1;
        StopSoundBuffer(record, slot);
      } else {
        record->restart[slot] = 0;
      }
    } else if (record->suspendChecked[slot]) {
      if (record->restart[slot]) PlaySoundBuffer(record, slot, record->slots[slot].looping);
      record->suspendChecked[slot] = 0;
    }
  }
}

}  // namespace

int SuspendSounds(int deactivating) {
  if (!g_SoundSystem.soundOn) return 0;
  HandleTypeRecord* type = GetHandleTypeRecord(kHandleTypeSound);
  if (type == nullptr) return 0;
  EnterSoundLock();
  for (ListNode* node = type->head.next; node != nullptr && node->next != nullptr; node = node->next) {
    SuspendSlots(static_cast<SoundRecord*>(node->data), deactivating);
  }
  LeaveSoundLock();
  return 0;
}
