// The numbering of the built-in pixel shaders that the stage set-up chooses among (made by
// shaders/shader_builtin.h from blob A, shaders/shader_blob_format.h): 4 untextured, 64
// blend (b 0..3, t 0..3, c 0..1, a 0..1, at table position b x 16 + t x 4 + c x 2 + a)
// and the mask shader.
#pragma once

constexpr int kNoTextureShaderCount = 4;
constexpr int kBlendShaderCount = 64;

inline int BlendShaderIndex(int blendSource, int type, int ignoreColor, int ignoreAlpha) {
  return blendSource * 16 + type * 4 + ignoreColor * 2 + ignoreAlpha;
}

// All of blob A's files: the untextured shaders, the blend shaders in table order, the mask.
constexpr int kBuiltinPixelShaderCount = kNoTextureShaderCount + kBlendShaderCount + 1;
