// The device-state cache and the vertex batch on a device that does nothing: setter
// calls per second when the cache answers (an equal value) and when it must send,
// beside the bare device call; and textured quads per second into the batch, beside a
// plain copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/state/direct3d_values.h"
#include "tests/graphics/render_state/idle_device.h"

namespace {

using graphics_test::IdleDevice;

void BM_SetterCacheHits(benchmark::State& state) {
  IdleDevice device;
  SetDeviceZFunc(kCmpLessEqual);
  for (auto _ : state) benchmark::DoNotOptimize(SetDeviceZFunc(kCmpLessEqual));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetterCacheHits);

void BM_SetterCacheMisses(benchmark::State& state) {
  IdleDevice device;
  int value = kCmpLessEqual;
  for (auto _ : state) {
    value ^= kCmpLessEqual ^ kCmpGreater;
    benchmark::DoNotOptimize(SetDeviceZFunc(value));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetterCacheMisses);

void BM_BareDeviceCallReference(benchmark::State& state) {
  IdleDevice device;
  uint32_t value = kCmpLessEqual;
  for (auto _ : state) {
    value ^= kCmpLessEqual ^ kCmpGreater;
    benchmark::DoNotOptimize(DeviceSetRenderState(kRsZFunc, value));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareDeviceCallReference);

// A quad as the 2D draws queue it: two triangles, six textured vertices.
const int kQuadVertices = 6;

void WriteQuad(ScreenTexturedVertex* v, float x, float y) {
  const float xs[kQuadVertices] = {x, x + 32, x, x + 32, x + 32, x};
  const float ys[kQuadVertices] = {y, y, y + 32, y, y + 32, y + 32};
  const float us[kQuadVertices] = {0, 1, 0, 1, 1, 0};
  const float vs[kQuadVertices] = {0, 0, 1, 0, 1, 1};
  for (int i = 0; i < kQuadVertices; ++i) {
    v[i].x = xs[i];
    v[i].y = ys[i];
    v[i].diffuse = 0xFFFFFFFFu;
    v[i].u = us[i];
    v[i].v = vs[i];
  }
}

void BM_BatchTexturedQuads(benchmark::State& state) {
  IdleDevice device;
  float x = 0;
  for (auto _ : state) {
    auto* v = static_cast<ScreenTexturedVertex*>(
        AppendBatchVertices(kVertexScreen, kVertexOneTexture, kPtTriangleList, kQuadVertices));
    WriteQuad(v, x, 8);
    x = x < 600 ? x + 1 : 0;
  }
  FlushVertexBatch(0);
  state.SetItemsProcessed(state.iterations() * kQuadVertices);
  state.SetBytesProcessed(state.iterations() * kQuadVertices * static_cast<int64_t>(sizeof(ScreenTexturedVertex)));
}
BENCHMARK(BM_BatchTexturedQuads);

void BM_CopyQuadBytesReference(benchmark::State& state) {
  ScreenTexturedVertex quad[kQuadVertices] = {};
  WriteQuad(quad, 0, 8);
  const int perBuffer = VertexCapacityOf(kVertexScreen, kVertexOneTexture) / kQuadVertices;
  std::vector<ScreenTexturedVertex> buffer(static_cast<size_t>(perBuffer) * kQuadVertices);
  int at = 0;
  for (auto _ : state) {
    std::memcpy(&buffer[static_cast<size_t>(at) * kQuadVertices], quad, sizeof quad);
    at = at + 1 < perBuffer ? at + 1 : 0;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kQuadVertices);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sizeof quad));
}
BENCHMARK(BM_CopyQuadBytesReference);

}  // namespace
