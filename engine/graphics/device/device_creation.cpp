#include "engine/graphics/device/device_creation.h"

#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/system/screen_settings.h"
#include "engine/core/system/system_information.h"
#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_values.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/device/texture_formats.h"
#include "engine/graphics/device/vsync_timing.h"
#include "engine/graphics/device_hooks.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/softrender/softrender.h"

namespace {

const Direct3DCalls& Calls() { return *GetDirect3DCalls(); }
const GraphicsSystemCalls& System() { return *GetGraphicsSystemCalls(); }

bool HasShader20(uint32_t version) { return (version & 0xFFFF) >= 0x200; }

int NextPowerOfTwo(int value) {
  int power = 1;
  while (power < value) power <<= 1;
  return power;
}

// The back-buffer format of a full-screen device for the requested depth; 0 (logged)
// for a depth no back buffer has.
uint32_t FullScreenFormat(int colorBits) {
  if (colorBits == 32) return kFmtX8R8G8B8;
  if (colorBits == 16) {
    return Calls().getAdapterModeCount(g_Direct3D.d3d, kFmtR5G6B5) > 0 ? kFmtR5G6B5 : kFmtX1R5G5B5;
  }
  LogWrite("非対応のバックバッファービット深度が指定されました\n");
  return 0;
}

// Windowed, the screen takes the desktop's depth.
void FollowDesktopDepth(uint32_t desktopFormat) {
  if (desktopFormat == kFmtX8R8G8B8) {
    SetScreenColorDepth(32);
    SetMemImageDefaultColorType(kMemImageXrgb8);
  } else if (desktopFormat == kFmtR5G6B5 || desktopFormat == kFmtX1R5G5B5 || desktopFormat == kFmtA1R5G5B5) {
    SetScreenColorDepth(16);
  }
}

const char* BackBufferFormatName(uint32_t format) {
  switch (format) {
    case kFmtX8R8G8B8:
      return "X8R8G8B8";
    case kFmtR5G6B5:
      return "R5G6B5";
    case kFmtX1R5G5B5:
      return "X1R5G5B5";
    default:
      return nullptr;
  }
}

void LogCapabilities() {
  const DeviceCapabilitySet& caps = g_DeviceCapabilities;
  LogPrintf("一度に描画できるプリミティブの最大数:%d", caps.maxPrimitiveCount);
  LogPrintf("対応している最大頂点インデックス:%d", static_cast<int>(caps.caps.maxVertexIndex));
  LogPrintf("同時にレンダリングできるバッファの数:%d", caps.renderTargetCount);
  LogPrintf("最大テクスチャサイズ　幅:%d 高さ:%d", caps.maxTextureWidth, caps.maxTextureHeight);
  LogPrintf("テクスチャステージテンポラリレジスタ：%s", caps.stageTempRegister ? "使用可" : "使用不可");
  LogPrintf("減算合成のハードウェア対応：%s", caps.nativeSubtract ? "ネイティブ" : "エミュレート");
  if (g_Direct3DSettings.hardwareVertexProcessing) {
    LogPrintf("ハードウェア頂点シェーダーバージョンコード：%x", static_cast<unsigned>(caps.caps.vertexShaderVersion));
    LogWrite("エミュレーション頂点シェーダーバージョンコード：エミュレーション無し\n");
  } else {
    LogPrintf("ハードウェア頂点シェーダーバージョンコード：%x",
              static_cast<unsigned>(g_Direct3DSettings.adapterVertexShaderVersion));
    LogPrintf("エミュレーション頂点シェーダーバージョンコード：%x",
              static_cast<unsigned>(caps.caps.vertexShaderVersion));
  }
  LogPrintf("ピクセルシェーダーバージョンコード：%x", static_cast<unsigned>(caps.caps.pixelShaderVersion));
}

const DeviceVertexElement kDeclarationEnd = {0xFF, 0, kDeclUnused, 0, 0, 0};

const DeviceVertexElement k3DVertex[] = {
    {0, 0, kDeclFloat3, 0, kDeclUsagePosition, 0},
    {0, 12, kDeclFloat3, 0, kDeclUsageNormal, 0},
    {0, 24, kDeclColor, 0, kDeclUsageColor, 0},
    {0, 28, kDeclColor, 0, kDeclUsageColor, 1},
    {0, 32, kDeclFloat2, 0, kDeclUsageTexCoord, 0},
    {0, 40, kDeclFloat2, 0, kDeclUsageTexCoord, 1},
    kDeclarationEnd,
};

const DeviceVertexElement k3DShaderVertex[] = {
    {0, 0, kDeclFloat3, 0, kDeclUsagePosition, 0},  {0, 12, kDeclFloat4, 0, kDeclUsagePosition, 1},
    {0, 28, kDeclFloat3, 0, kDeclUsageNormal, 0},   {0, 40, kDeclFloat3, 0, kDeclUsageTangent, 0},
    {0, 52, kDeclFloat3, 0, kDeclUsageBinormal, 0}, {0, 64, kDeclColor, 0, kDeclUsageColor, 0},
    {0, 68, kDeclColor, 0, kDeclUsageColor, 1},     {0, 72, kDeclFloat2, 0, kDeclUsageTexCoord, 0},
    {0, 80, kDeclFloat2, 0, kDeclUsageTexCoord, 1}, kDeclarationEnd,
};

}  // namespace

int LoadD3D9Library() {
  if (g_Direct3D.module != nullptr) return 0;
  g_Direct3D.module = Calls().loadLibrary();
  if (g_Direct3D.module == nullptr) {
    LogWrite("d3d9.dll の読み込みに失敗しました\n");
    return -1;
  }
  return 0;
}

void FreeD3D9Library() {
  if (g_Direct3D.module == nullptr) return;
  LogWrite("Direct3D9 DLL の解放 1\n");
  Calls().freeLibrary(g_Direct3D.module);
  g_Direct3D.module = nullptr;
}

int CreateDirectDrawObject() {
  ReleaseDirectDrawObject();
  LogWrite("DirectDraw オブジェクトの取得を行います....  ");
  void* directDraw = nullptr;
  if (Calls().createDirectDraw(&directDraw) < 0 || directDraw == nullptr) {
    LogWrite("オブジェクトの取得に失敗しました\n");
    return -1;
  }
  LogWrite("成功\n");
  LogWrite("引き続き初期化処理... ");
  if (Calls().directDrawInitialize(directDraw) < 0) {
    LogWrite("DirectDrawオブジェクトの初期化に失敗しました\n");
    ReleaseComObject(directDraw);
    return -1;
  }
  LogWrite("初期化に成功しました\n");
  Calls().directDrawSetCooperativeLevel(directDraw);
  g_Direct3D.directDraw = directDraw;
  return 0;
}

void ReleaseDirectDrawObject() { ReleaseAndClear(&g_Direct3D.directDraw); }

int CreateD3DObject() {
  ReleaseDirect3D();
  if (!g_Direct3DSettings.exForbidden) {
    LogWrite("IDirect3D9Ex オブジェクトを取得します.... ");
    void* entry = Calls().findEntry(g_Direct3D.module, "Direct3DCreate9Ex");
    void* object = nullptr;
    if (entry != nullptr && Calls().callCreate9Ex(entry, kD3DSdkVersion, &object) >= 0 && object != nullptr) {
      g_Direct3D.d3d = object;
      g_Direct3D.d3dEx = object;
    }
  }
  if (g_Direct3D.d3d == nullptr) {
    LogWrite("IDirect3D9 オブジェクトを取得します.... ");
    void* entry = Calls().findEntry(g_Direct3D.module, "Direct3DCreate9");
    if (entry == nullptr) {
      LogWrite("Direct3DCreate9 APIのアドレス取得に失敗しました\n");
      return -1;
    }
    g_Direct3D.d3d = Calls().callCreate9(entry, kD3DSdkVersion);
    if (g_Direct3D.d3d == nullptr) {
      LogWrite("IDirect3D9 オブジェクトの取得に失敗しました\n");
      return -1;
    }
  }
  LogWrite("成功\n");
  return 0;
}

void ReleaseDirect3D() {
  ReleaseAndClear(&g_Direct3D.d3d);
  g_Direct3D.d3dEx = nullptr;
}

int CreateD3DDevice() {
  int width = 0;
  int height = 0;
  GetMainScreenSize(&width, &height);
  DevicePresentSettings settings = {};
  settings.width = static_cast<uint32_t>(width);
  settings.height = static_cast<uint32_t>(height);
  settings.presentationInterval = IsVSyncWaitEnabled() ? kPresentIntervalOne : kPresentIntervalImmediate;

  if (System().isWindowed()) {
    uint32_t desktopFormat = kFmtUnknown;
    Calls().getAdapterDisplayFormat(g_Direct3D.d3d, &desktopFormat);
    settings.backBufferFormat = desktopFormat;
    settings.windowed = 1;
    FollowDesktopDepth(desktopFormat);
    System().enableDesktopComposition(1);
  } else {
    settings.backBufferFormat = FullScreenFormat(GetScreenColorDepth());
    if (settings.backBufferFormat == 0) return -1;
    // The low-resolution modes have had the display changed already and draw into a
    // window over it.
    const bool doubled = GetLowResolutionMode() || IsDoubled320x240Mode();
    if (GetOsVersionCode() >= kOsWindowsVista && doubled) {
      settings.windowed = 1;
    } else {
      settings.windowed = 0;
      settings.refreshRate = static_cast<uint32_t>(GetScreenRefreshRate());
      System().enableDesktopComposition(0);
      if (System().hasDesktopCompositionSwitch()) LogWrite("Desktop Window Manager を無効にしました\n");
    }
  }

  DeviceCaps adapter = {};
  Direct3DGetDeviceCaps(&adapter);
  g_Direct3DSettings.adapterVertexShaderVersion = adapter.vertexShaderVersion;
  const bool shaders20 = HasShader20(adapter.vertexShaderVersion) && HasShader20(adapter.pixelShaderVersion);
  uint32_t behaviour = shaders20 ? kCreateMixedVertexProcessing : kCreateSoftwareVertexProcessing;

  const int ex = g_Direct3D.d3dEx != nullptr ? 1 : 0;
  LogWrite(ex ? "IDirect3DDevice9Ex オブジェクトを取得します.... " : "IDirect3DDevice9 オブジェクトを取得します.... ");
  void* device = nullptr;
  if (Calls().createDevice(g_Direct3D.d3d, ex, &settings, behaviour, &device) < 0 || device == nullptr) {
    behaviour = kCreateSoftwareVertexProcessing;
    device = nullptr;
    if (Calls().createDevice(g_Direct3D.d3d, ex, &settings, behaviour, &device) < 0 || device == nullptr) {
      if (ex) {
        g_Direct3DSettings.exForbidden = 1;
        LogWrite("Direct3DDevice9Ex の作成に失敗しました\n");
        return -2;
      }
      LogWrite("Direct3DDevice9 の作成に失敗しました\n");
      return -1;
    }
  }
  g_Direct3D.device = device;
  if (ex) {
    g_Direct3D.deviceEx = device;
    Calls().setMaximumFrameLatency(device, 1);
  }
  g_Direct3DSettings.hardwareVertexProcessing = behaviour == kCreateMixedVertexProcessing ? 1 : 0;
  LogWrite(g_Direct3DSettings.hardwareVertexProcessing ? "ハードウエア頂点演算を使用します\n"
                                                       : "ソフトウエア頂点演算を使用します\n");

  DeviceSetRenderState(kRsZEnable, 1);
  // Both buffers of the swap chain start black.
  for (int i = 0; i < 3; ++i) {
    DeviceClear(0, nullptr, kClearTarget, 0, 1.0f, 0);
    DevicePresent(nullptr, nullptr);
  }
  DeviceClear(0, nullptr, kClearTarget, 0, 1.0f, 0);
  Calls().getSwapChain(device, 0, &g_Direct3D.swapChain);
  return 0;
}

void ReleaseD3DDevice() {
  ReleaseAndClear(&g_Direct3D.swapChain);
  if (g_Direct3D.device != nullptr) {
    LogWrite("Direct3DDevice9 の解放 2\n");
    ReleaseAndClear(&g_Direct3D.device);
  }
  g_Direct3D.deviceEx = nullptr;
}

void ReleaseDeviceSurfaces() {
  ReleaseAndClear(&g_Direct3D.zBuffer);
  ReleaseAndClear(&g_Direct3D.subBackBuffer);
  ReleaseAndClear(&g_Direct3D.backBuffer);
  ReleaseAndClear(&g_Direct3D.brightnessTexture);
}

int SetupDevice() {
  if (g_Direct3D.d3d == nullptr) return -1;
  ReleaseDeviceSurfaces();
  ReleaseD3DDevice();
  g_Direct3D.sceneOpen = 0;

  const int created = CreateD3DDevice();
  if (created < 0) return created;

  MeasureVSyncInterval();
  GetDeviceHooks().clearShaderSelection();
  if (DeviceGetBackBuffer(0, 0, &g_Direct3D.backBuffer) < 0 || g_Direct3D.backBuffer == nullptr) {
    LogWrite("バックバッファの取得に失敗しました\n");
    return -1;
  }
  LogWrite("成功\n");

  SurfaceDescription backBuffer = {};
  SurfaceGetDesc(g_Direct3D.backBuffer, &backBuffer);
  DeviceCaps caps = {};
  DeviceGetDeviceCaps(&caps);
  DeriveDeviceCapabilities(caps, backBuffer.format, &g_DeviceCapabilities);
  g_Direct3DSettings.vertexShader20 = HasShader20(caps.vertexShaderVersion) ? 1 : 0;
  g_Direct3DSettings.pixelShader20 = HasShader20(caps.pixelShaderVersion) ? 1 : 0;

  AdapterIdentity identity = {};
  Direct3DGetAdapterIdentifier(&identity);
  identity.driver[kAdapterTextSize - 1] = 0;
  identity.description[kAdapterTextSize - 1] = 0;
  LogPrintf("Driver:%s  Description:%s", identity.driver, identity.description);

  const char* name = BackBufferFormatName(backBuffer.format);
  if (name != nullptr) {
    LogPrintf("画面のフォーマットは %s です", name);
  } else {
    LogPrintf("バックバッファが対応していないフォーマット %d です", static_cast<int>(backBuffer.format));
  }

  if (ChooseTextureFormats(backBuffer.format, GetScreenColorDepth()) != 0) return -1;
  LogCapabilities();
  MeasureBackBufferReads();
  return 0;
}

int CreateZBuffer() {
  if (!HasD3DDevice()) return -1;
  ReleaseAndClear(&g_Direct3D.zBuffer);
  LogWrite("Ｚバッファを作成します.... ");
  int width = 0;
  int height = 0;
  GetMainScreenSize(&width, &height);
  void* zBuffer = nullptr;
  if (DeviceCreateDepthStencilSurface(static_cast<uint32_t>(NextPowerOfTwo(width)),
                                      static_cast<uint32_t>(NextPowerOfTwo(height)),
                                      g_TextureFormats[kTextureFormatZBuffer], 0, 0, 1, &zBuffer) < 0 ||
      zBuffer == nullptr) {
    LogWrite("Ｚバッファの作成に失敗しました\n");
    return -1;
  }
  g_Direct3D.zBuffer = zBuffer;
  DeviceSetDepthStencilSurface(zBuffer);
  DeviceClear(0, nullptr, kClearZBuffer, 0, 1.0f, 0);
  LogWrite("成功\n");
  return 0;
}

int AllocateSubBackBuffer() {
  if (!HasD3DDevice()) return -1;
  ReleaseAndClear(&g_Direct3D.subBackBuffer);
  int width = 0;
  int height = 0;
  GetMainScreenSize(&width, &height);
  void* surface = nullptr;
  if (DeviceCreateRenderTarget(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                               g_DeviceCapabilities.backBufferFormat, 0, 0, 0, &surface) < 0 ||
      surface == nullptr) {
    LogWrite("サブバックバッファの作成に失敗しました\n");
    return -1;
  }
  g_Direct3D.subBackBuffer = surface;
  return 0;
}

int BuildVertexLayouts() {
  ReleaseVertexLayouts();
  if (!HasD3DDevice()) return -1;
  if (DeviceCreateVertexDeclaration(k3DVertex, &g_Direct3D.declarations[0]) < 0 ||
      DeviceCreateVertexDeclaration(k3DShaderVertex, &g_Direct3D.declarations[1]) < 0) {
    LogWrite("頂点宣言の作成に失敗しました\n");
    ReleaseVertexLayouts();
    return -1;
  }
  return 0;
}

void ReleaseVertexLayouts() {
  if (!HasD3DDevice()) return;
  FlushVertexBatch(0);
  DeviceSetVertexShader(nullptr);
  DeviceSetPixelShader(nullptr);
  g_DeviceState.vertexShader = nullptr;
  g_DeviceState.pixelShader = nullptr;
  g_DeviceState.builtinPixelShaderSet = 0;
  GetDeviceHooks().clearShaderSelection();
  ReleaseAndClear(&g_Direct3D.declarations[0]);
  ReleaseAndClear(&g_Direct3D.declarations[1]);
  ForgetBatchVertexFormat();
}
