// The built-in pixel shaders against the fixed-function texture stages they stand in for:
// each variant draws the same quad (varied vertex colours, a draw texture and a blend
// texture sampled at different places) once through the stage program and once through
// the shader, and the two pictures, read back from the device, must agree within 1 per
// channel, alpha included (blending is off, so the target keeps what the stages made).
//
// The stage programs below are those the blend set-up chooses with the vertex colour and
// the blend alpha in use; the draw texture always reads the vertex's first coordinate pair
// and the blend texture its second, as the draw calls lay them out.
#include <windows.h>

#include <d3d9.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/shader_archives.h"

namespace {

constexpr int kSize = 16;
constexpr D3DCOLOR kSentinel = 0x12345678;

enum Tex { kNone, kDraw, kBlend, kWhite };

struct Stage {
  Tex tex;
  DWORD colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
};

constexpr DWORD T = D3DTA_TEXTURE;
constexpr DWORD D = D3DTA_DIFFUSE;
constexpr DWORD C = D3DTA_CURRENT;
constexpr DWORD F = D3DTA_TFACTOR;
constexpr DWORD S = D3DTA_SPECULAR;
constexpr DWORD NOT = D3DTA_COMPLEMENT;

struct Vertex {
  float x, y, z, rhw;
  D3DCOLOR diffuse, specular;
  float u0, v0, u1, v1;
};

struct StageCase {
  std::vector<Stage> stages;
  D3DCOLOR factor = 0xFFFFFFFF;
  float c5[4] = {1, 1, 1, 1};
};

// The colour step of the textured programs without a blend texture, by shader type.
Stage DrawStage(int type, int ignoreAlpha) {
  const DWORD op = type == 3 ? D3DTOP_MODULATE4X : D3DTOP_MODULATE;
  const DWORD arg = type == 2 ? (T | NOT) : T;
  return ignoreAlpha ? Stage{kDraw, op, arg, D, D3DTOP_SELECTARG2, T, D}
                     : Stage{kDraw, op, arg, D, D3DTOP_MODULATE, T, D};
}

// The factor bytes as the shader receives them: blue, green, red, alpha, each / 255.
void FactorToC5(D3DCOLOR factor, float* c5) {
  for (int i = 0; i < 4; ++i) c5[i] = static_cast<float>((factor >> (8 * i)) & 0xFF) / 255.0f;
}

// The rule blend's factor alpha, stage-0 and stage-1 alpha operations and the shader's
// (scale, offset) for threshold n and border width w.
void RuleBlend(int n, int w, DWORD* factor, DWORD* s, DWORD* x, float* c5) {
  int a = 0;
  float scale = 1;
  *s = D3DTOP_ADD;
  *x = D3DTOP_MODULATE;
  if (w <= 1) {
    *factor = 0x00FFFFFF;
  } else if (w > 128) {
    const int r = 512 - n * 512 / 255;
    if (r < 256) {
      a = 255 - r * 255 / 256;
      *s = D3DTOP_SUBTRACT;
    } else {
      a = (r - 256) * 255 / 256;
    }
  } else if (w > 64) {
    const int m = n * 768 / 255;
    if (m < 257) {
      a = (256 - m) * 128 / 256;
    } else {
      a = 255 - (195840 - m * 255) / 512;
      *s = D3DTOP_SUBTRACT;
    }
    *x = D3DTOP_MODULATE2X;
    scale = 2;
  } else {
    const int m = n * 1280 / 255;
    if (m < 257) {
      a = (256 - m) * 64 / 256;
    } else {
      a = 255 - (326400 - m * 255) / 1024;
      *s = D3DTOP_SUBTRACT;
    }
    *x = D3DTOP_MODULATE4X;
    scale = 4;
  }
  if (w > 1) *factor = (static_cast<DWORD>(a) << 24) | 0xFFFFFF;
  c5[0] = 0;
  c5[1] = 0;
  c5[2] = scale;
  c5[3] = (*s == D3DTOP_SUBTRACT ? -1.0f : 1.0f) * static_cast<float>(a) / 255.0f;
}

// The stage program of a blend shader variant (blend source b, type t, alpha option a).
StageCase ProgramFor(int b, int t, int a, int n, int w) {
  StageCase s;
  const int k = t == 1 && b != 0 ? 0 : t;  // with a blend texture type 1 is drawn as type 0
  if (b == 0) {
    s.stages.push_back(DrawStage(k, a));
    if (k == 1) s.stages.push_back({kNone, D3DTOP_BLENDCURRENTALPHA, C, F, D3DTOP_SELECTARG1, C, C});
  } else if (b == 1) {
    s.factor = static_cast<DWORD>(n) << 24;
    if (k == 3) {
      s.stages = {{kBlend, D3DTOP_SELECTARG1, T, C, D3DTOP_SELECTARG1, T, C},
                  {kDraw, D3DTOP_SUBTRACT, C, T, D3DTOP_SUBTRACT, C, T},
                  {kNone, D3DTOP_MODULATE, C, F, D3DTOP_MODULATE, C, F},
                  {kDraw, D3DTOP_ADD, C, T, D3DTOP_ADD, C, T},
                  {kNone, D3DTOP_MODULATE4X, C, D, D3DTOP_MODULATE, C, D}};
    } else {
      s.stages = {{kBlend, D3DTOP_SELECTARG1, T, C, D3DTOP_SELECTARG1, T, C},
                  {kDraw, D3DTOP_BLENDFACTORALPHA, C, T, D3DTOP_BLENDFACTORALPHA, C, T},
                  {kNone, D3DTOP_MODULATE, k == 2 ? (C | NOT) : C, D, D3DTOP_MODULATE, C, D}};
    }
  } else if (b == 2) {
    DWORD sop = 0;
    DWORD xop = 0;
    RuleBlend(n, w, &s.factor, &sop, &xop, s.c5);
    const DWORD colorOp = k == 3 ? D3DTOP_MODULATE4X : D3DTOP_MODULATE;
    const DWORD colorArg = k == 2 ? (T | NOT) : T;
    s.stages.push_back({kBlend, D3DTOP_SELECTARG2, T, D, sop, T, F});
    if (a) {
      s.stages.push_back({kDraw, colorOp, colorArg, D, xop, D, C});
    } else {
      s.stages.push_back({kNone, D3DTOP_SELECTARG1, C, C, xop, S, C});
      s.stages.push_back({kDraw, colorOp, colorArg, D, D3DTOP_MODULATE, T, C});
      s.stages.push_back({kNone, D3DTOP_SELECTARG1, C, C, D3DTOP_MODULATE, D, C});
    }
    return s;  // c5 carries the rule values, not the factor
  } else {
    const DWORD last = k == 3 ? D3DTOP_MODULATE4X : D3DTOP_MODULATE;
    s.stages = {{kDraw, D3DTOP_SELECTARG1, T, C, D3DTOP_SELECTARG1, T, C},
                {kBlend, D3DTOP_SELECTARG1, C, C, D3DTOP_MODULATE, C, T},
                {kNone, last, k == 2 ? (C | NOT) : C, D, D3DTOP_MODULATE, C, D}};
  }
  FactorToC5(s.factor, s.c5);
  return s;
}

// The untextured program of shader type t.
StageCase NoTextureProgram(int t) {
  StageCase s;
  if (t == 0) s.stages = {{kNone, D3DTOP_SELECTARG2, T, D, D3DTOP_SELECTARG2, T, D}};
  if (t == 1) s.stages = {{kNone, D3DTOP_BLENDDIFFUSEALPHA, D, F, D3DTOP_SELECTARG2, T, D}};
  if (t == 2) s.stages = {{kNone, D3DTOP_SELECTARG1, D | NOT, D, D3DTOP_SELECTARG2, T, D}};
  if (t == 3) s.stages = {{kWhite, D3DTOP_MODULATE4X, D, T, D3DTOP_SELECTARG2, T, D}};
  FactorToC5(s.factor, s.c5);
  return s;
}

LRESULT CALLBACK PlainWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(hwnd, msg, wp, lp);
}

class BuiltinShaderPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PlainWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "zv_shader_pixels";
    RegisterClassA(&wc);
    window_ = CreateWindowA("zv_shader_pixels", "shader pixels", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, nullptr, nullptr,
                            wc.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d_, nullptr);
    D3DPRESENT_PARAMETERS pp = {};
    pp.Windowed = TRUE;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.BackBufferFormat = D3DFMT_UNKNOWN;
    pp.hDeviceWindow = window_;
    ASSERT_EQ(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp,
                                 &device_),
              D3D_OK);
    ASSERT_EQ(
        device_->CreateRenderTarget(kSize, kSize, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &target_, nullptr),
        D3D_OK);
    ASSERT_EQ(
        device_->CreateOffscreenPlainSurface(kSize, kSize, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &readback_, nullptr),
        D3D_OK);
    // Draw texture and blend texture: every channel runs through its range, alpha from 0 to 255.
    draw_ = MakeTexture(
        [](int x, int y) { return D3DCOLOR_ARGB(x * 17, x * 16 + 8, y * 16 + 4, (x * 7 + y * 13) & 0xFF); });
    blend_ = MakeTexture(
        [](int x, int y) { return D3DCOLOR_ARGB(y * 17, 255 - x * 16, (x ^ y) * 16, (x * 5 + y * 11 + 3) & 0xFF); });
    white_ = MakeTexture([](int, int) { return D3DCOLOR_ARGB(255, 255, 255, 255); });
    ASSERT_EQ(OpenShaderArchives(), 1);
  }

  void TearDown() override {
    CloseShaderArchives();
    for (IDirect3DTexture9* t : {draw_, blend_, white_}) {
      if (t != nullptr) t->Release();
    }
    if (readback_ != nullptr) readback_->Release();
    if (target_ != nullptr) target_->Release();
    if (device_ != nullptr) device_->Release();
    if (d3d_ != nullptr) d3d_->Release();
    if (window_ != nullptr) DestroyWindow(window_);
  }

  template <typename Fill>
  IDirect3DTexture9* MakeTexture(Fill fill) {
    IDirect3DTexture9* t = nullptr;
    EXPECT_EQ(device_->CreateTexture(kSize, kSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
    if (t == nullptr) return nullptr;
    D3DLOCKED_RECT r;
    EXPECT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
    for (int y = 0; y < kSize; ++y) {
      DWORD* row = reinterpret_cast<DWORD*>(static_cast<uint8_t*>(r.pBits) + y * r.Pitch);
      for (int x = 0; x < kSize; ++x) row[x] = fill(x, y);
    }
    t->UnlockRect(0);
    return t;
  }

  IDirect3DTexture9* TextureOf(Tex t) {
    return t == kDraw ? draw_ : t == kBlend ? blend_ : t == kWhite ? white_ : nullptr;
  }

  IDirect3DPixelShader9* Shader(const char* name) {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    EXPECT_EQ(FindBuiltinShaderFile(name, &bytes, &size), 0) << name;
    if (bytes == nullptr) return nullptr;
    std::vector<DWORD> code(size / 4);
    std::memcpy(code.data(), bytes, size);
    IDirect3DPixelShader9* ps = nullptr;
    EXPECT_EQ(device_->CreatePixelShader(code.data(), &ps), D3D_OK) << name;
    return ps;
  }

  // Draws the quad with the stage program (shader null) or the shader and reads it back.
  std::vector<DWORD> Draw(const StageCase& setup, IDirect3DPixelShader9* shader, bool textured) {
    device_->SetRenderTarget(0, target_);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kSentinel, 1.0f, 0);
    device_->BeginScene();
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    device_->SetRenderState(D3DRS_ZENABLE, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device_->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device_->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    device_->SetRenderState(D3DRS_TEXTUREFACTOR, setup.factor);
    for (DWORD i = 0; i < 8; ++i) {
      device_->SetTexture(i, nullptr);
      device_->SetSamplerState(i, D3DSAMP_MINFILTER, D3DTEXF_POINT);
      device_->SetSamplerState(i, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
      device_->SetSamplerState(i, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
      device_->SetSamplerState(i, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
      device_->SetSamplerState(i, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
      device_->SetTextureStageState(i, D3DTSS_COLOROP, D3DTOP_DISABLE);
      device_->SetTextureStageState(i, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
    if (shader == nullptr) {
      device_->SetPixelShader(nullptr);
      for (size_t i = 0; i < setup.stages.size(); ++i) {
        const Stage& s = setup.stages[i];
        const DWORD n = static_cast<DWORD>(i);
        device_->SetTexture(n, TextureOf(s.tex));
        device_->SetTextureStageState(n, D3DTSS_TEXCOORDINDEX, s.tex == kBlend ? 1 : 0);
        device_->SetTextureStageState(n, D3DTSS_COLOROP, s.colorOp);
        device_->SetTextureStageState(n, D3DTSS_COLORARG1, s.colorArg1);
        device_->SetTextureStageState(n, D3DTSS_COLORARG2, s.colorArg2);
        device_->SetTextureStageState(n, D3DTSS_ALPHAOP, s.alphaOp);
        device_->SetTextureStageState(n, D3DTSS_ALPHAARG1, s.alphaArg1);
        device_->SetTextureStageState(n, D3DTSS_ALPHAARG2, s.alphaArg2);
      }
    } else {
      // The vertex pipeline is still the fixed one: each stage's coordinate index picks
      // the pair that reaches t0, t1..., so the shader needs them in stage order.
      for (DWORD i = 0; i < 8; ++i) device_->SetTextureStageState(i, D3DTSS_TEXCOORDINDEX, i);
      device_->SetTexture(0, draw_);
      device_->SetTexture(1, blend_);
      const float c0[4] = {0.0f, 0.5f, 1.0f, 2.0f};
      device_->SetPixelShaderConstantF(0, c0, 1);
      device_->SetPixelShaderConstantF(5, setup.c5, 1);
      device_->SetPixelShader(shader);
    }
    // Corner colours differ in every channel, so that the vertex colour sweeps a range too.
    const D3DCOLOR corners[4] = {0xFFFFFFFF, 0x80FF4020, 0xC020C0FF, 0x40806040};
    const float lo = -0.5f;
    const float hi = kSize - 0.5f;
    Vertex v[4] = {{lo, lo, 0, 1, corners[0], 0xFFFFFFFF, 0, 0, 1, 0},
                   {hi, lo, 0, 1, corners[1], 0xFFFFFFFF, 1, 0, 0, 0},
                   {lo, hi, 0, 1, corners[2], 0xFFFFFFFF, 0, 1, 1, 1},
                   {hi, hi, 0, 1, corners[3], 0xFFFFFFFF, 1, 1, 0, 1}};
    if (textured) {
      device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2);
      device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex));
    } else {
      struct Plain {
        float x, y, z, rhw;
        D3DCOLOR diffuse;
      } p[4];
      for (int i = 0; i < 4; ++i) p[i] = {v[i].x, v[i].y, 0, 1, v[i].diffuse};
      device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
      device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, p, sizeof(Plain));
    }
    device_->EndScene();
    device_->SetPixelShader(nullptr);
    std::vector<DWORD> pixels(kSize * kSize, 0);
    EXPECT_EQ(device_->GetRenderTargetData(target_, readback_), D3D_OK);
    D3DLOCKED_RECT r;
    if (readback_->LockRect(&r, nullptr, D3DLOCK_READONLY) == D3D_OK) {
      for (int y = 0; y < kSize; ++y) {
        std::memcpy(&pixels[y * kSize], static_cast<uint8_t*>(r.pBits) + y * r.Pitch, kSize * 4);
      }
      readback_->UnlockRect();
    }
    return pixels;
  }

  void Compare(const std::string& what, const StageCase& setup, const char* shaderName, bool textured) {
    IDirect3DPixelShader9* shader = Shader(shaderName);
    ASSERT_NE(shader, nullptr) << what;
    const std::vector<DWORD> fixed = Draw(setup, nullptr, textured);
    const std::vector<DWORD> shaded = Draw(setup, shader, textured);
    shader->Release();
    int distinct = 0;
    for (int i = 0; i < kSize * kSize; ++i) {
      ASSERT_NE(fixed[i], kSentinel) << what << ": the stage program drew nothing at " << i;
      ASSERT_NE(shaded[i], kSentinel) << what << ": the shader drew nothing at " << i;
      distinct += i == 0 || fixed[i] != fixed[i - 1];
      for (int c = 0; c < 32; c += 8) {
        const int a = static_cast<int>((fixed[i] >> c) & 0xFF);
        const int b = static_cast<int>((shaded[i] >> c) & 0xFF);
        if (a - b > 1 || b - a > 1) {
          ADD_FAILURE() << what << " (" << shaderName << "): pixel (" << i % kSize << ", " << i / kSize << ") stages "
                        << std::hex << fixed[i] << ", shader " << shaded[i];
          return;
        }
      }
    }
    EXPECT_GT(distinct, kSize) << what << ": the picture should vary";
  }

  HWND window_ = nullptr;
  IDirect3D9* d3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  IDirect3DSurface9* target_ = nullptr;
  IDirect3DSurface9* readback_ = nullptr;
  IDirect3DTexture9* draw_ = nullptr;
  IDirect3DTexture9* blend_ = nullptr;
  IDirect3DTexture9* white_ = nullptr;
};

TEST_F(BuiltinShaderPixels, EveryBuiltinProgramMakesAShaderObject) {
  char name[kShaderNameSize];
  for (int i = 0; i < kBuiltinPixelShaderCount; ++i) {
    MakeBuiltinPixelShaderName(name, i);
    IDirect3DPixelShader9* ps = Shader(name);
    ASSERT_NE(ps, nullptr) << name;
    ps->Release();
  }
  size_t size = 0;
  const uint8_t* bytes = GetModelVertexProgram(kBaseShaderVariant, kBaseShaderSlot, &size);
  ASSERT_NE(bytes, nullptr);
  std::vector<DWORD> code(size / 4);
  std::memcpy(code.data(), bytes, size);
  IDirect3DVertexShader9* vs = nullptr;
  EXPECT_EQ(device_->CreateVertexShader(code.data(), &vs), D3D_OK);
  if (vs != nullptr) vs->Release();
  bytes = GetModelPixelProgram(kBaseShaderVariant, kBaseShaderSlot, &size);
  ASSERT_NE(bytes, nullptr);
  code.assign(size / 4, 0);
  std::memcpy(code.data(), bytes, size);
  IDirect3DPixelShader9* ps = nullptr;
  EXPECT_EQ(device_->CreatePixelShader(code.data(), &ps), D3D_OK);
  if (ps != nullptr) ps->Release();
}

TEST_F(BuiltinShaderPixels, UntexturedShadersMatchTheirStagePrograms) {
  char name[kShaderNameSize];
  for (int t = 0; t < kNoTextureShaderCount; ++t) {
    MakeNoTextureShaderName(name, t);
    Compare("untextured type " + std::to_string(t), NoTextureProgram(t), name, false);
  }
}

TEST_F(BuiltinShaderPixels, BlendShadersMatchTheirStagePrograms) {
  char name[kShaderNameSize];
  for (int b = 0; b < 4; ++b) {
    for (int t = 0; t < 4; ++t) {
      for (int a = 0; a < 2; ++a) {
        MakeBlendShaderName(name, BlendShaderIndex(b, t, 0, a));
        const std::string what =
            "blend " + std::to_string(b) + " type " + std::to_string(t) + " alpha option " + std::to_string(a);
        if (b != 2) {
          Compare(what, ProgramFor(b, t, a, 96, 0), name, true);
          continue;
        }
        // The rule blend in each band of its border width, adding and subtracting.
        const int cases[][2] = {{128, 1}, {0, 0}, {100, 200}, {200, 200}, {40, 100}, {200, 100}, {20, 30}, {230, 30}};
        for (const auto& c : cases) {
          Compare(what + " threshold " + std::to_string(c[0]) + " border " + std::to_string(c[1]),
                  ProgramFor(b, t, a, c[0], c[1]), name, true);
        }
      }
    }
  }
}

}  // namespace
