// The blend set-up per draw on a device that does nothing: an unchanged draw, the next
// tile of an image (the texture alone), and a change of blend mode (a full set-up), beside
// the bare device calls that such a change needs at least.
#include <benchmark/benchmark.h>

#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/render_state/blend_stage_setup.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/stage_values.h"
#include "engine/graphics/shaders/shader_system.h"
#include "engine/graphics/state/direct3d_values.h"
#include "tests/graphics/render_state/idle_device.h"

namespace {

using graphics_test::IdleDevice;

// The idle device with the shader side's hooks, so that the draw state reaches the set-up.
class StagedDevice {
 public:
  StagedDevice() {
    PrepareShaderSystem();
    ReapplyDeviceState();
  }

 private:
  IdleDevice device_;
};

int g_textures[2];
const int kFlags = kDrawTransparent | kDrawTextureAlpha;

void BM_SetupUnchangedDraw(benchmark::State& state) {
  StagedDevice device;
  ApplyDrawState(&g_textures[0], kFlags);
  for (auto _ : state) benchmark::DoNotOptimize(ApplyDrawState(&g_textures[0], kFlags));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetupUnchangedDraw);

void BM_SetupNextTile(benchmark::State& state) {
  StagedDevice device;
  int tile = 0;
  for (auto _ : state) {
    tile ^= 1;
    benchmark::DoNotOptimize(ApplyDrawState(&g_textures[tile], kFlags));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetupNextTile);

void BM_SetupBlendModeChange(benchmark::State& state) {
  StagedDevice device;
  int mode = 0;
  for (auto _ : state) {
    mode = mode == 0 ? 1 : 0;
    Graphics().draw.blendMode = mode;
    benchmark::DoNotOptimize(ApplyDrawState(&g_textures[0], kFlags));
  }
  Graphics().draw.blendMode = 0;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetupBlendModeChange);

// What switching between those two modes must send whatever the cache: the alpha test
// reference and blending, the factors, and the first stage's alpha operation and colour
// argument.
void BM_BareModeChangeCallsReference(benchmark::State& state) {
  IdleDevice device;
  uint32_t flip = 0;
  for (auto _ : state) {
    flip ^= 1;
    DeviceSetRenderState(kRsAlphaRef, flip);
    DeviceSetRenderState(kRsAlphaBlendEnable, flip);
    DeviceSetRenderState(kRsSrcBlend, kBlendSrcAlpha + flip);
    DeviceSetRenderState(kRsDestBlend, kBlendInvSrcAlpha - flip);
    DeviceSetTextureStageState(0, kTssAlphaOp, kTopModulate + flip);
    benchmark::DoNotOptimize(DeviceSetTextureStageState(0, kTssColorArg2, flip));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareModeChangeCallsReference);

}  // namespace
