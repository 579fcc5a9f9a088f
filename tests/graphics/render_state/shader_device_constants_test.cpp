// The constant cache bound to a recording device: the engine's constants in layer 0, a
// higher layer over them, and the full re-send after a device reset.
#include "engine/graphics/render_state/shader_device_constants.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/shaders/shader_system.h"
#include "tests/graphics/direct3d_recorder.h"

namespace {

using graphics_test::DeviceFixture;

class DeviceConstantsTest : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    PrepareShaderSystem();
    SetShadersUsable(1);
    recorder_.Clear();
  }
  std::vector<float> OnDevice(int slot) { return recorder_.constants[{kConstantPixelFloat, slot}]; }
};

const float kEngine[4] = {1, 2, 3, 4};
const float kUser[4] = {5, 6, 7, 8};

TEST_F(DeviceConstantsTest, AHigherLayerOverridesTheEngineWhileActive) {
  WriteEngineShaderConstants(kConstantPixelFloat, 20, kEngine, 1);
  EXPECT_EQ((std::vector<float>{1, 2, 3, 4}), OnDevice(20));
  recorder_.Clear();

  ShaderConstantCache* cache = GetShaderConstantCache();
  ASSERT_EQ(0, WriteShaderConstants(cache, kPixelFloatConstants, 1, 20, kUser, 1, 1));
  EXPECT_TRUE(recorder_.calls.empty()) << "layer 1 is not active";
  SelectShaderConstantLayers(cache, 3);
  EXPECT_EQ((std::vector<float>{5, 6, 7, 8}), OnDevice(20));
  // The engine writes under the active higher layer: the device keeps the higher value.
  WriteEngineShaderConstants(kConstantPixelFloat, 20, kEngine, 1);
  EXPECT_EQ((std::vector<float>{5, 6, 7, 8}), OnDevice(20));
  ASSERT_EQ(0, ClearShaderConstants(cache, kPixelFloatConstants, 1, 20, 1));
  EXPECT_EQ((std::vector<float>{1, 2, 3, 4}), OnDevice(20));
}

TEST_F(DeviceConstantsTest, WithoutShadersTheValuesAreKeptAndAResetSendsThemWhole) {
  SetShadersUsable(0);
  WriteEngineShaderConstants(kConstantPixelFloat, 7, kUser, 1);
  SetDeviceFogColor(0xFF336699u);
  EXPECT_EQ(0, recorder_.CountPrefix("setPixelShaderConstantF("));

  ReapplyDeviceState();
  EXPECT_EQ(1, recorder_.Count("setVertexShaderConstantF(0,256)"));
  EXPECT_EQ(1, recorder_.Count("setPixelShaderConstantF(0,224)"));
  for (const char* call : {"setVertexShaderConstantI(0,&,16)", "setVertexShaderConstantB(0,&,16)",
                           "setPixelShaderConstantI(0,&,16)", "setPixelShaderConstantB(0,&,16)"}) {
    EXPECT_EQ(1, recorder_.Count(call)) << call;
  }
  EXPECT_EQ((std::vector<float>{5, 6, 7, 8}), OnDevice(7));
  const std::vector<float> fog = {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1.0f};
  EXPECT_EQ(fog, OnDevice(8));
  // The fixed constant of the stage reset.
  EXPECT_EQ((std::vector<float>{0.0f, 0.5f, 1.0f, 2.0f}), OnDevice(0));
}

}  // namespace
