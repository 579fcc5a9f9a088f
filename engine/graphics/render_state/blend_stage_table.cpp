#include "engine/graphics/render_state/blend_stage_table.h"

#include <initializer_list>

#include "engine/graphics/render_state/stage_values.h"
#include "engine/graphics/state/direct3d_values.h"

namespace {

const int kNotSet = -1;

// The device blend table, by BlendMode.
const DeviceBlendRow kBlendRows[kBlendModeCount] = {
    {kNotSet, kNotSet, 0, kBlendOpAdd},
    {kBlendInvSrcAlpha, kBlendSrcAlpha, 0, kBlendOpAdd},
    {kBlendOne, kBlendSrcAlpha, 0, kBlendOpAdd},
    {kBlendZero, kBlendInvDestColor, 0, kBlendOpAdd},
    {kBlendSrcColor, kBlendZero, 0, kBlendOpAdd},
    {kBlendOne, kBlendSrcAlpha, 0, kBlendOpAdd},
    {kNotSet, kNotSet, 0, kBlendOpAdd},
    {kNotSet, kNotSet, 0, kBlendOpAdd},
    {kBlendOne, kBlendZero, 0, kBlendOpAdd},
    {kBlendZero, kBlendInvDestColor, 0, kBlendOpAdd},
    {kBlendInvSrcAlpha, kBlendSrcAlpha, 2, kBlendOpAdd},
    {kBlendSrcColor, kBlendZero, 1, kBlendOpAdd},
    {kBlendInvSrcAlpha, kBlendSrcAlpha, 3, kBlendOpAdd},
    {kBlendOne, kBlendSrcAlpha, 3, kBlendOpAdd},
    {kBlendZero, kBlendOne, 0, kBlendOpAdd},
    {kBlendInvSrcAlpha, kBlendOne, 0, kBlendOpAdd},
    {kBlendOne, kBlendSrcAlpha, 0, kBlendOpRevSubtract},
};

// One operation with its two arguments; an argument the operation does not read is left.
struct Op {
  int op;
  int arg1;
  int arg2;
};
struct Stage {
  int coords;
  Op color;
  Op alpha;
};

constexpr int T = kTaTexture;
constexpr int D = kTaDiffuse;
constexpr int C = kTaCurrent;
constexpr int F = kTaTFactor;
constexpr int S = kTaSpecular;
constexpr int Not(int argument) { return argument | kTaComplement; }

constexpr Op Sel1(int a) { return {kTopSelectArg1, a, kNotSet}; }
constexpr Op Sel2(int b) { return {kTopSelectArg2, kNotSet, b}; }
constexpr Op Mod(int a, int b) { return {kTopModulate, a, b}; }
constexpr Op Mod4(int a, int b) { return {kTopModulate4x, a, b}; }
constexpr Op Add(int a, int b) { return {kTopAdd, a, b}; }
constexpr Op Sub(int a, int b) { return {kTopSubtract, a, b}; }
constexpr Op FactorAlpha(int a, int b) { return {kTopBlendFactorAlpha, a, b}; }
constexpr Op CurrentAlpha(int a, int b) { return {kTopBlendCurrentAlpha, a, b}; }

// The programs with a blend texture read each texture with its own coordinate pair, as
// the vertices carry them: the draw texture the first pair (set 0), the blend texture the
// second (set 1). Which stage holds which texture is the set-up's choice by blend-source
// kind (kind 0 and 1: the blend texture first; kind 2: the draw texture first).
constexpr int kDrawSet = 0;
constexpr int kBlendSet = 1;

// The rule blend's first stage: the rule value plus the factor's alpha, colour from the
// vertex.
constexpr Stage kRuleStage = {kBlendSet, Sel2(D), Add(T, F)};
// Its scaling stage where the draw texture's alpha is used later.
constexpr Stage kRuleScale = {1, Sel1(C), Mod(S, C)};
constexpr Stage kTimesVertexAlpha = {0, Sel1(C), Mod(D, C)};

struct Row {
  int first;
  int last;
  std::initializer_list<Stage> stages;
};

// The table, grouped as entry = 3 x (ba + 2 L + 4 v + 16 k) + E.
const Row kRows[] = {
    // k 0, no blend texture.
    {0, 0, {{0, Sel1(T), Sel2(D)}}},
    {1, 2, {{0, Sel1(T), Sel1(T)}}},
    {3, 3, {{0, Sel1(T), Sel2(D)}}},
    {4, 5, {{0, Sel1(T), Mod(T, D)}}},
    {6, 6, {{0, Mod(T, D), Sel2(D)}}},
    {7, 8, {{0, Mod(T, D), Sel1(T)}}},
    {9, 9, {{0, Mod(T, D), Sel2(D)}}},
    {10, 11, {{0, Mod(T, D), Mod(T, D)}}},
    // k 0, cross-fade.
    {12, 14, {{kBlendSet, Sel1(T), Sel1(T)}, {kDrawSet, FactorAlpha(C, T), FactorAlpha(C, T)}}},
    {15,
     23,
     {{kBlendSet, Sel1(T), Sel1(T)}, {kDrawSet, FactorAlpha(C, T), FactorAlpha(C, T)}, {0, Mod(C, D), Mod(C, D)}}},
    // k 0, rule blend.
    {24, 24, {kRuleStage, {kDrawSet, Sel1(T), Mod(C, D)}}},
    {25, 25, {kRuleStage, kRuleScale, {kDrawSet, Sel1(T), Mod(T, C)}}},
    {26, 26, {kRuleStage, {kDrawSet, Sel1(T), Mod(T, C)}}},
    {27, 27, {kRuleStage, {kDrawSet, Sel1(T), Mod(D, C)}}},
    {28, 28, {kRuleStage, kRuleScale, {kDrawSet, Sel1(T), Mod(T, C)}, kTimesVertexAlpha}},
    {29, 29, {kRuleStage, {kDrawSet, Sel1(T), Mod(T, C)}, {1, Sel1(C), Mod(D, C)}}},
    {30, 30, {kRuleStage, {kDrawSet, Mod(T, D), Mod(C, D)}}},
    {31, 31, {kRuleStage, kRuleScale, {kDrawSet, Mod(T, D), Mod(T, C)}}},
    {32, 32, {kRuleStage, {kDrawSet, Mod(T, D), Mod(T, C)}}},
    {33, 33, {kRuleStage, {kDrawSet, Mod(T, D), Mod(D, C)}}},
    {34, 34, {kRuleStage, kRuleScale, {kDrawSet, Mod(T, D), Mod(T, C)}, kTimesVertexAlpha}},
    {35, 35, {kRuleStage, {kDrawSet, Mod(T, D), Mod(T, C)}, {1, Sel1(C), Mod(D, C)}}},
    // k 0, the draw texture's alpha times the blend texture's.
    {36, 38, {{kDrawSet, Sel1(T), Sel1(T)}, {kBlendSet, Sel1(C), Mod(C, T)}}},
    {39, 47, {{kDrawSet, Sel1(T), Sel1(T)}, {kBlendSet, Sel1(C), Mod(C, T)}, {0, Mod(C, D), Mod(C, D)}}},
    // k 1, no blend texture: the fade toward the factor.
    {48, 48, {{0, Sel1(T), Sel2(D)}, {1, CurrentAlpha(C, F), Sel1(C)}}},
    {49, 50, {{0, Sel1(T), Sel1(T)}, {1, CurrentAlpha(C, F), Sel1(C)}}},
    {51, 51, {{0, Sel1(T), Sel2(D)}, {1, CurrentAlpha(C, F), Sel1(C)}}},
    {52, 53, {{0, Sel1(T), Mod(T, D)}, {1, CurrentAlpha(C, F), Sel1(C)}}},
    {54, 54, {{0, Mod(T, D), Sel2(D)}, {1, CurrentAlpha(C, F), Sel1(C)}}},
    {55, 56, {{0, Mod(T, D), Sel1(T)}, {1, CurrentAlpha(C, F), Sel1(C)}}},
    {57, 57, {{0, Mod(T, D), Sel2(D)}, {1, CurrentAlpha(C, F), Sel1(C)}}},
    {58, 59, {{0, Mod(T, D), Mod(T, D)}, {1, CurrentAlpha(C, F), Sel1(C)}}},
    // k 2, no blend texture: the inverted texture colour.
    {96, 96, {{0, Sel1(Not(T)), Sel2(D)}}},
    {97, 98, {{0, Sel1(Not(T)), Sel1(T)}}},
    {99, 99, {{0, Sel1(Not(T)), Sel2(D)}}},
    {100, 101, {{0, Sel1(Not(T)), Mod(T, D)}}},
    {102, 102, {{0, Mod(Not(T), D), Sel2(D)}}},
    {103, 104, {{0, Mod(Not(T), D), Sel1(T)}}},
    {105, 105, {{0, Mod(Not(T), D), Sel2(D)}}},
    {106, 107, {{0, Mod(Not(T), D), Mod(T, D)}}},
    // k 2, cross-fade.
    {108,
     119,
     {{kBlendSet, Sel1(T), Sel1(T)}, {kDrawSet, FactorAlpha(C, T), FactorAlpha(C, T)}, {0, Mod(Not(C), D), Mod(C, D)}}},
    // k 2, rule blend.
    {120, 120, {kRuleStage, {kDrawSet, Sel1(Not(T)), Mod(D, C)}}},
    {121, 121, {kRuleStage, kRuleScale, {kDrawSet, Sel1(Not(T)), Mod(T, C)}}},
    {122, 122, {kRuleStage, {kDrawSet, Sel1(Not(T)), Mod(T, C)}}},
    {123, 123, {kRuleStage, {kDrawSet, Sel1(Not(T)), Mod(D, C)}}},
    {124, 124, {kRuleStage, kRuleScale, {kDrawSet, Sel1(Not(T)), Mod(T, C)}, kTimesVertexAlpha}},
    {125, 125, {kRuleStage, {kDrawSet, Sel1(Not(T)), Mod(T, C)}, {1, Sel1(C), Mod(D, C)}}},
    {126, 126, {kRuleStage, {kDrawSet, Mod(Not(T), D), Mod(C, D)}}},
    {127, 127, {kRuleStage, kRuleScale, {kDrawSet, Mod(Not(T), D), Mod(T, C)}}},
    {128, 128, {kRuleStage, {kDrawSet, Mod(Not(T), D), Mod(T, C)}}},
    {129, 129, {kRuleStage, {kDrawSet, Mod(Not(T), D), Mod(D, C)}}},
    {130, 130, {kRuleStage, kRuleScale, {kDrawSet, Mod(Not(T), D), Mod(T, C)}, kTimesVertexAlpha}},
    {131, 131, {kRuleStage, {kDrawSet, Mod(Not(T), D), Mod(T, C)}, {1, Sel1(C), Mod(D, C)}}},
    // k 2, the alphas multiplied.
    {132, 143, {{kDrawSet, Sel1(T), Sel1(T)}, {kBlendSet, Sel1(C), Mod(C, T)}, {0, Mod(Not(C), D), Mod(C, D)}}},
    // k 3, no blend texture: colour times 4.
    {144, 144, {{0, Mod4(T, D), Sel2(D)}}},
    {145, 146, {{0, Mod4(T, D), Sel1(T)}}},
    {147, 147, {{0, Mod4(T, D), Sel2(D)}}},
    {148, 149, {{0, Mod4(T, D), Mod(T, D)}}},
    {150, 150, {{0, Mod4(T, D), Sel2(D)}}},
    {151, 152, {{0, Mod4(T, D), Sel1(T)}}},
    {153, 153, {{0, Mod4(T, D), Sel2(D)}}},
    {154, 155, {{0, Mod4(T, D), Mod(T, D)}}},
    // k 3, cross-fade: the difference to the blend texture scaled by the factor and added.
    {156,
     167,
     {{kBlendSet, Sel1(T), Sel1(T)},
      {kDrawSet, Sub(C, T), Sub(C, T)},
      {0, Mod(C, F), Mod(C, F)},
      {kDrawSet, Add(C, T), Add(C, T)},
      {0, Mod4(C, D), Mod(C, D)}}},
    // k 3, rule blend.
    {168, 168, {kRuleStage, {kDrawSet, Mod4(T, D), Mod(C, D)}}},
    {169, 169, {kRuleStage, kRuleScale, {kDrawSet, Mod4(T, D), Mod(T, C)}}},
    {170, 170, {kRuleStage, {kDrawSet, Mod4(T, D), Mod(T, C)}}},
    {171, 171, {kRuleStage, {kDrawSet, Mod4(T, D), Mod(D, C)}}},
    {172, 172, {kRuleStage, kRuleScale, {kDrawSet, Mod4(T, D), Mod(T, C)}, kTimesVertexAlpha}},
    {173, 173, {kRuleStage, {kDrawSet, Mod4(T, D), Mod(T, C)}, {1, Sel1(C), Mod(D, C)}}},
    {174, 174, {kRuleStage, {kDrawSet, Mod4(T, D), Mod(C, D)}}},
    {175, 175, {kRuleStage, kRuleScale, {kDrawSet, Mod4(T, D), Mod(T, C)}}},
    {176, 176, {kRuleStage, {kDrawSet, Mod4(T, D), Mod(T, C)}}},
    {177, 177, {kRuleStage, {kDrawSet, Mod4(T, D), Mod(D, C)}}},
    {178, 178, {kRuleStage, kRuleScale, {kDrawSet, Mod4(T, D), Mod(T, C)}, kTimesVertexAlpha}},
    {179, 179, {kRuleStage, {kDrawSet, Mod4(T, D), Mod(T, C)}, {1, Sel1(C), Mod(D, C)}}},
    // k 3, the alphas multiplied.
    {180, 182, {{kDrawSet, Sel1(T), Sel1(T)}, {kBlendSet, Mod4(C, D), Mod(C, T)}}},
    {183, 191, {{kDrawSet, Sel1(T), Sel1(T)}, {kBlendSet, Sel1(C), Mod(C, T)}, {0, Mod4(C, D), Mod(C, D)}}},
};

StageRecord RecordOf(const Stage& s) {
  StageRecord r = StageTerminator();
  r.coordIndex = s.coords;
  r.result = 0;
  r.colorOp = static_cast<int16_t>(s.color.op);
  r.colorArg1 = static_cast<int16_t>(s.color.arg1);
  r.colorArg2 = static_cast<int16_t>(s.color.arg2);
  r.alphaOp = static_cast<int16_t>(s.alpha.op);
  r.alphaArg1 = static_cast<int16_t>(s.alpha.arg1);
  r.alphaArg2 = static_cast<int16_t>(s.alpha.arg2);
  return r;
}

struct Templates {
  StageProgram programs[kStageTemplateCount];
  bool present[kStageTemplateCount];
  Templates() : programs(), present() {
    for (const Row& row : kRows) {
      for (int entry = row.first; entry <= row.last; ++entry) {
        StageProgram& p = programs[entry];
        for (StageRecord& r : p.stages) r = StageTerminator();
        int n = 0;
        for (const Stage& s : row.stages) p.stages[n++] = RecordOf(s);
        p.stages[0].texture = n;
        present[entry] = true;
      }
    }
  }
};

const Templates& Table() {
  static const Templates table;
  return table;
}

}  // namespace

DeviceBlendRow DeviceBlendRowOf(int blendMode, int nativeSubtract) {
  if (blendMode < 0 || blendMode >= kBlendModeCount) blendMode = 0;
  if (blendMode == 3 && nativeSubtract) return {kBlendOne, kBlendSrcAlpha, 0, kBlendOpRevSubtract};
  return kBlendRows[blendMode];
}

int BlendModeBlends(int blendMode) { return blendMode != 0 && blendMode != 6 ? 1 : 0; }

int BlendTextureShaderType(int blendMode) {
  if (blendMode == 10) return 2;
  if (blendMode == 12 || blendMode == 13) return 3;
  return 0;
}

int StageTemplateIndex(int ba, int L, int v, int k, int E) { return 3 * (ba + 2 * L + 4 * v + 16 * k) + E; }

const StageProgram* GetStageTemplate(int entry) {
  if (entry < 0 || entry >= kStageTemplateCount || !Table().present[entry]) return nullptr;
  return &Table().programs[entry];
}

int StageProgramCount(const StageProgram& program) { return static_cast<int>(program.stages[0].texture); }

StageRecord StageTerminator() {
  StageRecord r = {};
  r.texture = 0;
  r.coordIndex = kNotSet;
  r.result = kNotSet;
  r.alphaArg1 = r.alphaArg2 = r.colorArg1 = r.colorArg2 = kNotSet;
  r.alphaOp = r.colorOp = static_cast<int16_t>(kTopDisable);
  return r;
}
