#include <windows.h>

#include <cstring>

#include "engine/core/files/full_path.h"
#include "engine/core/files/temp_file.h"

void* CreateTempFile(char* name, size_t capacity) {
  char folder[256 + 2];
  const DWORD length = GetTempPathA(256, folder);
  if (length == 0 || length >= 256) return nullptr;
  if (folder[length - 1] != '\\') {
    folder[length] = '\\';
    folder[length + 1] = 0;
  }
  char unique[MAX_PATH];
  if (GetTempFileNameA(folder, "tmp", 0, unique) == 0) return nullptr;
  char full[kFullPathCapacity];
  if (ToFullPath(unique, full, sizeof full, nullptr) != 0) {
    DeleteFileA(unique);
    return nullptr;
  }
  // GetTempFileNameA made the file; it is made again below for writing alone.
  DeleteFileA(full);
  HANDLE file = CreateFileA(full, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  if (name != nullptr) {
    if (std::strlen(full) + 1 > capacity) {
      CloseHandle(file);
      DeleteFileA(full);
      return nullptr;
    }
    std::strcpy(name, full);
  }
  return file;
}
