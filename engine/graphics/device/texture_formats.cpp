#include "engine/graphics/device/texture_formats.h"

#include "engine/core/base/log.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/state/direct3d_values.h"

namespace {

const int kMaxCandidates = 4;
// What a role holds when none of its candidates is usable.
const int kFatal = -1;
const int kNone = -2;

struct FormatRole {
  const char* word;  // the role's word in its log line
  uint32_t usage;
  uint32_t candidates[kMaxCandidates];  // first usable wins; 0 ends the list
  int fallback;                         // an earlier index, kFatal or kNone
  const char* fatalText;
};

// Indices 0..24; index 11 puts the back buffer's own 16-bit layout first (see below).
const FormatRole kRoles[25] = {
    {"16bit ", 0, {kFmtR5G6B5, kFmtX1R5G5B5}, kFatal, "使用できる 16bit カラーフォーマットが見つかりませんでした\n"},
    {"32bit ", 0, {kFmtX8R8G8B8}, kTextureFormat16, nullptr},
    {"アルファ付き 16bit ",
     0,
     {kFmtA4R4G4B4, kFmtA8R8G8B8},
     kFatal,
     "使用できるアルファ付き 16bit カラーフォーマットが見つかりませんでした\n"},
    {"アルファ付き 32bit ",
     0,
     {kFmtA8R8G8B8, kFmtA4R4G4B4},
     kFatal,
     "使用できるアルファ付き 32bit カラーフォーマットが見つかりませんでした\n"},
    {"アルファテスト用 16bit ",
     0,
     {kFmtA1R5G5B5, kFmtA8R8G8B8, kFmtA4R4G4B4},
     kFatal,
     "使用できるアルファテスト用 16bit カラーフォーマットが見つかりませんでした\n"},
    {"アルファテスト用 32bit ",
     0,
     {kFmtA8R8G8B8, kFmtA1R5G5B5, kFmtA4R4G4B4},
     kFatal,
     "使用できるアルファテスト用 32bit カラーフォーマットが見つかりませんでした\n"},
    {"１", 0, {kFmtDxt1}, kTextureFormatAlphaTest16, nullptr},
    {"２", 0, {kFmtDxt2}, kTextureFormatAlpha32, nullptr},
    {"３", 0, {kFmtDxt3}, kTextureFormatAlpha32, nullptr},
    {"４", 0, {kFmtDxt4}, kTextureFormatAlpha32, nullptr},
    {"５", 0, {kFmtDxt5}, kTextureFormatAlpha32, nullptr},
    {"描画用 16bit ", kUsageRenderTarget, {kFmtX1R5G5B5, kFmtR5G6B5, kFmtX8R8G8B8}, kNone, nullptr},
    {"描画用 32bit ", kUsageRenderTarget, {kFmtX8R8G8B8, kFmtR5G6B5, kFmtX1R5G5B5}, kNone, nullptr},
    {"描画用アルファ付き 32bit ", kUsageRenderTarget, {kFmtA8R8G8B8, kFmtA4R4G4B4}, kNone, nullptr},
    {"描画用ABGR整数16ビット型", kUsageRenderTarget, {kFmtA16B16G16R16}, kNone, nullptr},
    {"描画用ABGR浮動小数点16ビット型", kUsageRenderTarget, {kFmtA16B16G16R16F}, kNone, nullptr},
    {"描画用ABGR浮動小数点32ビット型", kUsageRenderTarget, {kFmtA32B32G32R32F, kFmtA16B16G16R16F}, kNone, nullptr},
    {"描画用１チャンネル整数8ビット型", kUsageRenderTarget, {kFmtL8, kFmtA8L8, kFmtA8R8G8B8}, kNone, nullptr},
    {"描画用１チャンネル整数16ビット型", kUsageRenderTarget, {kFmtL16, kFmtG16R16, kFmtA16B16G16R16}, kNone, nullptr},
    {"描画用１チャンネル浮動小数点16ビット型",
     kUsageRenderTarget,
     {kFmtR16F, kFmtG16R16F, kFmtA16B16G16R16F, kFmtA32B32G32R32F},
     kNone,
     nullptr},
    {"描画用１チャンネル浮動小数点32ビット型",
     kUsageRenderTarget,
     {kFmtR32F, kFmtG32R32F, kFmtA32B32G32R32F, kFmtA16B16G16R16F},
     kNone,
     nullptr},
    {"描画用２チャンネル整数8ビット型", kUsageRenderTarget, {kFmtA8L8, kFmtA8R8G8B8}, kNone, nullptr},
    {"描画用２チャンネル整数16ビット型", kUsageRenderTarget, {kFmtG16R16, kFmtA16B16G16R16}, kNone, nullptr},
    {"描画用２チャンネル浮動小数点16ビット型",
     kUsageRenderTarget,
     {kFmtG16R16F, kFmtA16B16G16R16F, kFmtA32B32G32R32F},
     kNone,
     nullptr},
    {"描画用２チャンネル浮動小数点32ビット型",
     kUsageRenderTarget,
     {kFmtG32R32F, kFmtA32B32G32R32F, kFmtA16B16G16R16F},
     kNone,
     nullptr},
};

const uint32_t kZCandidates[] = {kFmtD16, kFmtD24X8, kFmtD32};

bool IsDxtIndex(int index) { return index >= kTextureFormatDxt1 && index <= kTextureFormatDxt5; }

uint32_t FirstUsable(uint32_t backBufferFormat, uint32_t usage, const uint32_t* candidates) {
  for (int i = 0; i < kMaxCandidates && candidates[i] != 0; ++i) {
    if (Direct3DCheckDeviceFormat(backBufferFormat, usage, kRtypeTexture, candidates[i]) >= 0) return candidates[i];
  }
  return 0;
}

}  // namespace

const char* Direct3DFormatName(uint32_t format) {
  switch (format) {
    case kFmtR8G8B8:
      return "D3DFMT_R8G8B8";
    case kFmtA8R8G8B8:
      return "D3DFMT_A8R8G8B8";
    case kFmtX8R8G8B8:
      return "D3DFMT_X8R8G8B8";
    case kFmtR5G6B5:
      return "D3DFMT_R5G6B5";
    case kFmtX1R5G5B5:
      return "D3DFMT_X1R5G5B5";
    case kFmtA1R5G5B5:
      return "D3DFMT_A1R5G5B5";
    case kFmtA4R4G4B4:
      return "D3DFMT_A4R4G4B4";
    case kFmtG16R16:
      return "D3DFMT_G16R16";
    case kFmtA16B16G16R16:
      return "D3DFMT_A16B16G16R16";
    case kFmtL8:
      return "D3DFMT_L8";
    case kFmtA8L8:
      return "D3DFMT_A8L8";
    case kFmtL16:
      return "D3DFMT_L16";
    case kFmtR16F:
      return "D3DFMT_R16F";
    case kFmtG16R16F:
      return "D3DFMT_G16R16F";
    case kFmtA16B16G16R16F:
      return "D3DFMT_A16B16G16R16F";
    case kFmtR32F:
      return "D3DFMT_R32F";
    case kFmtG32R32F:
      return "D3DFMT_G32R32F";
    case kFmtA32B32G32R32F:
      return "D3DFMT_A32B32G32R32F";
    case kFmtDxt1:
      return "D3DFMT_DXT1";
    case kFmtDxt2:
      return "D3DFMT_DXT2";
    case kFmtDxt3:
      return "D3DFMT_DXT3";
    case kFmtDxt4:
      return "D3DFMT_DXT4";
    case kFmtDxt5:
      return "D3DFMT_DXT5";
    case kFmtD16:
      return "D3DFMT_D16";
    case kFmtD24X8:
      return "D3DFMT_D24X8";
    case kFmtD32:
      return "D3DFMT_D32";
    default:
      return "";
  }
}

int ChooseTextureFormats(uint32_t backBufferFormat, int colorBits) {
  for (uint32_t& format : Graphics().textureFormats) format = 0;

  for (uint32_t candidate : kZCandidates) {
    if (Direct3DCheckDepthStencilMatch(backBufferFormat, backBufferFormat, candidate) >= 0) {
      Graphics().textureFormats[kTextureFormatZBuffer] = candidate;
      break;
    }
  }
  if (Graphics().textureFormats[kTextureFormatZBuffer] == 0) {
    LogWrite("使用できる Zバッファフォーマットが見つかりませんでした\n");
    return -1;
  }
  LogPrintf("Ｚバッファのフォーマットは %s です", Direct3DFormatName(Graphics().textureFormats[kTextureFormatZBuffer]));

  for (int index = 0; index < 25; ++index) {
    const FormatRole& role = kRoles[index];
    uint32_t candidates[kMaxCandidates];
    for (int i = 0; i < kMaxCandidates; ++i) candidates[i] = role.candidates[i];
    if (index == kTextureFormatDrawable16 && backBufferFormat == kFmtR5G6B5) {
      candidates[0] = kFmtR5G6B5;
      candidates[1] = kFmtX1R5G5B5;
    }
    uint32_t chosen = FirstUsable(backBufferFormat, role.usage, candidates);

    if (IsDxtIndex(index)) {
      if (chosen != 0) {
        LogPrintf("ＤＸＴ%sテクスチャフォーマットは%s です", role.word, Direct3DFormatName(chosen));
      } else {
        LogPrintf("ＤＸＴ%sテクスチャフォーマットは使えません", role.word);
      }
    }
    if (chosen == 0) {
      if (role.fallback == kFatal) {
        LogWrite(role.fatalText);
        return -1;
      }
      if (role.fallback == kNone) {
        LogWriteF("使用できる%sカラーフォーマットがありませんでした\n", role.word);
        continue;
      }
      chosen = Graphics().textureFormats[role.fallback];
    }
    Graphics().textureFormats[index] = chosen;
    if (!IsDxtIndex(index)) LogPrintf("%sカラーフォーマットは %s です", role.word, Direct3DFormatName(chosen));
  }

  Graphics().textureFormats[kTextureFormatDrawableScreen] =
      Graphics().textureFormats[colorBits == 32 ? kTextureFormatDrawable32 : kTextureFormatDrawable16];
  Graphics().textureFormats[kTextureFormatAlphaTestScreen] =
      Graphics().textureFormats[colorBits == 32 ? kTextureFormatAlphaTest32 : kTextureFormatAlphaTest16];
  return 0;
}
