// Vertex-buffer and index-buffer handles (types 15 and 16): a system-memory copy of the
// elements and the Direct3D buffer. The types are registered with the graphics system;
// this program makes no such buffer, but every operation on them is safe.
#pragma once

#include <cstdint>

#include "engine/core/base/handle_manager.h"

struct BufferRecord {
  HandleHeader header;
  int elementSize;
  int elementCount;
  uint8_t* data;   // elementSize x elementCount bytes, or null
  void* buffer;    // the Direct3D buffer, or null
  int lostBuffer;  // its Direct3D buffer went with the device and is to be made again
};

const int kMaxBufferHandles = 16384;

// Registers types 15 ("頂点バッファ") and 16 ("インデックスバッファ"). 0 or -1.
int RegisterBufferHandleTypes();
int DeleteAllBufferHandles();
// Deletes every buffer and ends types 15 and 16. 0.
int EndBufferHandleTypes();

// Writes count elements from element start: into the Direct3D buffer (locked for that
// range) when there is one, and into the system-memory copy. 0, or -1 for a handle that is
// not a live buffer of the kind, a range outside the buffer, no data, or a failed lock
// (logged).
int SetVertexBufferData(int start, const void* data, int count, int handle);
int SetIndexBufferData(int start, const void* data, int count, int handle);
// Before the device goes: every Direct3D buffer is released; the handles and their copies
// stay.
void ReleaseBufferDeviceObjects();
// On the new device: a buffer of the same size for each handle that lost one, filled from
// its copy. 0, or the number of buffers that could not be made or filled (logged; such a
// handle keeps its copy and is tried again at the next rebuild).
int RecreateBufferDeviceObjects();

// The delete callback: the Direct3D buffer and the copy are released.
int ReleaseBufferRecord(HandleHeader* record);
