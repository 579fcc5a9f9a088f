#include "engine/graphics/render_state/device_state_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/graphics/direct3d_recorder.h"

namespace {

using graphics_test::DeviceFixture;

class DeviceStateCacheTest : public DeviceFixture {
 protected:
  DeviceLight PointLight() {
    DeviceLight light = {};
    light.type = kLightPoint;
    light.diffuse = DeviceColorValue{1, 1, 1, 1};
    light.ambient = DeviceColorValue{0.5f, 0.25f, 0.125f, 1};
    light.range = 100;
    return light;
  }
};

TEST_F(DeviceStateCacheTest, AnEqualValueIsSentOnceAndTwiceUnderReapplyAll) {
  EXPECT_EQ(0, SetDeviceZFunc(kCmpGreater));
  EXPECT_EQ(0, SetDeviceZFunc(kCmpGreater));
  EXPECT_EQ(1, recorder_.Count("setRenderState(23,5)"));

  Graphics().deviceState.reapplyAll = 1;
  EXPECT_EQ(0, SetDeviceZFunc(kCmpGreater));
  Graphics().deviceState.reapplyAll = 0;
  EXPECT_EQ(2, recorder_.Count("setRenderState(23,5)"));
}

// Every setter that changes something submits the queued vertices before it sends, so
// that they are drawn with the state they were queued under; an equal value leaves them
// queued.
struct SetterCase {
  const char* name;
  std::function<int()> change;
  const char* deviceCall;  // the call the change makes, or null for draw state alone
};

class SetterFlushTest : public DeviceStateCacheTest, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(SetterFlushTest, AChangeDrawsThePendingVerticesFirst) {
  const SetterCase& c = GetParam();
  QueueTriangles(3);
  EXPECT_EQ(0, c.change());
  const int drawn = recorder_.IndexOf("drawPrimitiveUP(4,1,20)");
  ASSERT_GE(drawn, 0) << "the change did not flush";
  EXPECT_EQ(0, Graphics().vertexBatch.count);
  if (c.deviceCall != nullptr) {
    EXPECT_GT(recorder_.IndexOf(c.deviceCall), drawn) << c.deviceCall;
  }
  EXPECT_EQ(1, Graphics().deviceState.stateChanged);

  QueueTriangles(3);
  recorder_.Clear();
  EXPECT_EQ(0, c.change());
  EXPECT_TRUE(recorder_.calls.empty()) << recorder_.calls[0];
  EXPECT_EQ(3, Graphics().vertexBatch.count);
}

DeviceMaterial BrightMaterial() {
  DeviceMaterial material = {};
  material.diffuse = DeviceColorValue{1, 1, 1, 1};
  material.power = 5;
  return material;
}

INSTANTIATE_TEST_SUITE_P(
    Setters, SetterFlushTest,
    ::testing::Values(
        SetterCase{"ZEnable", [] { return SetDeviceZEnable(1); }, "setRenderState(7,1)"},
        SetterCase{"ZWrite", [] { return SetDeviceZWrite(1); }, "setRenderState(14,1)"},
        SetterCase{"ZFunc", [] { return SetDeviceZFunc(kCmpGreater); }, "setRenderState(23,5)"},
        SetterCase{"DepthBias", [] { return SetDeviceDepthBias(1.0f); }, "setRenderState(195,1065353216)"},
        SetterCase{"FillMode", [] { return SetDeviceFillMode(2); }, "setRenderState(8,2)"},
        SetterCase{"CullMode", [] { return SetDeviceCullMode(2); }, "setRenderState(22,2)"},
        SetterCase{"ShadeMode", [] { return SetDeviceShadeMode(kShadeGouraud); }, "setRenderState(9,2)"},
        SetterCase{"Lighting", [] { return ApplyLightingState(1); }, "setRenderState(137,1)"},
        SetterCase{"Specular", [] { return SetDeviceSpecular(1); }, "setRenderState(29,1)"},
        SetterCase{"DiffuseSource", [] { return SetDeviceDiffuseMaterialSource(1); }, "setRenderState(145,1)"},
        SetterCase{"SpecularSource", [] { return SetDeviceSpecularMaterialSource(1); }, "setRenderState(146,2)"},
        SetterCase{"Ambient", [] { return SetDeviceAmbient(0xFF203040u); }, "setRenderState(139,4280299584)"},
        SetterCase{"FogEnable", [] { return SetDeviceFogEnable(1); }, "setRenderState(28,1)"},
        SetterCase{"FogMode", [] { return SetDeviceFogMode(kFogExp); }, "setRenderState(140,1)"},
        SetterCase{"FogColor", [] { return SetDeviceFogColor(0xFF00FF00u); }, "setRenderState(34,4278255360)"},
        SetterCase{"FogRange", [] { return SetDeviceFogRange(0.0f, 2.0f); }, "setRenderState(37,1073741824)"},
        SetterCase{"FogDensity", [] { return SetDeviceFogDensity(0.5f); }, "setRenderState(38,1056964608)"},
        SetterCase{"TextureFilter", [] { return SetDeviceTextureFilter(1); }, "setSamplerState(0,5,2)"},
        SetterCase{"MaxAnisotropy", [] { return SetDeviceMaxAnisotropy(4); }, "setSamplerState(3,10,4)"},
        SetterCase{"TextureAddress", [] { return SetDeviceTextureAddress(2, 1); }, "setSamplerState(2,3,1)"},
        SetterCase{"TextureTransform", [] { return SetDeviceTextureTransform(1, 1, nullptr); },
                   "setTextureStageState(1,24,3)"},
        SetterCase{"LightEnable", [] { return EnableDeviceLight(3, 1); }, "lightEnable(3,1)"},
        SetterCase{"Material",
                   [] {
                     const DeviceMaterial material = BrightMaterial();
                     return SetDeviceMaterial(&material);
                   },
                   "setMaterial(&)"},
        SetterCase{"Viewport", [] { return SetDeviceViewportRect(10, 10, 100, 100); }, "setViewport({10,10,100,100})"},
        SetterCase{"Scissor",
                   [] {
                     const DeviceRect rect = {1, 2, 3, 4};
                     return SetDeviceScissor(&rect);
                   },
                   "setScissorRect({1,2,3,4})"},
        SetterCase{"DrawTexture", [] { return SetDeviceDrawTexture(&Graphics().deviceState); }, nullptr},
        SetterCase{"BlendMode", [] { return SetDeviceBlendMode(1, 1, 0); }, nullptr},
        SetterCase{"AlphaTest", [] { return SetDeviceAlphaTest(16, kCmpGreater); }, nullptr},
        SetterCase{"BlendSource", [] { return SetDeviceBlendSource(1, 128, 1); }, nullptr}),
    [](const ::testing::TestParamInfo<SetterCase>& info) { return std::string(info.param.name); });

TEST_F(DeviceStateCacheTest, ALightIsAlwaysSent) {
  const DeviceLight light = PointLight();
  QueueTriangles(3);
  EXPECT_EQ(0, SetDeviceLight(4, &light));
  EXPECT_EQ(0, SetDeviceLight(4, &light));
  EXPECT_EQ(2, recorder_.Count("setLight(4,&)"));
  EXPECT_LT(recorder_.IndexOf("drawPrimitiveUP(4,1,20)"), recorder_.IndexOf("setLight(4,&)"));
  EXPECT_EQ(-1, SetDeviceLight(256, &light));  // the cache keeps 256 lights
  EXPECT_EQ(-1, EnableDeviceLight(-1, 1));
}

TEST_F(DeviceStateCacheTest, CullModesMapToTheDevicesValues) {
  EXPECT_EQ(0, SetDeviceCullMode(1));
  EXPECT_EQ(0, SetDeviceCullMode(2));
  EXPECT_EQ(0, SetDeviceCullMode(0));
  EXPECT_EQ(std::vector<std::string>({"setRenderState(22,3)", "setRenderState(22,2)", "setRenderState(22,1)"}),
            recorder_.calls);
}

TEST_F(DeviceStateCacheTest, AnAddressForAllSamplersIsKeptForEach) {
  EXPECT_EQ(0, SetDeviceTextureAddress(-1, 1));
  EXPECT_EQ(8 * 3, recorder_.CountPrefix("setSamplerState("));
  recorder_.Clear();
  for (int s = 0; s < 8; ++s) {
    EXPECT_EQ(0, SetDeviceTextureAddressU(s, 1));
    EXPECT_EQ(0, SetDeviceTextureAddressW(s, 1));
  }
  EXPECT_TRUE(recorder_.calls.empty());
  EXPECT_EQ(-1, SetDeviceTextureAddress(8, 1));
  EXPECT_EQ(-1, SetDeviceTextureAddressV(-2, 1));

  // Addressing W alone is not a change 2D drawing sees.
  Graphics().deviceState.stateChanged = 0;
  EXPECT_EQ(0, SetDeviceTextureAddressW(0, 3));
  EXPECT_EQ(1, recorder_.Count("setSamplerState(0,3,3)"));
  EXPECT_EQ(0, Graphics().deviceState.stateChanged);
}

TEST_F(DeviceStateCacheTest, TheTextureFilterReachesTheSamplersInUse) {
  EXPECT_EQ(0, SetDeviceTextureFilter(2));
  EXPECT_EQ(std::vector<std::string>({"setSamplerState(0,5,3)", "setSamplerState(0,6,3)", "setSamplerState(0,7,2)",
                                      "setSamplerState(1,5,3)", "setSamplerState(1,6,3)", "setSamplerState(1,7,2)",
                                      "setSamplerState(2,5,3)", "setSamplerState(2,6,3)", "setSamplerState(2,7,2)",
                                      "setSamplerState(3,5,3)", "setSamplerState(3,6,3)", "setSamplerState(3,7,2)"}),
            recorder_.calls);
  recorder_.Clear();
  Graphics().deviceState.stageCount = 6;
  EXPECT_EQ(0, SetDeviceTextureFilter(0));
  EXPECT_EQ(6 * 3, recorder_.CountPrefix("setSamplerState("));
  EXPECT_EQ(1, recorder_.Count("setSamplerState(5,7,1)"));
}

TEST_F(DeviceStateCacheTest, AnUnknownFilterFlushesAndChangesNothingElse) {
  QueueTriangles(3);
  EXPECT_EQ(-1, SetDeviceTextureFilter(3));
  EXPECT_EQ(1, recorder_.Count("drawPrimitiveUP(4,1,20)"));
  EXPECT_EQ(0, recorder_.CountPrefix("setSamplerState("));
  EXPECT_EQ(0, Graphics().deviceState.textureFilter);  // the nearest filter set at start stays
}

TEST_F(DeviceStateCacheTest, DisablingTheHighestLightFallsBackToTheNextLowerOne) {
  const DeviceLight light = PointLight();
  ASSERT_EQ(0, ApplyDeviceLight(2, 1, &light));
  ASSERT_EQ(0, ApplyDeviceLight(5, 1, &light));
  EXPECT_EQ(5, Graphics().deviceState.highestLight);
  ASSERT_EQ(0, ApplyDeviceLight(5, 0, nullptr));
  EXPECT_EQ(2, Graphics().deviceState.highestLight);
  ASSERT_EQ(0, ApplyDeviceLight(2, 0, nullptr));
  EXPECT_EQ(0, Graphics().deviceState.highestLight);
  EXPECT_EQ(std::vector<std::string>({"setLight(2,&)", "lightEnable(2,1)", "setLight(5,&)", "lightEnable(5,1)",
                                      "lightEnable(5,0)", "lightEnable(2,0)"}),
            recorder_.calls);
}

TEST_F(DeviceStateCacheTest, WithoutADeviceSettersSendNothing) {
  Graphics().direct3d.device = nullptr;
  const DeviceLight light = PointLight();
  const DeviceMaterial material = BrightMaterial();
  EXPECT_EQ(-1, SetDeviceZFunc(kCmpGreater));
  EXPECT_EQ(-1, SetDeviceDrawTexture(&Graphics().deviceState));
  EXPECT_EQ(-1, SetDeviceFogColor(1));
  EXPECT_EQ(0, SetDeviceCullMode(2));
  EXPECT_EQ(0, SetDeviceLight(1, &light));
  EXPECT_EQ(0, EnableDeviceLight(1, 1));
  EXPECT_EQ(0, SetDeviceMaterial(&material));
  EXPECT_EQ(0, SetDeviceTextureAddress(-1, 1));
  EXPECT_EQ(-1, SetDeviceTextureAddress(9, 1));
  EXPECT_EQ(-1, ApplyDrawState(nullptr, 0));
  EXPECT_TRUE(recorder_.calls.empty());
}

TEST_F(DeviceStateCacheTest, TheViewportEndsAnOpenSceneAndAFailureKeepsTheOldOne) {
  Graphics().direct3d.sceneOpen = 1;
  ASSERT_EQ(0, SetDeviceViewportRect(0, 0, 320, 200));
  EXPECT_EQ(std::vector<std::string>({"endScene()", "setViewport({0,0,320,200})"}), recorder_.calls);
  EXPECT_EQ(0, Graphics().direct3d.sceneOpen);

  recorder_.scripted["setViewport"] = {kD3DErrInvalidCall};
  EXPECT_EQ(-1, SetDeviceViewportRect(0, 0, 100, 100));
  EXPECT_EQ(320u, Graphics().deviceState.viewport.width);
}

TEST_F(DeviceStateCacheTest, RenderTargetZeroBringsTheViewportToItsSize) {
  void* target = recorder_.NewObject("target");
  Graphics().direct3d.sceneOpen = 0;
  recorder_.surface = SurfaceDescription{kFmtX8R8G8B8, 256, 128};
  ASSERT_EQ(0, BindRenderTarget(target, 0));
  EXPECT_EQ(
      std::vector<std::string>({"setRenderTarget(0," + recorder_.NameOf(target) + ")", "setViewport({0,0,256,128})"}),
      recorder_.calls);
  recorder_.Clear();
  ASSERT_EQ(0, BindRenderTarget(target, 1));
  EXPECT_EQ(std::vector<std::string>{"setRenderTarget(1," + recorder_.NameOf(target) + ")"}, recorder_.calls);
  EXPECT_EQ(-1, BindRenderTarget(target, 16));
}

TEST_F(DeviceStateCacheTest, OnlyATextureComingOrGoingDirtiesTheBlendStages) {
  int a = 0;
  int b = 0;
  Graphics().deviceState.blendStagesDirty = 0;
  Graphics().deviceState.textureChanged = 0;
  ASSERT_EQ(0, SetDeviceDrawTexture(&a));
  EXPECT_EQ(1, Graphics().deviceState.blendStagesDirty);
  EXPECT_EQ(1, Graphics().deviceState.textureChanged);

  Graphics().deviceState.blendStagesDirty = 0;
  Graphics().deviceState.textureChanged = 0;
  ASSERT_EQ(0, SetDeviceDrawTexture(&b));  // another tile of an image: the textures alone change
  EXPECT_EQ(0, Graphics().deviceState.blendStagesDirty);
  EXPECT_EQ(1, Graphics().deviceState.textureChanged);
  EXPECT_TRUE(recorder_.calls.empty());
}

TEST_F(DeviceStateCacheTest, FogStartAndEndAreComparedEachByItself) {
  SetShadersUsable(1);
  ASSERT_EQ(0, SetDeviceFogRange(0.0f, 1.0f));  // as the cache started
  EXPECT_TRUE(recorder_.calls.empty());
  ASSERT_EQ(0, SetDeviceFogRange(0.0f, 100.0f));
  EXPECT_EQ(0, recorder_.CountPrefix("setRenderState(36,"));
  EXPECT_EQ(1, recorder_.Count("setRenderState(37,1120403456)"));
  const std::vector<float> fog = recorder_.constants[std::make_pair(kConstantVertexFloat, 10)];
  ASSERT_EQ(4u, fog.size());
  EXPECT_FLOAT_EQ(1.0f, fog[0]);    // end / (end - start)
  EXPECT_FLOAT_EQ(-0.01f, fog[1]);  // -1 / (end - start)
  EXPECT_FLOAT_EQ(2.7182817f, fog[3]);

  // Start and end together leave no range to divide by.
  ASSERT_EQ(0, SetDeviceFogRange(100.0f, 100.0f));
  const std::vector<float> wall = recorder_.constants[std::make_pair(kConstantVertexFloat, 10)];
  EXPECT_EQ(0.0f, wall[0]);
  EXPECT_EQ(0.0f, wall[1]);
}

TEST_F(DeviceStateCacheTest, LightConstantsFollowTheLightTheMaterialAndTheAmbient) {
  SetShadersUsable(1);
  DeviceMaterial material = BrightMaterial();
  material.ambient = DeviceColorValue{1, 1, 1, 1};
  material.emissive = DeviceColorValue{0.25f, 0, 0, 0};
  ASSERT_EQ(0, SetDeviceMaterial(&material));
  const DeviceLight light = PointLight();
  ASSERT_EQ(0, ApplyDeviceLight(1, 1, &light));
  EXPECT_EQ((std::vector<float>{0.5f, 0.25f, 0.125f, 1}),
            recorder_.constants[std::make_pair(kConstantVertexFloat, 18 + 7)]);
  EXPECT_EQ((std::vector<float>{0.5f, 0.25f, 0.125f, 1}),
            recorder_.constants[std::make_pair(kConstantPixelFloat, 11 + 3)]);

  ASSERT_EQ(0, SetDeviceAmbient(0xFF000000u | 0x33u << 16));  // red 0.2
  const std::vector<float> global = recorder_.constants[std::make_pair(kConstantVertexFloat, 1)];
  ASSERT_EQ(4u, global.size());
  EXPECT_FLOAT_EQ(0.2f + 0.25f, global[0]);  // ambient x material ambient + emissive
  EXPECT_FLOAT_EQ(0.0f, global[1]);
  EXPECT_EQ(global, recorder_.constants[std::make_pair(kConstantPixelFloat, 1)]);
}

}  // namespace
