// The POSIX side of the plain file layer, so that the archive reader and the file set
// run in the native tree. Files are always read directly here: the cache and
// asynchronous flags are accepted and served synchronously.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/string_functions.h"
#include "engine/core/base/wildcard.h"
#include "engine/core/files/win_file.h"

struct WinFileRecord {
  int fd;
  int endFlag;
  int64_t position;
  int64_t size;
};

WinFileRecord* WinFileOpen(const char* path, int, int, int) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  WinFileRecord* file = static_cast<WinFileRecord*>(MemAllocZero(sizeof(WinFileRecord), "win_file_posix", __LINE__));
  if (file == nullptr) {
    ::close(fd);
    return nullptr;
  }
  file->fd = fd;
  file->size = static_cast<int64_t>(st.st_size);
  return file;
}

int WinFileClose(WinFileRecord* file) {
  ::close(file->fd);
  MemFree(file);
  return 0;
}

int64_t WinFileTell(WinFileRecord* file) { return file->position; }

int WinFileSeek(WinFileRecord* file, int64_t offset, int origin) {
  const int64_t target = SeekTarget(file->position, file->size, offset, origin);
  if (target < 0) return -1;
  file->position = target;
  file->endFlag = 0;
  return 0;
}

size_t WinFileRead(void* buffer, size_t elementSize, size_t count, WinFileRecord* file) {
  if (elementSize == 0) return 0;
  const size_t whole = WholeElementsBefore(file->position, file->size, elementSize, count);
  if (whole == 0) {
    if (count != 0) file->endFlag = 1;
    return 0;
  }
  const size_t want = whole * elementSize;
  size_t got = 0;
  while (got < want) {
    const ssize_t n = pread(file->fd, static_cast<char*>(buffer) + got, want - got,
                            static_cast<off_t>(file->position + static_cast<int64_t>(got)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  file->position += static_cast<int64_t>(got);
  return got / elementSize;
}

int WinFileEof(WinFileRecord* file) { return file->endFlag ? -1 : 0; }
int WinFileIdle(WinFileRecord*) { return 1; }
int64_t WinFileSize(WinFileRecord* file) { return file->size; }

int WinFileSetDirectory(const char* path) { return chdir(path) == 0 ? 1 : 0; }

int WinFileGetDirectory(char* buffer, size_t capacity) {
  if (buffer == nullptr || capacity == 0) return -1;
  if (getcwd(buffer, capacity) == nullptr) {
    buffer[0] = 0;
    return -1;
  }
  return 0;
}

namespace {

struct PosixFind {
  DIR* dir;
  std::string folder;
  std::string pattern;  // upper-cased
};

void FillLocalDate(time_t t, LocalDateTime* out) {
  struct tm tm;
  localtime_r(&t, &tm);
  *out = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// The next entry that matches, copied into data; false when there is none.
bool NextMatch(PosixFind* find, FileFindData* data) {
  while (dirent* entry = readdir(find->dir)) {
    char upper[kFindNameSize];
    CopyStringN(upper, entry->d_name, kFindNameSize - 1);
    UpperCaseString(upper);
    if (MatchWildcard(upper, find->pattern.c_str(), GetCharSet()) != 0) continue;
    if (data != nullptr) {
      std::memset(data, 0, sizeof *data);
      CopyStringN(data->name, entry->d_name, kFindNameSize - 1);
      struct stat st;
      if (stat((find->folder + "/" + entry->d_name).c_str(), &st) == 0) {
        data->directory = S_ISDIR(st.st_mode) ? 1 : 0;
        data->size = data->directory ? 0 : static_cast<uint64_t>(st.st_size);
        FillLocalDate(st.st_ctime, &data->creationTime);
        FillLocalDate(st.st_mtime, &data->lastWriteTime);
      }
    }
    return true;
  }
  return false;
}

}  // namespace

FindValue WinFileFindFirst(const char* pattern, FileFindData* data) {
  std::string all(pattern);
  const size_t slash = all.find_last_of('/');
  PosixFind* find = new PosixFind;
  find->folder = slash == std::string::npos ? "." : all.substr(0, slash == 0 ? 1 : slash);
  std::string name = slash == std::string::npos ? all : all.substr(slash + 1);
  std::string upper(name);
  UpperCaseString(&upper[0]);
  find->pattern = upper;
  find->dir = opendir(find->folder.c_str());
  if (find->dir == nullptr || !NextMatch(find, data)) {
    if (find->dir != nullptr) closedir(find->dir);
    delete find;
    return kNoFind;
  }
  return reinterpret_cast<FindValue>(find);
}

int WinFileFindNext(FindValue value, FileFindData* data) {
  if (value == kNoFind || value == 0) return -1;
  return NextMatch(reinterpret_cast<PosixFind*>(value), data) ? 0 : -1;
}

int WinFileFindClose(FindValue value) {
  if (value == kNoFind || value == 0) return -1;
  PosixFind* find = reinterpret_cast<PosixFind*>(value);
  closedir(find->dir);
  delete find;
  return 0;
}

void LocalDateFromFileTime(uint64_t fileTime, LocalDateTime* out) {
  // 100 ns units since 1601-01-01 to seconds since 1970-01-01.
  const int64_t seconds = static_cast<int64_t>(fileTime / 10000000ULL) - 11644473600LL;
  FillLocalDate(static_cast<time_t>(seconds), out);
}
