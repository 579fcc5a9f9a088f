// Shader handles on a recording device: made from bytecode or from the filter archive,
// their constant table, the selection with its texture slots, binding to the device, and
// what deletion and a device rebuild do to them.
#include "engine/graphics/shaders/shader_handles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "engine/graphics/render_state/shader_device_constants.h"
#include "engine/graphics/shaders/shader_archives.h"
#include "engine/graphics/shaders/shader_builtin.h"
#include "engine/graphics/shaders/shader_selection.h"
#include "engine/graphics/shaders/shader_system.h"
#include "tests/graphics/direct3d_recorder.h"
#include "tests/graphics/log_lines.h"
#include "tests/graphics/shaders/shader_blob_set.h"
#include "tools/gla_writer/gla_writer.h"

namespace {

using graphics_test::BlobSet;
using graphics_test::Direct3DRecorder;

std::vector<uint8_t> Bytes(const uint8_t* bytes, size_t size) { return std::vector<uint8_t>(bytes, bytes + size); }
std::vector<uint8_t> Bytes(const std::vector<uint32_t>& tokens) {
  std::vector<uint8_t> bytes(tokens.size() * 4);
  std::memcpy(bytes.data(), tokens.data(), bytes.size());
  return bytes;
}

// A pixel shader whose comment carries a constant table of count descriptions (one is
// there).
std::vector<uint8_t> ProgramWithConstants(uint32_t count) {
  std::vector<uint32_t> tokens = {0xFFFF0200u, 0x000DFFFEu, 0x42415443u /* CTAB */,
                                  28,          0,           0xFFFF0200u,
                                  count,       28,          0,
                                  0,           0x00000010u, 0x00020000u,
                                  0x00010002u, 0,           0,
                                  0x0000FFFFu};
  return Bytes(tokens);
}

class ShaderHandlesTest : public graphics_test::LogLinesFixture {
 protected:
  void SetUp() override {
    LogLinesFixture::SetUp();
    ResetGraphicsState();
    recorder_.GiveDevice();
    DeriveDeviceCapabilities(recorder_.deviceCaps, kFmtX8R8G8B8, &Graphics().capabilities);
    ASSERT_EQ(0, InitDeviceStateCache());
    PrepareShaderSystem();
    ASSERT_EQ(0, RegisterShaderHandleTypes());
    ASSERT_EQ(0,
              HandleTypeInit(kHandleTypeImage, static_cast<int>(sizeof(HandleHeader)), 64, nullptr, nullptr, "画像"));
    SetShadersUsable(1);
    ASSERT_EQ(1, OpenShaderArchives());
    size_t size = 0;
    const uint8_t* vs = GetModelVertexProgram(kBaseShaderVariant, kBaseShaderSlot, &size);
    vertexProgram_ = Bytes(vs, size);
    const uint8_t* ps = GetModelPixelProgram(kBaseShaderVariant, kBaseShaderSlot, &size);
    pixelProgram_ = Bytes(ps, size);
    recorder_.Clear();
  }
  void TearDown() override {
    DeleteShaderSystemHandles();
    HandleTypeTerminate(kHandleTypeImage);
    EndShaderSystem();
    SetBuiltinShaderBlobSource(nullptr);
    ClearShaderSelection();
    for (int slot = 0; slot < kShaderTextureSlots; ++slot) SetShaderTexture(slot, -1);
    DiscardVertexBatch();
    ResetGraphicsState();
    LogLinesFixture::TearDown();
  }
  int PixelShader() {
    return CreateShaderHandle(0, pixelProgram_.data(), static_cast<int>(pixelProgram_.size()), 0, 0);
  }
  int VertexShader() {
    return CreateShaderHandle(1, vertexProgram_.data(), static_cast<int>(vertexProgram_.size()), 0, 0);
  }

  Direct3DRecorder recorder_;
  std::vector<uint8_t> vertexProgram_;
  std::vector<uint8_t> pixelProgram_;
};

TEST_F(ShaderHandlesTest, AShaderFromBytecodeKeepsACopyOfIt) {
  const int handle = PixelShader();
  ASSERT_GE(handle, 0);
  EXPECT_EQ(kHandleTypeShader, HandleTypeOf(handle));
  const ShaderRecord* record = LookupShaderRecord(handle);
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(0, record->isVertex);
  EXPECT_NE(nullptr, record->object);
  EXPECT_EQ(1, recorder_.CountPrefix("createPixelShader("));
  ASSERT_EQ(static_cast<int>(pixelProgram_.size()), record->size);
  EXPECT_NE(pixelProgram_.data(), record->bytecode);
  EXPECT_EQ(0, std::memcmp(pixelProgram_.data(), record->bytecode, pixelProgram_.size()));
  EXPECT_EQ(0, record->constantCount);
  EXPECT_EQ(nullptr, record->constants);

  const int vertex = VertexShader();
  ASSERT_GE(vertex, 0);
  EXPECT_EQ(1, LookupShaderRecord(vertex)->isVertex);
  EXPECT_EQ(1, recorder_.CountPrefix("createVertexShader("));
}

TEST_F(ShaderHandlesTest, TheConstantTableIsReadWhereItLiesInsideTheComment) {
  std::vector<uint8_t> program = ProgramWithConstants(1);
  const int handle = CreateShaderHandle(0, program.data(), static_cast<int>(program.size()), 0, 0);
  ASSERT_GE(handle, 0);
  const ShaderRecord* record = LookupShaderRecord(handle);
  EXPECT_EQ(1, record->constantCount);
  EXPECT_EQ(record->bytecode + 40, record->constants);

  program = ProgramWithConstants(1000);
  const int damaged = CreateShaderHandle(0, program.data(), static_cast<int>(program.size()), 0, 0);
  ASSERT_GE(damaged, 0);
  EXPECT_EQ(0, LookupShaderRecord(damaged)->constantCount);
  EXPECT_EQ(nullptr, LookupShaderRecord(damaged)->constants);
}

TEST_F(ShaderHandlesTest, TheCallersBytesAreFreedWhenAskedAlsoOnFailure) {
  const int before = MemGetLiveBlockCount();
  void* bytes = MemAlloc(pixelProgram_.size(), "test", __LINE__);
  std::memcpy(bytes, pixelProgram_.data(), pixelProgram_.size());
  const int handle = CreateShaderHandle(0, bytes, static_cast<int>(pixelProgram_.size()), 1, 0);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(before + 2, MemGetLiveBlockCount()) << "the record and its copy of the bytes";
  DeleteHandle(handle);
  EXPECT_EQ(before, MemGetLiveBlockCount());

  recorder_.Clear();
  const uint32_t junk[] = {0xFFFF0200u, 0x05000001u, 0x0000FFFFu};
  bytes = MemAlloc(sizeof junk, "test", __LINE__);
  std::memcpy(bytes, junk, sizeof junk);
  EXPECT_EQ(-1, CreateShaderHandle(0, bytes, sizeof junk, 1, 0));
  EXPECT_EQ(before, MemGetLiveBlockCount()) << "no handle and no bytes are left";
  EXPECT_TRUE(Logged("頂点シェーダーの作成に失敗しました"));
  EXPECT_EQ(0, recorder_.CountPrefix("createPixelShader(")) << "the device never sees bytes that are no program";
  EXPECT_EQ(0, GetHandleTypeRecord(kHandleTypeShader)->liveCount);
}

TEST_F(ShaderHandlesTest, NoShaderWithoutShadersOrDevice) {
  SetShadersUsable(0);
  EXPECT_EQ(-1, PixelShader());
  SetShadersUsable(1);
  EXPECT_EQ(-1, CreateShaderHandle(0, pixelProgram_.data(), 0, 0, 0));
  EXPECT_EQ(-1, CreateShaderHandle(1, pixelProgram_.data(), static_cast<int>(pixelProgram_.size()), 0, 0))
      << "a pixel program is no vertex shader";
  void* device = Graphics().direct3d.device;
  Graphics().direct3d.device = nullptr;
  EXPECT_EQ(-1, PixelShader());
  Graphics().direct3d.device = device;
  EXPECT_EQ(0, recorder_.CountPrefix("create"));
}

TEST_F(ShaderHandlesTest, AFilterShaderIsLoadedByNameFromTheFilterArchive) {
  EXPECT_EQ(-1, LoadArchivedPixelShader("NoSuchFilter.pso"));
  // Blob B with a filter archive that holds one shader.
  std::vector<uint8_t> archive;
  std::string error;
  ASSERT_TRUE(BuildGlaArchive({{"Invert.pso", pixelProgram_}}, GlaWriteOptions{}, &archive, &error)) << error;
  std::vector<uint8_t> b(kBlendTableBytes, 0);
  b.insert(b.end(), archive.begin(), archive.end());
  BlobSet set;
  set.Repack(kShaderBlobB, b);
  CloseShaderArchives();
  ASSERT_EQ(1, OpenShaderArchivesFrom(set.blobs));

  const int handle = LoadArchivedPixelShader("Invert.pso");
  ASSERT_GE(handle, 0);
  EXPECT_EQ(0, LookupShaderRecord(handle)->isVertex);
  EXPECT_EQ(-1, LoadArchivedPixelShader("Missing.pso"));
  SetShadersUsable(0);
  EXPECT_EQ(-1, LoadArchivedPixelShader("Invert.pso"));
  SetShadersUsable(1);
  CloseShaderArchives();
  EXPECT_EQ(-1, LoadArchivedPixelShader("Invert.pso"));
}

TEST_F(ShaderHandlesTest, TheSelectionTakesOnlyShadersOfItsKind) {
  const int pixel = PixelShader();
  const int vertex = VertexShader();
  EXPECT_EQ(-1, SelectPixelShader(vertex));
  EXPECT_EQ(-1, SelectVertexShader(pixel));
  EXPECT_EQ(0, GetShaderSelection().pixelShader);
  EXPECT_EQ(0, SelectPixelShader(pixel));
  EXPECT_EQ(0, SelectVertexShader(vertex));
  EXPECT_EQ(pixel, GetShaderSelection().pixelShader);
  EXPECT_EQ(-1, SelectPixelShader(pixel + 1)) << "no such handle";
  EXPECT_EQ(pixel, GetShaderSelection().pixelShader);
  EXPECT_EQ(0, SelectPixelShader(-3));
  EXPECT_EQ(0, GetShaderSelection().pixelShader);

  // A deleted shader leaves the selection.
  DeleteHandle(vertex);
  EXPECT_EQ(0, GetShaderSelection().vertexShader);
}

TEST_F(ShaderHandlesTest, TextureSlotsHoldLiveImages) {
  const int image = HandleAdd(kHandleTypeImage, -1);
  ASSERT_GE(image, 0);
  EXPECT_EQ(-1, SetShaderTexture(16, image));
  EXPECT_EQ(-1, SetShaderTexture(-1, image));
  EXPECT_EQ(0, SetShaderTexture(3, image));
  EXPECT_EQ(image, GetShaderSelection().textures[3]);
  EXPECT_EQ(-1, SetShaderTexture(4, PixelShader())) << "a shader is no image";
  HandleBeginAsyncLoad(image, 0);
  EXPECT_EQ(-1, SetShaderTexture(5, image)) << "still loading";
  HandleEndAsyncLoad(image);
  EXPECT_EQ(0, SetShaderTexture(3, -1));
  EXPECT_EQ(0, GetShaderSelection().textures[3]);
}

TEST_F(ShaderHandlesTest, ASavedSelectionComesBackAndActivatesTheFirstTwoLayers) {
  const int image = HandleAdd(kHandleTypeImage, -1);
  const int pixel = PixelShader();
  SetShaderTexture(1, image);
  SelectPixelShader(pixel);
  SavedShaderSelection saved;
  SaveShaderSelection(&saved, 2);
  EXPECT_EQ(3, GetShaderConstantCache()->activeMask);

  SetShaderTexture(0, image);
  SetShaderTexture(1, -1);
  SelectPixelShader(0);
  ApplyShaderSelection(&saved);
  EXPECT_EQ(0, GetShaderSelection().textures[0]) << "an empty saved slot clears the slot";
  EXPECT_EQ(image, GetShaderSelection().textures[1]);
  EXPECT_EQ(pixel, GetShaderSelection().pixelShader);
}

TEST_F(ShaderHandlesTest, BindingSetsTheShaderOnceAndOnlyOfItsKind) {
  const int pixel = PixelShader();
  const int vertex = VertexShader();
  void* object = LookupShaderRecord(pixel)->object;
  Graphics().deviceState.builtinPixelShaderSet = 1;
  EXPECT_EQ(-1, BindPixelShaderHandle(vertex));
  EXPECT_EQ(0, BindPixelShaderHandle(pixel));
  EXPECT_EQ(object, Graphics().deviceState.pixelShader);
  EXPECT_EQ(0, Graphics().deviceState.builtinPixelShaderSet);
  EXPECT_EQ(0, BindPixelShaderHandle(pixel));
  EXPECT_EQ(1, recorder_.CountPrefix("setPixelShader("));
  EXPECT_EQ(0, BindVertexShaderHandle(vertex));
  EXPECT_EQ(1, recorder_.CountPrefix("setVertexShader("));

  // A shader on the device is taken off it before it goes.
  DeleteHandle(pixel);
  EXPECT_EQ(nullptr, Graphics().deviceState.pixelShader);
  EXPECT_EQ(1, recorder_.Count("setPixelShader(null)"));
}

TEST_F(ShaderHandlesTest, ARebuildMakesEveryShaderAgainFromItsBytecode) {
  const int pixel = PixelShader();
  const int vertex = VertexShader();
  BindVertexShaderHandle(vertex);
  ReleaseShaderDeviceObjects();
  EXPECT_EQ(nullptr, LookupShaderRecord(pixel)->object);
  EXPECT_EQ(nullptr, Graphics().deviceState.vertexShader);
  recorder_.Clear();
  EXPECT_EQ(0, RecreateShaderDeviceObjects());
  EXPECT_NE(nullptr, LookupShaderRecord(pixel)->object);
  EXPECT_NE(nullptr, LookupShaderRecord(vertex)->object);
  EXPECT_EQ(1, recorder_.CountPrefix("createPixelShader("));
  EXPECT_EQ(1, recorder_.CountPrefix("createVertexShader("));
  // The end of the graphics system deletes them and releases their objects.
  DeleteShaderSystemHandles();
  for (const std::string& name : recorder_.Live()) EXPECT_EQ(std::string::npos, name.find("Shader")) << name;
}

}  // namespace
