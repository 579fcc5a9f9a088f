#include "tools/shader_asm/shader_blob_builder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/files/gla_archive.h"
#include "engine/core/files/lz_decode.h"
#include "engine/graphics/shaders/shader_blob_format.h"
#include "tools/shader_asm/shader_template.h"

namespace {

AssembledProgram Model(ShaderPlace place, int variant, int slot, size_t tokens) {
  AssembledProgram p;
  p.program = {"p" + std::to_string(variant) + "_" + std::to_string(slot), place, variant, slot, "", {}};
  p.tokens.assign(tokens, 0x01020304u + static_cast<uint32_t>(variant));
  return p;
}

uint16_t SizeAt(const std::vector<uint8_t>& table, size_t cell) {
  return static_cast<uint16_t>(table[cell * 2] | (table[cell * 2 + 1] << 8));
}

TEST(ShaderBlobBuilder, ModelProgramsGoToTheirCellsInTableOrder) {
  // Given out of order: the pixel program first, the vertex one in the last variant.
  const std::vector<AssembledProgram> programs = {
      Model(ShaderPlace::kModelPixel, 1, 5, 3),
      Model(ShaderPlace::kModelVertex, kModelVertexVariants - 1, 0, 2),
      Model(ShaderPlace::kModelVertex, 0, 1, 4),
  };
  std::vector<uint8_t> blobs[3];
  std::string error;
  ASSERT_TRUE(BuildUnpackedShaderBlobs(programs, blobs, &error)) << error;
  const std::vector<uint8_t>& c = blobs[kShaderBlobC];
  ASSERT_EQ(c.size(), kModelTableBytes + (3 + 2 + 4) * 4);
  const size_t vertexFirst = 1;
  const size_t vertexLast = size_t{kModelVertexVariants - 1} * kModelShaderSlots;
  const size_t pixel = size_t{kModelVertexVariants + 1} * kModelShaderSlots + 5;
  size_t nonEmpty = 0;
  for (size_t cell = 0; cell < kModelTableBytes / 2; ++cell) nonEmpty += SizeAt(c, cell) != 0;
  EXPECT_EQ(nonEmpty, 3u);
  EXPECT_EQ(SizeAt(c, vertexFirst), 16);
  EXPECT_EQ(SizeAt(c, vertexLast), 8);
  EXPECT_EQ(SizeAt(c, pixel), 12);
  // Programs follow the table in cell order: variant 0's, the last vertex variant's, the pixel one.
  uint32_t first = 0;
  uint32_t second = 0;
  uint32_t third = 0;
  std::memcpy(&first, &c[kModelTableBytes], 4);
  std::memcpy(&second, &c[kModelTableBytes + 16], 4);
  std::memcpy(&third, &c[kModelTableBytes + 24], 4);
  EXPECT_EQ(first, 0x01020304u);
  EXPECT_EQ(second, 0x01020304u + kModelVertexVariants - 1);
  EXPECT_EQ(third, 0x01020305u);
}

TEST(ShaderBlobBuilder, BlobBIsAnEmptyTableFollowedByAnArchive) {
  std::vector<uint8_t> blobs[3];
  std::string error;
  ASSERT_TRUE(BuildUnpackedShaderBlobs({}, blobs, &error)) << error;
  std::vector<uint8_t>& b = blobs[kShaderBlobB];
  ASSERT_GT(b.size(), kBlendTableBytes);
  EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + kBlendTableBytes), std::vector<uint8_t>(kBlendTableBytes, 0));
  ArchiveReader reader;
  ClearArchiveReader(&reader);
  EXPECT_EQ(OpenArchiveFromMemory(&reader, b.data() + kBlendTableBytes, b.size() - kBlendTableBytes, nullptr), 0);
  CloseArchiveReader(&reader);
}

struct Misplaced {
  const char* what;
  std::vector<AssembledProgram> programs;
  const char* reason;
};

TEST(ShaderBlobBuilder, RefusesProgramsThatDoNotFit) {
  const Misplaced cases[] = {
      {"two in one place",
       {Model(ShaderPlace::kModelPixel, 3, 2, 2), Model(ShaderPlace::kModelPixel, 3, 2, 2)},
       "share one table place"},
      {"variant past the table", {Model(ShaderPlace::kModelPixel, kModelPixelVariants, 0, 2)}, "outside its table"},
      {"negative slot", {Model(ShaderPlace::kModelVertex, 0, -1, 2)}, "outside its table"},
      {"slot past the table", {Model(ShaderPlace::kModelVertex, 0, kModelShaderSlots, 2)}, "outside its table"},
      {"too long for 16 bits", {Model(ShaderPlace::kModelVertex, 0, 0, 0x4000)}, "too long"},
  };
  for (const Misplaced& m : cases) {
    std::vector<uint8_t> blobs[3];
    std::string error;
    EXPECT_FALSE(BuildUnpackedShaderBlobs(m.programs, blobs, &error)) << m.what;
    EXPECT_NE(error.find(m.reason), std::string::npos) << m.what << ": " << error;
  }
}

TEST(ShaderBlobBuilder, PackedBlobsUnpackToTheBuiltinProgramsAndTheSourceCarriesThem) {
  std::vector<uint8_t> packed[3];
  std::string error;
  ASSERT_TRUE(BuildShaderBlobs(ZV_SHADER_DIR, packed, &error)) << error;
  std::vector<uint8_t> a(static_cast<size_t>(GetLZUnpackedSize(packed[0].data(), packed[0].size())));
  ASSERT_EQ(DecodeLZ(packed[0].data(), packed[0].size(), a.data(), a.size()), static_cast<int64_t>(a.size()));
  ArchiveReader reader;
  ClearArchiveReader(&reader);
  ASSERT_EQ(OpenArchiveFromMemory(&reader, a.data(), a.size(), nullptr), 0);
  std::set<std::string> names;
  for (const BuiltinShaderProgram& p : BuiltinShaderPrograms()) {
    if (p.place != ShaderPlace::kArchiveA) continue;
    names.insert(p.name);
    std::vector<uint32_t> tokens;
    ASSERT_TRUE(AssembleBuiltinProgram(p, ZV_SHADER_DIR, &tokens, &error)) << error;
    uint64_t position = 0;
    uint64_t size = 0;
    ASSERT_EQ(GetArchiveFileLocation(&reader, p.name.c_str(), &position, &size), 0) << p.name;
    ASSERT_EQ(size, tokens.size() * 4) << p.name;
    EXPECT_EQ(std::memcmp(a.data() + position, tokens.data(), size), 0) << p.name;
  }
  CloseArchiveReader(&reader);
  EXPECT_EQ(names.size(), size_t{kBuiltinPixelShaderCount});

  // The generated source names each blob with its bytes and checksum.
  const std::string source = MakeShaderBlobSource(packed);
  for (int i = 0; i < 3; ++i) {
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "0x%08Xu", ShaderBlobChecksum(packed[i].data(), packed[i].size()));
    EXPECT_NE(source.find(checksum), std::string::npos) << i;
  }
  EXPECT_NE(source.find("g_BuiltinShaderBlobs[kShaderBlobCount]"), std::string::npos);
}

TEST(ShaderBlobBuilder, AMissingSourceIsNamed) {
  std::vector<uint8_t> packed[3];
  std::string error;
  EXPECT_FALSE(BuildShaderBlobs("/nonexistent-shader-folder", packed, &error));
  EXPECT_NE(error.find("/nonexistent-shader-folder/ps_nonetex.asm: cannot be read"), std::string::npos) << error;
}

}  // namespace

namespace {

// The instruction slots and highest registers of an expanded ps_2_0 source, counted from
// its text: texld and texkill are texture instructions, everything else but the version,
// dcl and def lines arithmetic (lrp two slots, pow three, as ps_2_0 counts them).
struct ShaderBudget {
  int arithmetic = 0;
  int texture = 0;
  int highestTemp = -1;
  int highestConstant = -1;
};

ShaderBudget CountShader(const std::string& text) {
  ShaderBudget b;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    const size_t comment = line.find("//");
    if (comment != std::string::npos) line.resize(comment);
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    line = line.substr(first);
    const std::string op = line.substr(0, line.find_first_of(" \t"));
    if (op == "ps_2_0" || op.rfind("dcl", 0) == 0 || op == "def") continue;
    if (op == "texld" || op == "texkill") {
      ++b.texture;
    } else {
      b.arithmetic += op.rfind("lrp", 0) == 0 ? 2 : op.rfind("pow", 0) == 0 ? 3 : 1;
    }
    for (size_t i = op.size(); i < line.size(); ++i) {
      const char c = line[i];
      if ((c == 'r' || c == 'c') && (i == 0 || !std::isalnum(static_cast<unsigned char>(line[i - 1]))) &&
          i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]))) {
        const int n = std::atoi(line.c_str() + i + 1);
        int& highest = c == 'r' ? b.highestTemp : b.highestConstant;
        if (n > highest) highest = n;
      }
    }
  }
  return b;
}

}  // namespace

TEST(BuiltinShaderPrograms, EveryPixelProgramFitsPixelShaderModelTwo) {
  // ps_2_0: 64 arithmetic and 32 texture instruction slots, 12 temporaries, 32 constants.
  int checked = 0;
  for (const BuiltinShaderProgram& p : BuiltinShaderPrograms()) {
    if (p.place == ShaderPlace::kModelVertex) continue;
    std::ifstream in(std::string(ZV_SHADER_DIR) + "/" + p.sourceFile);
    std::ostringstream text;
    text << in.rdbuf();
    std::string expanded;
    std::string error;
    ASSERT_TRUE(ExpandShaderTemplate(text.str(), p.defines, &expanded, &error)) << p.name << ": " << error;
    const ShaderBudget b = CountShader(expanded);
    EXPECT_LE(b.arithmetic, 64) << p.name;
    EXPECT_LE(b.texture, 32) << p.name;
    EXPECT_LE(b.highestTemp, 11) << p.name;
    EXPECT_LE(b.highestConstant, 31) << p.name;
    if (p.name == "Gauss_32Pixel_PS.pso") {
      // The widest blur, near both limits.
      EXPECT_EQ(31, b.texture);
      EXPECT_EQ(62, b.arithmetic);
    }
    ++checked;
  }
  EXPECT_GT(checked, 300);
}
