// The data of the texture-stage and blend set-up: the device blend table by BlendMode, the
// stage records a set-up is made of, and the 192 fixed-function stage programs the set-up
// chooses from.
#pragma once

#include <cstdint>

// One row of the device blend table: destination and source blend factor, the shader
// type (0 plain colour, 1 fade toward the texture factor as alpha falls, 2 inverted
// texture colour, 3 colour times 4) and the blend operation; -1 = not set.
struct DeviceBlendRow {
  int destBlend;
  int srcBlend;
  int shaderType;
  int blendOp;
};

const int kBlendModeCount = 17;

// The row of a BlendMode (0..16; others read as 0). A device that subtracts natively
// draws mode 3 as ONE / SRCALPHA / REVSUBTRACT; without it mode 3 inverts the destination
// (the subtract emulation's pass).
DeviceBlendRow DeviceBlendRowOf(int blendMode, int nativeSubtract);
// Every mode blends but 0 and 6.
int BlendModeBlends(int blendMode);
// The shader type drawn with a blend texture: 2 for mode 10, 3 for modes 12 and 13, 0 for
// the others (mode 11's fade is not drawn with a blend texture).
int BlendTextureShaderType(int blendMode);

// One texture stage: its texture (an image handle or a Direct3D texture, as the caller of
// the set-up says), the texture-coordinate set it reads (-1 = leave), where it writes (0
// the current register, other the temporary one, -1 = leave), then its alpha and colour
// arguments and operations (D3DTA_ and D3DTOP_ values, -1 = leave).
struct StageRecord {
  intptr_t texture;
  int32_t coordIndex;
  int32_t result;
  int16_t alphaArg1;
  int16_t alphaArg2;
  int16_t alphaOp;
  int16_t colorArg1;
  int16_t colorArg2;
  int16_t colorOp;
};

const int kSetupStages = 8;

// A complete set-up, as callers hand one over and as the set-up builds its own. The
// alpha-test values, blending switch and texture factor are sent as they are; the blend
// factors and operation -1 keep the device's.
struct StageSetup {
  int32_t alphaTestEnable;
  int32_t alphaReference;
  int32_t alphaFunction;  // D3DCMP_ value
  int32_t alphaBlendEnable;
  uint32_t textureFactor;  // ARGB
  int32_t srcBlend;
  int32_t destBlend;
  int32_t blendOp;
  int32_t stageCount;
  StageRecord stages[kSetupStages];
};

// A fixed-function stage program: its stages, then terminators (no coordinate set, no
// result, no arguments, both operations DISABLE). The first record's texture slot holds
// the number of stages.
struct StageProgram {
  StageRecord stages[kSetupStages];
};

const int kStageTemplateCount = 192;

// The entry for the use-blend-alpha word ba, the use-vertex-colour word L (each 0 or 1),
// v (0 without a blend texture, else the blend-source kind + 1), the shader type k and E
// (1 the texture's alpha is used, 2 it is tested, 0 neither).
int StageTemplateIndex(int ba, int L, int v, int k, int E);
// The program of an entry; null for 60..95 (a fade with a blend texture, never chosen) and
// outside the table.
const StageProgram* GetStageTemplate(int entry);
int StageProgramCount(const StageProgram& program);
// The terminator record.
StageRecord StageTerminator();
