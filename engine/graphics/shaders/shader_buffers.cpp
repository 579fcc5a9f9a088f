#include "engine/graphics/shaders/shader_buffers.h"

#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/device/image_device_values.h"
#include "engine/graphics/state/direct3d_values.h"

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

const char* const kRecreateFailure[2] = {"頂点バッファの作成に失敗しました\n",
                                         "インデックスバッファの作成に失敗しました\n"};

template <typename Visit>
void ForEachBuffer(Visit visit) {
  const int types[2] = {kHandleTypeVertexBuffer, kHandleTypeIndexBuffer};
  for (int index = 0; index < 2; ++index) {
    HandleTypeRecord* type = GetHandleTypeRecord(types[index]);
    if (type == nullptr) continue;
    for (ListNode* node = type->head.next; node != &type->tail; node = node->next) {
      visit(static_cast<BufferRecord*>(node->data), index);
    }
  }
}

// A new buffer of the record's size, filled from its copy. 0 or -1.
int RemakeBuffer(BufferRecord* record, int index) {
  const uint32_t bytes = static_cast<uint32_t>(record->elementSize) * static_cast<uint32_t>(record->elementCount);
  void* buffer = nullptr;
  const int32_t made =
      index == 0 ? DeviceCreateVertexBuffer(bytes, kUsageWriteOnly, 0, kPoolManaged, &buffer)
                 : DeviceCreateIndexBuffer(bytes, kUsageWriteOnly, record->elementSize == 4 ? kFmtIndex32 : kFmtIndex16,
                                           kPoolManaged, &buffer);
  if (made < 0 || buffer == nullptr) return -1;
  if (record->data != nullptr) {
    void* locked = nullptr;
    if (BufferLock(buffer, index, 0, bytes, &locked, 0) < 0 || locked == nullptr) {
      ReleaseAndClear(&buffer);
      return -1;
    }
    std::memcpy(locked, record->data, bytes);
    BufferUnlock(buffer, index);
  }
  record->buffer = buffer;
  return 0;
}

}  // namespace

void ReleaseBufferDeviceObjects() {
  ForEachBuffer([](BufferRecord* record, int) {
    if (record->buffer == nullptr) return;
    ReleaseAndClear(&record->buffer);
    record->lostBuffer = 1;
  });
}

int RecreateBufferDeviceObjects() {
  int failed = 0;
  ForEachBuffer([&failed](BufferRecord* record, int index) {
    if (!record->lostBuffer || record->buffer != nullptr) return;
    if (record->elementSize <= 0 || record->elementCount <= 0 || RemakeBuffer(record, index) != 0) {
      LogWrite(kRecreateFailure[index]);
      ++failed;
      return;
    }
    record->lostBuffer = 0;
  });
  return failed;
}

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
