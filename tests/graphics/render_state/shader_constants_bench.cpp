// The shader-constant cache on the work of a frame: the engine's per-draw writes into
// layer 0 and a switch of the user's layer on and off, beside the plain copy into the
// device's registers that a cache-less engine would make.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "engine/graphics/render_state/shader_constants.h"

namespace {

// Stands in for the device: the registers the sent constants land in.
struct Registers {
  float values[kShaderConstantKinds][kMaxShaderConstantSlots * 4];
};

void Store(void* context, int kind, int start, const void* values, int count) {
  Registers* r = static_cast<Registers*>(context);
  std::memcpy(&r->values[kind][start * 4], values, count * kShaderConstantSize[kind]);
}

struct Fixture {
  Fixture() : cache(new ShaderConstantCache), registers(new Registers) {
    InitShaderConstantCache(cache.get());
    sink = {registers.get(), Store};
    SetShaderConstantSink(cache.get(), &sink);
    SelectShaderConstantLayers(cache.get(), 1);
  }
  std::unique_ptr<ShaderConstantCache> cache;
  std::unique_ptr<Registers> registers;
  ShaderConstantSink sink;
};

float g_world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
float g_factor[4] = {1, 1, 1, 0.5f};

void BM_EngineConstantsPerDraw(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    g_world[12] += 1;
    WriteShaderConstants(f.cache.get(), kVertexFloatConstants, 0, 94, g_world, 4, 1);
    WriteShaderConstants(f.cache.get(), kPixelFloatConstants, 0, 5, g_factor, 1, 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EngineConstantsPerDraw);

void BM_PlainCopyReference(benchmark::State& state) {
  Registers r;
  for (auto _ : state) {
    g_world[12] += 1;
    Store(&r, kVertexFloatConstants, 94, g_world, 4);
    Store(&r, kPixelFloatConstants, 5, g_factor, 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainCopyReference);

void BM_UserLayerOnAndOff(benchmark::State& state) {
  Fixture f;
  float values[32 * 4] = {};
  WriteShaderConstants(f.cache.get(), kVertexFloatConstants, 0, 0, values, 32, 1);
  WriteShaderConstants(f.cache.get(), kPixelFloatConstants, 1, 10, values, 20, 1);
  WriteShaderConstants(f.cache.get(), kVertexFloatConstants, 1, 16, values, 32, 1);
  for (auto _ : state) {
    SelectShaderConstantLayers(f.cache.get(), 3);
    SelectShaderConstantLayers(f.cache.get(), 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UserLayerOnAndOff);

}  // namespace
