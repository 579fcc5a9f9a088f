// The operating-system seam of the game model on POSIX systems (the native
// build and its tests).
#include "game/model/base/os_seam.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>

#include "game/model/base/posix/os_seam_posix_testing.h"
#include "game/model/base/string_utils.h"

namespace {

void (*g_moveRace)(const std::string& to) = nullptr;

char FoldCase(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// "*" and "?" over the whole name, without case.
bool MatchWildcard(const char* name, const char* pattern) {
  const char* starPattern = nullptr;
  const char* starName = nullptr;
  while (*name) {
    if (*pattern == '*') {
      starPattern = ++pattern;
      starName = name;
    } else if (*pattern == '?' || (*pattern && FoldCase(*pattern) == FoldCase(*name))) {
      ++pattern;
      ++name;
    } else if (starPattern) {
      pattern = starPattern;
      name = ++starName;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

// Windows rules: a pattern ending in ".*" also matches a name without a point.
bool MatchLikeWindows(const std::string& name, const std::string& pattern) {
  if (MatchWildcard(name.c_str(), pattern.c_str())) return true;
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 && name.find('.') == std::string::npos)
    return MatchWildcard(name.c_str(), pattern.substr(0, pattern.size() - 2).c_str());
  return false;
}

// A link to a folder counts as a folder, as it does on Windows; a file system
// that gives no type in its listing is asked about the entry itself.
bool IsFolderEntry(const std::string& folder, const dirent& entry) {
  if (entry.d_type == DT_DIR) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat status;
  return stat((folder + entry.d_name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

int OsGetProgramFolder(std::string& folder) {
  char buffer[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return -1;
  std::string path(buffer, static_cast<size_t>(length));
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return -1;
  folder = path.substr(0, slash + 1);
  return 0;
}

int OsFindFiles(const std::string& pattern, std::vector<OsFileEntry>& entries) {
  entries.clear();
  // Split where Windows would: never at the trail byte of a double-byte character.
  std::string folder, namePattern;
  GetFolderPart(folder, pattern);
  GetFileNamePart(namePattern, pattern);
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return -1;
  while (dirent* entry = readdir(dir)) {
    if (!MatchLikeWindows(entry->d_name, namePattern)) continue;
    entries.push_back({entry->d_name, IsFolderEntry(folder, *entry)});
  }
  closedir(dir);
  return entries.empty() ? -1 : 0;
}

int OsMakeFolder(const std::string& path) {
  // An existing folder makes this fail; the check below tells that from a failure.
  mkdir(path.c_str(), 0777);
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? 0 : -1;
}

int OsGetLocalDate(int& year, int& month, int& day) {
  time_t now = time(nullptr);
  struct tm local;
  if (now == static_cast<time_t>(-1) || !localtime_r(&now, &local)) return -1;
  year = local.tm_year + 1900;
  month = local.tm_mon + 1;
  day = local.tm_mday;
  return 0;
}

int64_t OsGetMilliseconds() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int OsCommitFile(std::FILE* file) {
  if (std::fflush(file) != 0) return -1;
  return fsync(fileno(file)) == 0 ? 0 : -1;
}

bool OsPathExists(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) == 0) return true;
  // Only these say that nothing is there: a path the system will not describe is there
  // all the same.
  return errno != ENOENT && errno != ENOTDIR && errno != ENAMETOOLONG;
}

int OsReplaceFile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : -1;
}

void SetMoveRaceForTests(void (*takeName)(const std::string& to)) { g_moveRace = takeName; }

int OsMoveWithoutReplacing(const std::string& from, const std::string& to) {
  if (g_moveRace) g_moveRace(to);
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno == EEXIST) return kOsNameTaken;
  // A file system that cannot refuse to replace in a rename: a link, which never
  // replaces, then the old name goes (a folder, which takes no link, is not moved).
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (link(from.c_str(), to.c_str()) != 0) return errno == EEXIST ? kOsNameTaken : -1;
  if (unlink(from.c_str()) == 0) return 0;
  unlink(to.c_str());
  return -1;
}
