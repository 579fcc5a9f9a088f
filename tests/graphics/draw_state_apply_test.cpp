#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "direct3d_recorder.h"
#include "engine/graphics/render_state/device_state_cache.h"

namespace {

using graphics_test::DeviceFixture;

// The stage set-up stands in as a counter.
int g_stageSetups = 0;
int CountStageSetups(int imageHandles, const void* setup, int texturesOnly) {
  EXPECT_EQ(1, imageHandles);
  EXPECT_EQ(nullptr, setup);
  EXPECT_EQ(0, texturesOnly);
  ++g_stageSetups;
  g_DeviceState.blendStagesDirty = 0;
  g_DeviceState.textureChanged = 0;
  return 0;
}
int g_lightLists = 0;
void CountLightLists() { ++g_lightLists; }

class ApplyDrawStateTest : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    DeviceHooks hooks = {};
    hooks.setupBlendStages = CountStageSetups;
    hooks.applyLightList = CountLightLists;
    SetDeviceHooks(&hooks);
    g_stageSetups = 0;
    g_lightLists = 0;
    // A known start: the plain 2D state applied once.
    ApplyDrawState(nullptr, 0);
    recorder_.Clear();
    g_stageSetups = 0;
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
  EXPECT_EQ(c.flags, g_DeviceState.lastDrawFlags);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, DrawStateFlagTest,
    ::testing::Values(
        FlagCase{"Gouraud", kDrawGouraud, nullptr, {"setRenderState(9,2)"}, {}},
        FlagCase{"CullFromTheSettings", kDrawCull, [] { g_DrawSettings.cullMode = 2; }, {"setRenderState(22,2)"}, {}},
        FlagCase{"NoCullWithoutTheFlag", 0, [] { g_DrawSettings.cullMode = 2; }, {}, {"setRenderState(22,2)"}},
        FlagCase{"SpecularOn", kDrawSpecular, nullptr, {"setRenderState(29,1)"}, {}},
        FlagCase{
            "SpecularSwitchedOff", kDrawSpecular, [] { g_DrawSettings.specularOff = 1; }, {}, {"setRenderState(29,1)"}},
        FlagCase{"FogWithTheSwitch", kDrawFog, [] { g_DrawSettings.fogSwitch = 1; }, {"setRenderState(28,1)"}, {}},
        FlagCase{"FogWithoutTheSwitch", kDrawFog, nullptr, {}, {"setRenderState(28,1)"}},
        FlagCase{"Depth3D",
                 kDrawDepth3D,
                 [] {
                   g_DrawSettings.depth3D = DepthSettings{1, 1, 7, 0.0f};
                 },
                 {"setRenderState(7,1)", "setRenderState(14,1)", "setRenderState(23,7)"},
                 {}},
        FlagCase{"Depth2DOn",
                 0,
                 [] {
                   g_DrawSettings.depth2D = DepthSettings{1, 1, 5, 0.0f};
                 },
                 {"setRenderState(7,1)", "setRenderState(14,1)", "setRenderState(23,5)"},
                 {}},
        FlagCase{"SamplerAddressesFromTheSettings",
                 kDrawSamplerAddress,
                 [] {
                   for (int s = 0; s < 8; ++s) g_DrawSettings.addressU[s] = 1;
                 },
                 {"setSamplerState(0,1,1)", "setSamplerState(7,1,1)"},
                 {}},
        FlagCase{"LightingAppliesTheLightList",
                 kDrawLighting,
                 [] {
                   g_DrawSettings.diffuseMaterialSource = 1;
                   g_DrawSettings.materialChanged = 1;
                 },
                 {"setRenderState(145,1)", "setMaterial(&)"},
                 {}},
        FlagCase{"BilinearSampling", 0, [] { g_DrawSettings.samplingMode = 1; }, {"setSamplerState(0,5,2)"}, {}}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

TEST_F(ApplyDrawStateTest, LightingGoesThroughTheLightListAndOffWithoutTheFlag) {
  ASSERT_EQ(0, ApplyDrawState(nullptr, kDrawLighting));
  EXPECT_EQ(1, g_lightLists);
  EXPECT_EQ(0, g_DrawSettings.materialChanged);
  ApplyLightingState(1);
  recorder_.Clear();
  ASSERT_EQ(0, ApplyDrawState(nullptr, 0));
  EXPECT_EQ(1, recorder_.Count("setRenderState(137,0)"));
}

TEST_F(ApplyDrawStateTest, TheSameDrawAgainCostsNothing) {
  const int flags = kDrawTransparent | kDrawTextureAlpha | kDrawGouraud;
  ASSERT_EQ(0, ApplyDrawState(&texture_, flags));
  EXPECT_EQ(1, g_stageSetups);
  recorder_.Clear();
  ASSERT_EQ(0, ApplyDrawState(&texture_, flags));
  EXPECT_TRUE(recorder_.calls.empty());
  EXPECT_EQ(1, g_stageSetups);
  EXPECT_EQ(0, g_DeviceState.stateChanged);
}

TEST_F(ApplyDrawStateTest, NoBlendSetupLeavesTheDrawStateAlone) {
  ASSERT_EQ(0, ApplyDrawState(&texture_, kDrawNoBlendSetup | kDrawTransparent | kDrawTextureAlpha));
  EXPECT_EQ(nullptr, g_DeviceState.drawTexture);
  EXPECT_EQ(0, g_stageSetups);
}

TEST_F(ApplyDrawStateTest, AShaderIsUnsetUnlessKeptOrBuiltIn) {
  int vertexShader = 0;
  int pixelShader = 0;
  SetDeviceVertexShader(&vertexShader);
  SetDevicePixelShader(&pixelShader);
  recorder_.Clear();
  ASSERT_EQ(0, ApplyDrawState(nullptr, kDrawKeepShaders));
  EXPECT_EQ(0, recorder_.CountPrefix("setVertexShader("));

  g_DeviceState.builtinPixelShaderSet = 1;  // the stage set-up's own
  ASSERT_EQ(0, ApplyDrawState(nullptr, 0));
  EXPECT_EQ(1, recorder_.Count("setVertexShader(null)"));
  EXPECT_EQ(0, recorder_.CountPrefix("setPixelShader("));

  g_DeviceState.builtinPixelShaderSet = 0;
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
    g_DrawSettings.blendMode = c.blendMode;
    g_DrawSettings.samplingMode = c.samplingMode;
    ASSERT_EQ(0, ApplyDrawState(c.withTexture ? &texture_ : nullptr, c.flags));
    EXPECT_EQ(c.blendMode, g_DeviceState.blendIndex);
    EXPECT_EQ(c.used, g_DeviceState.textureAlphaUsed)
        << "mode " << c.blendMode << " flags " << c.flags << " sampling " << c.samplingMode;
    EXPECT_EQ(c.tested, g_DeviceState.textureAlphaTested)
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
    g_DrawSettings.blendMode = c.blendMode;
    g_DrawSettings.tint[1] = c.tinted ? 128 : 255;
    ASSERT_EQ(0, ApplyDrawState(nullptr, c.flags));
    EXPECT_EQ(c.vertexColor, g_DeviceState.useVertexColor) << c.flags;
    EXPECT_EQ(c.blendAlpha, g_DeviceState.useBlendAlpha) << c.flags;
  }
  ASSERT_EQ(0, ApplyDrawState(nullptr, kDrawExtraStage));
  EXPECT_EQ(1, g_DeviceState.extraStageFlag);
}

TEST_F(ApplyDrawStateTest, StagesAreSetUpWhenDirtyOrWhenShadersLackTheirOwn) {
  ASSERT_EQ(0, ApplyDrawState(nullptr, 0));
  EXPECT_EQ(0, g_stageSetups);
  g_DrawSettings.alphaTestMode = kCmpGreater;
  ASSERT_EQ(0, ApplyDrawState(nullptr, 0));
  EXPECT_EQ(1, g_stageSetups);
  SetShadersUsable(1);
  ASSERT_EQ(0, ApplyDrawState(nullptr, 0));
  EXPECT_EQ(2, g_stageSetups);
  g_DeviceState.builtinPixelShaderSet = 1;
  ASSERT_EQ(0, ApplyDrawState(nullptr, 0));
  EXPECT_EQ(2, g_stageSetups);
}

TEST_F(ApplyDrawStateTest, APendingTextureTransformReachesEveryStageOnce) {
  g_DrawSettings.textureTransformPending = 1;
  g_DrawSettings.textureTransformOn = 1;
  ASSERT_EQ(0, ApplyDrawState(nullptr, 0));
  EXPECT_EQ(8, recorder_.CountPrefix("setTextureStageState("));
  EXPECT_EQ(1, recorder_.Count("setTransform(23)"));
  EXPECT_EQ(0, g_DrawSettings.textureTransformPending);
  recorder_.Clear();
  ASSERT_EQ(0, ApplyDrawState(nullptr, 0));
  EXPECT_EQ(0, recorder_.CountPrefix("setTransform("));
}

}  // namespace
