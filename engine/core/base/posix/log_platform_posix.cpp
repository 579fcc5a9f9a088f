#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "engine/core/base/log_platform.h"

const char kLogPathSeparator = '/';

namespace {
// A descriptor travels as a pointer one above its value, so that descriptor 0 is not null.
inline void* FromDescriptor(int fd) { return reinterpret_cast<void*>(static_cast<intptr_t>(fd) + 1); }
inline int ToDescriptor(void* file) { return static_cast<int>(reinterpret_cast<intptr_t>(file) - 1); }
}  // namespace

int LogPlatformRecreateFile(const char* path) {
  unlink(path);
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  close(fd);
  return 0;
}

void* LogPlatformOpenAppend(const char* path) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  return fd < 0 ? nullptr : FromDescriptor(fd);
}

void LogPlatformWrite(void* file, const char* data, size_t length) {
  const int fd = ToDescriptor(file);
  while (length > 0) {
    const ssize_t written = write(fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    length -= static_cast<size_t>(written);
  }
}

void LogPlatformClose(void* file) { close(ToDescriptor(file)); }

// The native tree has no debugger output channel.
void LogPlatformDebugOutput(const char*) {}
