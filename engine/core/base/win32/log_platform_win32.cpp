#include <windows.h>

#include "engine/core/base/log_platform.h"

const char kLogPathSeparator = '\\';

int LogPlatformRecreateFile(const char* path) {
  DeleteFileA(path);
  HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  CloseHandle(file);
  return 0;
}

void* LogPlatformOpenAppend(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE || file == nullptr) return nullptr;
  SetFilePointer(file, 0, nullptr, FILE_END);
  return file;
}

void LogPlatformWrite(void* file, const char* data, size_t length) {
  while (length > 0) {
    const DWORD chunk = length > 0x40000000u ? 0x40000000u : static_cast<DWORD>(length);
    DWORD written = 0;
    if (!WriteFile(static_cast<HANDLE>(file), data, chunk, &written, nullptr) || written == 0) return;
    data += written;
    length -= written;
  }
}

void LogPlatformClose(void* file) { CloseHandle(static_cast<HANDLE>(file)); }

void LogPlatformDebugOutput(const char* text) { OutputDebugStringA(text); }
