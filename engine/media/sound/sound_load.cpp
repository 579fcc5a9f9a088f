// Loading a sound file into a handle: decoded whole into the handle's buffers, or made a
// stream sound when it is long, when its buffers cannot be made or when the settings ask.
#include <cstring>

#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/files/full_path.h"
#include "engine/core/files/stream_functions.h"
#include "engine/media/sound/sound_record.h"

namespace {

const uint32_t kWholeBufferFlags = kSoundBufferStatic | kSoundBufferCtrlFrequency | kSoundBufferCtrlPan |
                                   kSoundBufferCtrlVolume | kSoundBufferGlobalFocus;
const uint32_t kWholeBufferFallbackFlags = kSoundBufferStatic | kSoundBufferCtrlPan | kSoundBufferCtrlVolume;

int ClampBufferCount(int count) {
  if (count > kMaxSoundBuffers) return kMaxSoundBuffers;
  return count < 1 ? 1 : count;
}

// The whole file through the library's file functions into a MemAlloc block.
int LoadFileToMemory(const char* path, uint8_t** image, int* size) {
  const FileValue file = FileFnOpen(path, 0, 1, 0);
  if (file == 0) {
    LogPrintf("右記のファイルのオープンに失敗しました：%s", path);
    return -1;
  }
  FileFnSeek(file, 0, 2);
  const int64_t length = FileFnTell(file);
  FileFnSeek(file, 0, 0);
  uint8_t* block = nullptr;
  if (length >= 0 && length <= INT32_MAX) {
    block = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(length > 0 ? length : 1), "sound_load", __LINE__));
  }
  if (block == nullptr) {
    LogPrintf("右記のファイルのロードに必要なメモリの確保に失敗しました：%s", path);
    FileFnClose(file);
    return -1;
  }
  const size_t got = length > 0 ? FileFnRead(block, 1, static_cast<size_t>(length), file) : 0;
  FileFnClose(file);
  *image = block;
  *size = static_cast<int>(got);
  return 0;
}

void ReleaseWholeBuffers(SoundRecord* record) {
  for (int slot = 0; slot < kMaxSoundBuffers; ++slot) ReleaseSoundBuffer(record, slot);
}

int CreateSoundHandleBuffers(const SoundFormat& format, int pcmSize, int bufferCount, int handle, int inLoaderThread) {
  SoundRecord* record = LookupSound(handle, inLoaderThread);
  if (record == nullptr) return -1;
  SoundBufferDesc desc = {kWholeBufferFlags, static_cast<uint32_t>(pcmSize), format};
  if (CreateSoundBuffer(record, 0, &desc) != 0) {
    desc.flags = kWholeBufferFallbackFlags;
    if (CreateSoundBuffer(record, 0, &desc) != 0) {
      ReleaseWholeBuffers(record);
      LogWrite("DirectSoundBuffer の作成に失敗しました\n");
      return -1;
    }
  }
  int made = 1;
  while (made < bufferCount && DuplicateSoundBuffer(record, made, 0) == 0) ++made;
  record->bufferCount = made;
  record->kind = kSoundWhole;
  return 0;
}

int MakeStreamFromImage(int handle, const SoundLoadSettings* settings, const uint8_t* image, int size, int createKind,
                        int inLoaderThread) {
  if (AddStreamSoundMemory(settings, image, size, 0, handle, createKind, -1, inLoaderThread) != 0) return -1;
  PrimeStreamSound(handle, inLoaderThread);
  return 0;
}

// Copies the PCM into every buffer slot.
int FillWholeBuffers(SoundRecord* record) {
  for (int slot = 0; slot < record->bufferCount; ++slot) {
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstBytes = 0;
    uint32_t secondBytes = 0;
    if (LockSoundBuffer(record, slot, 0, static_cast<uint32_t>(record->pcmSize), &first, &firstBytes, &second,
                        &secondBytes) != 0) {
      LogWrite("サウンドデータの転送に失敗しました_1\n");
      return -1;
    }
    const uint32_t size = static_cast<uint32_t>(record->pcmSize);
    const uint32_t intoFirst = firstBytes < size ? firstBytes : size;
    std::memcpy(first, record->pcm, intoFirst);
    if (second != nullptr && intoFirst < size) {
      const uint32_t rest = size - intoFirst;
      std::memcpy(second, record->pcm + intoFirst, rest < secondBytes ? rest : secondBytes);
    }
    if (UnlockSoundBuffer(record, slot, first, firstBytes, second, secondBytes) != 0) {
      LogWrite("サウンドデータの転送に失敗しました_2\n");
      return -1;
    }
  }
  return 0;
}

}  // namespace

int LoadSoundFromMemoryImage(int handle, const SoundLoadSettings* settings, const uint8_t* image, int size,
                             int bufferCount, int inLoaderThread) {
  if (bufferCount > kMaxSoundBuffers) return -1;
  if (settings->createKind != kCreateWhole) {
    return MakeStreamFromImage(handle, settings, image, size, settings->createKind, inLoaderThread);
  }
  StreamData stream;
  if (MakeMemoryStreamData(&stream, image, static_cast<size_t>(size)) != 0) {
    LogWrite("音声ファイルのＰＣＭへの変換に失敗しました\n");
    return -1;
  }
  SoundConverter converter;
  if (OpenSoundConverter(&converter, &stream, settings->exclusionFlags, settings->oggBytesPerSample,
                         settings->oggVariant) != 0) {
    stream.ops.close(stream.data);
    LogWrite("音声ファイルのＰＣＭへの変換に失敗しました\n");
    return -1;
  }
  SoundFormat format;
  uint8_t* pcm = nullptr;
  int pcmSize = 0;
  const int converted = ConvertSoundToMemory(&converter, &format, &pcm, &pcmSize);
  CloseSoundConverter(&converter);
  stream.ops.close(stream.data);
  if (converted != 0) {
    LogWrite("音声ファイルを格納するメモリ領域の確保に失敗しました\n");
    return -1;
  }

  const bool tooLong =
      format.avgBytesPerSec == 0 || static_cast<uint32_t>(pcmSize) / format.avgBytesPerSec > kStreamThresholdSeconds;
  if (tooLong ||
      CreateSoundHandleBuffers(format, pcmSize, ClampBufferCount(bufferCount), handle, inLoaderThread) != 0) {
    MemFree(pcm);
    return MakeStreamFromImage(handle, settings, image, size, kCreateStreamMemory, inLoaderThread);
  }

  SoundRecord* record = LookupSound(handle, inLoaderThread);
  record->frequency = static_cast<int>(format.samplesPerSec);
  record->pcmRefCount = static_cast<int*>(MemAlloc(sizeof(int), "sound_load", __LINE__));
  if (record->pcmRefCount == nullptr) {
    LogWrite("サウンドデータの参照数を保存するメモリ領域の確保に失敗しました\n");
    MemFree(pcm);
    ReleaseWholeBuffers(record);
    return -1;
  }
  record->format = format;
  record->pcm = pcm;
  record->pcmSize = pcmSize;
  *record->pcmRefCount = 1;
  return FillWholeBuffers(record);
}

int LoadSoundIntoHandle(const SoundLoadSettings* settings, int handle, const char* path, int bufferCount,
                        int shareHandle, int inLoaderThread) {
  bufferCount = ClampBufferCount(bufferCount);
  if (settings->createKind != kCreateWhole) {
    if (AddStreamSoundFile(settings, path, 0, handle, settings->createKind, shareHandle, inLoaderThread) != 0) {
      return -1;
    }
    PrimeStreamSound(handle, inLoaderThread);
    return 0;
  }
  uint8_t* image = nullptr;
  int size = 0;
  if (LoadFileToMemory(path, &image, &size) != 0) {
    LogPrintf("右記の音声ファイルのロードに失敗しました_1：%s", path);
    return -1;
  }
  const int result = LoadSoundFromMemoryImage(handle, settings, image, size, bufferCount, inLoaderThread);
  if (result != 0) LogPrintf("右記の音声ファイルのロードに失敗しました_2：%s", path);
  MemFree(image);
  return result;
}

int RunSoundLoadJob(const SoundLoadSettings* settings, int handle, const char* path, int bufferCount, int shareHandle) {
  const int result = LoadSoundIntoHandle(settings, handle, path, bufferCount, shareHandle, 1);
  HandleEndAsyncLoad(handle);
  if (result != 0) DeleteHandle(handle);
  return result;
}

int LoadSoundFileWithSettings(const SoundLoadSettings* settings, const char* path, int bufferCount, int shareHandle,
                              int asynchronous, int inLoaderThread) {
  if (!g_SoundSystem.soundOn || path == nullptr) return -1;
  const int handle = HandleAdd(kHandleTypeSound, -1);
  if (handle < 0) return -1;
  char fullPath[kFullPathCapacity];
  if (ResolveSoundPath(path, fullPath, sizeof fullPath) != 0) {
    DeleteHandle(handle);
    return -1;
  }
  if (asynchronous && !inLoaderThread) {
    if (QueueSoundLoadJob(settings, handle, fullPath, bufferCount, shareHandle) != 0) {
      DeleteHandle(handle);
      return -1;
    }
    return handle;
  }
  if (LoadSoundIntoHandle(settings, handle, fullPath, bufferCount, shareHandle, inLoaderThread) != 0) {
    DeleteHandle(handle);
    return -1;
  }
  return handle;
}

int LoadSoundFile(const char* path, int bufferCount, int shareHandle) {
  SoundLoadSettings settings;
  CaptureSoundLoadSettings(&settings);
  return LoadSoundFileWithSettings(&settings, path, bufferCount, shareHandle, IsAsyncLoadOn(), 0);
}
