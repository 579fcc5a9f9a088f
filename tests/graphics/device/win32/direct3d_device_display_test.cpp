// The library started in a window on the test display: the device Wine's Direct3D 9 gives
// is made and logged, DirectDraw follows the first frames, and the end releases every
// Direct3D object it made (each Release result is recorded) before the allocator's
// closing line.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/graphics/device/brightness_texture.h"
#include "engine/graphics/device/device_creation.h"
#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/texture_formats.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/shaders/vertex_layouts.h"
#include "tests/graphics/win32/graphics_start_wait.h"
#include "tests/library/win32/engine_test_support.h"

namespace {

using engine_test::Contains;
using engine_test::ExpectInOrder;

// The last line that is not empty.
std::string LastText(const std::vector<std::string>& lines) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (it->find_first_not_of(" \t") != std::string::npos) return *it;
  }
  return "";
}

// Every object the platform's calls hand out, and what each Release of it returned.
struct Ledger {
  std::vector<std::pair<std::string, void*>> made;
  std::map<void*, std::vector<uint32_t>> releases;
};
Ledger* g_ledger = nullptr;
Direct3DCalls g_counting;

const Direct3DCalls& Platform() { return *GetPlatformDirect3DCalls(); }

void Made(const char* what, void* object) {
  if (object != nullptr) g_ledger->made.emplace_back(what, object);
}

Direct3DCalls CountingCalls() {
  Direct3DCalls calls = Platform();
  calls.release = [](void* object) {
    const uint32_t left = Platform().release(object);
    g_ledger->releases[object].push_back(left);
    return left;
  };
  calls.createDirectDraw = [](void** object) {
    const int32_t result = Platform().createDirectDraw(object);
    Made("DirectDraw", *object);
    return result;
  };
  calls.callCreate9Ex = [](void* entry, uint32_t sdk, void** object) {
    const int32_t result = Platform().callCreate9Ex(entry, sdk, object);
    Made("IDirect3D9Ex", *object);
    return result;
  };
  calls.callCreate9 = [](void* entry, uint32_t sdk) {
    void* object = Platform().callCreate9(entry, sdk);
    Made("IDirect3D9", object);
    return object;
  };
  calls.createDevice = [](void* d3d, int ex, const DevicePresentSettings* settings, uint32_t behaviour, void** device) {
    const int32_t result = Platform().createDevice(d3d, ex, settings, behaviour, device);
    Made("device", *device);
    return result;
  };
  calls.getSwapChain = [](void* device, uint32_t index, void** chain) {
    const int32_t result = Platform().getSwapChain(device, index, chain);
    Made("swap chain", *chain);
    return result;
  };
  calls.getBackBuffer = [](void* device, uint32_t chain, uint32_t index, void** surface) {
    const int32_t result = Platform().getBackBuffer(device, chain, index, surface);
    Made("back buffer", *surface);
    return result;
  };
  calls.createDepthStencilSurface = [](void* device, uint32_t w, uint32_t h, uint32_t format, uint32_t ms,
                                       uint32_t quality, int discard, void** surface) {
    const int32_t result = Platform().createDepthStencilSurface(device, w, h, format, ms, quality, discard, surface);
    Made("Z buffer", *surface);
    return result;
  };
  calls.createRenderTarget = [](void* device, uint32_t w, uint32_t h, uint32_t format, uint32_t ms, uint32_t quality,
                                int lockable, void** surface) {
    const int32_t result = Platform().createRenderTarget(device, w, h, format, ms, quality, lockable, surface);
    Made("render target", *surface);
    return result;
  };
  calls.createOffscreenPlainSurface = [](void* device, uint32_t w, uint32_t h, uint32_t format, uint32_t pool,
                                         void** surface) {
    const int32_t result = Platform().createOffscreenPlainSurface(device, w, h, format, pool, surface);
    Made("plain surface", *surface);
    return result;
  };
  calls.createVolumeTexture = [](void* device, uint32_t w, uint32_t h, uint32_t d, uint32_t levels, uint32_t usage,
                                 uint32_t format, uint32_t pool, void** texture) {
    const int32_t result = Platform().createVolumeTexture(device, w, h, d, levels, usage, format, pool, texture);
    Made("volume texture", *texture);
    return result;
  };
  calls.createVertexDeclaration = [](void* device, const DeviceVertexElement* elements, void** declaration) {
    const int32_t result = Platform().createVertexDeclaration(device, elements, declaration);
    Made("vertex declaration", *declaration);
    return result;
  };
  return calls;
}

class Direct3DDeviceTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_ledger = &ledger_;
    g_counting = CountingCalls();
    SetDirect3DCalls(&g_counting);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    SetDirect3DCalls(nullptr);
    g_ledger = nullptr;
    // What the device creation said, for a failure under another Wine or driver.
    if (HasFailure()) {
      for (const std::string& line : Log()) std::printf("log: %s\n", line.c_str());
    }
  }
  Ledger ledger_;
};

TEST_F(Direct3DDeviceTest, StartsAnExDeviceAndReleasesEveryObjectAtTheEnd) {
  ASSERT_EQ(0, EngineStartup());
  EXPECT_EQ(1, IsHardwarePath());
  EXPECT_EQ(1, HasDirect3DEx());
  EXPECT_NE(nullptr, Graphics().direct3d.deviceEx);
  EXPECT_EQ(32, GetScreenColorDepth());  // 16 was asked for; the desktop has 32
  EXPECT_NE(0u, Graphics().textureFormats[kTextureFormatZBuffer]);
  // What the shader start makes once shaders are usable.
  EXPECT_EQ(0, BuildVertexLayouts());
  EXPECT_EQ(0, CreateBrightnessVolumeTexture());
  EXPECT_EQ(0, AllocateSubBackBuffer());
  // DirectDraw is made once frames are shown, on a thread of its own; a present after it
  // is done takes it.
  EXPECT_EQ(nullptr, Graphics().direct3d.directDraw);
  ASSERT_TRUE(graphics_test::FinishGraphicsStartByPresenting());
  ASSERT_NE(nullptr, Graphics().direct3d.directDraw);
  void* device = Graphics().direct3d.device;
  void* d3d = Graphics().direct3d.d3d;
  void* directDraw = Graphics().direct3d.directDraw;
  ASSERT_EQ(0, EngineShutdown());

  const auto lines = Log();
  ExpectInOrder(lines, {
                           "IDirect3D9Ex オブジェクトを取得します.... 成功",
                           "IDirect3DDevice9Ex オブジェクトを取得します.... ハードウエア頂点演算を使用します",
                           "Driver:",
                           "画面のフォーマットは X8R8G8B8 です",
                           "Ｚバッファのフォーマットは D3DFMT_",
                           "16bit カラーフォーマットは D3DFMT_R5G6B5 です",
                           "アルファテスト用 16bit カラーフォーマットは D3DFMT_A1R5G5B5 です",
                           "ＤＸＴ１テクスチャフォーマットはD3DFMT_DXT1 です",
                           "描画用 32bit カラーフォーマットは D3DFMT_X8R8G8B8 です",
                           "ピクセルシェーダーバージョンコード：",
                           "バックバッファロック",
                           "Ｚバッファを作成します.... 成功",
                           "DirectDraw オブジェクトの取得を行います....  成功",
                           "引き続き初期化処理... 初期化に成功しました",
                           // the end
                           "Direct3DDevice9 の解放 2",
                           "Direct3D9 DLL の解放 1",
                           "Alloc memory dump",
                       });
  EXPECT_NE(std::string::npos, LastText(lines).find("Alloc num:0")) << LastText(lines);
  EXPECT_FALSE(Contains(lines, "失敗"));

  // Every object was released, and the last references of the device, the Direct3D
  // object and DirectDraw went with their last Release: none is left over.
  ASSERT_FALSE(ledger_.made.empty());
  for (const auto& entry : ledger_.made) {
    EXPECT_FALSE(ledger_.releases[entry.second].empty()) << entry.first << " never released";
  }
  for (void* object : {device, d3d, directDraw}) {
    ASSERT_FALSE(ledger_.releases[object].empty());
    EXPECT_EQ(0u, ledger_.releases[object].back());
  }
  EXPECT_EQ(nullptr, Graphics().direct3d.device);
  EXPECT_EQ(nullptr, Graphics().direct3d.module);
}

TEST_F(Direct3DDeviceTest, HardwareRenderingSwitchedOffStartsWithoutADevice) {
  EnableHardwareRendering(0);
  const int started = EngineStartup();
  const int software = IsSoftwareRendering();
  EngineShutdown();
  EnableHardwareRendering(1);
  ASSERT_EQ(0, started);
  EXPECT_EQ(1, software);
  const auto lines = Log();
  EXPECT_FALSE(Contains(lines, "IDirect3D9"));
  EXPECT_NE(std::string::npos, LastText(lines).find("Alloc num:0"));
}

}  // namespace
