// The blend set-up against a recording device: what reaches the device for a draw, what an
// unchanged draw costs, and the set-ups that callers hand over.
#include "engine/graphics/render_state/blend_stage_setup.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/shader_device_constants.h"
#include "engine/graphics/render_state/stage_values.h"
#include "engine/graphics/shaders/shader_builtin.h"
#include "engine/graphics/shaders/shader_system.h"
#include "tests/graphics/direct3d_recorder.h"

namespace {

using graphics_test::DeviceFixture;

std::string Tss(int stage, uint32_t type, int value) {
  return "setTextureStageState(" + std::to_string(stage) + "," + std::to_string(type) + "," + std::to_string(value) +
         ")";
}

// What the device holds, whatever the order of the calls that set it.
struct DeviceMirror {
  std::map<uint32_t, uint32_t> renderStates;
  std::map<std::pair<int, uint32_t>, uint32_t> stageStates;
  std::map<int, void*> textures;
};
DeviceMirror g_mirror;
Direct3DCalls g_recorded;
Direct3DCalls g_mirrored;

void MirrorTheDevice() {
  g_mirror = DeviceMirror{};
  g_recorded = *GetDirect3DCalls();
  g_mirrored = g_recorded;
  g_mirrored.setRenderState = [](void* device, uint32_t state, uint32_t value) {
    g_mirror.renderStates[state] = value;
    return g_recorded.setRenderState(device, state, value);
  };
  g_mirrored.setTextureStageState = [](void* device, uint32_t stage, uint32_t type, uint32_t value) {
    g_mirror.stageStates[{static_cast<int>(stage), type}] = value;
    return g_recorded.setTextureStageState(device, stage, type, value);
  };
  g_mirrored.setTexture = [](void* device, uint32_t stage, void* texture) {
    g_mirror.textures[static_cast<int>(stage)] = texture;
    return g_recorded.setTexture(device, stage, texture);
  };
  SetDirect3DCalls(&g_mirrored);
}

class BlendStageSetupTest : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    MirrorTheDevice();
    PrepareShaderSystem();
    draw_ = recorder_.NewObject("drawTexture");
    blend_ = recorder_.NewObject("blendTexture");
    ReapplyDeviceState();
    recorder_.Clear();
  }
  void TearDown() override {
    SetCustomStageSetup(nullptr, 0);
    SetStageImageTextureFunction(nullptr);
    ReleaseBuiltinShaders();
    ForbidProgrammableShaders(0);
    DeviceFixture::TearDown();
  }
  std::string Name(void* object) { return recorder_.NameOf(object); }
  static uint32_t State(uint32_t state) { return g_mirror.renderStates.at(state); }
  static uint32_t Stage(int stage, uint32_t type) { return g_mirror.stageStates.at({stage, type}); }
  static void* TextureAt(int stage) { return g_mirror.textures.at(stage); }
  std::string Texture(int stage, void* texture) {
    return "setTexture(" + std::to_string(stage) + "," + Name(texture) + ")";
  }
  // The built-in shaders made on the recording device.
  void UseShaders() {
    Graphics().direct3dSettings.vertexShader20 = 1;
    Graphics().direct3dSettings.pixelShader20 = 1;
    ASSERT_EQ(0, CreateBuiltinShaders());
    ASSERT_EQ(1, AreShadersUsable());
    recorder_.Clear();
  }
  void DrawPicture(void* texture, int mode, int used, int tested) {
    SetDeviceDrawTexture(texture);
    SetDeviceBlendMode(mode, used, tested);
  }

  void* draw_ = nullptr;
  void* blend_ = nullptr;
};

// The image code resolves handles 10 and 11.
void* g_images[2] = {nullptr, nullptr};
void* ImageTexture(int image) { return image == 10 ? g_images[0] : image == 11 ? g_images[1] : nullptr; }

StageSetup CallerSetup() {
  StageSetup s = {};
  s.alphaTestEnable = 0;
  s.alphaReference = 0;
  s.alphaFunction = kCmpAlways;
  s.alphaBlendEnable = 1;
  s.textureFactor = 0xFF808080u;
  s.srcBlend = kBlendSrcAlpha;
  s.destBlend = kBlendInvSrcAlpha;
  s.blendOp = -1;
  s.stageCount = 2;
  for (StageRecord& r : s.stages) r = StageTerminator();
  s.stages[0] = {10, 0, 0, kTaTexture, -1, kTopSelectArg1, kTaTexture, kTaDiffuse, kTopModulate};
  s.stages[1] = {99, 1, 0, kTaCurrent, kTaTexture, kTopModulate, kTaCurrent, -1, kTopSelectArg1};
  return s;
}

TEST_F(BlendStageSetupTest, APictureSetsItsProgramAndAnUnchangedOneCostsNothing) {
  SetDeviceUseVertexColor(0);
  SetDeviceUseBlendAlpha(0);
  DrawPicture(draw_, 0, 1, 0);
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  // Mode 0 with the texture's alpha: blended by it, pixels of alpha 0 dropped.
  EXPECT_EQ(1u, State(kRsAlphaBlendEnable));
  EXPECT_EQ(static_cast<uint32_t>(kBlendInvSrcAlpha), State(kRsDestBlend));
  EXPECT_EQ(static_cast<uint32_t>(kBlendSrcAlpha), State(kRsSrcBlend));
  EXPECT_EQ(1u, State(kRsAlphaTestEnable));
  EXPECT_EQ(kCmpGreater, State(kRsAlphaFunc));
  EXPECT_EQ(0u, State(kRsAlphaRef));
  EXPECT_EQ(draw_, TextureAt(0));
  EXPECT_EQ(static_cast<uint32_t>(kTopSelectArg1), Stage(0, kTssColorOp));
  EXPECT_EQ(static_cast<uint32_t>(kTopSelectArg1), Stage(0, kTssAlphaOp));
  EXPECT_EQ(0u, Stage(0, kTssTexCoordIndex));
  // The stage after the program is switched off.
  EXPECT_EQ(kTopDisable, Stage(1, kTssColorOp));
  EXPECT_EQ(0, Graphics().deviceState.blendStagesDirty);

  recorder_.Clear();
  EXPECT_EQ(-1, SetupBlendStages(1, nullptr, 0));
  EXPECT_TRUE(recorder_.calls.empty());
}

TEST_F(BlendStageSetupTest, TheNextTileOfTheSameImageRebindsTheTextureAlone) {
  DrawPicture(draw_, 1, 1, 0);
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  void* next = recorder_.NewObject("nextTile");
  SetDeviceDrawTexture(next);
  recorder_.Clear();
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  EXPECT_EQ(std::vector<std::string>{Texture(0, next)}, recorder_.calls);
  EXPECT_EQ(0, Graphics().deviceState.textureChanged);
}

TEST_F(BlendStageSetupTest, UntexturedSubtractOnADeviceThatSubtracts) {
  ASSERT_EQ(1, Graphics().capabilities.nativeSubtract);
  DrawPicture(nullptr, 3, 0, 0);
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  EXPECT_EQ(static_cast<uint32_t>(kBlendOne), State(kRsDestBlend));
  EXPECT_EQ(static_cast<uint32_t>(kBlendSrcAlpha), State(kRsSrcBlend));
  EXPECT_EQ(static_cast<uint32_t>(kBlendOpRevSubtract), State(kRsBlendOp));
  EXPECT_EQ(1u, State(kRsAlphaBlendEnable));
  EXPECT_EQ(static_cast<uint32_t>(kTopSelectArg1), Stage(0, kTssColorOp));
  EXPECT_EQ(static_cast<uint32_t>(kTaDiffuse), Stage(0, kTssColorArg1));
  EXPECT_EQ(nullptr, TextureAt(0));
}

TEST_F(BlendStageSetupTest, UntexturedTimesFourMultipliesAWhiteTextureMadeOnce) {
  DrawPicture(nullptr, 1, 0, 0);
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  EXPECT_EQ(0, recorder_.CountPrefix("createTexture(")) << "only the times-4 program needs it";
  DrawPicture(nullptr, 12, 0, 0);
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  EXPECT_EQ(1, recorder_.Count("createTexture(8,8,1,0,21,2,&)"));
  EXPECT_EQ(1, recorder_.Count("createTexture(8,8,1,0,21,0,&)"));
  EXPECT_EQ(1, recorder_.CountPrefix("updateTexture("));
  void* white = TextureAt(0);
  ASSERT_NE(nullptr, white);
  EXPECT_EQ(static_cast<uint32_t>(kTopModulate4x), Stage(0, kTssColorOp));
  // White in every byte the lock gave.
  for (int i = 0; i < 8 * 4; ++i) EXPECT_EQ(0xFF, recorder_.lockMemory[i]) << i;

  DrawPicture(nullptr, 1, 0, 0);
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  DrawPicture(nullptr, 13, 0, 0);
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  EXPECT_EQ(white, TextureAt(0));
  EXPECT_EQ(2, recorder_.CountPrefix("createTexture(")) << "made once";
  ReleaseBuiltinShaders();
  for (const std::string& name : recorder_.Live()) EXPECT_EQ(std::string::npos, name.find("createTexture")) << name;
}

TEST_F(BlendStageSetupTest, TheRuleBlendAtThreshold255DiscardsTheBatch) {
  SetDeviceBlendTexture(blend_, 64.0f, 64.0f);
  SetDeviceBlendSource(1, 255, 30);
  DrawPicture(draw_, 0, 0, 0);
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  QueueTriangles(6);
  recorder_.Clear();
  FlushVertexBatch(0);
  EXPECT_EQ(0, recorder_.CountPrefix("drawPrimitiveUP("));

  SetDeviceBlendSource(1, 254, 30);
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  QueueTriangles(6);
  recorder_.Clear();
  FlushVertexBatch(0);
  EXPECT_EQ(1, recorder_.CountPrefix("drawPrimitiveUP("));

  // After a rule at 255, a draw without a blend source shows again.
  SetDeviceBlendSource(1, 255, 30);
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  SetDeviceBlendTexture(nullptr, 0.0f, 0.0f);
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  QueueTriangles(6);
  recorder_.Clear();
  FlushVertexBatch(0);
  EXPECT_EQ(1, recorder_.CountPrefix("drawPrimitiveUP("));
}

TEST_F(BlendStageSetupTest, TheRuleBlendPlacesItsTexturesAndFactor) {
  SetDeviceBlendTexture(blend_, 64.0f, 64.0f);
  SetDeviceBlendSource(1, 20, 30);
  DrawPicture(draw_, 0, 1, 0);
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  EXPECT_EQ(blend_, TextureAt(0));
  EXPECT_EQ(nullptr, TextureAt(1));
  EXPECT_EQ(draw_, TextureAt(2));
  EXPECT_EQ(0x27FFFFFFu, State(kRsTextureFactor));
  EXPECT_EQ(0u, State(kRsAlphaTestEnable));
  EXPECT_EQ(static_cast<uint32_t>(kTopAdd), Stage(0, kTssAlphaOp));
  EXPECT_EQ(static_cast<uint32_t>(kTopModulate4x), Stage(1, kTssAlphaOp));
  EXPECT_EQ(static_cast<uint32_t>(kTopModulate), Stage(2, kTssAlphaOp));
  // Each texture reads its own coordinates.
  EXPECT_EQ(1u, Stage(0, kTssTexCoordIndex));
  EXPECT_EQ(0u, Stage(2, kTssTexCoordIndex));
  // The shaders' constant holds the factor's band even on the fixed path.
  const uint8_t* mirror = GetShaderConstantCache()->mirror[kPixelFloatConstants];
  float c5[4];
  std::memcpy(c5, mirror + 5 * 16, sizeof c5);
  EXPECT_FLOAT_EQ(4.0f, c5[2]);
  EXPECT_FLOAT_EQ(39.0f / 255.0f, c5[3]);
}

TEST_F(BlendStageSetupTest, MoreStagesTakeTheTextureFilterToTheirSamplers) {
  SetDeviceTextureFilter(1);
  SetDeviceBlendTexture(blend_, 64.0f, 64.0f);
  SetDeviceBlendSource(0, 96, 0);
  DrawPicture(draw_, 12, 1, 0);
  recorder_.Clear();
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  EXPECT_EQ(5, Graphics().deviceState.stageCount);
  EXPECT_EQ(1, recorder_.Count("setSamplerState(4,5,2)"));
  EXPECT_EQ(0, recorder_.Count("setSamplerState(5,5,2)"));
  EXPECT_EQ(static_cast<uint32_t>(kTopModulate4x), Stage(4, kTssColorOp));
  EXPECT_EQ(kTopDisable, Stage(5, kTssColorOp));
  EXPECT_EQ(draw_, TextureAt(3));
}

TEST_F(BlendStageSetupTest, TheUserAlphaTestOverrides) {
  SetDeviceAlphaTest(50, kCmpGreaterEqual);
  DrawPicture(draw_, 0, 0, 0);
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  EXPECT_EQ(1u, State(kRsAlphaTestEnable));
  EXPECT_EQ(kCmpGreaterEqual, State(kRsAlphaFunc));
  EXPECT_EQ(50u, State(kRsAlphaRef));
}

TEST_F(BlendStageSetupTest, ReapplySendsEveryStageAndState) {
  DrawPicture(draw_, 0, 0, 0);
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  recorder_.Clear();
  Graphics().deviceState.reapplyAll = 1;
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  Graphics().deviceState.reapplyAll = 0;
  EXPECT_EQ(8, recorder_.CountPrefix("setTexture("));
  EXPECT_EQ(1, recorder_.Count(Tss(7, kTssColorOp, kTopDisable)));
  EXPECT_EQ(1, recorder_.Count(Tss(7, kTssAlphaArg1, 0)));
  for (uint32_t state :
       {kRsAlphaFunc, kRsAlphaRef, kRsAlphaTestEnable, kRsAlphaBlendEnable, kRsTextureFactor, kRsBlendOp}) {
    EXPECT_EQ(1, recorder_.CountPrefix("setRenderState(" + std::to_string(state) + ",")) << state;
  }
  // Mode 0 sets no factors; those last sent go again, ZERO too.
  EXPECT_EQ(1, recorder_.CountPrefix("setRenderState(19,"));
  DrawPicture(draw_, 4, 0, 0);
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  DrawPicture(draw_, 0, 0, 0);
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  recorder_.Clear();
  Graphics().deviceState.reapplyAll = 1;
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  Graphics().deviceState.reapplyAll = 0;
  EXPECT_EQ(1, recorder_.Count(Tss(0, kTssColorOp, kTopSelectArg1)));
  EXPECT_EQ(1, recorder_.Count("setRenderState(19," + std::to_string(kBlendZero) + ")"));
  EXPECT_EQ(1, recorder_.Count("setRenderState(20," + std::to_string(kBlendSrcColor) + ")"));
}

TEST_F(BlendStageSetupTest, AfterACallersSetUpTheNextDrawSetsUpItsOwnStages) {
  DrawPicture(draw_, 0, 0, 0);
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  StageSetup s = CallerSetup();
  s.stages[0].texture = reinterpret_cast<intptr_t>(blend_);
  ASSERT_EQ(0, SetupBlendStages(0, &s, 0));
  EXPECT_EQ(blend_, TextureAt(0));
  // Nothing of the draw changed, but the device holds the caller's stages.
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  EXPECT_EQ(draw_, TextureAt(0));
  EXPECT_EQ(static_cast<uint32_t>(kTopSelectArg1), Stage(0, kTssColorOp));
}

TEST_F(BlendStageSetupTest, TheShaderPathSendsTexturesAndItsShader) {
  UseShaders();
  SetDeviceBlendTexture(blend_, 64.0f, 64.0f);
  SetDeviceBlendSource(0, 96, 0);
  DrawPicture(draw_, 1, 1, 0);
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  void* shader = GetBuiltinPixelShader(kNoTextureShaderCount + BlendShaderIndex(1, 0, 0, 0));
  ASSERT_NE(nullptr, shader);
  EXPECT_EQ(1, recorder_.Count("setPixelShader(" + Name(shader) + ")"));
  EXPECT_EQ(1, Graphics().deviceState.builtinPixelShaderSet);
  EXPECT_EQ(1, recorder_.Count(Texture(0, draw_)));
  EXPECT_EQ(1, recorder_.Count(Texture(1, blend_)));
  EXPECT_EQ(0, recorder_.CountPrefix("setTextureStageState("));
  EXPECT_EQ(0, recorder_.CountPrefix("setRenderState(60,"));
  EXPECT_EQ(1, recorder_.Count("setPixelShaderConstantF(5,1)"));
  const std::vector<float> expected = {0.0f, 0.0f, 0.0f, 96.0f / 255.0f};
  EXPECT_EQ(expected, (recorder_.constants[{kConstantPixelFloat, 5}]));

  // A user shader took the built-in one's place: the next draw puts it back, even with
  // nothing else changed.
  SetDevicePixelShader(recorder_.NewObject("userShader"));
  recorder_.Clear();
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  EXPECT_EQ(1, recorder_.Count("setPixelShader(" + Name(shader) + ")"));
}

TEST_F(BlendStageSetupTest, TheFixedPathDropsABuiltinShaderLeftOnTheDevice) {
  UseShaders();
  DrawPicture(draw_, 0, 0, 0);
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  ForbidProgrammableShaders(1);
  CreateBuiltinShaders();
  ASSERT_EQ(0, AreShadersUsable());
  SetDeviceUseVertexColor(1);
  DrawPicture(draw_, 1, 0, 0);
  recorder_.Clear();
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  EXPECT_EQ(nullptr, Graphics().deviceState.pixelShader);
  EXPECT_EQ(0, Graphics().deviceState.builtinPixelShaderSet);
  EXPECT_EQ(static_cast<uint32_t>(kTopModulate), Stage(0, kTssColorOp));
  EXPECT_EQ(static_cast<uint32_t>(kTaDiffuse), Stage(0, kTssColorArg2));
}

TEST_F(BlendStageSetupTest, ACallersSetUpWithImageHandles) {
  g_images[0] = recorder_.NewObject("imageTile");
  SetStageImageTextureFunction(ImageTexture);
  const StageSetup s = CallerSetup();
  ASSERT_EQ(0, ApplyStageSetupNow(&s, 0, 1));
  EXPECT_EQ(g_images[0], TextureAt(0));
  EXPECT_EQ(nullptr, TextureAt(1)) << "a handle that is no image binds nothing";
  EXPECT_EQ(static_cast<uint32_t>(kTopModulate), Stage(0, kTssColorOp));
  EXPECT_EQ(static_cast<uint32_t>(kTopSelectArg1), Stage(1, kTssColorOp));
  EXPECT_EQ(1u, Stage(1, kTssTexCoordIndex));
  EXPECT_EQ(0xFF808080u, State(kRsTextureFactor));
  EXPECT_EQ(0, recorder_.CountPrefix("setTextureStageState(2,")) << "the caller's count is used as it is";
  EXPECT_EQ(1, Graphics().deviceState.blendStagesDirty);
  EXPECT_EQ(1, Graphics().deviceState.textureChanged);

  // Textures only: the texture and its coordinates, nothing else.
  StageSetup other = s;
  other.stages[0].texture = reinterpret_cast<intptr_t>(blend_);
  other.stages[0].coordIndex = 1;
  other.stages[0].colorOp = kTopAdd;
  recorder_.Clear();
  ASSERT_EQ(0, SetupBlendStages(0, &other, 1));
  EXPECT_EQ(blend_, TextureAt(0));
  EXPECT_EQ(1u, Stage(0, kTssTexCoordIndex));
  EXPECT_EQ(static_cast<uint32_t>(kTopModulate), Stage(0, kTssColorOp));
}

TEST_F(BlendStageSetupTest, AnInstalledSetUpStandsUntilRemoved) {
  g_images[0] = recorder_.NewObject("imageTile");
  SetStageImageTextureFunction(ImageTexture);
  const StageSetup s = CallerSetup();
  ASSERT_EQ(0, SetCustomStageSetup(&s, 0));
  EXPECT_EQ(g_images[0], TextureAt(0));
  // An ordinary draw of another picture keeps the installed stages.
  DrawPicture(draw_, 0, 0, 0);
  recorder_.Clear();
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  EXPECT_EQ(0, recorder_.Count(Texture(0, draw_)));

  ASSERT_EQ(0, SetCustomStageSetup(nullptr, 0));
  recorder_.Clear();
  ASSERT_EQ(0, SetupBlendStages(1, nullptr, 0));
  EXPECT_EQ(draw_, TextureAt(0));
  EXPECT_EQ(static_cast<uint32_t>(kTopSelectArg1), Stage(0, kTssColorOp));
}

TEST_F(BlendStageSetupTest, NothingWithoutADevice) {
  Graphics().direct3d.device = nullptr;
  EXPECT_EQ(-1, SetupBlendStages(1, nullptr, 0));
  EXPECT_TRUE(recorder_.calls.empty());
}

}  // namespace
