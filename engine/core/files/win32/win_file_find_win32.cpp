// Folders, listings and find data over Win32.
#include <windows.h>

#include <cstring>

#include "engine/core/base/string_functions.h"
#include "engine/core/files/win_file.h"

namespace {

inline uint64_t FileTimeValue(const FILETIME& t) {
  return static_cast<uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime;
}

}  // namespace

void LocalDateFromFileTime(uint64_t fileTime, LocalDateTime* out) {
  FILETIME utc, local;
  utc.dwLowDateTime = static_cast<DWORD>(fileTime);
  utc.dwHighDateTime = static_cast<DWORD>(fileTime >> 32);
  SYSTEMTIME t;
  std::memset(&t, 0, sizeof t);
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &t)) std::memset(&t, 0, sizeof t);
  *out = {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

// The library's find data from Win32's: name, folder flag, 64-bit size, local times.
void CopyFindData(FileFindData* data, const WIN32_FIND_DATAA& found) {
  if (data == nullptr) return;
  std::memset(data, 0, sizeof *data);
  CopyStringN(data->name, found.cFileName, kFindNameSize - 1);
  data->directory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
  data->size = static_cast<uint64_t>(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
  LocalDateFromFileTime(FileTimeValue(found.ftCreationTime), &data->creationTime);
  LocalDateFromFileTime(FileTimeValue(found.ftLastWriteTime), &data->lastWriteTime);
}

int WinFileSetDirectory(const char* path) { return SetCurrentDirectoryA(path) ? 1 : 0; }

int WinFileGetDirectory(char* buffer, size_t capacity) {
  if (buffer == nullptr || capacity == 0) return -1;
  const DWORD limit = capacity > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(capacity);
  const DWORD length = GetCurrentDirectoryA(limit, buffer);
  if (length == 0 || length >= limit) {
    buffer[0] = 0;
    return -1;
  }
  return 0;
}

FindValue WinFileFindFirst(const char* pattern, FileFindData* data) {
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(pattern, &found);
  if (find == INVALID_HANDLE_VALUE) return kNoFind;
  CopyFindData(data, found);
  return reinterpret_cast<FindValue>(find);
}

int WinFileFindNext(FindValue find, FileFindData* data) {
  if (find == kNoFind || find == 0) return -1;
  WIN32_FIND_DATAA found;
  if (!FindNextFileA(reinterpret_cast<HANDLE>(find), &found)) return -1;
  CopyFindData(data, found);
  return 0;
}

int WinFileFindClose(FindValue find) {
  if (find == kNoFind || find == 0) return -1;
  return FindClose(reinterpret_cast<HANDLE>(find)) ? 0 : -1;
}
