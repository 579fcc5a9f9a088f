#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/render_state/blend_stage_setup.h"
#include "engine/graphics/render_state/builtin_pixel_shaders.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/scene3d/light_table.h"
#include "tests/graphics/direct3d_recorder.h"

namespace {

using graphics_test::DeviceFixture;

class ApplyDrawStateTest : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    // A known start: the plain 2D state applied once.
    ApplyDrawState(nullptr, 0);
    recorder_.Clear();
  }
  int texture_ = 0;
};

// One flag at a time, against the plain 2D draw: what it changes on the device.
struct FlagCase {
  const char* name;
  int flags;
  std::function<void()> settings;     // draw settings for the case, or none
  std::vector<std::string> expected;  // calls that must be made
  std::vector<std::string> absent;    // calls that must not be
};

class DrawStateFlagTest : public ApplyDrawStateTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(DrawStateFlagTest, TheFlagTakesEffect) {
  const FlagCase& c = GetParam();
  if (c.settings) c.settings();
  ASSERT_EQ(0, ApplyDrawState(nullptr, c.flags));
  for (const std::string& call : c.expected) EXPECT_EQ(1, recorder_.Count(call)) << call;
  for (const std::string& call : c.absent) EXPECT_EQ(0, recorder_.Count(call)) << call;
  EXPECT_EQ(c.flags, Graphics().deviceState.lastDrawFlags);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, DrawStateFlagTest,
    ::testing::Values(
        FlagCase{"Gouraud", kDrawGouraud, nullptr, {"setRenderState(9,2)"}, {}},
        FlagCase{"CullFromTheSettings", kDrawCull, [] { Graphics().draw.cullMode = 2; }, {"setRenderState(22,2)"}, {}},
        FlagCase{"NoCullWithoutTheFlag", 0, [] { Graphics().draw.cullMode = 2; }, {}, {"setRenderState(22,2)"}},
        FlagCase{"SpecularOn", kDrawSpecular, nullptr, {"setRenderState(29,1)"}, {}},
        FlagCase{"SpecularSwitchedOff",
                 kDrawSpecular,
                 [] { Graphics().draw.specularOff = 1; },
                 {},
                 {"setRenderState(29,1)"}},
        FlagCase{"FogWithTheSwitch", kDrawFog, [] { Graphics().draw.fogSwitch = 1; }, {"setRenderState(28,1)"}, {}},
        FlagCase{"FogWithoutTheSwitch", kDrawFog, nullptr, {}, {"setRenderState(28,1)"}},
        FlagCase{"Depth3D",
                 kDrawDepth3D,
                 [] {
                   Graphics().draw.depth3D = DepthSettings{1, 1, 7, 0.0f};
                 },
                 {"setRenderState(7,1)", "setRenderState(14,1)", "setRenderState(23,7)"},
                 {}},
        FlagCase{"Depth2DOn",
                 0,
                 [] {
                   Graphics().draw.depth2D = DepthSettings{1, 1, 5, 0.0f};
                 },
                 {"setRenderState(7,1)", "setRenderState(14,1)", "setRenderState(23,5)"},
                 {}},
        FlagCase{"SamplerAddressesFromTheSettings",
                 kDrawSamplerAddress,
                 [] {
                   for (int s = 0; s < 8; ++s) Graphics().draw.addressU[s] = 1;
                 },
                 {"setSamplerState(0,1,1)", "setSamplerState(7,1,1)"},
                 {}},
        FlagCase{"LightingAppliesTheLightList",
                 kDrawLighting,
                 [] {
                   Graphics().draw.diffuseMaterialSource = 1;
                   Graphics().draw.materialChanged = 1;
                 },
                 {"setRenderState(145,1)", "setMaterial(&)"},
                 {}},
        FlagCase{"BilinearSampling", 0, [] { Graphics().draw.samplingMode = 1; }, {"setSamplerState(0,5,2)"}, {}}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

TEST_F(ApplyDrawStateTest, LightingGoesThroughTheLightListAndOffWithoutTheFlag) {
  ASSERT_GE(AddDirectionalLight(1.0f, 0.0f, 0.0f), 0);
  ASSERT_EQ(0, ApplyDrawState(nullptr, kDrawLighting));
  // The light table's enabled light reached the device.
  EXPECT_EQ(1, recorder_.CountPrefix("setLight(0,"));
  EXPECT_EQ(1, recorder_.Count("lightEnable(0,1)"));
  RemoveEveryLight();
  EXPECT_EQ(0, Graphics().draw.materialChanged);
  ApplyLightingState(1);
  recorder_.Clear();
  ASSERT_EQ(0, ApplyDrawState(nullptr, 0));
  EXPECT_EQ(1, recorder_.Count("setRenderState(137,0)"));
}

TEST_F(ApplyDrawStateTest, TheSameDrawAgainCostsNothing) {
  const int flags = kDrawTransparent | kDrawTextureAlpha | kDrawGouraud;
  ASSERT_EQ(0, ApplyDrawState(&texture_, flags));
  EXPECT_GT(recorder_.CountPrefix("setTextureStageState("), 0);
  recorder_.Clear();
  ASSERT_EQ(0, ApplyDrawState(&texture_, flags));
  EXPECT_TRUE(recorder_.calls.empty());
  EXPECT_EQ(0, Graphics().deviceState.stateChanged);
}

TEST_F(ApplyDrawStateTest, NoBlendSetupLeavesTheDrawStateAlone) {
  ASSERT_EQ(0, ApplyDrawState(&texture_, kDrawNoBlendSetup | kDrawTransparent | kDrawTextureAlpha));
  EXPECT_EQ(nullptr, Graphics().deviceState.drawTexture);
  EXPECT_EQ(0, recorder_.CountPrefix("setTextureStageState("));
}

TEST_F(ApplyDrawStateTest, AShaderIsUnsetUnlessKeptOrBuiltIn) {
  int vertexShader = 0;
  int pixelShader = 0;
  SetDeviceVertexShader(&vertexShader);
  SetDevicePixelShader(&pixelShader);
  recorder_.Clear();
  ASSERT_EQ(0, ApplyDrawState(nullptr, kDrawKeepShaders));
  EXPECT_EQ(0, recorder_.CountPrefix("setVertexShader("));

  Graphics().deviceState.builtinPixelShaderSet = 1;  // the stage set-up's own
  ASSERT_EQ(0, ApplyDrawState(nullptr, 0));
  EXPECT_EQ(1, recorder_.Count("setVertexShader(null)"));
  EXPECT_EQ(0, recorder_.CountPrefix("setPixelShader("));

  Graphics().deviceState.builtinPixelShaderSet = 0;
  ASSERT_EQ(0, ApplyDrawState(nullptr, 0));
  EXPECT_EQ(1, recorder_.Count("setPixelShader(null)"));
}

// The texture's alpha as the stage set-up is to use it: (used, tested) by blend mode,
// flags and sampling.
struct AlphaCase {
  int blendMode;
  int flags;
  int samplingMode;
  bool withTexture;
  int used;
  int tested;
};

TEST_F(ApplyDrawStateTest, TheTexturesAlphaIsUsedOrTestedAsTheDrawAsks) {
  const int t = kDrawTransparent;
  const AlphaCase cases[] = {
      {0, t | kDrawTextureAlpha, 0, true, 1, 0},
      {0, t | kDrawTextureColorKey, 0, true, 0, 1},
      {0, t | kDrawTextureAlpha | kDrawTextureColorKey, 0, true, 1, 1},
      {0, kDrawTextureColorKey, 0, true, 0, 0},       // opaque draw
      {0, t | kDrawTextureColorKey, 0, false, 0, 0},  // no texture
      {0, t, 0, true, 0, 0},                          // nothing to use or test
      {1, t | kDrawTextureColorKey, 0, true, 1, 0},   // a blending mode blends the key's edge
      {8, t | kDrawTextureColorKey, 0, true, 0, 1},   // mode 8 keeps the test
      {0, t | kDrawTextureColorKey, 1, true, 1, 0},   // bilinear sampling blends the edge
      {0, t | kDrawTextureColorKey | kDrawNoLinearAlpha, 1, true, 0, 1},
      {8, t | kDrawTextureAlpha | kDrawTextureColorKey, 1, true, 1, 0},
  };
  for (const AlphaCase& c : cases) {
    Graphics().draw.blendMode = c.blendMode;
    Graphics().draw.samplingMode = c.samplingMode;
    ASSERT_EQ(0, ApplyDrawState(c.withTexture ? &texture_ : nullptr, c.flags));
    EXPECT_EQ(c.blendMode, Graphics().deviceState.blendIndex);
    EXPECT_EQ(c.used, Graphics().deviceState.textureAlphaUsed)
        << "mode " << c.blendMode << " flags " << c.flags << " sampling " << c.samplingMode;
    EXPECT_EQ(c.tested, Graphics().deviceState.textureAlphaTested)
        << "mode " << c.blendMode << " flags " << c.flags << " sampling " << c.samplingMode;
  }
}

TEST_F(ApplyDrawStateTest, TheDrawModeWordsFollowTheSettingsAndFlags) {
  struct Case {
    int flags;
    int blendMode;
    bool tinted;
    int vertexColor;
    int blendAlpha;
  };
  const Case cases[] = {
      {0, 0, false, 0, 0}, {kDrawVertexColor, 0, false, 1, 0}, {0, 0, true, 1, 0}, {kDrawBlendAlpha, 0, false, 0, 1},
      {0, 2, false, 0, 1},
  };
  for (const Case& c : cases) {
    Graphics().draw.blendMode = c.blendMode;
    Graphics().draw.tint[1] = c.tinted ? 128 : 255;
    ASSERT_EQ(0, ApplyDrawState(nullptr, c.flags));
    EXPECT_EQ(c.vertexColor, Graphics().deviceState.useVertexColor) << c.flags;
    EXPECT_EQ(c.blendAlpha, Graphics().deviceState.useBlendAlpha) << c.flags;
  }
  ASSERT_EQ(0, ApplyDrawState(nullptr, kDrawExtraStage));
  EXPECT_EQ(1, Graphics().deviceState.extraStageFlag);
}

TEST_F(ApplyDrawStateTest, StagesAreSetUpWhenDirtyOrWhenShadersLackTheirOwn) {
  ASSERT_EQ(0, ApplyDrawState(nullptr, 0));
  EXPECT_TRUE(recorder_.calls.empty());
  // A new alpha test dirties the stages; the set-up runs and leaves them clean.
  Graphics().draw.alphaTestMode = kCmpGreater;
  ASSERT_EQ(0, ApplyDrawState(nullptr, 0));
  EXPECT_EQ(0, Graphics().deviceState.blendStagesDirty);
  EXPECT_FALSE(recorder_.calls.empty());
  // On the shader path without its built-in pixel shader on the device, the set-up runs
  // though nothing is dirty, and binds the shader; with it there, nothing is sent.
  int pixelShaders[kBuiltinPixelShaderCount] = {};
  void* table[kBuiltinPixelShaderCount];
  for (int i = 0; i < kBuiltinPixelShaderCount; ++i) table[i] = &pixelShaders[i];
  SetBuiltinPixelShaderTable(table, kBuiltinPixelShaderCount);
  SetShadersUsable(1);
  recorder_.Clear();
  ASSERT_EQ(0, ApplyDrawState(nullptr, 0));
  EXPECT_EQ(1, recorder_.CountPrefix("setPixelShader("));
  EXPECT_EQ(1, Graphics().deviceState.builtinPixelShaderSet);
  recorder_.Clear();
  ASSERT_EQ(0, ApplyDrawState(nullptr, 0));
  EXPECT_TRUE(recorder_.calls.empty());
  SetBuiltinPixelShaderTable(nullptr, 0);
}

TEST_F(ApplyDrawStateTest, APendingTextureTransformReachesEveryStageOnce) {
  Graphics().draw.textureTransformPending = 1;
  Graphics().draw.textureTransformOn = 1;
  ASSERT_EQ(0, ApplyDrawState(nullptr, 0));
  EXPECT_EQ(8, recorder_.CountPrefix("setTextureStageState("));
  EXPECT_EQ(1, recorder_.Count("setTransform(23)"));
  EXPECT_EQ(0, Graphics().draw.textureTransformPending);
  recorder_.Clear();
  ASSERT_EQ(0, ApplyDrawState(nullptr, 0));
  EXPECT_EQ(0, recorder_.CountPrefix("setTransform("));
}

}  // namespace
