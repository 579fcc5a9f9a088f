// The shader side of the graphics system's start and end: the constant cache, the device
// hooks through which the device code reaches the stage set-up, the built-in shaders and
// the constants, and the handle types of shaders and buffers.
#pragma once

// Before the graphics system starts: the constant cache cleared, bound to the device,
// with layer 0 active.
void PrepareShaderSystem();
// After the graphics system started: handle types 12, 15 and 16. 0, or -1 when one cannot
// be registered.
int RegisterShaderHandleTypes();
// At graphics shut-down, while the device still exists: every vertex-buffer, index-buffer
// and shader handle deleted.
void DeleteShaderSystemHandles();
// After the device has ended: the built-in archives closed and handle types 15, 16 and 12
// ended.
void EndShaderSystem();
