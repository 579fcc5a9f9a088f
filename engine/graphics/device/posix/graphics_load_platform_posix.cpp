// No loading worker runs on Linux: every load runs at once. The library's full paths are
// Windows paths, so files are read by the names given.
#include <cstring>

#include "engine/graphics/device/graphics_load_job.h"

int QueuePlatformLoadJob(AsyncLoadJob*) { return -1; }

int ResolveLoadPath(const char* path, char* out, size_t capacity) {
  const size_t length = std::strlen(path);
  if (length >= capacity) return -1;
  std::memcpy(out, path, length + 1);
  return 0;
}
