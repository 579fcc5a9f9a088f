// The choice of the blend set-up, without a device: blend factors, alpha test, texture
// factor, stage program or pixel shader, and where each texture goes, for every blend
// mode and blend source.
#include "engine/graphics/render_state/blend_stage_choice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/render_state/stage_values.h"
#include "engine/graphics/shaders/shader_blob_format.h"
#include "engine/graphics/state/direct3d_values.h"

namespace {

int g_draw = 0;
int g_blend = 0;
int g_white = 0;
void* const kDraw = &g_draw;
void* const kBlend = &g_blend;
void* const kWhite = &g_white;

StageInputs Plain() {
  StageInputs in = {};
  in.useVertexColor = 1;
  in.useBlendAlpha = 1;
  in.nativeSubtract = 1;
  in.whiteTexture = kWhite;
  in.lastTextureFactor = 0x12345678u;
  in.lastAlphaReference = 77;
  in.lastAlphaFunction = kCmpAlways;
  return in;
}

// What a case must give; fields left at their marker are not checked.
const int kAny = -1000;
struct Expect {
  int entry = kAny;
  int pixelShader = kAny;
  int alphaTest = kAny;
  int alphaReference = kAny;
  int alphaFunction = kAny;
  int blend = kAny;
  int destBlend = kAny;
  int srcBlend = kAny;
  int blendOp = kAny;
  int64_t factor = kAny;
  std::vector<float> constant5;
  int drawNothing = 0;
  std::vector<void*> textures;  // stages 0.. of the set-up
  int stage0AlphaOp = kAny;
  int stage1AlphaOp = kAny;
  int stage0ColorOp = kAny;
};

struct ChoiceCase {
  std::string name;
  std::function<void(StageInputs*)> inputs;
  Expect expect;
};

void Check(const StageChoice& c, const Expect& e) {
  const StageSetup& s = c.setup;
  auto check = [](int64_t actual, int64_t expected, const char* what) {
    if (expected != kAny) {
      EXPECT_EQ(expected, actual) << what;
    }
  };
  check(c.templateEntry, e.entry, "template entry");
  check(c.pixelShader, e.pixelShader, "pixel shader");
  check(s.alphaTestEnable, e.alphaTest, "alpha test");
  check(s.alphaReference, e.alphaReference, "alpha reference");
  check(s.alphaFunction, e.alphaFunction, "alpha function");
  check(s.alphaBlendEnable, e.blend, "blending");
  check(s.destBlend, e.destBlend, "destination blend");
  check(s.srcBlend, e.srcBlend, "source blend");
  check(s.blendOp, e.blendOp, "blend operation");
  check(s.textureFactor, e.factor, "texture factor");
  check(s.stages[0].alphaOp, e.stage0AlphaOp, "stage 0 alpha operation");
  check(s.stages[1].alphaOp, e.stage1AlphaOp, "stage 1 alpha operation");
  check(s.stages[0].colorOp, e.stage0ColorOp, "stage 0 colour operation");
  EXPECT_EQ(e.drawNothing, c.drawNothing);
  for (size_t i = 0; i < e.constant5.size(); ++i) EXPECT_FLOAT_EQ(e.constant5[i], c.constant5[i]) << "c5." << i;
  for (size_t i = 0; i < e.textures.size(); ++i) {
    EXPECT_EQ(e.textures[i], reinterpret_cast<void*>(s.stages[i].texture)) << "texture of stage " << i;
  }
}

class StageChoiceTable : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(StageChoiceTable, GivesTheSetUp) {
  StageInputs in = Plain();
  GetParam().inputs(&in);
  StageChoice choice;
  ChooseStageSetup(in, &choice);
  Check(choice, GetParam().expect);
}

const float kN96 = 96.0f / 255.0f;

std::vector<ChoiceCase> Cases() {
  std::vector<ChoiceCase> cases;
  auto add = [&](std::string name, std::function<void(StageInputs*)> inputs, Expect e) {
    cases.push_back({std::move(name), std::move(inputs), std::move(e)});
  };
  Expect e;

  // The game's own draws: mode 0, white opaque vertices, no blend source.
  e = {};
  e.entry = 0, e.alphaTest = 0, e.blend = 0, e.destBlend = -1, e.srcBlend = -1, e.blendOp = kBlendOpAdd;
  e.factor = 0xFFFFFFFF, e.textures = {kDraw, nullptr}, e.alphaReference = 77, e.alphaFunction = kCmpAlways;
  add(
      "PlainPicture",
      [](StageInputs* in) {
        in->drawTexture = kDraw;
        in->useVertexColor = in->useBlendAlpha = 0;
      },
      e);
  e = {};
  e.entry = 1, e.alphaTest = 1, e.alphaReference = 0, e.alphaFunction = kCmpGreater, e.blend = 1;
  e.destBlend = kBlendInvSrcAlpha, e.srcBlend = kBlendSrcAlpha;
  add(
      "PictureWithAlphaBlendsEvenInMode0",
      [](StageInputs* in) {
        in->drawTexture = kDraw;
        in->useVertexColor = in->useBlendAlpha = 0;
        in->textureAlphaUsed = 1;
      },
      e);
  e = {};
  e.entry = 2, e.alphaTest = 1, e.alphaReference = 16, e.alphaFunction = kCmpGreater, e.blend = 0;
  add(
      "ColourKeyedPictureIsTestedAgainst16",
      [](StageInputs* in) {
        in->drawTexture = kDraw;
        in->useVertexColor = in->useBlendAlpha = 0;
        in->textureAlphaTested = 1;
      },
      e);
  e = {};
  e.entry = 2, e.alphaTest = 0, e.blend = 0, e.pixelShader = kAny;
  add(
      "TheZTestAloneReadsTheTextureAlphaButTestsNothing",
      [](StageInputs* in) {
        in->drawTexture = kDraw;
        in->useVertexColor = in->useBlendAlpha = 0;
        in->zEnable = 1;
      },
      e);

  // Each shader type without a blend source, with the vertex colour and blend alpha in use.
  e = {};
  e.entry = 10, e.blend = 1, e.destBlend = kBlendInvSrcAlpha, e.srcBlend = kBlendSrcAlpha, e.alphaTest = 1;
  e.alphaReference = 0;
  add(
      "AlphaBlendMode1", [](StageInputs* in) { in->drawTexture = kDraw, in->blendMode = 1, in->textureAlphaUsed = 1; },
      e);
  e = {};
  e.entry = 57, e.destBlend = kBlendSrcColor, e.srcBlend = kBlendZero, e.factor = 0xFFFFFFFF;
  e.textures = {kDraw, nullptr}, e.alphaTest = 1, e.alphaReference = 0;
  add(
      "FadeMode11", [](StageInputs* in) { in->drawTexture = kDraw, in->blendMode = 11; }, e);
  e = {};
  e.entry = 105, e.stage0ColorOp = kTopModulate;
  add(
      "InvertMode10", [](StageInputs* in) { in->drawTexture = kDraw, in->blendMode = 10; }, e);
  e = {};
  e.entry = 154, e.stage0ColorOp = kTopModulate4x, e.destBlend = kBlendOne;
  add(
      "TimesFourMode13", [](StageInputs* in) { in->drawTexture = kDraw, in->blendMode = 13, in->textureAlphaUsed = 1; },
      e);
  e = {};
  e.entry = 3 * (3 + 48) + 2, e.blend = 1, e.destBlend = kBlendInvSrcAlpha, e.srcBlend = kBlendSrcAlpha;
  add(
      "TimesFourMode12WithTheZTest",
      [](StageInputs* in) { in->drawTexture = kDraw, in->blendMode = 12, in->zEnable = 1; }, e);
  e = {};
  e.destBlend = kBlendOne, e.srcBlend = kBlendSrcAlpha, e.blendOp = kBlendOpRevSubtract, e.blend = 1;
  add(
      "ReverseSubtractMode16", [](StageInputs* in) { in->drawTexture = kDraw, in->blendMode = 16; }, e);
  e = {};
  e.destBlend = -1, e.srcBlend = -1, e.blend = 0, e.alphaTest = 0;
  add(
      "Mode6KeepsTheFactorsAndDoesNotBlend", [](StageInputs* in) { in->drawTexture = kDraw, in->blendMode = 6; }, e);
  e = {};
  e.destBlend = -1, e.srcBlend = -1, e.blend = 1;
  add(
      "Mode7BlendsWithTheFactorsItFinds", [](StageInputs* in) { in->drawTexture = kDraw, in->blendMode = 7; }, e);

  // Untextured draws.
  e = {};
  e.destBlend = kBlendOne, e.srcBlend = kBlendSrcAlpha, e.blendOp = kBlendOpRevSubtract,
  e.stage0ColorOp = kTopSelectArg1;
  e.factor = 0x12345678, e.textures = {nullptr}, e.alphaTest = 0, e.alphaReference = 77, e.alphaFunction = kCmpAlways;
  add(
      "UntexturedSubtractOnADeviceThatSubtracts", [](StageInputs* in) { in->blendMode = 3; }, e);
  e = {};
  e.destBlend = kBlendZero, e.srcBlend = kBlendInvDestColor, e.blendOp = kBlendOpAdd;
  add(
      "UntexturedSubtractInvertsWithoutNativeSubtraction",
      [](StageInputs* in) {
        in->blendMode = 3;
        in->nativeSubtract = 0;
      },
      e);
  e = {};
  e.stage0ColorOp = kTopModulate4x, e.textures = {kWhite, nullptr};
  add(
      "UntexturedTimesFourMultipliesTheWhiteTexture", [](StageInputs* in) { in->blendMode = 12; }, e);
  e = {};
  e.stage0ColorOp = kTopBlendDiffuseAlpha, e.factor = 0xFFFFFFFF, e.constant5 = {1, 1, 1, 1};
  add(
      "UntexturedFadeGoesTowardWhite", [](StageInputs* in) { in->blendMode = 11; }, e);
  e = {};
  e.pixelShader = 1, e.factor = 0xFFFFFFFF, e.constant5 = {1, 1, 1, 1}, e.entry = -1, e.textures = {nullptr};
  add(
      "UntexturedFadeShaderReadsWhiteToo",
      [](StageInputs* in) {
        in->blendMode = 11;
        in->shaderPath = 1;
      },
      e);
  e = {};
  e.pixelShader = 2, e.factor = 0x12345678;
  add(
      "UntexturedInvertShaderKeepsTheFactor",
      [](StageInputs* in) {
        in->blendMode = 10;
        in->shaderPath = 1;
      },
      e);

  // Cross-fade by n.
  e = {};
  e.entry = 22, e.factor = 0x60000000, e.textures = {kBlend, kDraw, nullptr, kDraw}, e.alphaTest = 1;
  e.alphaReference = 0, e.alphaFunction = kCmpGreater, e.blend = 1, e.constant5 = {0, 0, 0, kN96};
  add(
      "CrossFade",
      [](StageInputs* in) {
        in->drawTexture = kDraw, in->blendTexture = kBlend, in->blendMode = 1, in->textureAlphaUsed = 1, in->n = 96;
      },
      e);
  e = {};
  e.entry = 12, e.alphaTest = 0, e.blend = 0, e.factor = 0x60000000;
  add(
      "CrossFadeOfOpaquePicturesInMode0",
      [](StageInputs* in) {
        in->drawTexture = kDraw, in->blendTexture = kBlend, in->n = 96;
        in->useVertexColor = in->useBlendAlpha = 0;
      },
      e);
  e = {};
  e.entry = 21, e.factor = 0x60FFFFFF, e.destBlend = kBlendSrcColor;
  add(
      "CrossFadeInMode11UsesThePlainProgramsWithAWhiteFactor",
      [](StageInputs* in) { in->drawTexture = kDraw, in->blendTexture = kBlend, in->blendMode = 11, in->n = 96; }, e);
  e = {};
  e.pixelShader = kNoTextureShaderCount + BlendShaderIndex(1, 0, 0, 1), e.factor = 0x60000000;
  e.constant5 = {0, 0, 0, kN96}, e.textures = {kDraw, kBlend, nullptr}, e.entry = -1;
  add(
      "CrossFadeInMode11OnTheShaderPath",
      [](StageInputs* in) {
        in->drawTexture = kDraw, in->blendTexture = kBlend, in->blendMode = 11, in->n = 96, in->shaderPath = 1;
      },
      e);
  e = {};
  e.entry = 165, e.textures = {kBlend, kDraw, nullptr, kDraw};
  add(
      "CrossFadeTimesFour",
      [](StageInputs* in) { in->drawTexture = kDraw, in->blendTexture = kBlend, in->blendMode = 12, in->n = 96; }, e);

  // Rule blend: threshold n, border w.
  e = {};
  e.alphaTest = 1, e.alphaReference = 128, e.alphaFunction = kCmpGreaterEqual, e.blend = 0, e.factor = 0x00FFFFFF;
  e.destBlend = kBlendInvSrcAlpha, e.srcBlend = kBlendSrcAlpha, e.constant5 = {0, 0, 1, 0};
  e.textures = {kBlend, kDraw, nullptr}, e.stage0AlphaOp = kTopAdd, e.stage1AlphaOp = kTopModulate, e.entry = 24;
  add(
      "RuleWithAHardBorderKeepsTheRuleAlphaAtLeastN",
      [](StageInputs* in) {
        in->drawTexture = kDraw, in->blendTexture = kBlend, in->blendSourceKind = 1, in->n = 128, in->w = 1;
        in->useVertexColor = in->useBlendAlpha = 0;
      },
      e);
  e = {};
  e.alphaReference = 1, e.textures = {kBlend, nullptr, kDraw, nullptr}, e.entry = 25;
  add(
      "RuleAtThreshold0WithTextureAlphaStillDropsClearPixels",
      [](StageInputs* in) {
        in->drawTexture = kDraw, in->blendTexture = kBlend, in->blendSourceKind = 1, in->n = 0, in->w = 0;
        in->useVertexColor = in->useBlendAlpha = 0, in->textureAlphaUsed = 1;
      },
      e);
  e = {};
  e.alphaTest = 0, e.blend = 1, e.factor = 0xFFFFFFFF, e.stage0AlphaOp = kTopAdd, e.stage1AlphaOp = kTopModulate;
  e.constant5 = {0, 0, 1, 1}, e.alphaReference = 77;
  add(
      "RuleWideBorderAtThreshold0AddsAll",
      [](StageInputs* in) {
        in->drawTexture = kDraw, in->blendTexture = kBlend, in->blendSourceKind = 1, in->n = 0, in->w = 200;
      },
      e);
  e = {};
  e.factor = 0x91FFFFFF, e.stage0AlphaOp = kTopSubtract, e.stage1AlphaOp = kTopModulate;
  e.constant5 = {0, 0, 1, -145.0f / 255.0f};
  add(
      "RuleWideBorderHighThresholdSubtracts",
      [](StageInputs* in) {
        in->drawTexture = kDraw, in->blendTexture = kBlend, in->blendSourceKind = 1, in->n = 200, in->w = 200;
      },
      e);
  e = {};
  e.factor = 0x44FFFFFF, e.stage0AlphaOp = kTopAdd, e.stage1AlphaOp = kTopModulate2x,
  e.constant5 = {0, 0, 2, 68.0f / 255};
  add(
      "RuleMiddleBorderLowThreshold",
      [](StageInputs* in) {
        in->drawTexture = kDraw, in->blendTexture = kBlend, in->blendSourceKind = 1, in->n = 40, in->w = 100;
      },
      e);
  e = {};
  e.factor = 0xADFFFFFF, e.stage0AlphaOp = kTopSubtract, e.stage1AlphaOp = kTopModulate2x;
  e.constant5 = {0, 0, 2, -173.0f / 255};
  add(
      "RuleMiddleBorderHighThreshold",
      [](StageInputs* in) {
        in->drawTexture = kDraw, in->blendTexture = kBlend, in->blendSourceKind = 1, in->n = 200, in->w = 100;
      },
      e);
  e = {};
  e.factor = 0x27FFFFFF, e.stage0AlphaOp = kTopAdd, e.stage1AlphaOp = kTopModulate4x,
  e.constant5 = {0, 0, 4, 39.0f / 255};
  add(
      "RuleNarrowBorderLowThreshold",
      [](StageInputs* in) {
        in->drawTexture = kDraw, in->blendTexture = kBlend, in->blendSourceKind = 1, in->n = 20, in->w = 30;
      },
      e);
  e = {};
  e.factor = 0xE0FFFFFF, e.stage0AlphaOp = kTopSubtract, e.stage1AlphaOp = kTopModulate4x;
  e.constant5 = {0, 0, 4, -224.0f / 255};
  add(
      "RuleNarrowBorderHighThreshold",
      [](StageInputs* in) {
        in->drawTexture = kDraw, in->blendTexture = kBlend, in->blendSourceKind = 1, in->n = 230, in->w = 30;
      },
      e);
  e = {};
  e.drawNothing = 1;
  add(
      "RuleAtThreshold255ShowsNothing",
      [](StageInputs* in) {
        in->drawTexture = kDraw, in->blendTexture = kBlend, in->blendSourceKind = 1, in->n = 255, in->w = 30;
      },
      e);
  e = {};
  e.pixelShader = kNoTextureShaderCount + BlendShaderIndex(2, 3, 0, 0), e.textures = {kDraw, kBlend, nullptr};
  e.constant5 = {0, 0, 4, 39.0f / 255}, e.destBlend = kBlendInvSrcAlpha;
  add(
      "RuleOnTheShaderPath",
      [](StageInputs* in) {
        in->drawTexture = kDraw, in->blendTexture = kBlend, in->blendSourceKind = 1, in->n = 20, in->w = 30;
        in->blendMode = 12, in->textureAlphaUsed = 1, in->shaderPath = 1;
      },
      e);

  // The alphas multiplied.
  e = {};
  e.entry = 3 * (3 + 12) + 0, e.textures = {kDraw, kBlend, nullptr}, e.factor = 0xFFFFFFFF, e.alphaTest = 1;
  e.alphaReference = 0, e.blend = 1;
  add(
      "AlphasMultiplied",
      [](StageInputs* in) {
        in->drawTexture = kDraw, in->blendTexture = kBlend, in->blendSourceKind = 2, in->blendMode = 1, in->n = 96;
      },
      e);
  e = {};
  e.pixelShader = kNoTextureShaderCount + BlendShaderIndex(3, 2, 0, 1), e.textures = {kDraw, kBlend, nullptr};
  add(
      "AlphasMultipliedInvertedOnTheShaderPath",
      [](StageInputs* in) {
        in->drawTexture = kDraw, in->blendTexture = kBlend, in->blendSourceKind = 2, in->blendMode = 10;
        in->shaderPath = 1;
      },
      e);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Modes, StageChoiceTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST(StageTemplates, EveryEntryButTheFadesWithABlendTextureHasAProgram) {
  for (int entry = 0; entry < kStageTemplateCount; ++entry) {
    const StageProgram* program = GetStageTemplate(entry);
    if (entry >= 60 && entry < 96) {
      EXPECT_EQ(nullptr, program) << entry;
      continue;
    }
    ASSERT_NE(nullptr, program) << entry;
    const int count = StageProgramCount(*program);
    EXPECT_GE(count, 1) << entry;
    EXPECT_LE(count, 5) << entry;
    for (int i = 1; i < kSetupStages; ++i) {
      const bool terminator = program->stages[i].colorOp == kTopDisable && program->stages[i].alphaOp == kTopDisable &&
                              program->stages[i].coordIndex == -1;
      EXPECT_EQ(i >= count, terminator) << "entry " << entry << " stage " << i;
    }
  }
  EXPECT_EQ(nullptr, GetStageTemplate(-1));
  EXPECT_EQ(nullptr, GetStageTemplate(kStageTemplateCount));
}

// Whether the stage reads its texture through one of the arguments its operations use.
bool ReadsTexture(const StageRecord& r) {
  auto uses = [](int op, int arg1, int arg2) {
    if (op == kTopDisable) return false;
    const bool first = op != kTopSelectArg2 && (arg1 & 0xF) == kTaTexture;
    const bool second = op != kTopSelectArg1 && (arg2 & 0xF) == kTaTexture;
    return first || second;
  };
  return uses(r.colorOp, r.colorArg1, r.colorArg2) || uses(r.alphaOp, r.alphaArg1, r.alphaArg2);
}

// Every program the fixed path can choose reads a texture only where the set-up binds
// one, and reads each texture with its own coordinate pair: the draw texture the vertex's
// first, the blend texture its second.
TEST(StageTemplates, EachTextureIsReadWithItsOwnCoordinatesWhereItIsBound) {
  for (int v = 0; v < 4; ++v) {
    for (int mode = 0; mode < kBlendModeCount; ++mode) {
      for (int flags = 0; flags < 16; ++flags) {
        StageInputs in = Plain();
        in.drawTexture = kDraw;
        in.blendTexture = v > 0 ? kBlend : nullptr;
        in.blendSourceKind = v > 0 ? v - 1 : 0;
        in.blendMode = mode;
        in.useBlendAlpha = flags & 1;
        in.useVertexColor = (flags >> 1) & 1;
        in.textureAlphaUsed = (flags >> 2) & 1;
        in.textureAlphaTested = (flags >> 3) & 1;
        in.w = 100;
        StageChoice choice;
        ChooseStageSetup(in, &choice);
        const std::string what = "v " + std::to_string(v) + " mode " + std::to_string(mode) + " flags " +
                                 std::to_string(flags) + " entry " + std::to_string(choice.templateEntry);
        ASSERT_NE(nullptr, GetStageTemplate(choice.templateEntry)) << what;
        bool drawRead = false;
        bool blendRead = false;
        for (int i = 0; i < choice.setup.stageCount; ++i) {
          const StageRecord& r = choice.setup.stages[i];
          if (!ReadsTexture(r)) continue;
          void* texture = reinterpret_cast<void*>(r.texture);
          ASSERT_TRUE(texture == kDraw || texture == kBlend) << what << ": stage " << i << " reads no texture";
          EXPECT_EQ(texture == kDraw ? 0 : 1, r.coordIndex) << what << ": stage " << i;
          drawRead = drawRead || texture == kDraw;
          blendRead = blendRead || texture == kBlend;
        }
        EXPECT_TRUE(drawRead) << what;
        EXPECT_EQ(v > 0, blendRead) << what;
      }
    }
  }
}

TEST(RuleBlendBands, ThresholdsAtTheBandEdges) {
  struct Band {
    int n, w, alpha, subtract, scale;
  };
  const Band bands[] = {
      {0, 200, 255, 0, 1}, {127, 129, 1, 0, 1}, {128, 129, 1, 1, 1}, {255, 255, 255, 1, 1},
      {0, 128, 128, 0, 2}, {85, 65, 0, 0, 2},   {86, 65, 2, 1, 2},   {255, 100, 255, 1, 2},
      {0, 64, 64, 0, 4},   {51, 2, 0, 0, 4},    {52, 2, 2, 1, 4},    {255, 2, 255, 1, 4},
  };
  for (const Band& b : bands) {
    const RuleBlendBand band = RuleBlendBandOf(b.n, b.w);
    EXPECT_EQ(b.alpha, band.factorAlpha) << b.n << "," << b.w;
    EXPECT_EQ(b.subtract, band.subtract) << b.n << "," << b.w;
    EXPECT_EQ(b.scale, band.scale) << b.n << "," << b.w;
  }
}

}  // namespace
