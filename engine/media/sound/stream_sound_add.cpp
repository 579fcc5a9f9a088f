// Adding data to a stream sound: up to three entries, each a converter over a file read while
// playing or over a copy of a file image; the first entry makes the one-second looping buffer.
#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/files/stream_functions.h"
#include "engine/media/sound/sound_record.h"

namespace {

const uint32_t kStreamBufferFlags = kSoundBufferStatic | kSoundBufferCtrlFrequency | kSoundBufferCtrlPan |
                                    kSoundBufferCtrlVolume | kSoundBufferGlobalFocus | kSoundBufferGetCurrentPosition2;

// The whole stream into a new MemAlloc block.
int LoadStreamToMemory(const StreamData* stream, uint8_t** copy, int* size) {
  stream->ops.seek(stream->data, 0, 2);
  const int64_t length = stream->ops.tell(stream->data);
  stream->ops.seek(stream->data, 0, 0);
  if (length < 0 || length > INT32_MAX) return -1;
  uint8_t* block =
      static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(length > 0 ? length : 1), "stream_sound", __LINE__));
  if (block == nullptr) {
    LogWrite("ストリームの読み込みに必要なメモリの確保に失敗しました\n");
    return -1;
  }
  if (length > 0 && stream->ops.read(block, static_cast<size_t>(length), 1, stream->data) != 1) {
    MemFree(block);
    return -1;
  }
  *copy = block;
  *size = static_cast<int>(length);
  return 0;
}

void ReleaseEntry(StreamSoundPart* part, int index) {
  StreamSoundEntry* entry = &part->entries[index];
  CloseSoundConverter(&entry->converter);
  if (entry->type == kCreateStreamMemory) {
    if (entry->stream.data != nullptr) entry->stream.ops.close(entry->stream.data);
  } else if (part->entryOwnsStream[index] && entry->stream.data != nullptr) {
    entry->stream.ops.close(entry->stream.data);
  }
  MemFree(entry->memoryCopy);
  std::memset(entry, 0, sizeof *entry);
  part->entryOwnsStream[index] = 0;
}

int64_t CountTotalSamples(const StreamSoundPart& part, const SoundFormat& format) {
  if (format.blockAlign == 0) return 0;
  int64_t total = 0;
  for (int i = 0; i < part.entryCount; ++i)
    total += GetSoundConverterSize(&part.entries[i].converter) / format.blockAlign;
  return total;
}

// One second of whole sample frames.
int StreamBufferSize(const SoundFormat& format) {
  const int align = format.blockAlign;
  return static_cast<int>((format.avgBytesPerSec + align - 1) / align * align);
}

int CreateStreamBuffer(SoundRecord* record, int handle) {
  const int size = StreamBufferSize(record->format);
  SoundBufferDesc desc = {kStreamBufferFlags, static_cast<uint32_t>(size), record->format};
  uint8_t* stage = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(size), "stream_sound", __LINE__));
  if (stage == nullptr || CreateSoundBuffer(record, 0, &desc) != 0) {
    // A sound whose buffer cannot be made is refused; the program goes on without it.
    MemFree(stage);
    LogWrite("ストリーム風サウンドバッファの作成に失敗しました\n");
    return -1;
  }
  record->stream.stage = stage;
  record->kind = kSoundStream;
  record->bufferCount = 1;
  record->currentBuffer = 0;
  StreamSoundPart* part = &record->stream;
  part->bufferOwner = -1;
  part->bufferSize = size;
  record->frequency = static_cast<int>(record->format.samplesPerSec);
  part->bufferUsers = 0;
  part->currentBufferUser = -1;
  part->deletePending = 0;
  // The sound thread walks the list under the sound lock.
  EnterSoundLock();
  ListInsertAfter(&g_SoundSystem.streamHead, &record->streamNode, handle, record);
  LeaveSoundLock();
  return 0;
}

}  // namespace

int AddSreamSound(const SoundLoadSettings* settings, const StreamData* stream, int loopCount, int handle, int entryType,
                  int* callerMayClose, int, int inLoaderThread) {
  SoundRecord* record = LookupSound(handle, inLoaderThread);
  if (record == nullptr) return -1;
  StreamSoundPart* part = &record->stream;
  *callerMayClose = 1;
  // A loaded whole sound has no entries but holds its buffers: it takes none either.
  if (part->entryCount > 0 || record->slots[0].inUse) {
    if (record->kind != kSoundStream) {
      LogWrite("ストリーム風サウンドではないサウンドデータが渡されました in AddSreamSound\n");
      return -1;
    }
    if (IsSoundBufferPlaying(record, 0)) {
      LogWrite("既に再生中のストリームサウンドデータにデータを追加しようとしました\n");
      return -1;
    }
    if (part->entryCount >= kMaxStreamEntries) {
      LogWrite("ストリーム風サウンドの制御データ領域がいっぱいです\n");
      return -1;
    }
  }
  const int index = part->entryCount;
  StreamSoundEntry* entry = &part->entries[index];
  std::memset(entry, 0, sizeof *entry);
  entry->type = entryType;
  entry->loopStart = 0;
  entry->loopEnd = -1;
  stream->ops.seek(stream->data, 0, 0);

  if (entryType == kCreateStreamFile) {
    entry->stream = *stream;
    if (OpenSoundConverter(&entry->converter, &entry->stream, settings->exclusionFlags, settings->oggBytesPerSample,
                           settings->oggVariant) != 0) {
      std::memset(entry, 0, sizeof *entry);
      LogWrite("音声データのオープンに失敗しました\n");
      return -1;
    }
    *callerMayClose = 0;
  } else {
    if (LoadStreamToMemory(stream, &entry->memoryCopy, &entry->memorySize) != 0) {
      LogWrite("音声データの読み込みに失敗しました\n");
      std::memset(entry, 0, sizeof *entry);
      return -1;
    }
    if (MakeMemoryStreamData(&entry->stream, entry->memoryCopy, static_cast<size_t>(entry->memorySize)) != 0) {
      MemFree(entry->memoryCopy);
      std::memset(entry, 0, sizeof *entry);
      LogWrite("音声データの読み込みに失敗しました\n");
      return -1;
    }
    entry->type = kCreateStreamMemory;
    if (OpenSoundConverter(&entry->converter, &entry->stream, settings->exclusionFlags, settings->oggBytesPerSample,
                           settings->oggVariant) != 0) {
      entry->stream.ops.close(entry->stream.data);
      MemFree(entry->memoryCopy);
      std::memset(entry, 0, sizeof *entry);
      LogWrite("音声データのオープンに失敗しました\n");
      return -1;
    }
  }

  SoundFormat format;
  GetSoundConverterFormat(&entry->converter, &format);
  if (index == 0) {
    record->format = format;
    if (CreateStreamBuffer(record, handle) != 0) {
      part->entryOwnsStream[index] = 0;
      ReleaseEntry(part, index);
      *callerMayClose = 1;
      return -1;
    }
  } else if (std::memcmp(&format, &record->format, sizeof format) != 0) {
    part->entryOwnsStream[index] = 0;
    ReleaseEntry(part, index);
    *callerMayClose = 1;
    LogWrite("フォーマットの違う音声データは同時に使うことは出来ません\n");
    return -1;
  }
  entry->loopCount = static_cast<int8_t>(loopCount);
  ++part->entryCount;
  part->totalSamples = CountTotalSamples(*part, record->format);
  return 0;
}

int AddStreamSoundFile(const SoundLoadSettings* settings, const char* path, int loopCount, int handle, int createKind,
                       int shareHandle, int inLoaderThread) {
  const FileValue file = FileFnOpen(path, 0, 1, 0);
  if (file == 0) {
    LogPrintf("右記のＷＡＶファイルのロードに失敗しました：%s", path);
    return -1;
  }
  StreamData stream;
  MakeFileStreamData(&stream, file);
  int callerMayClose = 1;
  if (AddSreamSound(settings, &stream, loopCount, handle, createKind, &callerMayClose, shareHandle, inLoaderThread) !=
      0) {
    LogPrintf("右記のＷＡＶファイルのセットアップに失敗しました：%s", path);
    stream.ops.close(stream.data);
    return -1;
  }
  SoundRecord* record = LookupSound(handle, inLoaderThread);
  const int index = record->stream.entryCount - 1;
  if (callerMayClose) {
    stream.ops.close(stream.data);
  } else {
    record->stream.entryOwnsStream[index] = 1;
  }
  return 0;
}

int AddStreamSoundMemory(const SoundLoadSettings* settings, const uint8_t* image, int size, int loopCount, int handle,
                         int createKind, int shareHandle, int inLoaderThread) {
  StreamData stream;
  if (MakeMemoryStreamData(&stream, image, static_cast<size_t>(size)) != 0) {
    LogWrite("ＷＡＶファイルのストリームイメージハンドルの作成に失敗しました \n");
    return -1;
  }
  // The image is the caller's: the entry always keeps a copy of its own.
  (void)createKind;
  int callerMayClose = 1;
  if (AddSreamSound(settings, &stream, loopCount, handle, kCreateStreamMemory, &callerMayClose, shareHandle,
                    inLoaderThread) != 0) {
    LogWrite("ＷＡＶファイルのストリームイメージのセットアップに失敗しました \n");
    stream.ops.close(stream.data);
    return -1;
  }
  stream.ops.close(stream.data);
  return 0;
}

void ReleaseStreamSound(SoundRecord* record) {
  StreamSoundPart* part = &record->stream;
  if (IsSoundBufferPlaying(record, 0)) StopSoundBuffer(record, 0);
  if (record->slots[0].inUse) {
    EnterSoundLock();
    ListUnlink(&record->streamNode);
    LeaveSoundLock();
  }
  for (int i = 0; i < part->entryCount; ++i) ReleaseEntry(part, i);
  part->entryCount = 0;
  ReleaseSoundBuffer(record, 0);
  MemFree(part->stage);
  part->stage = nullptr;
}
