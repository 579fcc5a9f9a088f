// No loading threads run on Linux: shaders are made at once.
#include "engine/graphics/shader_load_job.h"

int QueueShaderLoadJob(int, int, const void*, int) { return -1; }
