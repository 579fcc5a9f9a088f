// The native side of sound loading: paths are used as given (the library's full paths are
// Windows paths), and there are no loading threads, so an asynchronous load is refused.
#include <cstring>

#include "engine/media/sound/sound_record.h"

int ResolveSoundPath(const char* path, char* out, size_t capacity) {
  if (std::strlen(path) >= capacity) return -1;
  std::memcpy(out, path, std::strlen(path) + 1);
  return 0;
}

int QueueSoundLoadJob(const SoundLoadSettings*, int, const char*, int, int) { return -1; }
