#include "engine/graphics/device/device_creation.h"

#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/system/screen_settings.h"
#include "engine/core/system/system_information.h"
#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/device/texture_formats.h"
#include "engine/graphics/device/vsync_timing.h"
#include "engine/graphics/state/direct3d_values.h"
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
    return Calls().getAdapterModeCount(Graphics().direct3d.d3d, kFmtR5G6B5) > 0 ? kFmtR5G6B5 : kFmtX1R5G5B5;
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
  const DeviceCapabilitySet& caps = Graphics().capabilities;
  LogPrintf("一度に描画できるプリミティブの最大数:%d", caps.maxPrimitiveCount);
  LogPrintf("対応している最大頂点インデックス:%d", static_cast<int>(caps.caps.maxVertexIndex));
  LogPrintf("同時にレンダリングできるバッファの数:%d", caps.renderTargetCount);
  LogPrintf("最大テクスチャサイズ　幅:%d 高さ:%d", caps.maxTextureWidth, caps.maxTextureHeight);
  LogPrintf("テクスチャステージテンポラリレジスタ：%s", caps.stageTempRegister ? "使用可" : "使用不可");
  LogPrintf("減算合成のハードウェア対応：%s", caps.nativeSubtract ? "ネイティブ" : "エミュレート");
  if (Graphics().direct3dSettings.hardwareVertexProcessing) {
    LogPrintf("ハードウェア頂点シェーダーバージョンコード：%x", static_cast<unsigned>(caps.caps.vertexShaderVersion));
    LogWrite("エミュレーション頂点シェーダーバージョンコード：エミュレーション無し\n");
  } else {
    LogPrintf("ハードウェア頂点シェーダーバージョンコード：%x",
              static_cast<unsigned>(Graphics().direct3dSettings.adapterVertexShaderVersion));
    LogPrintf("エミュレーション頂点シェーダーバージョンコード：%x",
              static_cast<unsigned>(caps.caps.vertexShaderVersion));
  }
  LogPrintf("ピクセルシェーダーバージョンコード：%x", static_cast<unsigned>(caps.caps.pixelShaderVersion));
}

}  // namespace

int LoadD3D9Library() {
  if (Graphics().direct3d.module != nullptr) return 0;
  Graphics().direct3d.module = Calls().loadLibrary();
  if (Graphics().direct3d.module == nullptr) {
    LogWrite("d3d9.dll の読み込みに失敗しました\n");
    return -1;
  }
  return 0;
}

void FreeD3D9Library() {
  if (Graphics().direct3d.module == nullptr) return;
  LogWrite("Direct3D9 DLL の解放 1\n");
  Calls().freeLibrary(Graphics().direct3d.module);
  Graphics().direct3d.module = nullptr;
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
  Graphics().direct3d.directDraw = directDraw;
  return 0;
}

void ReleaseDirectDrawObject() { ReleaseAndClear(&Graphics().direct3d.directDraw); }

int CreateD3DObject() {
  ReleaseDirect3D();
  if (!Graphics().direct3dSettings.exForbidden) {
    LogWrite("IDirect3D9Ex オブジェクトを取得します.... ");
    void* entry = Calls().findEntry(Graphics().direct3d.module, "Direct3DCreate9Ex");
    void* object = nullptr;
    if (entry != nullptr && Calls().callCreate9Ex(entry, kD3DSdkVersion, &object) >= 0 && object != nullptr) {
      Graphics().direct3d.d3d = object;
      Graphics().direct3d.d3dEx = object;
    }
  }
  if (Graphics().direct3d.d3d == nullptr) {
    LogWrite("IDirect3D9 オブジェクトを取得します.... ");
    void* entry = Calls().findEntry(Graphics().direct3d.module, "Direct3DCreate9");
    if (entry == nullptr) {
      LogWrite("Direct3DCreate9 APIのアドレス取得に失敗しました\n");
      return -1;
    }
    Graphics().direct3d.d3d = Calls().callCreate9(entry, kD3DSdkVersion);
    if (Graphics().direct3d.d3d == nullptr) {
      LogWrite("IDirect3D9 オブジェクトの取得に失敗しました\n");
      return -1;
    }
  }
  LogWrite("成功\n");
  return 0;
}

void ReleaseDirect3D() {
  ReleaseAndClear(&Graphics().direct3d.d3d);
  Graphics().direct3d.d3dEx = nullptr;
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
    Calls().getAdapterDisplayFormat(Graphics().direct3d.d3d, &desktopFormat);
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
  Graphics().direct3dSettings.adapterVertexShaderVersion = adapter.vertexShaderVersion;
  const bool shaders20 = HasShader20(adapter.vertexShaderVersion) && HasShader20(adapter.pixelShaderVersion);
  uint32_t behaviour = shaders20 ? kCreateMixedVertexProcessing : kCreateSoftwareVertexProcessing;

  const int ex = Graphics().direct3d.d3dEx != nullptr ? 1 : 0;
  LogWrite(ex ? "IDirect3DDevice9Ex オブジェクトを取得します.... " : "IDirect3DDevice9 オブジェクトを取得します.... ");
  void* device = nullptr;
  if (Calls().createDevice(Graphics().direct3d.d3d, ex, &settings, behaviour, &device) < 0 || device == nullptr) {
    behaviour = kCreateSoftwareVertexProcessing;
    device = nullptr;
    if (Calls().createDevice(Graphics().direct3d.d3d, ex, &settings, behaviour, &device) < 0 || device == nullptr) {
      if (ex) {
        Graphics().direct3dSettings.exForbidden = 1;
        LogWrite("Direct3DDevice9Ex の作成に失敗しました\n");
        return -2;
      }
      LogWrite("Direct3DDevice9 の作成に失敗しました\n");
      return -1;
    }
  }
  Graphics().direct3d.device = device;
  if (ex) {
    Graphics().direct3d.deviceEx = device;
    Calls().setMaximumFrameLatency(device, 1);
  }
  Graphics().direct3dSettings.hardwareVertexProcessing = behaviour == kCreateMixedVertexProcessing ? 1 : 0;
  LogWrite(Graphics().direct3dSettings.hardwareVertexProcessing ? "ハードウエア頂点演算を使用します\n"
                                                                : "ソフトウエア頂点演算を使用します\n");

  DeviceSetRenderState(kRsZEnable, 1);
  // Both buffers of the swap chain start black.
  for (int i = 0; i < 3; ++i) {
    DeviceClear(0, nullptr, kClearTarget, 0, 1.0f, 0);
    DevicePresent(nullptr, nullptr);
  }
  DeviceClear(0, nullptr, kClearTarget, 0, 1.0f, 0);
  Calls().getSwapChain(device, 0, &Graphics().direct3d.swapChain);
  return 0;
}

void ReleaseD3DDevice() {
  ReleaseAndClear(&Graphics().direct3d.swapChain);
  if (Graphics().direct3d.device != nullptr) {
    LogWrite("Direct3DDevice9 の解放 2\n");
    ReleaseAndClear(&Graphics().direct3d.device);
  }
  Graphics().direct3d.deviceEx = nullptr;
}

void ReleaseDeviceSurfaces() {
  ReleaseAndClear(&Graphics().direct3d.zBuffer);
  ReleaseAndClear(&Graphics().direct3d.subBackBuffer);
  ReleaseAndClear(&Graphics().direct3d.backBuffer);
  ReleaseAndClear(&Graphics().direct3d.brightnessTexture);
}

int SetupDevice() {
  if (Graphics().direct3d.d3d == nullptr) return -1;
  ReleaseDeviceSurfaces();
  ReleaseD3DDevice();
  Graphics().direct3d.sceneOpen = 0;

  const int created = CreateD3DDevice();
  if (created < 0) return created;

  // Times nothing while DirectDraw is not there yet (the first start leaves it for its
  // first frames, which time the blank once they take it).
  MeasureVSyncInterval();
  if (DeviceGetBackBuffer(0, 0, &Graphics().direct3d.backBuffer) < 0 || Graphics().direct3d.backBuffer == nullptr) {
    LogWrite("バックバッファの取得に失敗しました\n");
    return -1;
  }
  LogWrite("成功\n");

  SurfaceDescription backBuffer = {};
  SurfaceGetDesc(Graphics().direct3d.backBuffer, &backBuffer);
  DeviceCaps caps = {};
  DeviceGetDeviceCaps(&caps);
  DeriveDeviceCapabilities(caps, backBuffer.format, &Graphics().capabilities);
  Graphics().direct3dSettings.vertexShader20 = HasShader20(caps.vertexShaderVersion) ? 1 : 0;
  Graphics().direct3dSettings.pixelShader20 = HasShader20(caps.pixelShaderVersion) ? 1 : 0;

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
  ReleaseAndClear(&Graphics().direct3d.zBuffer);
  LogWrite("Ｚバッファを作成します.... ");
  int width = 0;
  int height = 0;
  GetMainScreenSize(&width, &height);
  void* zBuffer = nullptr;
  if (DeviceCreateDepthStencilSurface(static_cast<uint32_t>(NextPowerOfTwo(width)),
                                      static_cast<uint32_t>(NextPowerOfTwo(height)),
                                      Graphics().textureFormats[kTextureFormatZBuffer], 0, 0, 1, &zBuffer) < 0 ||
      zBuffer == nullptr) {
    LogWrite("Ｚバッファの作成に失敗しました\n");
    return -1;
  }
  Graphics().direct3d.zBuffer = zBuffer;
  DeviceSetDepthStencilSurface(zBuffer);
  DeviceClear(0, nullptr, kClearZBuffer, 0, 1.0f, 0);
  LogWrite("成功\n");
  return 0;
}

int AllocateSubBackBuffer() {
  if (!HasD3DDevice()) return -1;
  ReleaseAndClear(&Graphics().direct3d.subBackBuffer);
  int width = 0;
  int height = 0;
  GetMainScreenSize(&width, &height);
  void* surface = nullptr;
  if (DeviceCreateRenderTarget(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                               Graphics().capabilities.backBufferFormat, 0, 0, 0, &surface) < 0 ||
      surface == nullptr) {
    LogWrite("サブバックバッファの作成に失敗しました\n");
    return -1;
  }
  Graphics().direct3d.subBackBuffer = surface;
  return 0;
}
