#include "engine/graphics/shaders/shader_load_job.h"

#include "engine/core/base/handle_manager.h"
#include "engine/graphics/device/graphics_load_job.h"

namespace {

struct ShaderJobArguments {
  int handle;
  int isVertex;
  const void* bytecode;
  int size;
};

int Pack(unsigned char* area, int* offset, const void* arguments) {
  const ShaderJobArguments* a = static_cast<const ShaderJobArguments*>(arguments);
  AsyncParamPutInt(area, offset, a->handle);
  AsyncParamPutInt(area, offset, a->isVertex);
  return AsyncParamPutBytes(area, offset, a->bytecode, a->size);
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
  const ShaderJobArguments arguments = {handle, isVertex, bytecode, size};
  return QueueHandleLoadJob(handle, LoadShaderJob, Pack, &arguments);
}
