#include "engine/media/movie/win32/movie_temp_copy.h"

#include <windows.h>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/files/stream_functions.h"
#include "engine/core/files/temp_file.h"
#include "engine/media/movie/avi_index_check.h"

namespace {

const size_t kChunkBytes = 1 << 20;

// Copies the whole file into the temporary one. 0, or -1 (logged) when a read or a write
// came up short: half a movie is no copy to play.
int CopyChunks(const StreamFunctions* files, FileValue source, int64_t size, HANDLE target, uint8_t* buffer,
               const char* fileName, const char* tempName) {
  for (int64_t done = 0; done < size;) {
    const int64_t left = size - done;
    const size_t chunk = left < static_cast<int64_t>(kChunkBytes) ? static_cast<size_t>(left) : kChunkBytes;
    if (files->read(buffer, 1, chunk, source) != chunk) {
      return LogPrintf("ムービーファイル %s を %lld バイト目から読み出せませんでした", fileName,
                       static_cast<long long>(done));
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

// Writes `bytes` bytes at `at` of the copy.
bool WriteAt(HANDLE target, int64_t at, const void* data, DWORD bytes) {
  LARGE_INTEGER position;
  position.QuadPart = at;
  DWORD written = 0;
  return SetFilePointerEx(target, position, nullptr, FILE_BEGIN) && WriteFile(target, data, bytes, &written, nullptr) &&
         written == bytes;
}

// Mends the copy's index as the repair says: its entries rebased a bufferful at a time,
// the tags of the indexes taken away written as JUNK. 0, or -1 (logged).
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
    if (!WriteAt(target, at, buffer, static_cast<DWORD>(bytes))) {
      return LogPrintf("一時ファイル %s の索引を書き直せませんでした(エラー %lu)", tempName,
                       static_cast<unsigned long>(GetLastError()));
    }
    done += count;
  }
  for (int i = 0; i < repair.dropCount && i < kAviMaxDroppedIndexes; ++i) {
    if (!WriteAt(target, repair.drop[i], "JUNK", 4)) {
      return LogPrintf("一時ファイル %s の索引を外せませんでした(エラー %lu)", tempName,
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
  char tempName[MAX_PATH] = {};
  HANDLE target = CreateTempFile(tempName, sizeof tempName);
  int result = -1;
  if (target == nullptr) {
    const DWORD error = GetLastError();
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    LogPrintf("ムービーファイル %s を書き写す一時ファイルを一時フォルダ %s に作れませんでした(エラー %lu)", fileName,
              folder, static_cast<unsigned long>(error));
  } else {
    result = CopyChunks(files, source, size, target, buffer, fileName, tempName);
    if (result == 0 && repair != nullptr) {
      result = RepairCopiedIndex(files, source, *repair, target, buffer, fileName, tempName);
    }
    CloseHandle(target);
    // CreateTempFile names it through the ANSI calls, in the system's code page.
    if (result == 0 && MultiByteToWideChar(CP_ACP, 0, tempName, -1, name, static_cast<int>(capacity)) == 0) {
      result = LogPrintf("一時ファイルの名前 %s が長すぎるか変換できませんでした", tempName);
    }
    if (result != 0) DeleteFileA(tempName);
  }
  MemFree(buffer);
  files->close(source);
  return result;
}
