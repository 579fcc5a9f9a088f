// The built-in shaders made at the graphics start on a recording device: when shaders are
// used, what is logged, and the fall-back to the fixed-function stages when the device
// lacks shaders, a blob is damaged, a program is no program or the device refuses one.
#include "engine/graphics/shaders/shader_builtin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/system/screen_settings.h"
#include "engine/graphics/device/device_creation.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/render_state/shader_device_constants.h"
#include "engine/graphics/shaders/shader_archives.h"
#include "engine/graphics/shaders/shader_system.h"
#include "engine/softrender/softrender.h"
#include "tests/graphics/direct3d_recorder.h"
#include "tests/graphics/log_lines.h"
#include "tests/graphics/shaders/shader_blob_set.h"
#include "tools/shader_asm/shader_blob_builder.h"

namespace {

using graphics_test::BlobSet;
using graphics_test::Direct3DRecorder;

const char kUsed[] = "プログラマブルシェーダーを使用します";
const char kNotUsed[] = "プログラマブルシェーダーを使用しません";
const char kNoMemory[] = "シェーダーコードを展開するメモリ領域の確保に失敗しました";
// The base shaders, the untextured and blend shaders, the mask shader.
const int kPixelShaders = 1 + kBuiltinPixelShaderCount;

class BuiltinShadersTest : public graphics_test::LogLinesFixture {
 protected:
  void SetUp() override {
    LogLinesFixture::SetUp();
    ResetGraphicsState();
    StoreScreenMode(800, 600, 16, 60);
    SetMemImageDefaultColorType(kMemImageRgb565);
    PrepareShaderSystem();
  }
  void TearDown() override {
    EndGraphicsSystem();
    CloseShaderArchives();
    SetBuiltinShaderBlobSource(nullptr);
    ForbidProgrammableShaders(0);
    ResetGraphicsState();
    StoreScreenMode(0, 0, 0, 0);
    LogLinesFixture::TearDown();
  }
  // Shader objects the recorder still holds.
  int LiveShaders() {
    int n = 0;
    for (const std::string& name : recorder_.Live()) n += name.find("Shader") != std::string::npos ? 1 : 0;
    return n;
  }
  std::vector<float> DeviceConstant(int kind, int slot) { return recorder_.constants[{kind, slot}]; }
  std::vector<float> CachedConstant(int kind, int slot) {
    const float* values = reinterpret_cast<const float*>(GetShaderConstantCache()->mirror[kind] + slot * 16);
    return std::vector<float>(values, values + 4);
  }
  // The start as the graphics system makes it; the device and its start are checked.
  void Start() {
    ASSERT_EQ(0, StartGraphicsSystem());
    ASSERT_EQ(1, IsHardwarePath());
  }

  Direct3DRecorder recorder_;
};

TEST_F(BuiltinShadersTest, ADeviceWithShaderModel2UsesTheBuiltinShaders) {
  Start();
  EXPECT_EQ(1, AreShadersUsable());
  EXPECT_TRUE(Logged(kUsed));
  EXPECT_EQ(kPixelShaders, recorder_.CountPrefix("createPixelShader("));
  EXPECT_EQ(1, recorder_.CountPrefix("createVertexShader("));
  EXPECT_EQ(2, recorder_.CountPrefix("createVertexDeclaration("));
  for (int i = 0; i < kBuiltinPixelShaderCount; ++i) EXPECT_NE(nullptr, GetBuiltinPixelShader(i)) << i;
  EXPECT_NE(nullptr, GetBaseVertexShader());
  EXPECT_NE(nullptr, GetBasePixelShader());
  // The fixed constants reach the device.
  EXPECT_EQ((std::vector<float>{0.0f, 0.5f, 1.0f, 2.0f}), DeviceConstant(kConstantPixelFloat, 0));
  EXPECT_EQ((std::vector<float>{0.0f, 1.0f, 0.0f, 0.0f}), DeviceConstant(kConstantVertexFloat, 0));

  EndGraphicsSystem();
  EXPECT_EQ(0, LiveShaders());
  EXPECT_EQ(nullptr, GetBuiltinPixelShader(0));
}

TEST_F(BuiltinShadersTest, ADeviceWithoutPixelShader2DrawsWithTheFixedStages) {
  recorder_.deviceCaps.pixelShaderVersion = 0xFFFF0104u;
  Start();
  EXPECT_EQ(0, AreShadersUsable());
  EXPECT_TRUE(Logged(kNotUsed));
  EXPECT_FALSE(Logged(kUsed));
  EXPECT_EQ(0, recorder_.CountPrefix("createPixelShader("));
  EXPECT_EQ(0, recorder_.CountPrefix("setPixelShaderConstantF("));
  // The engine's constants are kept all the same.
  EXPECT_EQ((std::vector<float>{0.0f, 0.5f, 1.0f, 2.0f}), CachedConstant(kPixelFloatConstants, 0));
}

TEST_F(BuiltinShadersTest, TheTestSwitchForbidsShaders) {
  ForbidProgrammableShaders(1);
  Start();
  EXPECT_EQ(0, AreShadersUsable());
  EXPECT_TRUE(Logged(kNotUsed));
  EXPECT_EQ(0, recorder_.CountPrefix("createPixelShader("));
}

struct Breakage {
  const char* name;
  void (*apply)(BlobSet&);
  const char* logged;
};

class BrokenBlobStart : public BuiltinShadersTest, public ::testing::WithParamInterface<Breakage> {};

TEST_P(BrokenBlobStart, LogsItsLineAndFallsBackToTheFixedStages) {
  BlobSet set;
  GetParam().apply(set);
  SetBuiltinShaderBlobSource(set.blobs);
  Start();
  EXPECT_EQ(0, AreShadersUsable());
  EXPECT_TRUE(Logged(kNoMemory));
  EXPECT_NE(std::string::npos, LogText().find(GetParam().logged)) << LogText();
  EXPECT_EQ(0, recorder_.CountPrefix("createPixelShader("));
  EXPECT_EQ(0, recorder_.CountPrefix("createVertexDeclaration("));
  EXPECT_EQ(0, AreShaderArchivesOpen());
}

INSTANTIATE_TEST_SUITE_P(Blobs, BrokenBlobStart,
                         ::testing::Values(Breakage{"FlippedByteInA",
                                                    [](BlobSet& s) { graphics_test::FlipByte(s, kShaderBlobA, 77); },
                                                    "内蔵シェーダーデータAが壊れています"},
                                           Breakage{"TruncatedC",
                                                    [](BlobSet& s) {
                                                      std::vector<uint8_t> bytes =
                                                          graphics_test::Copy(s.blobs[kShaderBlobC]);
                                                      bytes.resize(bytes.size() / 2);
                                                      s.Set(kShaderBlobC, bytes, false);
                                                    },
                                                    "内蔵シェーダーデータCが壊れています"},
                                           Breakage{"FlippedByteInBWithItsChecksum",
                                                    [](BlobSet& s) {
                                                      std::vector<uint8_t> bytes =
                                                          graphics_test::Copy(s.blobs[kShaderBlobB]);
                                                      bytes[bytes.size() - 9] ^= 0x55;
                                                      s.Set(kShaderBlobB, bytes);
                                                    },
                                                    "内蔵シェーダーデータBが壊れています"}),
                         [](const ::testing::TestParamInfo<Breakage>& info) { return std::string(info.param.name); });

// Blob A rebuilt with one program replaced by tokens that are no whole program: the blob
// itself is sound, but those bytes never reach the device.
TEST_F(BuiltinShadersTest, AProgramThatIsNoProgramNeverReachesTheDevice) {
  std::vector<AssembledProgram> programs;
  for (const BuiltinShaderProgram& program : BuiltinShaderPrograms()) {
    AssembledProgram assembled{program, {}};
    std::string error;
    ASSERT_TRUE(
        AssembleBuiltinProgram(program, ZV_TEST_SOURCE_DIR "/../engine/graphics/shaders", &assembled.tokens, &error))
        << error;
    if (program.name == "ps_blend1_type0_igcolor0_igtalpha0.pso") assembled.tokens = {0xFFFF0200u, 0x03000042u};
    programs.push_back(assembled);
  }
  std::vector<uint8_t> unpacked[3];
  std::string error;
  ASSERT_TRUE(BuildUnpackedShaderBlobs(programs, unpacked, &error)) << error;
  BlobSet set;
  set.Repack(kShaderBlobA, unpacked[0]);
  SetBuiltinShaderBlobSource(set.blobs);

  Start();
  EXPECT_EQ(0, AreShadersUsable());
  EXPECT_TRUE(Logged("基本シェーダーオブジェクトの作成に失敗しました"));
  EXPECT_TRUE(Logged(kNotUsed));
  // The base pixel shader, the four untextured ones and the 16 blend shaders before it,
  // then the mask shader.
  EXPECT_EQ(1 + 4 + 16 + 1, recorder_.CountPrefix("createPixelShader("));
  EXPECT_EQ(0, LiveShaders()) << "half a set is released";
}

struct Refusal {
  const char* name;
  const char* call;
  int failingCall;
  const char* logged;
};

class DeviceRefusesAShader : public BuiltinShadersTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(DeviceRefusesAShader, NoShaderIsUsedAndNoneIsKept) {
  std::deque<int32_t>& script = recorder_.scripted[GetParam().call];
  for (int i = 1; i < GetParam().failingCall; ++i) script.push_back(0);
  script.push_back(kD3DErrInvalidCall);
  Start();
  EXPECT_EQ(0, AreShadersUsable());
  EXPECT_TRUE(Logged(GetParam().logged));
  EXPECT_TRUE(Logged(kNotUsed));
  EXPECT_FALSE(Logged(kUsed));
  EXPECT_EQ(0, LiveShaders());
  EXPECT_EQ(0, recorder_.CountPrefix("createVertexDeclaration("));
}

INSTANTIATE_TEST_SUITE_P(Shaders, DeviceRefusesAShader,
                         ::testing::Values(Refusal{"BaseVertex", "createVertexShader", 1,
                                                   "頂点シェーダーオブジェクトの作成に失敗しました"},
                                           Refusal{"BasePixel", "createPixelShader", 1,
                                                   "ピクセルシェーダーオブジェクトの作成に失敗しました"},
                                           Refusal{"AnUntexturedOne", "createPixelShader", 4,
                                                   "基本シェーダーオブジェクトの作成に失敗しました"},
                                           Refusal{"TheMask", "createPixelShader", kPixelShaders,
                                                   "マスク処理用シェーダーオブジェクトの作成に失敗しました"}),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(BuiltinShadersTest, ANewDeviceReleasesTheOldShadersFirst) {
  Start();
  ASSERT_EQ(1, AreShadersUsable());
  SetDevicePixelShader(GetBuiltinPixelShader(5));
  ASSERT_EQ(0, CreateBuiltinShaders());
  EXPECT_EQ(nullptr, Graphics().deviceState.pixelShader);
  EXPECT_EQ(kPixelShaders, LiveShaders() - 1) << "one set, and the base vertex shader";
  EXPECT_EQ(2 * kPixelShaders, recorder_.CountPrefix("createPixelShader("));
}

}  // namespace
