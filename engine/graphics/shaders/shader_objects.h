// Direct3D shader objects made from bytecode: the bytes are checked to be one whole
// program of the wanted kind before the device sees them, so that damaged or foreign
// bytes are refused here rather than handed to a driver.
#pragma once

#include <cstddef>
#include <cstdint>

// A vertex (isVertex 1) or pixel shader from size bytes at any alignment. loader: null on
// the main thread, else the loading thread's context (the object is then made on the main
// thread). 0 and *object, or -1 (nothing logged; *object null) for bytes that are not a
// whole program of the kind, no memory, no device or a refusal of the device.
int CreateDeviceShader(const uint8_t* bytes, size_t size, int isVertex, void** object, const void* loader);
