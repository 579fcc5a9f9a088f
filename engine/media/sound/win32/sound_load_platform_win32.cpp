// Windows side of sound loading: full paths, and the asynchronous load job that runs on a
// loading thread.
#include "engine/core/files/async_load.h"
#include "engine/core/files/full_path.h"
#include "engine/media/sound/sound_record.h"

namespace {

// Packs or, with a null area, measures the job's parameters.
void PackLoad(unsigned char* area, int* offset, const SoundLoadSettings* settings, int handle, const char* path,
              int bufferCount, int shareHandle) {
  AsyncParamPutBytes(area, offset, settings, sizeof *settings);
  AsyncParamPutInt(area, offset, handle);
  AsyncParamPutText(area, offset, path);
  AsyncParamPutInt(area, offset, bufferCount);
  AsyncParamPutInt(area, offset, shareHandle);
}

int LoadSoundAsyncJob(AsyncLoadJob* job) {
  const unsigned char* area = AsyncJobParams(job);
  int offset = 0;
  int size = 0;
  const void* bytes = AsyncParamGetBytes(area, &offset, &size);
  SoundLoadSettings settings = {};
  if (size == static_cast<int>(sizeof settings)) settings = *static_cast<const SoundLoadSettings*>(bytes);
  const int handle = AsyncParamGetInt(area, &offset);
  const char* path = AsyncParamGetText(area, &offset);
  const int bufferCount = AsyncParamGetInt(area, &offset);
  const int shareHandle = AsyncParamGetInt(area, &offset);
  return RunSoundLoadJob(&settings, handle, path, bufferCount, shareHandle);
}

}  // namespace

int ResolveSoundPath(const char* path, char* out, size_t capacity) { return ToFullPath(path, out, capacity, nullptr); }

int QueueSoundLoadJob(const SoundLoadSettings* settings, int handle, const char* path, int bufferCount,
                      int shareHandle) {
  int size = 0;
  PackLoad(nullptr, &size, settings, handle, path, bufferCount, shareHandle);
  AsyncLoadJob* job = AsyncParamAlloc(size);
  if (job == nullptr) return -1;
  int offset = 0;
  PackLoad(AsyncJobParams(job), &offset, settings, handle, path, bufferCount, shareHandle);
  job->procedure = LoadSoundAsyncJob;
  // Under the sound lock, so that the job cannot end the pending load before it begins.
  EnterSoundLock();
  QueueAsyncLoadJob(job);
  HandleBeginAsyncLoad(handle, job->slot);
  LeaveSoundLock();
  return 0;
}
