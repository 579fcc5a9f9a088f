// The shader-variant index pair of model drawing, and the shader model the adapter offers.
#include "engine/graphics/render_state/shader_variant_index.h"

#include <gtest/gtest.h>

#include "engine/graphics/shaders/shader_model.h"
#include "engine/graphics/shaders/shader_system.h"
#include "tests/graphics/direct3d_recorder.h"

namespace {

using graphics_test::DeviceFixture;

TEST(ShaderVariantIndex, FromLightingLightsAndFog) {
  struct Case {
    int lighting;
    int lights[3];
    int fog;
    int vertex;
    int pixel;
  };
  const Case cases[] = {
      {0, {0, 0, 0}, 0, 0, 0},
      {1, {0, 0, 0}, 0, 24576, 1728},
      {1, {3, 0, 0}, 0, 24576 + 4096 + 384, 1728 + 432 + 144},
      {1, {1, 2, 3}, 0, 24576 + 4096 + 128 + 64 + 24, 1728 + 432 + 72 + 24 + 16},
      {0, {0, 0, 2}, 3, 4096 + 16 + 1536, 432 + 8},
      {0, {0, 1, 0}, 1, 4096 + 32 + 512, 432 + 24},
  };
  for (const Case& c : cases) {
    const ShaderVariantIndex index = ComputeShaderVariantIndex(c.lighting, c.lights, c.fog);
    EXPECT_EQ(c.vertex, index.vertex) << c.lighting << " " << c.lights[0] << c.lights[1] << c.lights[2] << " " << c.fog;
    EXPECT_EQ(c.pixel, index.pixel) << c.lighting << " " << c.lights[0] << c.lights[1] << c.lights[2] << " " << c.fog;
  }
}

class ShaderIndexOnADevice : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    PrepareShaderSystem();
  }
};

TEST_F(ShaderIndexOnADevice, FollowsTheCacheWhileShadersAreUsable) {
  DeviceLight light = {};
  light.type = kLightDirectional;
  SetShadersUsable(1);
  ApplyLightingState(1);
  SetDeviceLight(1, &light);
  EnableDeviceLight(1, 1);
  SetDeviceFogMode(kFogExp);
  SetDeviceFogEnable(1);
  EXPECT_EQ(24576 + 4096 + 3 * 32 + 512, GetShaderVariantIndex().vertex);
  EXPECT_EQ(1728 + 432 + 2 * 24, GetShaderVariantIndex().pixel);
  SetDeviceFogEnable(0);
  EXPECT_EQ(24576 + 4096 + 3 * 32, GetShaderVariantIndex().vertex);

  // Without shaders the pair is left as it was.
  SetShadersUsable(0);
  EnableDeviceLight(1, 0);
  EXPECT_EQ(24576 + 4096 + 3 * 32, GetShaderVariantIndex().vertex);
}

TEST(ShaderModel, ByTheAdaptersVersions) {
  struct Case {
    uint32_t vertex;
    uint32_t pixel;
    int model;
  };
  const Case cases[] = {
      {0xFFFE0300u, 0xFFFF0300u, 300}, {0xFFFE0200u, 0xFFFF0300u, 200}, {0xFFFE0101u, 0xFFFF0200u, 200},
      {0xFFFE0300u, 0xFFFF0104u, 200}, {0xFFFE0101u, 0xFFFF0104u, 0},
  };
  for (const Case& c : cases) {
    graphics_test::Direct3DRecorder recorder;
    recorder.adapterCaps.vertexShaderVersion = c.vertex;
    recorder.adapterCaps.pixelShaderVersion = c.pixel;
    Graphics().direct3d.d3d = recorder.NewObject("d3d");
    EXPECT_EQ(c.model, GetShaderModel()) << std::hex << c.vertex << " " << c.pixel;
  }
  EXPECT_EQ(0, GetShaderModel()) << "no Direct3D object";
}

TEST(ShaderModel, ADeviceWithoutUsableShadersHasNone) {
  graphics_test::Direct3DRecorder recorder;
  recorder.adapterCaps.vertexShaderVersion = 0xFFFE0101u;
  recorder.adapterCaps.pixelShaderVersion = 0xFFFF0200u;
  recorder.GiveDevice();
  SetShadersUsable(0);
  EXPECT_EQ(0, GetShaderModel());
  SetShadersUsable(1);
  EXPECT_EQ(200, GetShaderModel());
  SetShadersUsable(0);
}

}  // namespace
