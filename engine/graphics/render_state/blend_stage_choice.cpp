#include "engine/graphics/render_state/blend_stage_choice.h"

#include <cstring>

#include "engine/graphics/render_state/builtin_pixel_shaders.h"
#include "engine/graphics/render_state/stage_values.h"
#include "engine/graphics/state/direct3d_values.h"

namespace {

const uint32_t kWhiteFactor = 0xFFFFFFFFu;

StageRecord TexturedStage(const StageRecord& from, void* texture) {
  StageRecord r = from;
  r.texture = reinterpret_cast<intptr_t>(texture);
  return r;
}

void FactorToFloats(uint32_t factor, float out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<float>((factor >> (8 * i)) & 0xFF) / 255.0f;
}

// The untextured fixed-function stage: colour by shader type, alpha from the vertex.
StageRecord UntexturedStage(int blendMode, int type, void* whiteTexture) {
  StageRecord r = StageTerminator();
  r.coordIndex = 0;
  r.result = 0;
  r.alphaOp = kTopSelectArg2;
  r.alphaArg2 = kTaDiffuse;
  if (blendMode == 3) {
    r.colorOp = kTopSelectArg1;
    r.colorArg1 = kTaDiffuse;
    return r;
  }
  switch (type) {
    case 1:
      r.colorOp = kTopBlendDiffuseAlpha;
      r.colorArg1 = kTaDiffuse;
      r.colorArg2 = kTaTFactor;
      break;
    case 2:
      r.colorOp = kTopSelectArg1;
      r.colorArg1 = kTaDiffuse | kTaComplement;
      break;
    case 3:
      r.colorOp = kTopModulate4x;
      r.colorArg1 = kTaDiffuse;
      r.colorArg2 = kTaTexture;
      r.texture = reinterpret_cast<intptr_t>(whiteTexture);
      break;
    default:
      r.colorOp = kTopSelectArg2;
      r.colorArg2 = kTaDiffuse;
      break;
  }
  return r;
}

// The texture's alpha tested: the test against 16; used, or a blending row: against 0.
void TextureAlphaTest(const StageInputs& in, int rowBlends, StageSetup* s) {
  if (in.textureAlphaTested) {
    s->alphaTestEnable = 1;
    s->alphaReference = 16;
    s->alphaFunction = kCmpGreater;
  } else if (rowBlends || in.textureAlphaUsed) {
    s->alphaTestEnable = 1;
    s->alphaReference = 0;
    s->alphaFunction = kCmpGreater;
  }
}

}  // namespace

RuleBlendBand RuleBlendBandOf(int n, int w) {
  RuleBlendBand band = {0, 0, 1};
  if (w > 128) {
    const int x = n * 512 / 255;
    const int r = 512 - x;
    if (r < 256) {
      band.factorAlpha = 255 - r * 255 / 256;
      band.subtract = 1;
    } else {
      band.factorAlpha = (r - 256) * 255 / 256;
    }
  } else if (w > 64) {
    const int m = n * 768 / 255;
    if (m < 257) {
      band.factorAlpha = (256 - m) * 128 / 256;
    } else {
      band.factorAlpha = 255 - (195840 - m * 255) / 512;
      band.subtract = 1;
    }
    band.scale = 2;
  } else {
    const int m = n * 1280 / 255;
    if (m < 257) {
      band.factorAlpha = (256 - m) * 64 / 256;
    } else {
      band.factorAlpha = 255 - (326400 - m * 255) / 1024;
      band.subtract = 1;
    }
    band.scale = 4;
  }
  return band;
}

void PlaceStageTextures(const StageInputs& in, void* textures[4]) {
  for (int i = 0; i < 4; ++i) textures[i] = nullptr;
  if (in.blendTexture == nullptr || in.drawTexture == nullptr) {
    textures[0] = in.drawTexture;
    return;
  }
  if (in.shaderPath || in.blendSourceKind == 2) {
    textures[0] = in.drawTexture;
    textures[1] = in.blendTexture;
  } else if (in.blendSourceKind == 1) {
    textures[0] = in.blendTexture;
    textures[in.textureAlphaUsed ? 2 : 1] = in.drawTexture;
  } else {
    textures[0] = in.blendTexture;
    textures[1] = in.drawTexture;
    textures[3] = in.drawTexture;
  }
}

void ChooseStageSetup(const StageInputs& in, StageChoice* out) {
  std::memset(out, 0, sizeof *out);
  StageSetup& s = out->setup;
  for (StageRecord& r : s.stages) r = StageTerminator();
  out->templateEntry = -1;
  out->pixelShader = kNoPixelShader;

  const DeviceBlendRow row = DeviceBlendRowOf(in.blendMode, in.nativeSubtract);
  const int rowBlends = BlendModeBlends(in.blendMode);
  s.destBlend = row.destBlend;
  s.srcBlend = row.srcBlend;
  s.blendOp = row.blendOp;
  s.alphaBlendEnable = rowBlends;
  s.textureFactor = kWhiteFactor;
  s.alphaTestEnable = 0;
  s.alphaReference = in.lastAlphaReference;
  s.alphaFunction = in.lastAlphaFunction;
  const int K = row.shaderType;

  if (in.drawTexture == nullptr) {
    // The fade reads the factor as white on both paths; no other untextured program reads it.
    s.textureFactor = K == 1 ? kWhiteFactor : in.lastTextureFactor;
    if (in.shaderPath) {
      out->pixelShader = K;
      s.stageCount = 0;
    } else {
      s.stages[0] = UntexturedStage(in.blendMode, K, in.whiteTexture);
      s.stageCount = 1;
    }
    FactorToFloats(s.textureFactor, out->constant5);
    return;
  }

  const bool blendSource = in.blendTexture != nullptr;
  const int E = in.textureAlphaUsed ? 1 : (in.textureAlphaTested || (!blendSource && in.zEnable == 1)) ? 2 : 0;
  const int ignoreAlpha = E == 0 ? 1 : 0;
  const int kind = in.blendSourceKind >= 0 && in.blendSourceKind <= 2 ? in.blendSourceKind : 0;
  const int k = blendSource ? BlendTextureShaderType(in.blendMode) : K;
  const int v = blendSource ? kind + 1 : 0;

  void* textures[4];
  PlaceStageTextures(in, textures);
  if (in.shaderPath) {
    out->pixelShader = kNoTextureShaderCount + BlendShaderIndex(v, k, 0, ignoreAlpha);
    s.stageCount = blendSource ? 2 : 1;
    for (int i = 0; i < s.stageCount; ++i) s.stages[i].texture = reinterpret_cast<intptr_t>(textures[i]);
  } else {
    out->templateEntry = StageTemplateIndex(in.useBlendAlpha ? 1 : 0, in.useVertexColor ? 1 : 0, v, k, E);
    const StageProgram* program = GetStageTemplate(out->templateEntry);
    s.stageCount = program != nullptr ? StageProgramCount(*program) : 0;
    for (int i = 0; i < kSetupStages && program != nullptr; ++i) {
      s.stages[i] = TexturedStage(program->stages[i], i < 4 ? textures[i] : nullptr);
    }
  }

  const bool alphaCounts = in.textureAlphaUsed || in.textureAlphaTested;
  if (!blendSource) {
    TextureAlphaTest(in, rowBlends, &s);
    if (in.textureAlphaUsed && !rowBlends) {
      s.destBlend = kBlendInvSrcAlpha;
      s.srcBlend = kBlendSrcAlpha;
    }
    s.alphaBlendEnable = rowBlends || in.textureAlphaUsed ? 1 : 0;
  } else if (kind == 1) {
    if (!rowBlends) {
      s.destBlend = kBlendInvSrcAlpha;
      s.srcBlend = kBlendSrcAlpha;
    }
    out->drawNothing = in.n == 255 ? 1 : 0;
    if (in.w <= 1) {
      s.alphaTestEnable = 1;
      s.alphaReference = in.n == 0 && alphaCounts ? 1 : in.n;
      s.alphaFunction = kCmpGreaterEqual;
      s.alphaBlendEnable = 0;
      s.textureFactor = 0x00FFFFFFu;
      const float values[4] = {0.0f, 0.0f, 1.0f, 0.0f};
      std::memcpy(out->constant5, values, sizeof values);
    } else {
      const RuleBlendBand band = RuleBlendBandOf(in.n, in.w);
      s.alphaBlendEnable = 1;
      s.textureFactor = static_cast<uint32_t>(band.factorAlpha) << 24 | 0xFFFFFFu;
      if (!in.shaderPath) {
        s.stages[0].alphaOp = static_cast<int16_t>(band.subtract ? kTopSubtract : kTopAdd);
        s.stages[1].alphaOp = static_cast<int16_t>(band.scale == 4   ? kTopModulate4x
                                                   : band.scale == 2 ? kTopModulate2x
                                                                     : kTopModulate);
      }
      const float offset = static_cast<float>(band.factorAlpha) / 255.0f;
      const float values[4] = {0.0f, 0.0f, static_cast<float>(band.scale), band.subtract ? -offset : offset};
      std::memcpy(out->constant5, values, sizeof values);
    }
    return;
  } else {
    // Kind 0 fades by n in the factor's alpha; kind 2 reads no factor.
    if (kind == 0) {
      s.textureFactor = static_cast<uint32_t>(in.n & 0xFF) << 24;
      if (!in.shaderPath && K == 1) s.textureFactor |= 0xFFFFFFu;
    }
    if (alphaCounts || rowBlends) {
      s.alphaTestEnable = 1;
      s.alphaReference = 0;
      s.alphaFunction = kCmpGreater;
    }
    if (alphaCounts && !rowBlends) {
      s.destBlend = kBlendInvSrcAlpha;
      s.srcBlend = kBlendSrcAlpha;
    }
    s.alphaBlendEnable = alphaCounts || rowBlends ? 1 : 0;
  }
  FactorToFloats(s.textureFactor, out->constant5);
}
