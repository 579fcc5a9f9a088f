// The operating-system seam of the game model on Windows.
#include "game/model/base/os_seam.h"

#include <windows.h>
#include <io.h>

#include <ctime>

int OsGetProgramFolder(std::string& folder) {
  char buffer[MAX_PATH + 1];
  DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return -1;
  // The last separator that is not the trail byte of a double-byte character.
  size_t cut = std::string::npos;
  for (DWORD i = 0; i < length; ++i) {
    if (IsDBCSLeadByte(static_cast<BYTE>(buffer[i])) && i + 1 < length) {
      ++i;
      continue;
    }
    if (buffer[i] == '\\' || buffer[i] == '/' || buffer[i] == ':') cut = i;
  }
  if (cut == std::string::npos) return -1;
  folder.assign(buffer, cut + 1);
  return 0;
}

int OsFindFiles(const std::string& pattern, std::vector<OsFileEntry>& entries) {
  entries.clear();
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return -1;
  do {
    entries.push_back({data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileA(find, &data));
  DWORD error = GetLastError();
  FindClose(find);
  if (error != ERROR_NO_MORE_FILES) {
    entries.clear();
    return -1;
  }
  return 0;
}

int OsMakeFolder(const std::string& path) {
  // An existing folder makes this fail; the attributes below tell that from a failure.
  CreateDirectoryA(path.c_str(), nullptr);
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : -1;
}

int OsGetLocalDate(int& year, int& month, int& day) {
  __time64_t now = _time64(nullptr);
  struct tm local;
  if (now == -1 || _localtime64_s(&local, &now) != 0) return -1;
  year = local.tm_year + 1900;
  month = local.tm_mon + 1;
  day = local.tm_mday;
  return 0;
}

int64_t OsGetMilliseconds() { return static_cast<int64_t>(GetTickCount64()); }

int OsCommitFile(std::FILE* file) {
  if (std::fflush(file) != 0) return -1;
  return _commit(_fileno(file)) == 0 ? 0 : -1;
}

bool OsPathExists(const std::string& path) {
  if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  // Only these say that nothing is there: a file the system will not describe (held by
  // another program, denied) is there all the same.
  const DWORD error = GetLastError();
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_INVALID_NAME &&
         error != ERROR_BAD_PATHNAME && error != ERROR_INVALID_DRIVE;
}

int OsReplaceFile(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 0 : -1;
}

int OsMoveWithoutReplacing(const std::string& from, const std::string& to) {
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return 0;
  const DWORD error = GetLastError();
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? kOsNameTaken : -1;
}
