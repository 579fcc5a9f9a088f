#include "engine/graphics/device/graphics_load_job.h"

#include "engine/core/base/handle_manager.h"
#include "engine/core/base/mem_alloc.h"

namespace {

LoadJobQueue g_queue = nullptr;

}  // namespace

void SetLoadJobQueue(LoadJobQueue queue) { g_queue = queue; }

int QueueHandleLoadJob(int handle, AsyncLoadProcedure procedure, LoadJobPacker pack, const void* arguments) {
  HandleTypeRecord* type = GetHandleTypeRecord(HandleTypeOf(handle));
  if (type == nullptr || HandleLookup(handle) == nullptr) return -1;
  int size = 0;
  if (pack(nullptr, &size, arguments) != 0) return -1;
  AsyncLoadJob* job = AsyncParamAlloc(size);
  if (job == nullptr) return -1;
  int offset = 0;
  pack(AsyncJobParams(job), &offset, arguments);
  job->procedure = procedure;
  const LoadJobQueue queue = g_queue != nullptr ? g_queue : QueuePlatformLoadJob;
  CriticalSectionEnter(&type->lock);
  if (queue(job) != 0) {
    CriticalSectionLeave(&type->lock);
    MemFree(job);
    return -1;
  }
  HandleBeginAsyncLoad(handle, job->slot);
  CriticalSectionLeave(&type->lock);
  return 0;
}

int QueueOrRunHandleLoad(int handle, int queue, AsyncLoadProcedure procedure, LoadJobPacker pack, LoadRunner runNow,
                         const void* arguments) {
  if (handle < 0) return -1;
  if (queue && QueueHandleLoadJob(handle, procedure, pack, arguments) == 0) return handle;
  if (runNow(arguments) != 0) {
    if (HandleLookup(handle) != nullptr) DeleteHandle(handle);
    return -1;
  }
  return handle;
}
