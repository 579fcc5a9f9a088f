// The loading workers run the jobs; files are read by their full paths.
#include "engine/core/files/full_path.h"
#include "engine/graphics/device/graphics_load_job.h"

int QueuePlatformLoadJob(AsyncLoadJob* job) { return QueueAsyncLoadJob(job); }

int ResolveLoadPath(const char* path, char* out, size_t capacity) { return ToFullPath(path, out, capacity, nullptr); }
