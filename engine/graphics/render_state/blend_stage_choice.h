// What the texture stages and blend states must be for a draw: the choice the blend set-up
// makes from the draw state of the device-state cache, before anything is sent. Pure, so
// that every mode and blend source can be checked without a device.
#pragma once

#include <cstdint>

#include "engine/graphics/render_state/blend_stage_table.h"

struct StageInputs {
  void* drawTexture;    // null: an untextured draw
  void* blendTexture;   // null: no blend source
  int blendSourceKind;  // 0 a cross-fade by n; 1 a rule blend, threshold n and border w; 2 the alphas multiplied
  int n;
  int w;
  int blendMode;  // BlendMode 0..16
  int textureAlphaUsed;
  int textureAlphaTested;
  int useVertexColor;
  int useBlendAlpha;
  int zEnable;  // 1: the Z test is on
  int shaderPath;
  int nativeSubtract;  // the device blends subtractively itself
  void* whiteTexture;  // an 8 x 8 white texture for the untextured colour-times-4 program
  // What the device has, for the values an untextured draw keeps.
  uint32_t lastTextureFactor;
  int lastAlphaReference;
  int lastAlphaFunction;
};

// Which built-in pixel shader the shader path binds: the index of MakeBuiltinPixelShaderName
// (0..3 untextured by type, 4 + BlendShaderIndex for the blend shaders).
const int kNoPixelShader = -1;

struct StageChoice {
  // Header and stages; the textures are Direct3D textures, the stage count is the number
  // of stages in use (the terminator after them is not counted).
  StageSetup setup;
  int templateEntry;   // the fixed-function program's entry; -1 for an untextured draw or the shader path
  int pixelShader;     // kNoPixelShader on the fixed path
  float constant5[4];  // pixel float constant 5 of the shaders
  int drawNothing;     // the rule blend's threshold 255 shows nothing: the batch is to be discarded
};

void ChooseStageSetup(const StageInputs& in, StageChoice* out);

// The rule blend's border band for threshold n and border width w > 1: the texture
// factor's alpha, whether the first stage subtracts it (else adds), and the scale of the
// second stage (1, 2 or 4).
struct RuleBlendBand {
  int factorAlpha;
  int subtract;
  int scale;
};
RuleBlendBand RuleBlendBandOf(int n, int w);

// The textures a draw binds to stages 0..3 (null where it binds none), as the choice above
// would place them.
void PlaceStageTextures(const StageInputs& in, void* textures[4]);
