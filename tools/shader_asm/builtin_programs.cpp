#include "tools/shader_asm/builtin_programs.h"

#include <fstream>
#include <sstream>

#include "engine/graphics/filters/filter_shader_names.h"
#include "engine/graphics/shaders/shader_blob_format.h"
#include "tools/shader_asm/shader_assembler.h"
#include "tools/shader_asm/shader_template.h"

namespace {

void AddFilter(std::vector<BuiltinShaderProgram>* list, const std::string& name, const char* source,
               std::map<std::string, int> defines = {}) {
  list->push_back({name, ShaderPlace::kArchiveB, 0, 0, source, defines});
}

// The image filters' shaders (archive B by name) and the ready-made channel-mix shaders
// (blob B's table, number = alpha + 4 blue + 16 green + 64 red selector).
void AddFilterPrograms(std::vector<BuiltinShaderProgram>* list) {
  AddFilter(list, "Copy.pso", "filter_copy.asm");
  AddFilter(list, "Mono.pso", "filter_mono.asm");
  AddFilter(list, "Invert.pso", "filter_invert.asm");
  AddFilter(list, "PremultipliedAlpha.pso", "filter_premultiplied_alpha.asm");
  AddFilter(list, "TwoColor.pso", "filter_two_color.asm");
  AddFilter(list, "Level.pso", "filter_level.asm");
  AddFilter(list, "GradientMap.pso", "filter_gradient_map.asm", {{"REVERSE", 0}});
  AddFilter(list, "GradientMapRev.pso", "filter_gradient_map.asm", {{"REVERSE", 1}});
  for (int i = 0; i < 4; ++i)
    AddFilter(list, kBrightClipShaderNames[i], "filter_bright_clip.asm", {{"GREATER", i / 2}, {"FILL", i % 2}});
  for (int i = 0; i < 3; ++i) {
    AddFilter(list, kGaussShaderNames[i], "filter_gauss.asm", {{"PAIRS", 4 << i}});
    AddFilter(list, kDownScaleShaderNames[i], "filter_down_scale.asm", {{"FACTOR", 2 << i}});
  }
  for (int t = 0; t < 17; ++t) {
    const char* name = kBlendFilterShaderNames[t];
    if (name != nullptr) AddFilter(list, name, "filter_blend_basic.asm", {{"BLEND_TYPE", t}});
  }
  const char letters[] = "RGBA";
  for (int rgb = 0; rgb < 4; ++rgb) {
    for (int a = 0; a < 4; ++a) {
      std::string name = "RGBAMix_";
      for (int c = 0; c < 3; ++c) name += std::string("S") + letters[rgb < 3 ? rgb : c];
      name += std::string("B") + letters[a] + ".pso";
      AddFilter(list, name, "filter_rgba_mix_named.asm", {{"SEL_RGB", rgb}, {"SEL_A", a}});
    }
  }
  AddFilter(list, "RGBAMix_Base.pso", "filter_rgba_mix_base.asm");
  for (int n = 0; n < 256; ++n) {
    list->push_back({"RGBA mix " + std::to_string(n),
                     ShaderPlace::kBlendTable,
                     n / 4,
                     n % 4,
                     "filter_rgba_mix.asm",
                     {{"SEL_R", n / 64}, {"SEL_G", n / 16 % 4}, {"SEL_B", n / 4 % 4}, {"SEL_A", n % 4}}});
  }
}

}  // namespace

std::vector<BuiltinShaderProgram> BuiltinShaderPrograms() {
  std::vector<BuiltinShaderProgram> list;
  char name[kShaderNameSize];
  for (int t = 0; t < kNoTextureShaderCount; ++t) {
    MakeNoTextureShaderName(name, t);
    list.push_back({name, ShaderPlace::kArchiveA, 0, 0, "ps_nonetex.asm", {{"SHADER_TYPE", t}}});
  }
  for (int i = 0; i < kBlendShaderCount; ++i) {
    MakeBlendShaderName(name, i);
    list.push_back({name,
                    ShaderPlace::kArchiveA,
                    0,
                    0,
                    "ps_blend.asm",
                    {{"BLEND_SOURCE", i / 16},
                     {"SHADER_TYPE", i / 4 % 4},
                     {"IGNORE_COLOR", i / 2 % 2},
                     {"IGNORE_TEXTURE_ALPHA", i % 2}}});
  }
  list.push_back({kMaskShaderName, ShaderPlace::kArchiveA, 0, 0, "ps_mask_blend.asm", {}});
  AddFilterPrograms(&list);
  list.push_back(
      {"base vertex shader", ShaderPlace::kModelVertex, kBaseShaderVariant, kBaseShaderSlot, "base_vs.asm", {}});
  list.push_back(
      {"base pixel shader", ShaderPlace::kModelPixel, kBaseShaderVariant, kBaseShaderSlot, "base_ps.asm", {}});
  return list;
}

bool AssembleBuiltinProgram(const BuiltinShaderProgram& program, const std::string& sourceDir,
                            std::vector<uint32_t>* tokens, std::string* error) {
  const std::string path = sourceDir + "/" + program.sourceFile;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string expanded;
  std::string reason;
  if (!ExpandShaderTemplate(text.str(), program.defines, &expanded, &reason) ||
      !AssembleShader(expanded, tokens, &reason)) {
    *error = path + " (" + program.name + "): " + reason;
    return false;
  }
  return true;
}
