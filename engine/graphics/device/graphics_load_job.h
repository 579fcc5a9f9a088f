// Loading jobs that fill a graphics handle on a loading worker: the handle is made first,
// reads as loading (HandleIsLoading) while its job waits or runs, and becomes usable when
// the job ends it. Images and shaders queue their jobs through here.
#pragma once

#include <cstddef>

#include "engine/core/files/async_load.h"

// Appends the job's parameters at *offset (or, with a null area, only measures them).
// 0, or -1 when a field does not fit a job (the load then runs at once instead).
typedef int (*LoadJobPacker)(unsigned char* area, int* offset, const void* arguments);

// Packs the arguments into a new job with the procedure, queues it and marks the handle
// loading, under the handle type's lock so that the job cannot end the load before it
// is marked. 0; -1 (nothing queued) when the arguments do not fit, no job can be
// allocated, or no loading workers run here.
int QueueHandleLoadJob(int handle, AsyncLoadProcedure procedure, LoadJobPacker pack, const void* arguments);

// The load of a new handle: queued as above when queue is set, else (and when it cannot
// be queued) run now by runNow with the same arguments, whose failure deletes the handle
// when it is still there. The handle, or -1.
typedef int (*LoadRunner)(const void* arguments);
int QueueOrRunHandleLoad(int handle, int queue, AsyncLoadProcedure procedure, LoadJobPacker pack, LoadRunner runNow,
                         const void* arguments);

// Where jobs go: the loading workers in the product, nowhere on Linux (-1). This and
// ResolveLoadPath are the platform's (win32/graphics_load_platform.cpp,
// posix/graphics_load_platform_posix.cpp). Tests bind a
// queue of their own and run the jobs themselves; null binds the platform's again.
typedef int (*LoadJobQueue)(AsyncLoadJob* job);
int QueuePlatformLoadJob(AsyncLoadJob* job);
void SetLoadJobQueue(LoadJobQueue queue);

// The name a load reads its file by, into out: the full path in the product, since the
// current folder may change before a job runs; on Linux, whose full paths are in the
// library's Windows form, the name as given. 0, or -1 when it does not fit.
int ResolveLoadPath(const char* path, char* out, size_t capacity);
