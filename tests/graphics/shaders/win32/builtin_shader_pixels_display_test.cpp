// The blend set-up on Wine's Direct3D, through the library's own device: every variant of
// the built-in pixel shaders (blend source, shader type, alpha option) draws a quad, and
// the same draw with shaders made unusable (the fixed-function stage programs) must read
// back the same pixels within 1 per channel, alpha included. The quad has vertex colours
// that differ in every channel, a draw texture and a blend texture whose coordinate pairs
// differ, and is blended over a coloured target as its blend mode says. A damaged shader
// blob makes the start fall back to the fixed stages, which still draw.
#include <windows.h>

#include <d3d9.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/base/engine_status.h"
#include "engine/graphics/device/device_scene.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/render_state/blend_stage_setup.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/shaders/shader_archives.h"
#include "engine/graphics/shaders/shader_builtin.h"
#include "engine/graphics/shaders/shader_handles.h"
#include "engine/graphics/shaders/shader_selection.h"
#include "tests/graphics/shaders/shader_blob_set.h"
#include "tests/library/win32/engine_test_support.h"

namespace {

using engine_test::Contains;

constexpr int kSize = 16;
constexpr D3DCOLOR kBackground = 0x80406080;

// One draw: the blend mode, the blend source (kind -1: none) with its values, whether the
// texture's alpha is used, and whether the draw is textured at all.
struct Variant {
  std::string name;
  int mode;
  int kind;
  int n;
  int w;
  int alphaUsed;
  int textured;
  int plain;  // the game's own draw: white opaque vertices, no vertex colour or blend alpha
};

std::vector<Variant> Variants() {
  std::vector<Variant> variants;
  // Shader type t by blend mode: 0 alpha blend, 1 the fade (no blend texture only), 2 the
  // inverted colour, 3 colour times 4.
  const int modes[4] = {1, 11, 10, 12};
  for (int t = 0; t < 4; ++t) {
    variants.push_back({"untextured type " + std::to_string(t), modes[t], -1, 0, 0, 0, 0, 0});
    for (int a = 0; a < 2; ++a) {
      const std::string suffix = " type " + std::to_string(t) + (a ? " alpha ignored" : " alpha used");
      variants.push_back({"no blend source" + suffix, modes[t], -1, 0, 0, 1 - a, 1, 0});
      if (t == 1) continue;  // the fade is never drawn with a blend texture
      variants.push_back({"cross-fade" + suffix, modes[t], 0, 96, 0, 1 - a, 1, 0});
      variants.push_back({"alphas multiplied" + suffix, modes[t], 2, 0, 0, 1 - a, 1, 0});
      // The rule blend in each band of its border width, adding and subtracting.
      const int rules[][2] = {{48, 1}, {0, 0}, {100, 200}, {200, 200}, {40, 100}, {200, 100}, {20, 30}, {230, 30}};
      for (const auto& r : rules) {
        variants.push_back({"rule " + std::to_string(r[0]) + "/" + std::to_string(r[1]) + suffix, modes[t], 1, r[0],
                            r[1], 1 - a, 1, 0});
      }
    }
  }
  // What the game draws: mode 0, an opaque picture, one with alpha, one with a blend source.
  variants.push_back({"plain picture", 0, -1, 0, 0, 0, 1, 1});
  variants.push_back({"plain picture with alpha", 0, -1, 0, 0, 1, 1, 1});
  variants.push_back({"plain cross-fade", 0, 0, 160, 0, 0, 1, 1});
  variants.push_back({"plain rule", 0, 1, 100, 1, 0, 1, 1});
  return variants;
}

class BuiltinShaderPixels : public engine_test::EngineFixture {
 protected:
  void TearDown() override {
    for (IDirect3DTexture9* t : {draw_, blend_}) {
      if (t != nullptr) t->Release();
    }
    if (readback_ != nullptr) readback_->Release();
    if (target_ != nullptr) target_->Release();
    ForbidProgrammableShaders(0);
    SetBuiltinShaderBlobSource(nullptr);
    EngineFixture::TearDown();
    if (HasFailure()) {
      for (const std::string& line : Log()) std::printf("log: %s\n", line.c_str());
    }
  }

  IDirect3DDevice9* Device() { return static_cast<IDirect3DDevice9*>(Graphics().direct3d.device); }

  // A texture of the default pool (the library's Ex device has no managed pool), filled
  // through a system-memory one.
  template <typename Fill>
  IDirect3DTexture9* MakeTexture(Fill fill) {
    IDirect3DTexture9* source = nullptr;
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(D3D_OK,
              Device()->CreateTexture(kSize, kSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &source, nullptr));
    EXPECT_EQ(D3D_OK, Device()->CreateTexture(kSize, kSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr));
    if (source == nullptr || texture == nullptr) return texture;
    D3DLOCKED_RECT r;
    EXPECT_EQ(D3D_OK, source->LockRect(0, &r, nullptr, 0));
    for (int y = 0; y < kSize; ++y) {
      DWORD* row = reinterpret_cast<DWORD*>(static_cast<uint8_t*>(r.pBits) + y * r.Pitch);
      for (int x = 0; x < kSize; ++x) row[x] = fill(x, y);
    }
    source->UnlockRect(0);
    EXPECT_EQ(D3D_OK, Device()->UpdateTexture(source, texture));
    source->Release();
    return texture;
  }

  void MakeTargets() {
    ASSERT_EQ(D3D_OK, Device()->CreateRenderTarget(kSize, kSize, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE,
                                                   &target_, nullptr));
    ASSERT_EQ(D3D_OK, Device()->CreateOffscreenPlainSurface(kSize, kSize, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                            &readback_, nullptr));
    // Every channel runs through its range. The alphas keep away from the thresholds the
    // alpha tests compare with (0 itself aside), so that a rounding step cannot flip a
    // pixel between drawn and dropped.
    draw_ = MakeTexture([](int x, int y) {
      const int a = (x * 7 + y * 13) & 0xFF;
      return static_cast<D3DCOLOR>(D3DCOLOR_ARGB(a < 24 ? 0 : a, x * 17, x * 16 + 8, y * 16 + 4));
    });
    blend_ = MakeTexture([](int x, int y) {
      return static_cast<D3DCOLOR>(D3DCOLOR_ARGB(8 + 16 * ((x * 5 + y * 11) & 15), y * 17, 255 - x * 16, (x ^ y) * 16));
    });
    ASSERT_NE(nullptr, draw_);
    ASSERT_NE(nullptr, blend_);
  }

  // Draws the variant through the draw state and the blend set-up into the target and
  // reads it back.
  std::vector<DWORD> Draw(const Variant& v) {
    BindRenderTarget(target_, 0);
    EndDeviceScene();
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    Graphics().draw.blendMode = v.mode;
    if (v.kind >= 0) {
      SetDeviceBlendTexture(blend_, kSize, kSize);
      SetDeviceBlendSource(v.kind, v.n, v.w);
    } else {
      SetDeviceBlendTexture(nullptr, 0.0f, 0.0f);
    }
    int flags = kDrawGouraud;
    if (!v.plain) flags |= kDrawVertexColor | kDrawBlendAlpha;
    if (v.alphaUsed) flags |= kDrawTransparent | kDrawTextureAlpha;
    ApplyDrawState(v.textured ? draw_ : nullptr, flags);

    // Corner colours differ in every channel, so that the vertex colour sweeps a range.
    const D3DCOLOR corners[4] = {0xFFFFFFFF, 0x80FF4020, 0xC020C0FF, 0x40806040};
    const float lo = -0.5f;
    const float hi = kSize - 0.5f;
    const float x[4] = {lo, hi, lo, hi};
    const float y[4] = {lo, lo, hi, hi};
    const int order[6] = {0, 1, 2, 3, 2, 1};
    const int kind = !v.textured ? kVertexNoTexture : v.kind >= 0 ? kVertexTwoTextures : kVertexOneTexture;
    void* first = AppendBatchVertices(kVertexScreen, kind, D3DPT_TRIANGLELIST, 6);
    EXPECT_NE(nullptr, first);
    for (int i = 0; i < 6 && first != nullptr; ++i) {
      const int c = order[i];
      const D3DCOLOR color = v.plain ? 0xFFFFFFFF : corners[c];
      const float u = c & 1 ? 1.0f : 0.0f;
      const float t = c & 2 ? 1.0f : 0.0f;
      if (kind == kVertexNoTexture) {
        static_cast<ScreenVertex*>(first)[i] = {x[c], y[c], 0.0f, 1.0f, color};
      } else if (kind == kVertexOneTexture) {
        static_cast<ScreenTexturedVertex*>(first)[i] = {x[c], y[c], 0.0f, 1.0f, color, u, t};
      } else {
        // The blend texture's pair runs the other way round.
        static_cast<ScreenBlendVertex*>(first)[i] = {x[c], y[c], 0.0f, 1.0f, color, 0xFFFFFFFF, u, t, 1.0f - u, t};
      }
    }
    FlushVertexBatch(0);
    EndDeviceScene();
    std::vector<DWORD> pixels(kSize * kSize, 0);
    EXPECT_EQ(D3D_OK, Device()->GetRenderTargetData(target_, readback_));
    D3DLOCKED_RECT r;
    if (readback_->LockRect(&r, nullptr, D3DLOCK_READONLY) == D3D_OK) {
      for (int row = 0; row < kSize; ++row) {
        std::memcpy(&pixels[row * kSize], static_cast<uint8_t*>(r.pBits) + row * r.Pitch, kSize * 4);
      }
      readback_->UnlockRect();
    }
    BindRenderTarget(Graphics().direct3d.backBuffer, 0);
    return pixels;
  }

  // Every variant, as drawn on the current path.
  // A shader handle made by a loading job: loading until the message pump has served the
  // job's request for the shader, then whole (or gone, when its bytes were no program:
  // that job needs no request and may end at once).
  int LoadShaderOnAWorker(const std::vector<uint8_t>& bytes, bool needsTheMainThread) {
    const int handle = CreateShaderHandle(0, bytes.data(), static_cast<int>(bytes.size()), 0, 1);
    EXPECT_GE(handle, 0);
    if (needsTheMainThread) {
      EXPECT_EQ(1, HandleIsLoading(handle)) << "the job's request is not served yet";
    }
    const DWORD start = GetTickCount();
    while (HandleIsLoading(handle) == 1 && GetTickCount() - start < 20000) {
      ServiceWindowMessages();
      Sleep(1);
    }
    return handle;
  }

  std::vector<std::vector<DWORD>> DrawAll(const std::vector<Variant>& variants, bool shaders) {
    std::vector<std::vector<DWORD>> pictures;
    for (const Variant& v : variants) {
      pictures.push_back(Draw(v));
      const bool builtin =
          Graphics().deviceState.builtinPixelShaderSet != 0 && Graphics().deviceState.pixelShader != nullptr;
      EXPECT_EQ(shaders, builtin) << v.name << ": the pixel shader " << (shaders ? "was not" : "was") << " set";
    }
    return pictures;
  }

  IDirect3DSurface9* target_ = nullptr;
  IDirect3DSurface9* readback_ = nullptr;
  IDirect3DTexture9* draw_ = nullptr;
  IDirect3DTexture9* blend_ = nullptr;
};

TEST_F(BuiltinShaderPixels, EveryVariantDrawsTheSameThroughItsShaderAsThroughTheFixedStages) {
  ASSERT_EQ(0, EngineStartup());
  ASSERT_EQ(1, IsHardwarePath());
  ASSERT_EQ(1, AreShadersUsable());
  EXPECT_TRUE(Contains(Log(), "プログラマブルシェーダーを使用します"));
  MakeTargets();

  // Shader handles made by loading jobs.
  size_t size = 0;
  const uint8_t* program = GetModelPixelProgram(kBaseShaderVariant, kBaseShaderSlot, &size);
  ASSERT_NE(nullptr, program);
  SetAsyncLoadOn(1);
  const int loaded = LoadShaderOnAWorker(std::vector<uint8_t>(program, program + size), true);
  const int refused = LoadShaderOnAWorker({0x00, 0x02, 0xFF, 0xFF, 0x42, 0x00, 0x00, 0x05}, false);
  SetAsyncLoadOn(0);
  EXPECT_EQ(0, HandleIsLoading(loaded));
  ASSERT_NE(nullptr, LookupShaderRecord(loaded));
  EXPECT_NE(nullptr, LookupShaderRecord(loaded)->object);
  EXPECT_EQ(0, BindPixelShaderHandle(loaded));
  EXPECT_EQ(-1, HandleIsLoading(refused)) << "a job that fails deletes its handle";

  const std::vector<Variant> variants = Variants();
  const std::vector<std::vector<DWORD>> shaded = DrawAll(variants, true);

  // The start's shader step again with shaders forbidden: the fixed stages draw.
  ForbidProgrammableShaders(1);
  CreateBuiltinShaders();
  ReapplyDeviceState();
  ASSERT_EQ(0, AreShadersUsable());
  EXPECT_TRUE(Contains(Log(), "プログラマブルシェーダーを使用しません"));
  const std::vector<std::vector<DWORD>> fixed = DrawAll(variants, false);

  for (size_t k = 0; k < variants.size(); ++k) {
    const std::string& what = variants[k].name;
    int drawn = 0;
    int distinct = 0;
    bool differs = false;
    for (int i = 0; i < kSize * kSize && !differs; ++i) {
      drawn += fixed[k][i] != kBackground;
      distinct += i > 0 && fixed[k][i] != fixed[k][i - 1];
      for (int c = 0; c < 32 && !differs; c += 8) {
        const int a = static_cast<int>((fixed[k][i] >> c) & 0xFF);
        const int b = static_cast<int>((shaded[k][i] >> c) & 0xFF);
        differs = a - b > 1 || b - a > 1;
      }
      if (differs) {
        ADD_FAILURE() << what << ": pixel (" << i % kSize << ", " << i / kSize << ") stages " << std::hex << fixed[k][i]
                      << ", shader " << shaded[k][i];
      }
    }
    if (differs) continue;
    EXPECT_GT(drawn, kSize) << what << ": the draw should show";
    EXPECT_GT(distinct, kSize) << what << ": the picture should vary";
  }
}

TEST_F(BuiltinShaderPixels, ABrokenBlobMakesTheStartFallBackAndTheFixedStagesDraw) {
  graphics_test::BlobSet flipped;
  graphics_test::FlipByte(flipped, kShaderBlobA, 300);
  SetBuiltinShaderBlobSource(flipped.blobs);
  ASSERT_EQ(0, EngineStartup());
  ASSERT_EQ(1, IsHardwarePath());
  EXPECT_EQ(0, AreShadersUsable());
  std::vector<std::string> lines = Log();
  EXPECT_TRUE(Contains(lines, "内蔵シェーダーデータAが壊れています"));
  EXPECT_TRUE(Contains(lines, "シェーダーコードを展開するメモリ領域の確保に失敗しました"));
  EXPECT_FALSE(Contains(lines, "プログラマブルシェーダーを使用します"));
  MakeTargets();
  const Variant fade = {"cross-fade", 1, 0, 96, 0, 1, 1, 0};
  std::vector<DWORD> picture = Draw(fade);
  int drawn = 0;
  for (DWORD pixel : picture) drawn += pixel != kBackground;
  EXPECT_GT(drawn, kSize * kSize / 2);

  // A blob cut short, on the same device: the shader step falls back again.
  graphics_test::BlobSet truncated;
  std::vector<uint8_t> bytes = graphics_test::Copy(truncated.blobs[kShaderBlobC]);
  bytes.resize(bytes.size() - 100);
  truncated.Set(kShaderBlobC, bytes, false);
  SetBuiltinShaderBlobSource(truncated.blobs);
  CreateBuiltinShaders();
  ReapplyDeviceState();
  EXPECT_EQ(0, AreShadersUsable());
  EXPECT_TRUE(Contains(Log(), "内蔵シェーダーデータCが壊れています"));
  EXPECT_EQ(picture, Draw(fade));
}

}  // namespace
