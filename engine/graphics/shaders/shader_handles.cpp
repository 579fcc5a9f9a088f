#include "engine/graphics/shaders/shader_handles.h"

#include <cstring>

#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/shaders/shader_archives.h"
#include "engine/graphics/shaders/shader_load_job.h"
#include "engine/graphics/shaders/shader_objects.h"
#include "engine/graphics/shaders/shader_selection.h"

namespace {

const char kShaderTypeName[] = "シェーダー";

// A comment token right after the version token carries the constant table: its count at
// byte 24 and its 20-byte descriptions from byte 40, all inside the comment.
constexpr uint32_t kCommentOpcode = 0xFFFEu;
constexpr size_t kConstantCountAt = 24;
constexpr size_t kConstantsAt = 40;
constexpr size_t kConstantInfoSize = 20;

void ReadConstantTable(ShaderRecord* record) {
  record->constantCount = 0;
  record->constants = nullptr;
  const size_t size = static_cast<size_t>(record->size);
  if (size < 8) return;
  uint32_t token = 0;
  std::memcpy(&token, record->bytecode + 4, 4);
  if ((token & 0xFFFFu) != kCommentOpcode) return;
  const size_t commentEnd = 8 + static_cast<size_t>((token >> 16) & 0x7FFFu) * 4;
  if (commentEnd > size || commentEnd < kConstantsAt) return;
  uint32_t count = 0;
  std::memcpy(&count, record->bytecode + kConstantCountAt, 4);
  // A count that reaches past the comment is damage: the table is not used.
  if (count > (commentEnd - kConstantsAt) / kConstantInfoSize) return;
  record->constantCount = static_cast<int>(count);
  record->constants = record->bytecode + kConstantsAt;
}

void FreeCallerBytes(const void* bytecode, int freeAfter) {
  if (freeAfter && bytecode != nullptr) MemFree(const_cast<void*>(bytecode));
}

// The record of a live shader handle; loading ones only when asked for.
ShaderRecord* ShaderRecordOf(int handle, bool evenLoading) {
  if (HandleTypeOf(handle) != kHandleTypeShader) return nullptr;
  HandleHeader* header = HandleLookup(handle);
  if (header == nullptr || (!evenLoading && header->asyncLoadCount > 0)) return nullptr;
  return reinterpret_cast<ShaderRecord*>(header);
}

bool GraphicsStarted() { return GetHandleTypeRecord(kHandleTypeShader) != nullptr; }

// A shader that the device has set is unset before it goes, so that the state cache never
// holds a released object.
void UnsetFromDevice(const ShaderRecord* record) {
  if (record->object == nullptr) return;
  if (record->isVertex && Graphics().deviceState.vertexShader == record->object) SetDeviceVertexShader(nullptr);
  if (!record->isVertex && Graphics().deviceState.pixelShader == record->object) SetDevicePixelShader(nullptr);
}

}  // namespace

int SetUpShaderRecord(int handle, const void* loader, int size, int isVertex, const void* bytecode, int freeAfter,
                      bool evenLoading) {
  ShaderRecord* record = ShaderRecordOf(handle, evenLoading);
  if (record == nullptr || bytecode == nullptr || size <= 0) {
    FreeCallerBytes(bytecode, freeAfter);
    return -1;
  }
  void* object = nullptr;
  if (CreateDeviceShader(static_cast<const uint8_t*>(bytecode), static_cast<size_t>(size), isVertex, &object, loader) !=
      0) {
    LogWrite("頂点シェーダーの作成に失敗しました\n");
    FreeCallerBytes(bytecode, freeAfter);
    return -1;
  }
  uint8_t* copy = static_cast<uint8_t*>(MemAllocZero(static_cast<size_t>(size), "shader_handles", __LINE__));
  if (copy == nullptr) {
    LogWrite("メモリの確保に失敗しました\n");
    ReleaseComObject(object);
    FreeCallerBytes(bytecode, freeAfter);
    return -1;
  }
  std::memcpy(copy, bytecode, static_cast<size_t>(size));
  record->isVertex = isVertex ? 1 : 0;
  record->bytecode = copy;
  record->size = size;
  record->object = object;
  ReadConstantTable(record);
  FreeCallerBytes(bytecode, freeAfter);
  return 0;
}

int RegisterShaderHandleType() {
  return HandleTypeInit(kHandleTypeShader, static_cast<int>(sizeof(ShaderRecord)), kMaxShaderHandles,
                        NoOpHandleCallback, ReleaseShaderRecord, kShaderTypeName);
}

int DeleteAllShaderHandles() { return HandleDeleteAll(kHandleTypeShader, nullptr); }

int EndShaderHandleType() {
  HandleTypeTerminate(kHandleTypeShader);
  return 0;
}

int CreateShaderHandle(int isVertex, const void* bytecode, int size, int freeAfter, int async) {
  if (!HasD3DDevice() || !AreShadersUsable() || !GraphicsStarted() || bytecode == nullptr || size <= 0) {
    FreeCallerBytes(bytecode, freeAfter);
    return -1;
  }
  const int handle = HandleAdd(kHandleTypeShader, -1);
  if (handle < 0) {
    FreeCallerBytes(bytecode, freeAfter);
    return -1;
  }
  if (async && QueueShaderLoadJob(handle, isVertex, bytecode, size) == 0) {
    FreeCallerBytes(bytecode, freeAfter);
    return handle;
  }
  if (CreateVertexShaderObject(handle, nullptr, size, isVertex, bytecode, freeAfter) != 0) {
    HandleDelete(handle);
    return -1;
  }
  return handle;
}

int CreateShaderFromMemory(const void* bytecode, int size) {
  return CreateShaderHandle(0, bytecode, size, 0, IsAsyncLoadOn());
}

int LoadArchivedPixelShader(const char* name) {
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  if (!AreShaderArchivesOpen() || FindFilterShaderFile(name, &bytes, &size) != 0) return -1;
  if (!HasD3DDevice() || !AreShadersUsable() || !GraphicsStarted() || size > 0x7FFFFFFF) return -1;
  const int handle = HandleAdd(kHandleTypeShader, -1);
  if (handle < 0) return -1;
  if (CreateVertexShaderObject(handle, nullptr, static_cast<int>(size), 0, bytes, 0) != 0) {
    HandleDelete(handle);
    return -1;
  }
  return handle;
}

int CreateVertexShaderObject(int handle, const void* loader, int size, int isVertex, const void* bytecode,
                             int freeAfter) {
  return SetUpShaderRecord(handle, loader, size, isVertex, bytecode, freeAfter, false);
}

ShaderRecord* LookupShaderRecord(int handle) { return ShaderRecordOf(handle, false); }

int ReleaseShaderRecord(HandleHeader* header) {
  ShaderRecord* record = reinterpret_cast<ShaderRecord*>(header);
  ForgetSelectedShader(header->handle);
  UnsetFromDevice(record);
  MemFree(record->bytecode);
  record->bytecode = nullptr;
  ReleaseAndClear(&record->object);
  return 0;
}

void ReleaseShaderDeviceObjects() {
  HandleTypeRecord* type = GetHandleTypeRecord(kHandleTypeShader);
  if (type == nullptr) return;
  for (ListNode* node = type->head.next; node != &type->tail; node = node->next) {
    ShaderRecord* record = static_cast<ShaderRecord*>(node->data);
    UnsetFromDevice(record);
    ReleaseAndClear(&record->object);
  }
}

int RecreateShaderDeviceObjects() {
  HandleTypeRecord* type = GetHandleTypeRecord(kHandleTypeShader);
  if (type == nullptr) return 0;
  int failed = 0;
  for (ListNode* node = type->head.next; node != &type->tail; node = node->next) {
    ShaderRecord* record = static_cast<ShaderRecord*>(node->data);
    if (record->object != nullptr || record->bytecode == nullptr) continue;
    if (CreateDeviceShader(record->bytecode, static_cast<size_t>(record->size), record->isVertex, &record->object,
                           nullptr) != 0) {
      LogWrite("頂点シェーダーの作成に失敗しました\n");
      ++failed;
    }
  }
  return failed;
}
