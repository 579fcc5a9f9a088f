#include "tools/shader_asm/builtin_programs.h"

#include <fstream>
#include <sstream>

#include "engine/graphics/shaders/shader_blob_format.h"
#include "tools/shader_asm/shader_assembler.h"
#include "tools/shader_asm/shader_template.h"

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
