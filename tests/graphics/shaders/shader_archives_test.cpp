#include "engine/graphics/shaders/shader_archives.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "engine/core/files/lz_decode.h"
#include "engine/graphics/shaders/shader_tokens.h"
#include "tests/core/core_test_support.h"
#include "tests/graphics/shaders/shader_blob_set.h"

namespace {

using graphics_test::BlobSet;
using graphics_test::Copy;
using graphics_test::FlipByte;
using graphics_test::Unpacked;

class ShaderArchives : public core_test::LogFixture {
 protected:
  void TearDown() override {
    CloseShaderArchives();
    LogFixture::TearDown();
  }
};

TEST_F(ShaderArchives, EveryBuiltinProgramIsFoundAndWhole) {
  ASSERT_EQ(OpenShaderArchives(), 1);
  EXPECT_EQ(AreShaderArchivesOpen(), 1);
  EXPECT_NE(GetBuiltinShaderArchive(), nullptr);
  EXPECT_NE(GetFilterShaderArchive(), nullptr);

  char name[kShaderNameSize];
  MakeBuiltinPixelShaderName(name, kNoTextureShaderCount + BlendShaderIndex(2, 3, 1, 0));
  EXPECT_STREQ(name, "ps_blend2_type3_igcolor1_igtalpha0.pso");
  MakeBuiltinPixelShaderName(name, 3);
  EXPECT_STREQ(name, "ps_nonetex_type3.pso");
  MakeBuiltinPixelShaderName(name, kBuiltinPixelShaderCount - 1);
  EXPECT_STREQ(name, kMaskShaderName);
  for (int i = 0; i < kBuiltinPixelShaderCount; ++i) {
    MakeBuiltinPixelShaderName(name, i);
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    ASSERT_EQ(FindBuiltinShaderFile(name, &bytes, &size), 0) << name;
    EXPECT_EQ(CheckShaderProgram(bytes, size, 0), 0) << name << " is a whole pixel shader";
  }
  EXPECT_EQ(FindBuiltinShaderFile("ps_blend4_type0_igcolor0_igtalpha0.pso", nullptr, nullptr), -1);
  EXPECT_EQ(FindFilterShaderFile("ps_nonetex_type0.pso", nullptr, nullptr), -1) << "a 2D shader is no filter";
  for (const char* filter : {"Invert.pso", "Gauss_32Pixel_PS.pso", "BasBF_Multiple_AOnly.pso", "RGBAMix_SBSBSBBA.pso",
                             "RGBAMix_SRSGSBBR.pso", "RGBAMix_Base.pso"}) {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    ASSERT_EQ(FindFilterShaderFile(filter, &bytes, &size), 0) << filter;
    EXPECT_EQ(CheckShaderProgram(bytes, size, 0), 0) << filter;
  }

  // The two base shaders, and nothing else, in blob C's tables.
  size_t size = 0;
  const uint8_t* vs = GetModelVertexProgram(kBaseShaderVariant, kBaseShaderSlot, &size);
  ASSERT_NE(vs, nullptr);
  EXPECT_EQ(CheckShaderProgram(vs, size, 1), 0);
  const uint8_t* ps = GetModelPixelProgram(kBaseShaderVariant, kBaseShaderSlot, &size);
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(CheckShaderProgram(ps, size, 0), 0);
  int vertexPrograms = 0;
  int pixelPrograms = 0;
  for (int v = 0; v < kModelPixelVariants; ++v) {
    for (int s = 0; s < kModelShaderSlots; ++s) {
      vertexPrograms += GetModelVertexProgram(v, s, nullptr) != nullptr;
      pixelPrograms += GetModelPixelProgram(v, s, nullptr) != nullptr;
    }
  }
  EXPECT_EQ(vertexPrograms, 1);
  EXPECT_EQ(pixelPrograms, 1);
  // Blob B's table holds the 256 ready-made channel-mix pixel shaders.
  for (int e = 0; e < kBlendTableEntries; ++e) {
    for (int s = 0; s < kBlendTableSlots; ++s) {
      const uint8_t* mix = GetBlendTableProgram(e, s, &size);
      ASSERT_NE(mix, nullptr) << e << "," << s;
      EXPECT_EQ(CheckShaderProgram(mix, size, 0), 0);
    }
  }
  EXPECT_EQ(GetModelPixelProgram(kModelPixelVariants, 0, &size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(GetModelVertexProgram(0, -1, nullptr), nullptr);
}

TEST_F(ShaderArchives, OpenTwiceKeepsOneSetAndCloseFreesIt) {
  const int before = MemGetLiveBlockCount();
  ASSERT_EQ(OpenShaderArchives(), 1);
  const int open = MemGetLiveBlockCount();
  EXPECT_GT(open, before);
  EXPECT_EQ(OpenShaderArchives(), 1);
  EXPECT_EQ(MemGetLiveBlockCount(), open) << "already open: nothing new";
  CloseShaderArchives();
  EXPECT_EQ(MemGetLiveBlockCount(), before);
  EXPECT_EQ(AreShaderArchivesOpen(), 0);
  EXPECT_EQ(GetBuiltinShaderArchive(), nullptr);
  EXPECT_EQ(FindBuiltinShaderFile(kMaskShaderName, nullptr, nullptr), -1);
  EXPECT_EQ(GetModelVertexProgram(kBaseShaderVariant, kBaseShaderSlot, nullptr), nullptr);
  CloseShaderArchives();  // closing again does nothing
  // And they open again after a close.
  EXPECT_EQ(OpenShaderArchives(), 1);
}

struct Damage {
  const char* what;
  std::function<void(BlobSet&)> apply;
  const char* logged;  // a part of the log line
};

class ShaderArchivesDamaged : public ShaderArchives, public ::testing::WithParamInterface<Damage> {};

TEST_P(ShaderArchivesDamaged, FreeEverythingAndStayClosed) {
  BlobSet set;
  GetParam().apply(set);
  const int before = MemGetLiveBlockCount();
  EXPECT_EQ(OpenShaderArchivesFrom(set.blobs), 0);
  EXPECT_EQ(MemGetLiveBlockCount(), before) << "every buffer made so far is freed";
  EXPECT_EQ(AreShaderArchivesOpen(), 0);
  EXPECT_EQ(GetBuiltinShaderArchive(), nullptr);
  EXPECT_EQ(GetFilterShaderArchive(), nullptr);
  EXPECT_EQ(FindBuiltinShaderFile(kMaskShaderName, nullptr, nullptr), -1);
  EXPECT_EQ(GetModelPixelProgram(kBaseShaderVariant, kBaseShaderSlot, nullptr), nullptr);
  EXPECT_NE(LogText().find(GetParam().logged), std::string::npos) << LogText();
  // The intact blobs open afterwards as if nothing had happened.
  EXPECT_EQ(OpenShaderArchives(), 1);
}

void WriteU16(std::vector<uint8_t>& bytes, size_t at, uint16_t v) {
  bytes[at] = static_cast<uint8_t>(v);
  bytes[at + 1] = static_cast<uint8_t>(v >> 8);
}

// The byte offset of the base pixel shader's size in blob C's table.
const size_t kBasePixelCell = (size_t{kModelVertexVariants} + kBaseShaderVariant) * kModelShaderSlots + kBaseShaderSlot;

INSTANTIATE_TEST_SUITE_P(
    Blobs, ShaderArchivesDamaged,
    ::testing::Values(
        Damage{"a flipped byte in A", [](BlobSet& s) { FlipByte(s, kShaderBlobA, 100); }, "データAが壊れています"},
        Damage{"a flipped byte in B", [](BlobSet& s) { FlipByte(s, kShaderBlobB, 20); }, "データBが壊れています"},
        Damage{"a flipped last byte of C",
               [](BlobSet& s) { FlipByte(s, kShaderBlobC, s.blobs[kShaderBlobC].size - 1); }, "データCが壊れています"},
        Damage{"a truncated C",
               [](BlobSet& s) {
                 std::vector<uint8_t> bytes = Copy(s.blobs[kShaderBlobC]);
                 bytes.pop_back();
                 s.Set(kShaderBlobC, bytes, false);
               },
               "チェックサム"},
        Damage{"a missing A", [](BlobSet& s) { s.blobs[kShaderBlobA].data = nullptr; }, "データAが壊れています"},
        // From here on the checksum matches the damaged bytes, so the deeper checks must hold.
        Damage{"an LZ block cut short",
               [](BlobSet& s) {
                 std::vector<uint8_t> bytes = Copy(s.blobs[kShaderBlobB]);
                 bytes.resize(bytes.size() - 3);
                 bytes[4] = static_cast<uint8_t>(bytes.size());
                 bytes[5] = static_cast<uint8_t>(bytes.size() >> 8);
                 bytes[6] = static_cast<uint8_t>(bytes.size() >> 16);
                 bytes[7] = static_cast<uint8_t>(bytes.size() >> 24);
                 s.Set(kShaderBlobB, bytes);
               },
               "圧縮データ"},
        Damage{"a huge unpacked size",
               [](BlobSet& s) {
                 std::vector<uint8_t> bytes = Copy(s.blobs[kShaderBlobA]);
                 bytes[3] = 0x7F;
                 s.Set(kShaderBlobA, bytes);
               },
               "展開サイズ"},
        Damage{"A is no archive",
               [](BlobSet& s) {
                 std::vector<uint8_t> a = Unpacked(s.blobs[kShaderBlobA]);
                 a[0] ^= 0xFF;
                 a[1] ^= 0xFF;
                 s.Repack(kShaderBlobA, a);
               },
               "データAが壊れています(アーカイブ)"},
        Damage{"B's archive cut short",
               [](BlobSet& s) {
                 std::vector<uint8_t> b = Unpacked(s.blobs[kShaderBlobB]);
                 // The archive begins after the table's programs.
                 size_t end = kBlendTableBytes;
                 for (size_t i = 0; i < kBlendTableBytes; i += 2) end += b[i] | b[i + 1] << 8;
                 b.resize(end + 10);
                 s.Repack(kShaderBlobB, b);
               },
               "データBが壊れています(アーカイブ)"},
        Damage{"B's table names a program past its end",
               [](BlobSet& s) {
                 std::vector<uint8_t> b = Unpacked(s.blobs[kShaderBlobB]);
                 WriteU16(b, 2 * 7, 0xFFF0);
                 s.Repack(kShaderBlobB, b);
               },
               "プログラムが範囲外です"},
        Damage{"B's table is short",
               [](BlobSet& s) { s.Repack(kShaderBlobB, std::vector<uint8_t>(kBlendTableBytes - 2, 0)); },
               "表が短すぎます"},
        Damage{"C's base pixel shader is too short for its tokens",
               [](BlobSet& s) {
                 std::vector<uint8_t> c = Unpacked(s.blobs[kShaderBlobC]);
                 const uint16_t n = static_cast<uint16_t>(c[kBasePixelCell * 2] | (c[kBasePixelCell * 2 + 1] << 8));
                 WriteU16(c, kBasePixelCell * 2, static_cast<uint16_t>(n - 4));
                 c.resize(c.size() - 4);
                 s.Repack(kShaderBlobC, c);
               },
               "プログラムの形が不正です"},
        Damage{"C's pixel table holds the vertex shader",
               [](BlobSet& s) {
                 std::vector<uint8_t> c = Unpacked(s.blobs[kShaderBlobC]);
                 const size_t vertexCell = size_t{kBaseShaderVariant} * kModelShaderSlots + kBaseShaderSlot;
                 const uint16_t n = static_cast<uint16_t>(c[vertexCell * 2] | (c[vertexCell * 2 + 1] << 8));
                 // The vertex shader's bytes come first, so the pixel table's first cell
                 // now starts on them.
                 WriteU16(c, vertexCell * 2, 0);
                 WriteU16(c, kBasePixelCell * 2, n);
                 s.Repack(kShaderBlobC, c);
               },
               "プログラムの形が不正です"},
        Damage{"C with a byte after its programs",
               [](BlobSet& s) {
                 std::vector<uint8_t> c = Unpacked(s.blobs[kShaderBlobC]);
                 c.push_back(0);
                 s.Repack(kShaderBlobC, c);
               },
               "余分なデータがあります"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return "Case" + std::to_string(info.index); });

TEST(ShaderTokens, ShapeChecks) {
  struct Case {
    const char* what;
    std::vector<uint32_t> tokens;
    int vertex;
    int result;
  };
  const Case cases[] = {
      {"a pixel shader", {0xFFFF0200, 0x02000001, 0x800F0800, 0x90E40000, 0x0000FFFF}, 0, 0},
      {"the same as a vertex shader", {0xFFFF0200, 0x02000001, 0x800F0800, 0x90E40000, 0x0000FFFF}, 1, -1},
      {"a vertex shader of model 3", {0xFFFE0300, 0x0000FFFF}, 1, 0},
      {"model 1", {0xFFFE0101, 0x0000FFFF}, 1, -1},
      {"a comment skipped whole", {0xFFFF0200, 0x0002FFFE, 0x0000FFFF, 0x12345678, 0x0000FFFF}, 0, 0},
      {"a comment past the end", {0xFFFF0200, 0x0005FFFE, 0x0000FFFF}, 0, -1},
      {"an instruction past the end", {0xFFFF0200, 0x03000001, 0x800F0800, 0x0000FFFF}, 0, -1},
      {"no end token", {0xFFFF0200, 0x02000001, 0x800F0800, 0x90E40000}, 0, -1},
      {"tokens after the end", {0xFFFF0200, 0x0000FFFF, 0x00000000}, 0, -1},
      {"a parameter where an instruction belongs", {0xFFFF0200, 0x800F0800, 0x0000FFFF}, 0, -1},
      {"only a version", {0xFFFF0200}, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckShaderProgram(reinterpret_cast<const uint8_t*>(c.tokens.data()), c.tokens.size() * 4, c.vertex),
              c.result)
        << c.what;
  }
  const uint32_t whole[] = {0xFFFF0200, 0x0000FFFF};
  EXPECT_EQ(CheckShaderProgram(reinterpret_cast<const uint8_t*>(whole), 7, 0), -1) << "not whole tokens";
  EXPECT_EQ(CheckShaderProgram(nullptr, 8, 0), -1);
}

}  // namespace
