#include "engine/graphics/shader_buffers.h"

#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/graphics/direct3d_wrappers.h"

namespace {

int SetBufferData(int type, int start, const void* data, int count, int handle, const char* lockFailure) {
  if (HandleTypeOf(handle) != type) return -1;
  HandleHeader* header = HandleLookup(handle);
  if (header == nullptr || header->asyncLoadCount > 0 || data == nullptr) return -1;
  BufferRecord* record = reinterpret_cast<BufferRecord*>(header);
  if (start < 0 || count < 0 || count > record->elementCount - start || record->elementSize <= 0) return -1;
  const size_t offset = static_cast<size_t>(start) * static_cast<size_t>(record->elementSize);
  const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(record->elementSize);
  if (record->buffer != nullptr) {
    void* locked = nullptr;
    const int index = type == kHandleTypeIndexBuffer ? 1 : 0;
    if (BufferLock(record->buffer, index, static_cast<uint32_t>(offset), static_cast<uint32_t>(bytes), &locked, 0) <
            0 ||
        locked == nullptr) {
      LogWrite(lockFailure);
      return -1;
    }
    std::memcpy(locked, data, bytes);
    BufferUnlock(record->buffer, index);
  }
  if (record->data != nullptr) std::memcpy(record->data + offset, data, bytes);
  return 0;
}

}  // namespace

int RegisterBufferHandleTypes() {
  if (HandleTypeInit(kHandleTypeVertexBuffer, static_cast<int>(sizeof(BufferRecord)), kMaxBufferHandles,
                     NoOpHandleCallback, ReleaseBufferRecord, "頂点バッファ") != 0) {
    return -1;
  }
  if (HandleTypeInit(kHandleTypeIndexBuffer, static_cast<int>(sizeof(BufferRecord)), kMaxBufferHandles,
                     NoOpHandleCallback, ReleaseBufferRecord, "インデックスバッファ") != 0) {
    HandleTypeTerminate(kHandleTypeVertexBuffer);
    return -1;
  }
  return 0;
}

int DeleteAllBufferHandles() {
  HandleDeleteAll(kHandleTypeVertexBuffer, nullptr);
  HandleDeleteAll(kHandleTypeIndexBuffer, nullptr);
  return 0;
}

int EndBufferHandleTypes() {
  HandleTypeTerminate(kHandleTypeVertexBuffer);
  HandleTypeTerminate(kHandleTypeIndexBuffer);
  return 0;
}

int SetVertexBufferData(int start, const void* data, int count, int handle) {
  return SetBufferData(kHandleTypeVertexBuffer, start, data, count, handle, "頂点バッファのロックに失敗しました\n");
}

int SetIndexBufferData(int start, const void* data, int count, int handle) {
  return SetBufferData(kHandleTypeIndexBuffer, start, data, count, handle,
                       "インデックスバッファのロックに失敗しました\n");
}

int ReleaseBufferRecord(HandleHeader* header) {
  BufferRecord* record = reinterpret_cast<BufferRecord*>(header);
  ReleaseAndClear(&record->buffer);
  MemFree(record->data);
  record->data = nullptr;
  return 0;
}
