#include "engine/media/movie/win32/movie_temp_copy.h"

#include <windows.h>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/files/stream_functions.h"
#include "engine/media/movie/avi_index_check.h"
#include "engine/media/movie/win32/movie_copy_files.h"

namespace {

const size_t kChunkBytes = 1 << 20;

// Copies `size` bytes of the file from `from` on to the temporary one where it stands. 0,
// or -1 (logged) when a read or a write came up short: half a movie is no copy to play.
int CopyChunks(const StreamFunctions* files, FileValue source, int64_t from, int64_t size, HANDLE target,
               uint8_t* buffer, const char* fileName, const char* tempName) {
  if (size > 0 && files->seek(source, from, 0) != 0) {
    return LogPrintf("ムービーファイル %s を %lld バイト目から読み出せませんでした", fileName,
                     static_cast<long long>(from));
  }
  for (int64_t done = 0; done < size;) {
    const int64_t left = size - done;
    const size_t chunk = left < static_cast<int64_t>(kChunkBytes) ? static_cast<size_t>(left) : kChunkBytes;
    if (files->read(buffer, 1, chunk, source) != chunk) {
      return LogPrintf("ムービーファイル %s を %lld バイト目から読み出せませんでした", fileName,
                       static_cast<long long>(from + done));
    }
    DWORD written = 0;
    if (!WriteFile(target, buffer, static_cast<DWORD>(chunk), &written, nullptr) || written != chunk) {
      return LogPrintf("一時ファイル %s に書き込めませんでした(エラー %lu)", tempName,
                       static_cast<unsigned long>(GetLastError()));
    }
    done += static_cast<int64_t>(chunk);
  }
  return 0;
}

// Writes the copy where it stands: the file, with the repair's new index in the place it
// says. 0, or -1 (logged).
int CopyMended(const StreamFunctions* files, FileValue source, int64_t size, const AviIndexRepair* repair,
               HANDLE target, uint8_t* buffer, const char* fileName, const char* tempName) {
  if (repair == nullptr || repair->indexCount <= 0) {
    return CopyChunks(files, source, 0, size, target, buffer, fileName, tempName);
  }
  if (CopyChunks(files, source, 0, repair->indexAt, target, buffer, fileName, tempName) != 0) return -1;
  uint8_t header[8];
  AviNewIndexHeader(*repair, header);
  const DWORD entryBytes = static_cast<DWORD>(16 * repair->indexCount);
  DWORD written = 0;
  if (!WriteFile(target, header, sizeof header, &written, nullptr) || written != sizeof header ||
      !WriteFile(target, repair->indexEntries, entryBytes, &written, nullptr) || written != entryBytes) {
    return LogPrintf("一時ファイル %s に新しい索引を書き込めませんでした(エラー %lu)", tempName,
                     static_cast<unsigned long>(GetLastError()));
  }
  return CopyChunks(files, source, repair->replacedEnd, size - repair->replacedEnd, target, buffer, fileName, tempName);
}

// Writes `bytes` bytes at `at` of the copy.
bool WriteAt(HANDLE target, int64_t at, const void* data, DWORD bytes) {
  LARGE_INTEGER position;
  position.QuadPart = at;
  DWORD written = 0;
  return SetFilePointerEx(target, position, nullptr, FILE_BEGIN) && WriteFile(target, data, bytes, &written, nullptr) &&
         written == bytes;
}

// Mends the copy's indexes as the repair says: the old index's entries rebased a
// bufferful at a time, the tags of the indexes taken away written as JUNK, the first
// RIFF's size made to hold a new index. 0, or -1 (logged).
int RepairCopiedIndex(const StreamFunctions* files, FileValue source, const AviIndexRepair& repair, HANDLE target,
                      uint8_t* buffer, const char* fileName, const char* tempName) {
  const int64_t perBuffer = static_cast<int64_t>(kChunkBytes / 16);
  for (int64_t done = 0; done < repair.rebaseCount;) {
    const int64_t count = repair.rebaseCount - done < perBuffer ? repair.rebaseCount - done : perBuffer;
    const int64_t at = repair.rebaseEntries + 16 * done;
    const size_t bytes = static_cast<size_t>(16 * count);
    if (files->seek(source, at, 0) != 0 || files->read(buffer, 1, bytes, source) != bytes) {
      return LogPrintf("ムービーファイル %s の索引を %lld バイト目から読み出せませんでした", fileName,
                       static_cast<long long>(at));
    }
    RebaseAviIndexEntries(buffer, count, repair.add);
    if (!WriteAt(target, MendedAviPosition(at, repair), buffer, static_cast<DWORD>(bytes))) {
      return LogPrintf("一時ファイル %s の索引を書き直せませんでした(エラー %lu)", tempName,
                       static_cast<unsigned long>(GetLastError()));
    }
    done += count;
  }
  for (int i = 0; i < repair.dropCount && i < kAviMaxDroppedIndexes; ++i) {
    if (!WriteAt(target, MendedAviPosition(repair.drop[i], repair), "JUNK", 4)) {
      return LogPrintf("一時ファイル %s の索引を外せませんでした(エラー %lu)", tempName,
                       static_cast<unsigned long>(GetLastError()));
    }
  }
  // The first RIFF holds the new index.
  if (repair.indexCount > 0) {
    const uint8_t riffSize[4] = {static_cast<uint8_t>(repair.riffSize), static_cast<uint8_t>(repair.riffSize >> 8),
                                 static_cast<uint8_t>(repair.riffSize >> 16),
                                 static_cast<uint8_t>(repair.riffSize >> 24)};
    if (!WriteAt(target, 4, riffSize, sizeof riffSize)) {
      return LogPrintf("一時ファイル %s のRIFFの長さを書き直せませんでした(エラー %lu)", tempName,
                       static_cast<unsigned long>(GetLastError()));
    }
  }
  return 0;
}

}  // namespace

int CopyMovieToTempFile(const char* fileName, wchar_t* name, size_t capacity, const AviIndexRepair* repair) {
  const StreamFunctions* files = GetStreamFunctions();
  const FileValue source = files->open(fileName, 0, 0, 0);
  if (source == 0) return LogPrintf("ムービーファイル %s を一時ファイルに書き写すために開けませんでした", fileName);
  int64_t size = -1;
  if (files->seek(source, 0, 2) == 0) size = files->tell(source);
  if (size < 0 || files->seek(source, 0, 0) != 0) {
    files->close(source);
    return LogPrintf("ムービーファイル %s の長さを読めませんでした", fileName);
  }
  uint8_t* buffer = static_cast<uint8_t*>(MemAlloc(kChunkBytes, "movie_temp_copy", __LINE__));
  if (buffer == nullptr) {
    files->close(source);
    return LogPrintf("ムービーファイル %s を書き写すメモリを確保できませんでした", fileName);
  }
  HANDLE target = INVALID_HANDLE_VALUE;
  int result = -1;
  if (CreateMovieCopyFile(&target, name, capacity) != 0) {
    const DWORD error = GetLastError();
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    LogPrintf("ムービーファイル %s を書き写す一時ファイルを一時フォルダ %s に作れませんでした(エラー %lu)", fileName,
              folder, static_cast<unsigned long>(error));
  } else {
    // The log is written in the system's code page.
    char tempName[2 * MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, name, -1, tempName, sizeof tempName, nullptr, nullptr);
    result = CopyMended(files, source, size, repair, target, buffer, fileName, tempName);
    if (result == 0 && repair != nullptr) {
      result = RepairCopiedIndex(files, source, *repair, target, buffer, fileName, tempName);
    }
    CloseHandle(target);
    if (result != 0) RemoveMovieCopyFile(name);
  }
  MemFree(buffer);
  files->close(source);
  return result;
}
