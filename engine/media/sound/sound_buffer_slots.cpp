// The buffer slots of a sound record, each one of the device's buffers.
#include "engine/media/sound/sound_record.h"

namespace {

SoundBufferSlot* UsedSlot(SoundRecord* record, int slot) {
  if (slot < 0 || slot >= kMaxSoundBuffers || !record->slots[slot].inUse) return nullptr;
  return &record->slots[slot];
}

const SoundDevice& Device() { return g_SoundSystem.device; }

}  // namespace

int CreateSoundBuffer(SoundRecord* record, int slot, const SoundBufferDesc* desc) {
  if (slot < 0 || slot >= kMaxSoundBuffers) return -1;
  void* buffer = nullptr;
  const int result = Device().createBuffer(desc, &buffer);
  if (result != 0 || buffer == nullptr) return result != 0 ? result : -1;
  record->slots[slot] = SoundBufferSlot{1, buffer, 0};
  return 0;
}

int DuplicateSoundBuffer(SoundRecord* record, int slot, int fromSlot) {
  SoundBufferSlot* from = UsedSlot(record, fromSlot);
  if (from == nullptr || slot < 0 || slot >= kMaxSoundBuffers) return -1;
  void* buffer = nullptr;
  const int result = Device().duplicateBuffer(from->buffer, &buffer);
  if (result != 0 || buffer == nullptr) return result != 0 ? result : -1;
  record->slots[slot] = SoundBufferSlot{1, buffer, 0};
  return 0;
}

int ReleaseSoundBuffer(SoundRecord* record, int slot) {
  SoundBufferSlot* s = UsedSlot(record, slot);
  if (s == nullptr) return -1;
  Device().releaseBuffer(s->buffer);
  *s = SoundBufferSlot{0, nullptr, 0};
  return 0;
}

int PlaySoundBuffer(SoundRecord* record, int slot, int looping) {
  SoundBufferSlot* s = UsedSlot(record, slot);
  if (s == nullptr) return -1;
  s->looping = looping;
  return Device().play(s->buffer, looping);
}

int StopSoundBuffer(SoundRecord* record, int slot) {
  SoundBufferSlot* s = UsedSlot(record, slot);
  return s != nullptr ? Device().stop(s->buffer) : -1;
}

int GetSoundBufferStatus(SoundRecord* record, int slot, uint32_t* status) {
  SoundBufferSlot* s = UsedSlot(record, slot);
  return s != nullptr ? Device().getStatus(s->buffer, status) : -1;
}

int LockSoundBuffer(SoundRecord* record, int slot, uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes,
                    void** second, uint32_t* secondBytes) {
  SoundBufferSlot* s = UsedSlot(record, slot);
  return s != nullptr ? Device().lock(s->buffer, offset, bytes, first, firstBytes, second, secondBytes) : -1;
}

int UnlockSoundBuffer(SoundRecord* record, int slot, void* first, uint32_t firstBytes, void* second,
                      uint32_t secondBytes) {
  SoundBufferSlot* s = UsedSlot(record, slot);
  return s != nullptr ? Device().unlock(s->buffer, first, firstBytes, second, secondBytes) : -1;
}

int SetSoundBufferFrequency(SoundRecord* record, int slot, uint32_t frequency) {
  SoundBufferSlot* s = UsedSlot(record, slot);
  return s != nullptr ? Device().setFrequency(s->buffer, frequency) : -1;
}

int SetSoundBufferPan(SoundRecord* record, int slot, int pan) {
  SoundBufferSlot* s = UsedSlot(record, slot);
  return s != nullptr ? Device().setPan(s->buffer, pan) : -1;
}

int SetSoundBufferVolume(SoundRecord* record, int slot, int volume) {
  SoundBufferSlot* s = UsedSlot(record, slot);
  return s != nullptr ? Device().setVolume(s->buffer, volume) : -1;
}

int GetSoundBufferPosition(SoundRecord* record, int slot, uint32_t* playCursor, uint32_t* writeCursor) {
  SoundBufferSlot* s = UsedSlot(record, slot);
  return s != nullptr ? Device().getPosition(s->buffer, playCursor, writeCursor) : -1;
}

int SetSoundBufferPosition(SoundRecord* record, int slot, uint32_t playCursor) {
  SoundBufferSlot* s = UsedSlot(record, slot);
  return s != nullptr ? Device().setPosition(s->buffer, playCursor) : -1;
}

int IsSoundBufferPlaying(SoundRecord* record, int slot) {
  uint32_t status = 0;
  return GetSoundBufferStatus(record, slot, &status) == 0 && (status & kSoundStatusPlaying) != 0 ? 1 : 0;
}

void ApplySoundSettings(SoundRecord* record, int slot) {
  SetSoundBufferVolume(record, slot, record->volume);
  SetSoundBufferPan(record, slot, record->pan);
  if (record->frequency > 0) SetSoundBufferFrequency(record, slot, static_cast<uint32_t>(record->frequency));
}
