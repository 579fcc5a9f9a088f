// The shader assembler's tokens against Direct3D's own assembler (D3DAssemble of
// d3dcompiler_47): every built-in program, made from the same source file with the same
// values as macros, must come out byte for byte the same, both from the assembler as
// built here and as the program carries it in its blobs.
#include <windows.h>

#include <d3dcompiler.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/graphics/shaders/shader_archives.h"
#include "tools/shader_asm/builtin_programs.h"
#include "tools/shader_asm/shader_assembler.h"
#include "tools/shader_asm/shader_template.h"

namespace {

using AssembleFn = HRESULT(WINAPI*)(const void*, SIZE_T, const char*, const D3D_SHADER_MACRO*, ID3DInclude*, UINT,
                                    ID3DBlob**, ID3DBlob**);

const std::string kShaderDir = std::string(ZV_TEST_SOURCE_DIR) + "/../engine/graphics/shaders";

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ShaderAssembly : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    module_ = LoadLibraryA("d3dcompiler_47.dll");
    if (module_ != nullptr)
      assemble_ = reinterpret_cast<AssembleFn>(reinterpret_cast<void*>(GetProcAddress(module_, "D3DAssemble")));
  }
  static void TearDownTestSuite() {
    if (module_ != nullptr) FreeLibrary(module_);
  }

  // Direct3D's bytes for the source with the given macros; empty with the message on failure.
  static std::vector<uint8_t> Reference(const std::string& source, const std::map<std::string, int>& defines,
                                        std::string* message) {
    std::vector<std::string> values;
    for (const auto& d : defines) values.push_back(std::to_string(d.second));
    std::vector<D3D_SHADER_MACRO> macros;
    size_t i = 0;
    for (const auto& d : defines) macros.push_back({d.first.c_str(), values[i++].c_str()});
    macros.push_back({nullptr, nullptr});
    ID3DBlob* code = nullptr;
    ID3DBlob* errors = nullptr;
    const HRESULT hr = assemble_(source.data(), source.size(), "source", macros.data(), nullptr, 0, &code, &errors);
    std::vector<uint8_t> bytes;
    if (errors != nullptr) {
      *message = std::string(static_cast<const char*>(errors->GetBufferPointer()), errors->GetBufferSize());
      errors->Release();
    }
    if (SUCCEEDED(hr) && code != nullptr) {
      const uint8_t* p = static_cast<const uint8_t*>(code->GetBufferPointer());
      bytes.assign(p, p + code->GetBufferSize());
    }
    if (code != nullptr) code->Release();
    return bytes;
  }

  static HMODULE module_;
  static AssembleFn assemble_;
};

HMODULE ShaderAssembly::module_ = nullptr;
AssembleFn ShaderAssembly::assemble_ = nullptr;

TEST_F(ShaderAssembly, EveryBuiltinProgramMatchesDirect3DAndTheCarriedBlobs) {
  ASSERT_NE(assemble_, nullptr) << "D3DAssemble in d3dcompiler_47.dll";
  ASSERT_EQ(OpenShaderArchives(), 1);
  const std::vector<BuiltinShaderProgram> programs = BuiltinShaderPrograms();
  // The 2D shaders, the two base shaders, the filter shaders and the 256 channel mixes.
  int places[5] = {};
  for (const BuiltinShaderProgram& p : programs) ++places[static_cast<int>(p.place)];
  EXPECT_EQ(places[static_cast<int>(ShaderPlace::kArchiveA)], kBuiltinPixelShaderCount);
  EXPECT_EQ(places[static_cast<int>(ShaderPlace::kBlendTable)], 256);
  EXPECT_EQ(places[static_cast<int>(ShaderPlace::kModelVertex)] + places[static_cast<int>(ShaderPlace::kModelPixel)],
            2);
  EXPECT_GE(places[static_cast<int>(ShaderPlace::kArchiveB)], 48);
  for (const BuiltinShaderProgram& p : programs) {
    SCOPED_TRACE(p.name);
    const std::string source = ReadText(kShaderDir + "/" + p.sourceFile);
    ASSERT_FALSE(source.empty());
    std::string message;
    const std::vector<uint8_t> reference = Reference(source, p.defines, &message);
    ASSERT_FALSE(reference.empty()) << message;

    std::vector<uint32_t> tokens;
    std::string error;
    ASSERT_TRUE(AssembleBuiltinProgram(p, kShaderDir, &tokens, &error)) << error;
    EXPECT_EQ(ShaderTokenBytes(tokens), reference);

    const uint8_t* carried = nullptr;
    size_t size = 0;
    if (p.place == ShaderPlace::kArchiveA) {
      ASSERT_EQ(FindBuiltinShaderFile(p.name.c_str(), &carried, &size), 0);
    } else if (p.place == ShaderPlace::kArchiveB) {
      ASSERT_EQ(FindFilterShaderFile(p.name.c_str(), &carried, &size), 0);
    } else if (p.place == ShaderPlace::kBlendTable) {
      carried = GetBlendTableProgram(p.variant, p.slot, &size);
    } else if (p.place == ShaderPlace::kModelVertex) {
      carried = GetModelVertexProgram(p.variant, p.slot, &size);
    } else {
      carried = GetModelPixelProgram(p.variant, p.slot, &size);
    }
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(carried, carried + size), reference) << "the program's own blobs";
  }
  CloseShaderArchives();
}

TEST_F(ShaderAssembly, EveryStatementFormMatchesDirect3D) {
  ASSERT_NE(assemble_, nullptr);
  for (const char* file : {"shader_coverage_ps.asm", "shader_coverage_vs.asm"}) {
    SCOPED_TRACE(file);
    const std::string source = ReadText(std::string(ZV_TEST_SOURCE_DIR) + "/graphics/shaders/" + file);
    ASSERT_FALSE(source.empty());
    std::string message;
    const std::vector<uint8_t> reference = Reference(source, {}, &message);
    ASSERT_FALSE(reference.empty()) << message;
    std::vector<uint32_t> tokens;
    std::string error;
    ASSERT_TRUE(AssembleShader(source, &tokens, &error)) << error;
    const std::vector<uint8_t> ours = ShaderTokenBytes(tokens);
    EXPECT_EQ(ours.size(), reference.size());
    // Name the first differing token, which is what one needs to mend the assembler.
    for (size_t i = 0; i + 4 <= std::min(ours.size(), reference.size()); i += 4) {
      uint32_t a = 0;
      uint32_t b = 0;
      std::memcpy(&a, &ours[i], 4);
      std::memcpy(&b, &reference[i], 4);
      if (a != b) {
        ADD_FAILURE() << "token " << i / 4 << ": ours " << std::hex << a << ", Direct3D's " << b;
        break;
      }
    }
  }
}

}  // namespace
