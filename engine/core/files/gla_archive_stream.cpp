// Files opened inside a GLA archive: packed files are unpacked into memory when opened,
// stored files are read from the image or from the archive file as they are read.
#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/thread_functions.h"
#include "engine/core/files/gla_archive.h"
#include "engine/core/files/gla_cipher.h"
#include "engine/core/files/lz_decode.h"
#include "engine/core/files/win_file.h"

namespace {

inline uint64_t DataStart(const ArchiveFileStream* stream) {
  return static_cast<uint64_t>(stream->reader->header.dataOffset) + stream->entry->dataPosition;
}

// Key position of the stored byte at offset within the file's data.
inline uint64_t KeyPosition(const ArchiveFileStream* stream, uint64_t offset) {
  if (stream->reader->header.version >= 5) return stream->entry->size + offset;
  return DataStart(stream) + offset;
}

int Unpack(ArchiveFileStream* stream, const uint8_t* packed, uint32_t packedSize) {
  const uint32_t size = stream->entry->size;
  if (GetLZUnpackedSize(packed, packedSize) != size ||
      DecodeLZ(packed, packedSize, stream->unpacked, size) != static_cast<int64_t>(size)) {
    LogPrintf("アーカイブ内のファイル %.200s の展開に失敗しました", GetArchiveEntryName(stream->reader, stream->entry));
    return -1;
  }
  return 0;
}

// Finishes a read that was left to the file-access thread: waits for its data, then
// deciphers it (and unpacks it for a packed file).
void CompletePending(ArchiveFileStream* stream) {
  if (stream->pending == 0) return;
  while (WinFileIdle(stream->file) == 0) SleepMs(1);
  if (stream->pending == 1) {
    const uint32_t packedSize = GetArchivePackedSize(stream->reader, stream->entry);
    ApplyArchiveCipher(stream->packedRaw, packedSize, stream->reader->key, KeyPosition(stream, 0));
    if (Unpack(stream, stream->packedRaw, packedSize) != 0) stream->failed = 1;
    MemFree(stream->packedRaw);
    stream->packedRaw = nullptr;
  } else {
    ApplyArchiveCipher(stream->pendingDestination, stream->pendingLength, stream->reader->key,
                       KeyPosition(stream, stream->pendingFilePosition - DataStart(stream)));
  }
  stream->pending = 0;
}

void FreeStream(ArchiveFileStream* stream) {
  if (stream->file != nullptr) {
    while (WinFileIdle(stream->file) == 0) SleepMs(1);
    WinFileClose(stream->file);
  }
  MemFree(stream->unpacked);
  MemFree(stream->packedRaw);
  std::memset(stream, 0, sizeof *stream);
}

}  // namespace

int OpenArchiveFileStream(ArchiveFileStream* stream, ArchiveReader* reader, const char* path, int asyncFlag) {
  std::memset(stream, 0, sizeof *stream);
  FinishArchiveBackgroundRead(reader);
  const GlaFileEntry* entry = FindArchiveFileEntry(path, reader);
  if (entry == nullptr) return -1;
  stream->reader = reader;
  stream->entry = entry;
  stream->asyncFlag = asyncFlag;
  if (!reader->wholeInMemory) {
    stream->file = WinFileOpen(reader->path, 0, 1, asyncFlag);
    if (stream->file == nullptr) {
      FreeStream(stream);
      return -1;
    }
  }
  const uint32_t packedSize = GetArchivePackedSize(reader, entry);
  if (packedSize == kGlaNoPackedSize) return 0;

  stream->unpacked =
      static_cast<uint8_t*>(MemAlloc(entry->size != 0 ? entry->size : 1, "gla_archive_stream", __LINE__));
  if (stream->unpacked == nullptr) {
    LogPrintf("アーカイブ内のファイルを展開するメモリの確保に失敗しました(%u byte)", entry->size);
    FreeStream(stream);
    return -1;
  }
  if (reader->wholeInMemory) {
    if (Unpack(stream, reader->image + DataStart(stream), packedSize) != 0) {
      FreeStream(stream);
      return -1;
    }
    return 0;
  }
  stream->packedRaw = static_cast<uint8_t*>(MemAlloc(packedSize, "gla_archive_stream", __LINE__));
  if (stream->packedRaw == nullptr) {
    LogPrintf("アーカイブ内のファイルを読み込むメモリの確保に失敗しました(%u byte)", packedSize);
    FreeStream(stream);
    return -1;
  }
  if (WinFileSeek(stream->file, static_cast<int64_t>(DataStart(stream)), 0) != 0 ||
      WinFileRead(stream->packedRaw, 1, packedSize, stream->file) != packedSize) {
    LogPrintf("アーカイブ内のファイル %.200s の読み込みに失敗しました", GetArchiveEntryName(reader, entry));
    FreeStream(stream);
    return -1;
  }
  stream->pending = 1;
  if (!asyncFlag) {
    CompletePending(stream);
    if (stream->failed) {
      FreeStream(stream);
      return -1;
    }
    // Every read is served from the unpacked bytes now: the file is not needed.
    WinFileClose(stream->file);
    stream->file = nullptr;
  }
  return 0;
}

int CloseArchiveFileStream(ArchiveFileStream* stream) {
  FreeStream(stream);
  return 0;
}

uint64_t ArchiveFileStreamSize(const ArchiveFileStream* stream) { return stream->entry->size; }

size_t ReadArchiveFileStream(ArchiveFileStream* stream, void* buffer, size_t n) {
  CompletePending(stream);
  if (stream->endFlag) return 0;
  const uint64_t size = stream->entry->size;
  if (stream->failed || stream->position >= size) {
    stream->endFlag = 1;
    return 0;
  }
  if (n > size - stream->position) n = static_cast<size_t>(size - stream->position);
  if (stream->unpacked != nullptr) {
    std::memcpy(buffer, stream->unpacked + stream->position, n);
  } else if (stream->reader->wholeInMemory) {
    std::memcpy(buffer, stream->reader->image + DataStart(stream) + stream->position, n);
  } else {
    const uint64_t filePosition = DataStart(stream) + stream->position;
    if (static_cast<uint64_t>(WinFileTell(stream->file)) != filePosition &&
        WinFileSeek(stream->file, static_cast<int64_t>(filePosition), 0) != 0) {
      return 0;
    }
    const size_t got = WinFileRead(buffer, 1, n, stream->file);
    if (got != n) {
      stream->position += got;
      return got;  // the archive file shrank under us; deciphering is moot
    }
    if (stream->asyncFlag) {
      stream->pending = 2;
      stream->pendingFilePosition = filePosition;
      stream->pendingDestination = static_cast<uint8_t*>(buffer);
      stream->pendingLength = n;
    } else {
      ApplyArchiveCipher(buffer, n, stream->reader->key, KeyPosition(stream, stream->position));
    }
  }
  stream->position += n;
  stream->endFlag = 0;
  return n;
}

int SeekArchiveFileStream(ArchiveFileStream* stream, int64_t offset, int origin) {
  CompletePending(stream);
  const int64_t size = static_cast<int64_t>(stream->entry->size);
  int64_t base = 0;
  if (origin == 1)
    base = static_cast<int64_t>(stream->position);
  else if (origin == 2)
    base = size;
  int64_t target;
  if (__builtin_add_overflow(base, offset, &target)) target = offset < 0 ? 0 : size;
  if (target < 0) target = 0;
  if (target > size) target = size;
  stream->position = static_cast<uint64_t>(target);
  stream->endFlag = 0;
  return 0;
}

int64_t TellArchiveFileStream(ArchiveFileStream* stream) {
  CompletePending(stream);
  return static_cast<int64_t>(stream->position);
}

int ArchiveFileStreamEof(ArchiveFileStream* stream) {
  CompletePending(stream);
  return stream->endFlag ? -1 : 0;
}

int PollArchiveFileStream(ArchiveFileStream* stream) {
  CompletePending(stream);
  return 1;
}
