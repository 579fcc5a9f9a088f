// Keeping a stream sound's ring filled: the first fill, the top-ups behind the play cursor,
// the moves from entry to entry, looping, the silence after the end of the data, and the
// count of bytes played.
#include <cstring>

#include "engine/media/media_startup.h"
#include "engine/media/sound/sound_record.h"
#include "engine/media/sound/stream_ring.h"

namespace {

// The range of the ring being filled, as it lies in the stage: up to two regions, the second
// going to offset 0 of the ring.
struct StreamLockCursor {
  int lockStart;
  uint8_t* first;
  uint8_t* second;
  int firstBytes;
  int secondBytes;
  int writtenFirst;
  int writtenSecond;
  int leftFirst;
  int leftSecond;
};

int CursorWritePosition(const StreamLockCursor& cursor, int bufferSize) {
  return (cursor.lockStart + cursor.writtenFirst + cursor.writtenSecond) % bufferSize;
}

int CursorDelivered(const StreamLockCursor& cursor) { return cursor.writtenFirst + cursor.writtenSecond; }

uint8_t SilenceByte(const SoundFormat& format) { return format.bitsPerSample == 8 ? 127 : 0; }

// Puts bytes of silence into what is left of the regions.
void WriteSilence(const SoundFormat& format, StreamLockCursor* cursor, int bytes) {
  const uint8_t silence = SilenceByte(format);
  int n = bytes < cursor->leftFirst ? bytes : cursor->leftFirst;
  std::memset(cursor->first + cursor->writtenFirst, silence, static_cast<size_t>(n));
  cursor->writtenFirst += n;
  cursor->leftFirst -= n;
  bytes -= n;
  n = bytes < cursor->leftSecond ? bytes : cursor->leftSecond;
  if (n > 0) std::memset(cursor->second + cursor->writtenSecond, silence, static_cast<size_t>(n));
  cursor->writtenSecond += n;
  cursor->leftSecond -= n;
}

// Reads the current entry into the regions, the first before the second. The bytes read.
int ReadStreamPcm(SoundRecord* record, StreamLockCursor* cursor) {
  SoundConverter* converter = &record->stream.entries[record->stream.currentEntry].converter;
  int total = 0;
  if (cursor->leftFirst > 0) {
    int n = ReadSoundConverter(converter, cursor->first + cursor->writtenFirst, cursor->leftFirst);
    if (n < 0) n = 0;
    cursor->writtenFirst += n;
    cursor->leftFirst -= n;
    total += n;
    if (cursor->leftFirst > 0) return total;
  }
  if (cursor->leftSecond > 0) {
    int n = ReadSoundConverter(converter, cursor->second + cursor->writtenSecond, cursor->leftSecond);
    if (n < 0) n = 0;
    cursor->writtenSecond += n;
    cursor->leftSecond -= n;
    total += n;
  }
  return total;
}

void RestartEntry(StreamSoundPart* part, int index, int sample) {
  part->currentEntry = index;
  SeekSoundConverter(&part->entries[index].converter, sample);
}

// The current entry has no more data. 0 when the fill may go on (the same or another entry,
// or the start again), 1 when it must wait until the play cursor has passed the last loop
// point, -1 when the data has ended (an eighth of a second of silence is then written).
int NextStreamSoundEntry(SoundRecord* record, StreamLockCursor* cursor, int playCursor) {
  StreamSoundPart* part = &record->stream;
  StreamSoundEntry* entry = &part->entries[part->currentEntry];
  if (entry->loopCount == -1) {
    if (part->wrapPending) return 1;
    ++part->currentEntryPasses;
    part->written = entry->loopStart * record->format.blockAlign;
    part->playedBase = entry->loopStart;
    part->wrapPending = 1;
    part->switchPosition = CursorWritePosition(*cursor, part->bufferSize);
    RestartEntry(part, part->currentEntry, entry->loopStart);
    return 0;
  }
  const bool last = part->currentEntry + 1 >= part->entryCount;
  if (part->currentEntryPasses + 1 > entry->loopCount && last && record->stream.playType == kPlayLoop &&
      part->wrapPending) {
    return 1;
  }
  ++part->currentEntryPasses;
  if (part->currentEntryPasses <= entry->loopCount) {
    part->written = 0;
    RestartEntry(part, part->currentEntry, 0);
    return 0;
  }
  part->currentEntryPasses = 0;
  if (!last) {
    part->written = 0;
    RestartEntry(part, part->currentEntry + 1, 0);
    return 0;
  }
  part->endedOnce = 1;
  if (part->playType == kPlayLoop) {
    part->playedBase = 0;
    part->wrapPending = 1;
    part->switchPosition = CursorWritePosition(*cursor, part->bufferSize);
    part->written = 0;
    RestartEntry(part, 0, 0);
    return 0;
  }
  part->ended = 1;
  part->dataEnd = CursorWritePosition(*cursor, part->bufferSize);
  part->cursorAtEnd = playCursor;
  WriteSilence(record->format, cursor, StreamEighthSecond(record->format));
  return -1;
}

// Fills bytes of the ring from start: silence when the data has ended, else the entries'
// data. The data is decoded into the stage first and the buffer is locked only to copy it,
// so that the platform's mixer, which needs the same buffer, never waits for a decoder.
// The bytes written, or -1 when the buffer cannot be locked.
int FillRing(SoundRecord* record, int start, int bytes, int playCursor, bool silenceOnly) {
  StreamSoundPart* part = &record->stream;
  if (bytes <= 0) return 0;
  if (bytes > part->bufferSize) bytes = part->bufferSize;
  const int firstBytes = bytes < part->bufferSize - start ? bytes : part->bufferSize - start;
  StreamLockCursor cursor = {start, part->stage, part->stage + firstBytes, firstBytes, bytes - firstBytes, 0,
                             0,     firstBytes,  bytes - firstBytes};
  if (silenceOnly) {
    WriteSilence(record->format, &cursor, bytes);
  } else {
    while (cursor.leftFirst + cursor.leftSecond > 0) {
      const int got = ReadStreamPcm(record, &cursor);
      if (got > 0) {
        part->written += got;
        continue;
      }
      if (NextStreamSoundEntry(record, &cursor, playCursor) != 0) break;
    }
  }
  const int delivered = CursorDelivered(cursor);
  if (delivered == 0) return 0;
  void* first = nullptr;
  void* second = nullptr;
  uint32_t lockedFirst = 0;
  uint32_t lockedSecond = 0;
  if (LockSoundBuffer(record, 0, static_cast<uint32_t>(start), static_cast<uint32_t>(delivered), &first, &lockedFirst,
                      &second, &lockedSecond) != 0) {
    return -1;
  }
  const uint32_t intoFirst = lockedFirst < static_cast<uint32_t>(delivered) ? lockedFirst : delivered;
  std::memcpy(first, part->stage, intoFirst);
  if (second != nullptr && intoFirst < static_cast<uint32_t>(delivered)) {
    const uint32_t rest = static_cast<uint32_t>(delivered) - intoFirst;
    std::memcpy(second, part->stage + intoFirst, rest < lockedSecond ? rest : lockedSecond);
  }
  UnlockSoundBuffer(record, 0, first, lockedFirst, second, lockedSecond);
  return delivered;
}

void AdvanceWritePosition(SoundRecord* record, int delivered) {
  StreamSoundPart* part = &record->stream;
  part->writePosition = (part->writePosition + delivered) % part->bufferSize;
  part->validPosition = part->writePosition - StreamValidLag(record->format);
  if (part->validPosition < 0) part->validPosition += part->bufferSize;
}

int ReadPlayCursor(SoundRecord* record, int* playCursor) {
  uint32_t play = 0;
  uint32_t write = 0;
  if (GetSoundBufferPosition(record, 0, &play, &write) != 0) return -1;
  *playCursor = static_cast<int>(play) % record->stream.bufferSize;
  return 0;
}

int RefillLocked(SoundRecord* record) {
  StreamSoundPart* part = &record->stream;
  if (record->kind != kSoundStream || !part->refill || part->bufferSize <= 0) return 0;
  TrackStreamPlayPosition(record, -1);
  const SoundFormat& format = record->format;
  if (part->ended) {
    int playCursor = 0;
    if (ReadPlayCursor(record, &playCursor) != 0) return -1;
    if (InRingOpen(part->dataEnd, part->cursorAtEnd, playCursor, part->bufferSize)) {
      // Played out: it stops and goes back to its start.
      StopSoundBuffer(record, 0);
      RewindStreamSound(part);
      return 0;
    }
    if (!InRingClosed(part->validPosition, part->writePosition, playCursor, part->bufferSize)) return -1;
    const int delivered = FillRing(record, part->writePosition, StreamEighthSecond(format), playCursor, true);
    if (delivered < 0) return -1;
    AdvanceWritePosition(record, delivered);
    return 0;
  }
  if (!IsSoundBufferPlaying(record, 0)) {
    if (part->writePosition != kStreamUnfilled) return 0;
    const int delivered = FillRing(record, 0, StreamFirstFill(format), 0, false);
    if (delivered < 0) return -1;
    // The cursor may reach the rest of the ring before a refill writes there (a sound shorter
    // than the first fill, or of nothing, a refill that comes late): it hears silence, never
    // what the buffer held before.
    if (FillRing(record, delivered % part->bufferSize, part->bufferSize - delivered, 0, true) < 0) return -1;
    part->writePosition = delivered % part->bufferSize;
    part->validPosition = 0;
    return 0;
  }
  int playCursor = 0;
  if (ReadPlayCursor(record, &playCursor) != 0) return -1;
  if (part->writePosition < 0 ||
      !InRingClosed(part->validPosition, part->writePosition, playCursor, part->bufferSize)) {
    return -1;
  }
  const int lead = RingDistance(playCursor, part->writePosition, part->bufferSize);
  const int delivered = FillRing(record, part->writePosition, StreamTopUp(format, lead), playCursor, false);
  if (delivered < 0) return -1;
  AdvanceWritePosition(record, delivered);
  return 0;
}

}  // namespace

void RewindStreamSound(StreamSoundPart* part) {
  part->ended = 0;
  part->endedOnce = 0;
  part->written = 0;
  part->played = 0;
  part->wrapPending = 0;
  part->currentEntryPasses = 0;
  part->currentEntry = 0;
  part->refill = 0;
}

void TrackStreamPlayPosition(SoundRecord* record, int playCursor) {
  StreamSoundPart* part = &record->stream;
  if (part->bufferSize <= 0) return;
  if (playCursor < 0 && ReadPlayCursor(record, &playCursor) != 0) return;
  const int last = part->lastPlayCursor;
  if (playCursor == last) return;
  if (part->wrapPending) {
    const int q = part->switchPosition;
    const bool crossed = last < playCursor ? (last < q && q <= playCursor) : (q > last || q <= playCursor);
    if (crossed) {
      part->played = RingDistance(q, playCursor, part->bufferSize) + part->playedBase;
      part->wrapPending = 0;
      part->lastPlayCursor = playCursor;
      return;
    }
  }
  part->played += RingDistance(last, playCursor, part->bufferSize);
  part->lastPlayCursor = playCursor;
}

int RefillStreamSound(int handle, int inLoaderThread) {
  SoundRecord* record = LookupSound(handle, inLoaderThread);
  if (record == nullptr) return -1;
  EnterSoundLock();
  const int result = RefillLocked(record);
  LeaveSoundLock();
  return result;
}

int RefillAllStreamSounds() {
  if (!g_SoundSystem.soundOn) return 0;
  EnterSoundLock();
  for (ListNode* node = g_SoundSystem.streamHead.next; node != nullptr && node->next != nullptr; node = node->next) {
    SoundRecord* record = static_cast<SoundRecord*>(node->data);
    if (record->stream.refill) RefillStreamSound(node->handle, 0);
  }
  LeaveSoundLock();
  return 0;
}

int PrimeStreamSound(int handle, int inLoaderThread) {
  SoundRecord* record = LookupSound(handle, inLoaderThread);
  if (record == nullptr || record->kind != kSoundStream) return -1;
  EnterSoundLock();
  StreamSoundPart* part = &record->stream;
  if ((IsSoundBufferPlaying(record, 0) && !inLoaderThread) || part->refill) {
    LeaveSoundLock();
    return 0;
  }
  SetSoundBufferPosition(record, 0, 0);
  part->writePosition = kStreamUnfilled;
  part->validPosition = -1;
  part->lastPlayCursor = 0;
  part->ended = 0;
  SeekSoundConverter(&part->entries[part->currentEntry].converter, part->written / record->format.blockAlign);
  part->refill = 1;
  LeaveSoundLock();
  RefillStreamSound(handle, inLoaderThread);
  return 0;
}
