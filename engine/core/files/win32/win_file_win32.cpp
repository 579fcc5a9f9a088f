// Plain read-only files over Win32, and the file-access thread that serves a file opened
// with the cache or asynchronous flag.
//
// The owner of a threaded file talks to its thread only through the command fields and
// two manual-reset events: it fills the fields once the done event is set, clears the
// done event and sets the request event; the thread clears the request event, carries
// out the command and sets the done event again. So commands never overlap, and every
// caller operation first waits for the previous command.
#include <windows.h>

#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/files/win_file.h"

namespace {

constexpr DWORD kCacheSize = 0x20000;
constexpr DWORD kReadAheadWaitMs = 100;
constexpr DWORD kMaxReadChunk = 1u << 30;
constexpr size_t kPathSize = 260;

enum FileAccessCommand {
  kCommandOpen = 0,
  kCommandCloseHandle = 1,
  kCommandRead = 2,
  kCommandSeek = 3,
  kCommandExit = 4,
};

}  // namespace

struct WinFileRecord {
  HANDLE handle;  // plain mode only
  int threaded;
  int cacheFlag;
  int asyncFlag;
  int endFlag;
  int64_t position;
  int64_t size;
  DWORD threadId;
  HANDLE thread;
  HANDLE threadFile;  // the handle the thread opened
  HANDLE requestEvent;
  HANDLE doneEvent;
  int command;
  volatile LONG threadExited;
  volatile LONG openFailed;
  char path[kPathSize];
  uint8_t* readDestination;
  int64_t readPosition;
  size_t readLength;  // in: bytes asked for; out: bytes read
  int64_t seekPosition;
  uint8_t* cache;
  int64_t cacheStart;
  size_t cacheFill;
};

namespace {

HANDLE OpenForReading(const char* path) {
  return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool SeekHandle(HANDLE handle, int64_t position) {
  LARGE_INTEGER to;
  to.QuadPart = position;
  return SetFilePointerEx(handle, to, nullptr, FILE_BEGIN) != 0;
}

// Reads up to n bytes in chunks that ReadFile takes; the bytes read.
size_t ReadHandle(HANDLE handle, uint8_t* destination, size_t n) {
  size_t done = 0;
  while (done < n) {
    const DWORD chunk = n - done > kMaxReadChunk ? kMaxReadChunk : static_cast<DWORD>(n - done);
    DWORD got = 0;
    if (!ReadFile(handle, destination + done, chunk, &got, nullptr) || got == 0) break;
    done += got;
  }
  return done;
}

void ReadAhead(WinFileRecord* file) {
  if (file->threadFile == nullptr || file->cacheFill >= kCacheSize) return;
  if (!SeekHandle(file->threadFile, file->cacheStart + static_cast<int64_t>(file->cacheFill))) return;
  file->cacheFill += ReadHandle(file->threadFile, file->cache + file->cacheFill, kCacheSize - file->cacheFill);
}

void ServeRead(WinFileRecord* file) {
  size_t copied = 0;
  if (file->cache != nullptr && file->cacheFill > 0 && file->readPosition == file->cacheStart) {
    const size_t n = file->readLength < file->cacheFill ? file->readLength : file->cacheFill;
    std::memcpy(file->readDestination, file->cache, n);
    file->readDestination += n;
    file->readPosition += static_cast<int64_t>(n);
    file->cacheStart += static_cast<int64_t>(n);
    file->readLength -= n;
    file->cacheFill -= n;
    std::memmove(file->cache, file->cache + n, file->cacheFill);
    copied = n;
  }
  size_t got = 0;
  if (file->readLength > 0) {
    if (SeekHandle(file->threadFile, file->readPosition)) {
      got = ReadHandle(file->threadFile, file->readDestination, file->readLength);
    }
    if (file->cache != nullptr) {
      file->cacheFill = 0;
      file->cacheStart = file->readPosition + static_cast<int64_t>(got);
    }
  }
  file->readLength = copied + got;
}

DWORD WINAPI FileAccessThreadProc(LPVOID parameter) {
  WinFileRecord* file = static_cast<WinFileRecord*>(parameter);
  for (;;) {
    const DWORD waited = WaitForSingleObject(file->requestEvent, file->cache != nullptr ? kReadAheadWaitMs : INFINITE);
    if (waited == WAIT_TIMEOUT) {
      if (file->cache != nullptr) ReadAhead(file);
      continue;
    }
    if (waited != WAIT_OBJECT_0) break;
    ResetEvent(file->requestEvent);
    ResetEvent(file->doneEvent);
    bool exit = false;
    switch (file->command) {
      case kCommandOpen:
        file->threadFile = OpenForReading(file->path);
        if (file->threadFile == INVALID_HANDLE_VALUE) {
          file->threadFile = nullptr;
          InterlockedExchange(&file->openFailed, 1);
          exit = true;
        }
        break;
      case kCommandCloseHandle:
        if (file->threadFile != nullptr) CloseHandle(file->threadFile);
        file->threadFile = nullptr;
        break;
      case kCommandRead:
        ServeRead(file);
        break;
      case kCommandSeek:
        if (file->threadFile != nullptr) SeekHandle(file->threadFile, file->seekPosition);
        if (file->cache != nullptr) {
          file->cacheFill = 0;
          file->cacheStart = file->seekPosition;
        }
        break;
      case kCommandExit:
      default:
        if (file->threadFile != nullptr) CloseHandle(file->threadFile);
        file->threadFile = nullptr;
        exit = true;
        break;
    }
    if (exit) break;
    SetEvent(file->doneEvent);
  }
  SetEvent(file->doneEvent);
  InterlockedExchange(&file->threadExited, 1);
  return 1;
}

// Hands a command to the thread (after the previous one is done); waits when asked.
void PostCommand(WinFileRecord* file, int command, bool wait) {
  WaitForSingleObject(file->doneEvent, INFINITE);
  file->command = command;
  ResetEvent(file->doneEvent);
  SetEvent(file->requestEvent);
  if (wait) WaitForSingleObject(file->doneEvent, INFINITE);
}

void WaitForThreadEnd(WinFileRecord* file) {
  DWORD code = STILL_ACTIVE;
  while (GetExitCodeThread(file->thread, &code) && code == STILL_ACTIVE) Sleep(1);
}

void ReleaseThreadParts(WinFileRecord* file) {
  MemFree(file->cache);
  file->cache = nullptr;
  if (file->requestEvent != nullptr) CloseHandle(file->requestEvent);
  if (file->doneEvent != nullptr) CloseHandle(file->doneEvent);
  file->requestEvent = file->doneEvent = nullptr;
}

WinFileRecord* OpenThreaded(WinFileRecord* file, const char* path) {
  if (file->cacheFlag) {
    file->cache = static_cast<uint8_t*>(MemAlloc(kCacheSize, "win_file_win32", __LINE__));
    if (file->cache == nullptr) {
      LogWrite("ファイル読み込みキャッシュ用メモリの確保に失敗しました\n");
      MemFree(file);
      return nullptr;
    }
  }
  file->requestEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  file->doneEvent = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  file->thread = (file->requestEvent != nullptr && file->doneEvent != nullptr)
                     ? CreateThread(nullptr, 0, FileAccessThreadProc, file, 0, &file->threadId)
                     : nullptr;
  if (file->thread == nullptr) {
    ReleaseThreadParts(file);
    LogWrite("ファイルアクセス専用スレッドの作成に失敗しました\n");
    MemFree(file);
    return nullptr;
  }
  SetThreadPriority(file->thread, THREAD_PRIORITY_LOWEST);
  std::strcpy(file->path, path);
  PostCommand(file, kCommandOpen, true);
  if (file->openFailed) {
    WaitForThreadEnd(file);
    ReleaseThreadParts(file);
    CloseHandle(file->thread);
    MemFree(file);
    LogWrite("ファイルのオープンに失敗しました\n");
    return nullptr;
  }
  file->position = 0;
  file->endFlag = 0;
  return file;
}

}  // namespace

WinFileRecord* WinFileOpen(const char* path, int cacheFlag, int /*blockFlag*/, int asyncFlag) {
  if (path == nullptr) return nullptr;
  if (std::strlen(path) >= kPathSize) {
    LogPrintf("パスが長すぎます: %.200s", path);
    return nullptr;
  }
  WinFileRecord* file = static_cast<WinFileRecord*>(MemAllocZero(sizeof(WinFileRecord), "win_file_win32", __LINE__));
  if (file == nullptr) return nullptr;
  HANDLE handle = OpenForReading(path);
  if (handle == INVALID_HANDLE_VALUE) {
    MemFree(file);
    return nullptr;
  }
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle, &size)) size.QuadPart = 0;
  file->size = size.QuadPart;
  if (!cacheFlag && !asyncFlag) {
    file->handle = handle;
    return file;
  }
  CloseHandle(handle);
  file->threaded = 1;
  file->cacheFlag = cacheFlag ? 1 : 0;
  file->asyncFlag = asyncFlag ? 1 : 0;
  return OpenThreaded(file, path);
}

int WinFileClose(WinFileRecord* file) {
  if (file->threaded) {
    PostCommand(file, kCommandExit, true);
    WaitForThreadEnd(file);
    ReleaseThreadParts(file);
    CloseHandle(file->thread);
  } else {
    CloseHandle(file->handle);
  }
  MemFree(file);
  return 0;
}

int64_t WinFileTell(WinFileRecord* file) { return file->position; }

int WinFileSeek(WinFileRecord* file, int64_t offset, int origin) {
  const int64_t target = SeekTarget(file->position, file->size, offset, origin);
  if (target < 0) return -1;
  if (file->threaded) {
    WaitForSingleObject(file->doneEvent, INFINITE);
    file->seekPosition = target;
    PostCommand(file, kCommandSeek, false);
  } else if (!SeekHandle(file->handle, target)) {
    return -1;
  }
  file->position = target;
  file->endFlag = 0;
  return 0;
}

size_t WinFileRead(void* buffer, size_t elementSize, size_t count, WinFileRecord* file) {
  if (elementSize == 0 || count == 0) return 0;
  const size_t whole = WholeElementsBefore(file->position, file->size, elementSize, count);
  if (whole == 0) {
    file->endFlag = 1;
    return 0;
  }
  const size_t bytes = whole * elementSize;
  if (file->threaded) {
    WaitForSingleObject(file->doneEvent, INFINITE);
    file->readDestination = static_cast<uint8_t*>(buffer);
    file->readPosition = file->position;
    file->readLength = bytes;
    PostCommand(file, kCommandRead, !file->asyncFlag);
    file->position += static_cast<int64_t>(bytes);
    return whole;
  }
  const size_t got = ReadHandle(file->handle, static_cast<uint8_t*>(buffer), bytes);
  file->position += static_cast<int64_t>(got);
  return got / elementSize;
}

int WinFileEof(WinFileRecord* file) { return file->endFlag ? -1 : 0; }

int WinFileIdle(WinFileRecord* file) {
  if (!file->threaded) return 1;
  return WaitForSingleObject(file->doneEvent, 0) == WAIT_OBJECT_0 ? 1 : 0;
}

int64_t WinFileSize(WinFileRecord* file) { return file->size; }
