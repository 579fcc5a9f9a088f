#include "engine/graphics/device/device_creation.h"
#include "engine/graphics/shaders/vertex_layouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/base/engine_status.h"
#include "engine/graphics/device/brightness_texture.h"
#include "engine/graphics/device/texture_formats.h"
#include "engine/graphics/device/vsync_timing.h"
#include "engine/graphics/graphics_system.h"
#include "engine/softrender/softrender.h"
#include "tests/graphics/direct3d_recorder.h"
#include "tests/graphics/log_lines.h"

namespace {

using graphics_test::Direct3DRecorder;

class DeviceCreationTest : public graphics_test::LogLinesFixture {
 protected:
  void SetUp() override {
    LogLinesFixture::SetUp();
    ResetGraphicsState();
    StoreScreenMode(800, 600, 16, 60);
    SetMemImageDefaultColorType(kMemImageRgb565);
  }
  void TearDown() override {
    EndGraphicsSystem();
    ResetGraphicsState();
    StoreScreenMode(0, 0, 0, 0);
    LogLinesFixture::TearDown();
  }
  // Calls whose text starts with prefix, in order.
  std::vector<std::string> CallsStarting(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& call : recorder_.calls) {
      if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
    }
    return found;
  }

  Direct3DRecorder recorder_;
};

TEST_F(DeviceCreationTest, AWindowedStartMakesAnExDeviceAndLogsEveryStep) {
  ASSERT_EQ(0, StartGraphicsSystem());
  EXPECT_EQ(1, IsHardwarePath());
  EXPECT_NE(nullptr, Graphics().direct3d.d3dEx);
  EXPECT_EQ(Graphics().direct3d.device, Graphics().direct3d.deviceEx);
  EXPECT_EQ(std::vector<std::string>{"createDevice(1,128,800x600,22,1)"}, CallsStarting("createDevice"));
  EXPECT_EQ(1, recorder_.Count("setMaximumFrameLatency(1)"));
  EXPECT_EQ(1, recorder_.Count("enableDesktopComposition(1)"));
  EXPECT_EQ(1, recorder_.Count("setRenderState(7,1)"));  // Z on
  EXPECT_EQ(3, recorder_.CountPrefix("present("));

  ExpectLinesInOrder({
      "DirectDraw オブジェクトの取得を行います....  成功",
      "引き続き初期化処理... 初期化に成功しました",
      "IDirect3D9Ex オブジェクトを取得します.... 成功",
      "IDirect3DDevice9Ex オブジェクトを取得します.... ハードウエア頂点演算を使用します",
      "成功",
      "Driver:fake.dll  Description:Fake Adapter",
      "画面のフォーマットは X8R8G8B8 です",
      "Ｚバッファのフォーマットは D3DFMT_D16 です",
      "16bit カラーフォーマットは D3DFMT_R5G6B5 です",
      "描画用２チャンネル浮動小数点32ビット型カラーフォーマットは D3DFMT_G32R32F です",
      "一度に描画できるプリミティブの最大数:1048575",
      "対応している最大頂点インデックス:1048575",
      "同時にレンダリングできるバッファの数:4",
      "最大テクスチャサイズ　幅:4096 高さ:4096",
      "テクスチャステージテンポラリレジスタ：使用可",
      "減算合成のハードウェア対応：ネイティブ",
      "ハードウェア頂点シェーダーバージョンコード：fffe0300",
      "エミュレーション頂点シェーダーバージョンコード：エミュレーション無し",
      "ピクセルシェーダーバージョンコード：ffff0300",
      "バックバッファロック転送の時間:0nsec  一時的な描画可能バッファを使用した転送の時間:0nsec",
      "バックバッファロックを使用しません",
      "Ｚバッファを作成します.... 成功",
  });
}

TEST_F(DeviceCreationTest, AWindowedDeviceTakesTheDesktopsColourDepth) {
  ASSERT_EQ(0, StartGraphicsSystem());
  EXPECT_EQ(32, GetScreenColorDepth());  // 16 was asked for
  MEMIMG image = {};
  ASSERT_EQ(0, CreateScreenMemImage(&image, 4, 4, -1));
  EXPECT_EQ(kMemImageXrgb8, image.storage->colorType);
  ReleaseMemImage(&image);
  EXPECT_EQ(kFmtX8R8G8B8, Graphics().textureFormats[kTextureFormatDrawableScreen]);
  EndGraphicsSystem();

  recorder_.desktopFormat = kFmtR5G6B5;
  recorder_.surface.format = kFmtR5G6B5;
  StoreScreenMode(800, 600, 32, 60);
  ASSERT_EQ(0, StartGraphicsSystem());
  EXPECT_EQ(16, GetScreenColorDepth());
  EXPECT_EQ(kFmtR5G6B5, Graphics().textureFormats[kTextureFormatDrawableScreen]);
}

TEST_F(DeviceCreationTest, AFailedExDeviceLeadsToOneMoreObjectWithoutEx) {
  recorder_.scripted["createDevice"] = {-1, -1};
  ASSERT_EQ(0, StartGraphicsSystem());
  EXPECT_EQ(1, IsHardwarePath());
  EXPECT_EQ(std::vector<std::string>({"createDevice(1,128,800x600,22,1)", "createDevice(1,32,800x600,22,1)",
                                      "createDevice(0,128,800x600,22,1)"}),
            CallsStarting("createDevice"));
  EXPECT_EQ(std::vector<std::string>({"findEntry(Direct3DCreate9Ex)", "findEntry(Direct3DCreate9)"}),
            CallsStarting("findEntry"));
  EXPECT_EQ(nullptr, Graphics().direct3d.d3dEx);
  EXPECT_EQ(nullptr, Graphics().direct3d.deviceEx);
  EXPECT_EQ(0, recorder_.CountPrefix("setMaximumFrameLatency"));
  ExpectLinesInOrder({"IDirect3D9Ex オブジェクトを取得します.... 成功",
                      "IDirect3DDevice9Ex オブジェクトを取得します.... Direct3DDevice9Ex の作成に失敗しました",
                      "IDirect3D9 オブジェクトを取得します.... 成功",
                      "IDirect3DDevice9 オブジェクトを取得します.... ハードウエア頂点演算を使用します"});

  // Ex stays forbidden for later starts.
  EndGraphicsSystem();
  recorder_.calls.clear();
  ASSERT_EQ(0, StartGraphicsSystem());
  EXPECT_EQ(std::vector<std::string>{"findEntry(Direct3DCreate9)"}, CallsStarting("findEntry"));
}

TEST_F(DeviceCreationTest, AFailedMixedDeviceIsMadeWithSoftwareVertexProcessing) {
  recorder_.scripted["createDevice"] = {-1};
  ASSERT_EQ(0, StartGraphicsSystem());
  EXPECT_EQ(std::vector<std::string>({"createDevice(1,128,800x600,22,1)", "createDevice(1,32,800x600,22,1)"}),
            CallsStarting("createDevice"));
  EXPECT_TRUE(Logged("IDirect3DDevice9Ex オブジェクトを取得します.... ソフトウエア頂点演算を使用します"));
  EXPECT_TRUE(Logged("ハードウェア頂点シェーダーバージョンコード：fffe0300"));
  EXPECT_TRUE(Logged("エミュレーション頂点シェーダーバージョンコード：fffe0300"));
}

TEST_F(DeviceCreationTest, AnAdapterWithoutShaderModel2UsesSoftwareVertexProcessing) {
  recorder_.adapterCaps.pixelShaderVersion = 0xFFFF0104u;
  ASSERT_EQ(0, StartGraphicsSystem());
  EXPECT_EQ(std::vector<std::string>{"createDevice(1,32,800x600,22,1)"}, CallsStarting("createDevice"));
  EXPECT_EQ(0, Graphics().direct3dSettings.hardwareVertexProcessing);
  EXPECT_TRUE(Logged("IDirect3DDevice9Ex オブジェクトを取得します.... ソフトウエア頂点演算を使用します"));
}

// The failures that leave the hardware path: the software path is taken and nothing
// made for the device stays alive.
struct FallbackCase {
  const char* name;
  void (*script)(Direct3DRecorder& recorder);
  const char* logLine;
};

class DeviceFallbackTest : public DeviceCreationTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(DeviceFallbackTest, FallsToTheSoftwarePathAndReleasesTheDevice) {
  GetParam().script(recorder_);
  ASSERT_EQ(0, StartGraphicsSystem());
  EXPECT_EQ(1, IsSoftwareRendering());
  EXPECT_EQ(nullptr, Graphics().direct3d.device);
  EXPECT_EQ(nullptr, Graphics().direct3d.d3d);
  // d3d9.dll and DirectDraw stay for the vertical blank.
  std::vector<std::string> kept = {recorder_.NameOf(Graphics().direct3d.module),
                                   recorder_.NameOf(Graphics().direct3d.directDraw)};
  std::vector<std::string> live = recorder_.Live();
  std::sort(kept.begin(), kept.end());
  std::sort(live.begin(), live.end());
  EXPECT_EQ(kept, live);
  EXPECT_GT(recorder_.waits, 0);  // the vertical blank was timed all the same
  EXPECT_TRUE(Logged(GetParam().logLine)) << GetParam().logLine;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceFallbackTest,
    ::testing::Values(
        FallbackCase{"NoZFormat",
                     [](Direct3DRecorder& r) {
                       r.missingDepthFormats = {kFmtD16, kFmtD24X8, kFmtD32};
                     },
                     "使用できる Zバッファフォーマットが見つかりませんでした"},
        FallbackCase{"No16BitFormat",
                     [](Direct3DRecorder& r) {
                       r.missingTextureFormats = {kFmtR5G6B5, kFmtX1R5G5B5};
                     },
                     "使用できる 16bit カラーフォーマットが見つかりませんでした"},
        FallbackCase{"NoZBuffer", [](Direct3DRecorder& r) { r.scripted["createDepthStencilSurface"] = {-1}; },
                     "Ｚバッファを作成します.... Ｚバッファの作成に失敗しました"},
        FallbackCase{"NoPlainDevice",
                     [](Direct3DRecorder& r) {
                       r.scripted["Direct3DCreate9Ex"] = {-1};
                       r.scripted["createDevice"] = {-1, -1};
                     },
                     "IDirect3DDevice9 オブジェクトを取得します.... Direct3DDevice9 の作成に失敗しました"},
        FallbackCase{"NoCreate9Entry",
                     [](Direct3DRecorder& r) {
                       r.scripted["Direct3DCreate9Ex"] = {-1};
                       r.scripted["Direct3DCreate9"] = {-1};
                     },
                     "IDirect3D9Ex オブジェクトを取得します.... IDirect3D9 オブジェクトを取得します.... "
                     "Direct3DCreate9 APIのアドレス取得に失敗しました"}),
    [](const ::testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

// Full screen, the software path needs the display in the mode; a depth no back buffer
// has is one the display cannot take either, and nothing made is left.
TEST_F(DeviceCreationTest, AFullScreenDepthNoBackBufferHasFailsTheStartAndLeavesNothing) {
  recorder_.windowed = 0;
  StoreScreenMode(800, 600, 24, 60);
  EXPECT_EQ(-1, StartGraphicsSystem());
  EXPECT_TRUE(Logged("非対応のバックバッファービット深度が指定されました"));
  EXPECT_EQ(std::vector<std::string>{}, recorder_.Live());
  EXPECT_EQ(nullptr, Graphics().direct3d.module);
  EXPECT_EQ(nullptr, Graphics().direct3d.directDraw);
}

TEST_F(DeviceCreationTest, HardwareRenderingSwitchedOffMakesNoDirect3DObject) {
  EnableHardwareRendering(0);
  const int started = StartGraphicsSystem();
  EnableHardwareRendering(1);
  ASSERT_EQ(0, started);
  EXPECT_EQ(1, IsSoftwareRendering());
  EXPECT_EQ(0, recorder_.CountPrefix("findEntry"));
}

TEST_F(DeviceCreationTest, WithoutD3d9OrDirectDrawThereIsNoGraphicsSystem) {
  recorder_.scripted["loadLibrary"] = {-1};
  EXPECT_EQ(-1, StartGraphicsSystem());
  EXPECT_TRUE(Logged("d3d9.dll の読み込みに失敗しました"));

  recorder_.scripted["directDrawInitialize"] = {-1};
  EXPECT_EQ(-1, StartGraphicsSystem());
  EXPECT_TRUE(Logged("引き続き初期化処理... DirectDrawオブジェクトの初期化に失敗しました"));
  EXPECT_TRUE(recorder_.Live().empty());  // the DirectDraw object was released, the library freed
  EXPECT_EQ(1, recorder_.Count("freeLibrary()"));
}

TEST_F(DeviceCreationTest, AFullScreenDeviceUsesTheRequestedDepthAndSwitchesCompositionOff) {
  recorder_.windowed = 0;
  recorder_.r5g6b5Modes = 0;
  ASSERT_EQ(0, StartGraphicsSystem());
  EXPECT_EQ(std::vector<std::string>{"createDevice(1,128,800x600,24,0)"}, CallsStarting("createDevice"));
  EXPECT_EQ(1, recorder_.Count("enableDesktopComposition(0)"));
  EXPECT_TRUE(Logged("Desktop Window Manager を無効にしました"));
  EndGraphicsSystem();

  recorder_.calls.clear();
  recorder_.r5g6b5Modes = 3;
  ASSERT_EQ(0, StartGraphicsSystem());
  EXPECT_EQ(std::vector<std::string>{"createDevice(1,128,800x600,23,0)"}, CallsStarting("createDevice"));
}

TEST_F(DeviceCreationTest, TheZBufferCoversTheScreenInPowersOfTwo) {
  ASSERT_EQ(0, StartGraphicsSystem());
  EXPECT_EQ(std::vector<std::string>{"createDepthStencilSurface(1024,1024,80,0,0,1,&)"},
            CallsStarting("createDepthStencilSurface"));
  const int made = recorder_.IndexOf("createDepthStencilSurface(1024,1024,80,0,0,1,&)");
  EXPECT_EQ(made + 1,
            recorder_.IndexOf("setDepthStencilSurface(" + recorder_.NameOf(Graphics().direct3d.zBuffer) + ")"));
}

TEST_F(DeviceCreationTest, TheEndReleasesEverythingMadeForTheDevice) {
  ASSERT_EQ(0, StartGraphicsSystem());
  ASSERT_EQ(0, BuildVertexLayouts());
  ASSERT_EQ(0, CreateBrightnessVolumeTexture());
  ASSERT_EQ(0, AllocateSubBackBuffer());
  EXPECT_EQ(std::vector<std::string>{"createRenderTarget(800,600,22,0,0,0,&)"},
            CallsStarting("createRenderTarget(800"));
  const std::string device = recorder_.NameOf(Graphics().direct3d.device);
  const std::string d3d = recorder_.NameOf(Graphics().direct3d.d3d);
  const std::string zBuffer = recorder_.NameOf(Graphics().direct3d.zBuffer);
  recorder_.calls.clear();
  ASSERT_EQ(0, EndGraphicsSystem());
  EXPECT_TRUE(recorder_.Live().empty());
  // Surfaces before the device, the device before the Direct3D object.
  EXPECT_LT(recorder_.IndexOf("release(" + zBuffer + ")"), recorder_.IndexOf("release(" + device + ")"));
  EXPECT_LT(recorder_.IndexOf("release(" + device + ")"), recorder_.IndexOf("release(" + d3d + ")"));
  ExpectLinesInOrder({"Direct3DDevice9 の解放 2", "Direct3D9 DLL の解放 1"});
  EXPECT_EQ(0, recorder_.CountPrefix("restoreDesktopDisplayMode"));  // a window's device changed no mode
}

TEST_F(DeviceCreationTest, TheBackBufferReadTestTakesTheFasterWay) {
  StoreScreenMode(320, 240, 16, 60);
  recorder_.lockCost = 100;
  recorder_.readBackCost = 50;
  ASSERT_EQ(0, StartGraphicsSystem());
  // 256 does not fit a 240-line screen.
  EXPECT_EQ(recorder_.CountPrefix("createOffscreenPlainSurface("),
            recorder_.CountPrefix("createOffscreenPlainSurface(128,128,"));
  EXPECT_TRUE(Logged("バックバッファロック転送の時間:100nsec  一時的な描画可能バッファを使用した転送の時間:150nsec"));
  EXPECT_TRUE(Logged("バックバッファロックを使用します"));
  EXPECT_EQ(1, Graphics().direct3dSettings.useBackBufferLock);
  EndGraphicsSystem();

  recorder_.scripted["createOffscreenPlainSurface"] = {-1, -1, -1, -1, -1, -1};
  ASSERT_EQ(0, StartGraphicsSystem());
  EXPECT_TRUE(Logged("バックバッファロックはロックできません"));
  EXPECT_EQ(0, Graphics().direct3dSettings.useBackBufferLock);
}

}  // namespace
