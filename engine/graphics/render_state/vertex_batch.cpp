#include "engine/graphics/render_state/vertex_batch.h"

#include <cstring>

#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/graphics/device/device_scene.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/device/main_thread_forwarders.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/shader_device_constants.h"
#include "engine/graphics/state/direct3d_values.h"

namespace {

struct BufferLayout {
  uint32_t fvf;
  int stride;
  int capacity;
  int buffer;  // index into g_buffers
};

// By space and kind. The two 3D kinds share one buffer.
const BufferLayout kLayouts[2][3] = {
    {{kFvfXyzRhw | kFvfDiffuse, 20, 3225, 0},
     {kFvfXyzRhw | kFvfDiffuse | kFvfTex1, 28, 2340, 1},
     {kFvfXyzRhw | kFvfDiffuse | kFvfSpecular | kFvfTex2, 40, 1638, 2}},
    {{kFvfXyz | kFvfDiffuse, 16, 4096, 3}, {kFvfXyz | kFvfDiffuse | kFvfTex1, 24, 2730, 3}, {0, 0, 0, 0}},
};

alignas(16) unsigned char g_buffers[4][kVertexBufferBytes];

const BufferLayout* LayoutOf(int space, int kind) {
  if (space < 0 || space > 1 || kind < 0 || kind > 2) return nullptr;
  const BufferLayout* layout = &kLayouts[space][kind];
  return layout->stride != 0 ? layout : nullptr;
}

// The device transform, and the transposed matrix in four vertex-shader constants.
int UploadTransform(uint32_t state, int firstConstant, const Matrix4* matrix) {
  if (!HasD3DDevice()) return -1;
  DeviceSetTransform(state, &matrix->m[0][0]);
  Matrix4 transposed;
  TransposeMatrix4(&transposed, matrix);
  WriteEngineShaderConstants(kConstantVertexFloat, firstConstant, &transposed, 4);
  return 0;
}

// A strip of at most this many indices is drawn by one call.
const int kGridStripIndices = 1000;
const int kGridMaxColumns = kGridStripIndices / 2;

int FlushOnMainThread() { return FlushVertexBatch(0); }

}  // namespace

uint32_t VertexFormatOf(int space, int kind) {
  const BufferLayout* layout = LayoutOf(space, kind);
  return layout != nullptr ? layout->fvf : 0;
}
int VertexStrideOf(int space, int kind) {
  const BufferLayout* layout = LayoutOf(space, kind);
  return layout != nullptr ? layout->stride : 0;
}
int VertexCapacityOf(int space, int kind) {
  const BufferLayout* layout = LayoutOf(space, kind);
  return layout != nullptr ? layout->capacity : 0;
}
void* VertexBufferOf(int space, int kind) {
  const BufferLayout* layout = LayoutOf(space, kind);
  return layout != nullptr ? g_buffers[layout->buffer] : nullptr;
}

void PrepareVertexBatch() {
  std::memset(g_buffers, 0, sizeof g_buffers);
  for (int kind = 0; kind < 3; ++kind) {
    const BufferLayout& layout = kLayouts[kVertexScreen][kind];
    for (int i = 0; i < layout.capacity; ++i) {
      unsigned char* vertex = g_buffers[layout.buffer] + i * layout.stride;
      const float rhw = 1.0f;
      std::memcpy(vertex + 12, &rhw, sizeof rhw);
      if (kind == kVertexTwoTextures) {
        const uint32_t white = 0xFFFFFFFFu;
        std::memcpy(vertex + 20, &white, sizeof white);
      }
    }
  }
  Graphics().vertexBatch.count = 0;
}

void* AppendBatchVertices(int space, int kind, uint32_t primitiveType, int count) {
  const BufferLayout* layout = LayoutOf(space, kind);
  if (layout == nullptr || count <= 0 || count >= layout->capacity) return nullptr;
  VertexBatch& batch = Graphics().vertexBatch;
  if (batch.space != space || batch.kind != kind || batch.primitiveType != primitiveType ||
      batch.count + count >= layout->capacity) {
    FlushVertexBatch(0);
    batch.space = space;
    batch.kind = kind;
    batch.primitiveType = primitiveType;
  }
  unsigned char* first = g_buffers[layout->buffer] + batch.count * layout->stride;
  batch.count += count;
  return first;
}

int PrimitiveCountOf(uint32_t primitiveType, int vertices) {
  int count = 0;
  switch (primitiveType) {
    case kPtPointList:
      count = vertices;
      break;
    case kPtLineList:
      count = vertices / 2;
      break;
    case kPtLineStrip:
      count = vertices - 1;
      break;
    case kPtTriangleList:
      count = vertices / 3;
      break;
    case kPtTriangleStrip:
    case kPtTriangleFan:
      count = vertices - 2;
      break;
    default:
      count = 0;
      break;
  }
  return count > 0 ? count : 0;
}

int FlushVertexBatch(int fromLoaderThread) {
  if (fromLoaderThread) return RunOnMainThread(FlushOnMainThread);
  VertexBatch& batch = Graphics().vertexBatch;
  if (!HasD3DDevice()) {
    // Nothing can draw them; keep the buffer within bounds for the next append.
    batch.count = 0;
    return -1;
  }
  if (batch.count > 0 && !IsQuitting()) {
    BeginDeviceScene();
    // A primitive type without primitives, or a set-up that draws nothing, is never
    // sent: the device would refuse a call without primitives.
    const int primitives = Graphics().deviceState.drawNothing ? 0 : PrimitiveCountOf(batch.primitiveType, batch.count);
    const BufferLayout* layout = LayoutOf(batch.space, batch.kind);
    if (primitives > 0 && layout != nullptr) {
      SetBatchVertexFormat(layout->fvf);
      if (batch.space == kVertexWorld) {
        Matrix4 identity;
        LoadIdentityMatrix(&identity);
        UploadWorldTransform(&identity);
      }
      DeviceDrawPrimitiveUP(batch.primitiveType, static_cast<uint32_t>(primitives), g_buffers[layout->buffer],
                            static_cast<uint32_t>(layout->stride));
      if (batch.space == kVertexWorld) UploadWorldTransform(&Graphics().draw.world);
    }
  }
  batch.count = 0;
  return 0;
}

void DiscardVertexBatch() { Graphics().vertexBatch.count = 0; }

int SetBatchVertexFormat(uint32_t fvf) {
  if (Graphics().vertexBatch.deviceFvf == fvf) return 0;
  Graphics().vertexBatch.deviceFvf = fvf;
  Graphics().vertexBatch.deviceDeclaration = nullptr;
  return DeviceSetFVF(fvf);
}

void ForgetBatchVertexFormat() {
  Graphics().vertexBatch.deviceFvf = 0;
  Graphics().vertexBatch.deviceDeclaration = nullptr;
}

int DrawVertexGrid(int columns, int rows, const ScreenTexturedVertex* vertices) {
  if (!HasD3DDevice()) return -1;
  if (columns < 2 || rows < 2 || vertices == nullptr) return -1;
  if (columns > kGridMaxColumns || static_cast<int64_t>(columns) * rows > 65536) {
    LogPrintf("頂点グリッドが大きすぎます 列:%d 行:%d", columns, rows);
    return -1;
  }
  FlushVertexBatch(0);
  BeginDeviceScene();
  SetBatchVertexFormat(kFvfXyzRhw | kFvfDiffuse | kFvfTex1);

  uint16_t indices[kGridStripIndices];
  int used = 0;
  const uint32_t vertexCount = static_cast<uint32_t>(columns * rows);
  auto draw = [&]() {
    if (used >= 3) {
      DeviceDrawIndexedPrimitiveUP(kPtTriangleStrip, 0, vertexCount, static_cast<uint32_t>(used - 2), indices,
                                   kFmtIndex16, vertices, sizeof(ScreenTexturedVertex));
    }
    used = 0;
  };
  for (int row = 0; row + 1 < rows; ++row) {
    // Joining this row pair to the strip costs two degenerate indices.
    const int cost = 2 * columns + (used > 0 ? 2 : 0);
    if (used + cost > kGridStripIndices) draw();
    const int thisRow = row * columns;
    const int nextRow = thisRow + columns;
    if (used > 0) {
      indices[used] = indices[used - 1];
      indices[used + 1] = static_cast<uint16_t>(nextRow);
      used += 2;
    }
    for (int j = 0; j < columns; ++j) {
      indices[used++] = static_cast<uint16_t>(nextRow + j);
      indices[used++] = static_cast<uint16_t>(thisRow + j);
    }
  }
  draw();
  return 0;
}

int UploadWorldTransform(const Matrix4* matrix) { return UploadTransform(kTsWorld, 94, matrix); }

int UploadViewTransform(const Matrix4* matrix) {
  if (UploadTransform(kTsView, 6, matrix) != 0) return -1;
  for (int light = 0; light < 4; ++light) UploadShaderLightVectors(light, matrix);
  return 0;
}

int UploadProjectionTransform(const Matrix4* matrix) { return UploadTransform(kTsProjection, 2, matrix); }

int UploadDeviceProjection() {
  Matrix4 product;
  MultiplyMatrix4(&product, &Graphics().draw.projection, &Graphics().draw.viewport);
  MultiplyMatrix4(&product, &product, &Graphics().draw.drawAreaInverse);
  return UploadProjectionTransform(&product);
}
