// Shader handles made by a loading job: the bytecode travels in the job, and the Direct3D
// shader is made on the main thread through the forwarders.
#pragma once

// Queues the job for a new shader handle, which reads as loading until the job has run;
// a job that fails deletes the handle. 0, or -1 when no job can be queued (the caller
// then makes the shader at once).
int QueueShaderLoadJob(int handle, int isVertex, const void* bytecode, int size);

// The set-up of a shader record (CreateVertexShaderObject), which the job also runs on a
// handle that is still loading. In shader_handles.cpp.
int SetUpShaderRecord(int handle, const void* loader, int size, int isVertex, const void* bytecode, int freeAfter,
                      bool evenLoading);
