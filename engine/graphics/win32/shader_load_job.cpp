#include "engine/graphics/shader_load_job.h"

#include "engine/core/base/handle_manager.h"
#include "engine/core/files/async_load.h"

namespace {

void Pack(unsigned char* area, int* offset, int handle, int isVertex, const void* bytecode, int size) {
  AsyncParamPutInt(area, offset, handle);
  AsyncParamPutInt(area, offset, isVertex);
  AsyncParamPutBytes(area, offset, bytecode, size);
}

int LoadShaderJob(AsyncLoadJob* job) {
  const unsigned char* area = AsyncJobParams(job);
  int offset = 0;
  const int handle = AsyncParamGetInt(area, &offset);
  const int isVertex = AsyncParamGetInt(area, &offset);
  int size = 0;
  const void* bytes = AsyncParamGetBytes(area, &offset, &size);
  const int result = SetUpShaderRecord(handle, job, size, isVertex, bytes, 0, true);
  HandleEndAsyncLoad(handle);
  if (result != 0) HandleDelete(handle);
  return result;
}

}  // namespace

int QueueShaderLoadJob(int handle, int isVertex, const void* bytecode, int size) {
  HandleTypeRecord* type = GetHandleTypeRecord(kHandleTypeShader);
  if (type == nullptr) return -1;
  int needed = 0;
  Pack(nullptr, &needed, handle, isVertex, bytecode, size);
  int check = 0;
  // Bytes too many for one field: the shader is made at once instead.
  if (AsyncParamPutBytes(nullptr, &check, bytecode, size) != 0) return -1;
  AsyncLoadJob* job = AsyncParamAlloc(needed);
  if (job == nullptr) return -1;
  int offset = 0;
  Pack(AsyncJobParams(job), &offset, handle, isVertex, bytecode, size);
  job->procedure = LoadShaderJob;
  // Under the type's lock, so that the job cannot end the pending load before it begins.
  CriticalSectionEnter(&type->lock);
  QueueAsyncLoadJob(job);
  HandleBeginAsyncLoad(handle, job->slot);
  CriticalSectionLeave(&type->lock);
  return 0;
}
