#include "engine/media/movie/win32/movie_temp_copy.h"

#include <windows.h>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/files/stream_functions.h"
#include "engine/core/files/temp_file.h"
#include "engine/media/movie/avi_index_rebase.h"

namespace {

const size_t kChunkBytes = 1 << 20;

// Copies the whole file into the temporary one. 0, or -1 when a read or a write came up
// short: half a movie is no copy to play.
int CopyChunks(const StreamFunctions* files, FileValue source, int64_t size, HANDLE target, uint8_t* buffer) {
  for (int64_t left = size; left > 0;) {
    const size_t chunk = left < static_cast<int64_t>(kChunkBytes) ? static_cast<size_t>(left) : kChunkBytes;
    if (files->read(buffer, 1, chunk, source) != chunk) return -1;
    DWORD written = 0;
    if (!WriteFile(target, buffer, static_cast<DWORD>(chunk), &written, nullptr) || written != chunk) return -1;
    left -= static_cast<int64_t>(chunk);
  }
  return 0;
}

// Writes the index's entries into the copy again, rebased, a bufferful at a time.
int RebaseCopiedIndex(const StreamFunctions* files, FileValue source, const AviIndexRebase& rebase, HANDLE target,
                      uint8_t* buffer) {
  const int64_t perBuffer = static_cast<int64_t>(kChunkBytes / 16);
  for (int64_t done = 0; done < rebase.entryCount;) {
    const int64_t count = rebase.entryCount - done < perBuffer ? rebase.entryCount - done : perBuffer;
    const int64_t at = rebase.entries + 16 * done;
    const size_t bytes = static_cast<size_t>(16 * count);
    if (files->seek(source, at, 0) != 0 || files->read(buffer, 1, bytes, source) != bytes) return -1;
    RebaseAviIndexEntries(buffer, count, rebase.add);
    LARGE_INTEGER position;
    position.QuadPart = at;
    DWORD written = 0;
    if (!SetFilePointerEx(target, position, nullptr, FILE_BEGIN) ||
        !WriteFile(target, buffer, static_cast<DWORD>(bytes), &written, nullptr) || written != bytes) {
      return -1;
    }
    done += count;
  }
  return 0;
}

}  // namespace

int CopyMovieToTempFile(const char* fileName, wchar_t* name, size_t capacity, const AviIndexRebase* rebase) {
  const StreamFunctions* files = GetStreamFunctions();
  const FileValue source = files->open(fileName, 0, 0, 0);
  if (source == 0) return -1;
  files->seek(source, 0, 2);
  const int64_t size = files->tell(source);
  files->seek(source, 0, 0);
  uint8_t* buffer = static_cast<uint8_t*>(MemAlloc(kChunkBytes, "movie_temp_copy", __LINE__));
  char tempName[MAX_PATH] = {};
  HANDLE target = buffer != nullptr ? CreateTempFile(tempName, sizeof tempName) : nullptr;
  int result = -1;
  if (target != nullptr) {
    result = size >= 0 ? CopyChunks(files, source, size, target, buffer) : -1;
    if (result == 0 && rebase != nullptr) result = RebaseCopiedIndex(files, source, *rebase, target, buffer);
    CloseHandle(target);
    if (result != 0) LogPrintf("ムービーファイルを一時ファイル %s に書き写せませんでした", tempName);
    // CreateTempFile names it through the ANSI calls, in the system's code page.
    if (result == 0 && MultiByteToWideChar(CP_ACP, 0, tempName, -1, name, static_cast<int>(capacity)) == 0) result = -1;
    if (result != 0) DeleteFileA(tempName);
  }
  MemFree(buffer);
  files->close(source);
  return result;
}
