// A sound device for the tests: buffers are memory, play cursors move only when the test
// advances them, and what passes under a cursor is recorded as what was heard. Calls are
// counted, and creation can be refused by kind.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/media/sound/sound_device.h"
#include "engine/media/sound/sound_record.h"

namespace fake_sound {

struct Buffer {
  std::shared_ptr<std::vector<uint8_t>> data;
  SoundBufferDesc desc{};
  bool playing = false;
  bool looping = false;
  uint32_t position = 0;
  int volume = 0;
  int pan = 0;
  uint32_t frequency = 0;
  int plays = 0;
  int stops = 0;
  std::vector<uint8_t> heard;
};

struct Device {
  std::vector<std::unique_ptr<Buffer>> buffers;
  int released = 0;
  int pumps = 0;
  int waits = 0;
  int active = 1;
  bool refuseStatic = false;     // whole-sound buffers
  bool refuseStreaming = false;  // buffers that report their position precisely (stream sounds)
  bool refuseDuplicatesAfter = false;
  int duplicatesAllowed = 1000;
  std::function<void()> onPump;  // what a pump of the message loop does (time passing)

  static Device*& Current() {
    static Device* current = nullptr;
    return current;
  }
  static Buffer* B(void* buffer) { return static_cast<Buffer*>(buffer); }

  static int Create(const SoundBufferDesc* desc, void** out) {
    Device* d = Current();
    const bool streaming = (desc->flags & kSoundBufferGetCurrentPosition2) != 0;
    if ((streaming && d->refuseStreaming) || (!streaming && d->refuseStatic) || desc->bytes < 4) return -1;
    auto b = std::make_unique<Buffer>();
    b->data = std::make_shared<std::vector<uint8_t>>(desc->bytes, 0xEE);
    b->desc = *desc;
    *out = b.get();
    d->buffers.push_back(std::move(b));
    return 0;
  }
  static int Duplicate(void* original, void** out) {
    Device* d = Current();
    if (d->duplicatesAllowed-- <= 0) return -1;
    auto b = std::make_unique<Buffer>();
    b->data = B(original)->data;
    b->desc = B(original)->desc;
    *out = b.get();
    d->buffers.push_back(std::move(b));
    return 0;
  }
  static int Release(void* buffer) {
    ++Current()->released;
    B(buffer)->data.reset();
    return 0;
  }
  static int Play(void* buffer, int looping) {
    B(buffer)->playing = true;
    B(buffer)->looping = looping != 0;
    ++B(buffer)->plays;
    return 0;
  }
  static int Stop(void* buffer) {
    B(buffer)->playing = false;
    ++B(buffer)->stops;
    return 0;
  }
  static int Status(void* buffer, uint32_t* status) {
    *status = (B(buffer)->playing ? kSoundStatusPlaying : 0) | (B(buffer)->looping ? kSoundStatusLooping : 0);
    return 0;
  }
  static int Lock(void* buffer, uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
                  uint32_t* secondBytes) {
    std::vector<uint8_t>& data = *B(buffer)->data;
    const uint32_t size = static_cast<uint32_t>(data.size());
    if (offset >= size || bytes > size) return -1;
    *first = data.data() + offset;
    if (offset + bytes <= size) {
      *firstBytes = bytes;
      *second = nullptr;
      *secondBytes = 0;
    } else {
      *firstBytes = size - offset;
      *second = data.data();
      *secondBytes = bytes - *firstBytes;
    }
    return 0;
  }
  static int Unlock(void*, void*, uint32_t, void*, uint32_t) { return 0; }
  static int SetFrequency(void* buffer, uint32_t f) {
    B(buffer)->frequency = f;
    return 0;
  }
  static int SetPan(void* buffer, int pan) {
    B(buffer)->pan = pan;
    return 0;
  }
  static int SetVolume(void* buffer, int volume) {
    B(buffer)->volume = volume;
    return 0;
  }
  static int Position(void* buffer, uint32_t* play, uint32_t* write) {
    *play = B(buffer)->position;
    *write = B(buffer)->position;
    return 0;
  }
  static int SetPosition(void* buffer, uint32_t play) {
    B(buffer)->position = play;
    return 0;
  }
  static int Pump() {
    Device* d = Current();
    ++d->pumps;
    if (d->onPump) d->onPump();
    return 0;
  }
  static int IsActive() { return Current()->active; }
  static void Wait() { ++Current()->waits; }

  SoundDevice table{Create,       Duplicate, Release,   Play,     Stop,        Status, Lock,     Unlock,
                    SetFrequency, SetPan,    SetVolume, Position, SetPosition, Pump,   IsActive, Wait};

  Device() { Current() = this; }
  ~Device() { Current() = nullptr; }

  // Moves a playing buffer's cursor on by bytes, recording what it passes; a buffer that
  // does not loop stops at its end.
  static void Advance(Buffer* b, uint32_t bytes) {
    if (!b->playing || !b->data) return;
    const std::vector<uint8_t>& data = *b->data;
    const uint32_t size = static_cast<uint32_t>(data.size());
    for (uint32_t i = 0; i < bytes; ++i) {
      b->heard.push_back(data[b->position]);
      if (++b->position == size) {
        if (!b->looping) {
          b->playing = false;
          b->position = 0;
          return;
        }
        b->position = 0;
      }
    }
  }
};

// The record behind a handle, for looking at what the operations did.
inline SoundRecord* RecordOf(int handle) { return reinterpret_cast<SoundRecord*>(HandleLookup(handle)); }
inline Buffer* SlotBuffer(int handle, int slot) { return static_cast<Buffer*>(RecordOf(handle)->slots[slot].buffer); }

}  // namespace fake_sound
