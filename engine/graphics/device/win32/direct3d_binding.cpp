// The Direct3D calls bound to d3d9.dll (loaded by name), DirectDraw 7 (made through COM)
// and the library's window. Each function forwards to one method of the object it is
// given; the plain values and records of the seam are checked against the SDK here.
#include "engine/core/base/win32/system_dll_table.h"

#include <d3d9.h>
#include <ddraw.h>

#include <cstddef>

#include "engine/core/base/clock.h"
#include "engine/core/base/engine_status.h"
#include "engine/core/system/win32/main_window.h"
#include "engine/core/system/window.h"
#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/device/win32/direct3d_early.h"
#include "engine/graphics/device/win32/direct_draw_worker.h"
#include "engine/graphics/state/direct3d_values.h"

// The plain values are the SDK's.
constexpr bool Same(uint32_t ours, uint32_t sdk) { return ours == sdk; }
static_assert(Same(kD3DErrNotAvailable, D3DERR_NOTAVAILABLE) && Same(kD3DErrInvalidCall, D3DERR_INVALIDCALL) &&
                  Same(kD3DErrDeviceLost, D3DERR_DEVICELOST) && Same(kD3DErrDeviceNotReset, D3DERR_DEVICENOTRESET),
              "results");
static_assert(Same(kD3DSdkVersion, D3D_SDK_VERSION), "SDK version");
static_assert(Same(kFmtR8G8B8, D3DFMT_R8G8B8) && Same(kFmtA8R8G8B8, D3DFMT_A8R8G8B8) &&
                  Same(kFmtX8R8G8B8, D3DFMT_X8R8G8B8) && Same(kFmtR5G6B5, D3DFMT_R5G6B5) &&
                  Same(kFmtX1R5G5B5, D3DFMT_X1R5G5B5) && Same(kFmtA1R5G5B5, D3DFMT_A1R5G5B5) &&
                  Same(kFmtA4R4G4B4, D3DFMT_A4R4G4B4) && Same(kFmtR3G3B2, D3DFMT_R3G3B2) && Same(kFmtA8, D3DFMT_A8) &&
                  Same(kFmtA8R3G3B2, D3DFMT_A8R3G3B2) && Same(kFmtX4R4G4B4, D3DFMT_X4R4G4B4) &&
                  Same(kFmtA2B10G10R10, D3DFMT_A2B10G10R10) && Same(kFmtA8B8G8R8, D3DFMT_A8B8G8R8) &&
                  Same(kFmtX8B8G8R8, D3DFMT_X8B8G8R8) && Same(kFmtG16R16, D3DFMT_G16R16) &&
                  Same(kFmtA2R10G10B10, D3DFMT_A2R10G10B10) && Same(kFmtA16B16G16R16, D3DFMT_A16B16G16R16) &&
                  Same(kFmtL8, D3DFMT_L8) && Same(kFmtA8L8, D3DFMT_A8L8) && Same(kFmtV8U8, D3DFMT_V8U8) &&
                  Same(kFmtD32, D3DFMT_D32) && Same(kFmtD24X8, D3DFMT_D24X8) && Same(kFmtD16, D3DFMT_D16) &&
                  Same(kFmtL16, D3DFMT_L16) && Same(kFmtIndex16, D3DFMT_INDEX16) && Same(kFmtIndex32, D3DFMT_INDEX32) &&
                  Same(kFmtR16F, D3DFMT_R16F) && Same(kFmtG16R16F, D3DFMT_G16R16F) &&
                  Same(kFmtA16B16G16R16F, D3DFMT_A16B16G16R16F) && Same(kFmtR32F, D3DFMT_R32F) &&
                  Same(kFmtG32R32F, D3DFMT_G32R32F) && Same(kFmtA32B32G32R32F, D3DFMT_A32B32G32R32F) &&
                  Same(kFmtDxt1, D3DFMT_DXT1) && Same(kFmtDxt2, D3DFMT_DXT2) && Same(kFmtDxt3, D3DFMT_DXT3) &&
                  Same(kFmtDxt4, D3DFMT_DXT4) && Same(kFmtDxt5, D3DFMT_DXT5),
              "formats");
static_assert(Same(kRsZEnable, D3DRS_ZENABLE) && Same(kRsFillMode, D3DRS_FILLMODE) &&
                  Same(kRsShadeMode, D3DRS_SHADEMODE) && Same(kRsZWriteEnable, D3DRS_ZWRITEENABLE) &&
                  Same(kRsAlphaTestEnable, D3DRS_ALPHATESTENABLE) && Same(kRsSrcBlend, D3DRS_SRCBLEND) &&
                  Same(kRsDestBlend, D3DRS_DESTBLEND) && Same(kRsCullMode, D3DRS_CULLMODE) &&
                  Same(kRsZFunc, D3DRS_ZFUNC) && Same(kRsAlphaRef, D3DRS_ALPHAREF) &&
                  Same(kRsAlphaFunc, D3DRS_ALPHAFUNC) && Same(kRsDitherEnable, D3DRS_DITHERENABLE) &&
                  Same(kRsAlphaBlendEnable, D3DRS_ALPHABLENDENABLE) && Same(kRsFogEnable, D3DRS_FOGENABLE) &&
                  Same(kRsSpecularEnable, D3DRS_SPECULARENABLE) && Same(kRsFogColor, D3DRS_FOGCOLOR) &&
                  Same(kRsFogStart, D3DRS_FOGSTART) && Same(kRsFogEnd, D3DRS_FOGEND) &&
                  Same(kRsFogDensity, D3DRS_FOGDENSITY) && Same(kRsTextureFactor, D3DRS_TEXTUREFACTOR) &&
                  Same(kRsLighting, D3DRS_LIGHTING) && Same(kRsAmbient, D3DRS_AMBIENT) &&
                  Same(kRsFogVertexMode, D3DRS_FOGVERTEXMODE) && Same(kRsNormalizeNormals, D3DRS_NORMALIZENORMALS) &&
                  Same(kRsDiffuseMaterialSource, D3DRS_DIFFUSEMATERIALSOURCE) &&
                  Same(kRsSpecularMaterialSource, D3DRS_SPECULARMATERIALSOURCE) &&
                  Same(kRsAmbientMaterialSource, D3DRS_AMBIENTMATERIALSOURCE) && Same(kRsBlendOp, D3DRS_BLENDOP) &&
                  Same(kRsDepthBias, D3DRS_DEPTHBIAS),
              "render states");
static_assert(Same(kTssColorOp, D3DTSS_COLOROP) && Same(kTssColorArg1, D3DTSS_COLORARG1) &&
                  Same(kTssColorArg2, D3DTSS_COLORARG2) && Same(kTssAlphaOp, D3DTSS_ALPHAOP) &&
                  Same(kTssAlphaArg1, D3DTSS_ALPHAARG1) && Same(kTssAlphaArg2, D3DTSS_ALPHAARG2) &&
                  Same(kTssTexCoordIndex, D3DTSS_TEXCOORDINDEX) &&
                  Same(kTssTextureTransformFlags, D3DTSS_TEXTURETRANSFORMFLAGS) &&
                  Same(kTssResultArg, D3DTSS_RESULTARG),
              "texture-stage states");
static_assert(Same(kSampAddressU, D3DSAMP_ADDRESSU) && Same(kSampAddressV, D3DSAMP_ADDRESSV) &&
                  Same(kSampAddressW, D3DSAMP_ADDRESSW) && Same(kSampMagFilter, D3DSAMP_MAGFILTER) &&
                  Same(kSampMinFilter, D3DSAMP_MINFILTER) && Same(kSampMipFilter, D3DSAMP_MIPFILTER) &&
                  Same(kSampMaxAnisotropy, D3DSAMP_MAXANISOTROPY),
              "sampler states");
static_assert(Same(kTexfPoint, D3DTEXF_POINT) && Same(kTexfLinear, D3DTEXF_LINEAR) &&
                  Same(kTexfAnisotropic, D3DTEXF_ANISOTROPIC) && Same(kTaddressClamp, D3DTADDRESS_CLAMP),
              "filters and addressing");
static_assert(Same(kCmpGreater, D3DCMP_GREATER) && Same(kCmpLessEqual, D3DCMP_LESSEQUAL) &&
                  Same(kCmpGreaterEqual, D3DCMP_GREATEREQUAL) && Same(kCullNone, D3DCULL_NONE) &&
                  Same(kCullCw, D3DCULL_CW) && Same(kCullCcw, D3DCULL_CCW) && Same(kShadeFlat, D3DSHADE_FLAT) &&
                  Same(kShadeGouraud, D3DSHADE_GOURAUD) && Same(kFillSolid, D3DFILL_SOLID) &&
                  Same(kMcsMaterial, D3DMCS_MATERIAL) && Same(kMcsColor1, D3DMCS_COLOR1) &&
                  Same(kMcsColor2, D3DMCS_COLOR2) && Same(kTtffDisable, D3DTTFF_DISABLE) &&
                  Same(kTtffCount3, D3DTTFF_COUNT3),
              "comparisons, culling, shading, fill, material sources, texture transforms");
static_assert(Same(kTaCurrent, D3DTA_CURRENT) && Same(kTaTemp, D3DTA_TEMP) && Same(kTopDisable, D3DTOP_DISABLE),
              "stage values");
static_assert(Same(kTsView, D3DTS_VIEW) && Same(kTsProjection, D3DTS_PROJECTION) && Same(kTsTexture0, D3DTS_TEXTURE0) &&
                  Same(kTsWorld, D3DTS_WORLD),
              "transforms");
static_assert(Same(kPtPointList, D3DPT_POINTLIST) && Same(kPtLineList, D3DPT_LINELIST) &&
                  Same(kPtLineStrip, D3DPT_LINESTRIP) && Same(kPtTriangleList, D3DPT_TRIANGLELIST) &&
                  Same(kPtTriangleStrip, D3DPT_TRIANGLESTRIP) && Same(kPtTriangleFan, D3DPT_TRIANGLEFAN),
              "primitive types");
static_assert(Same(kFvfXyz, D3DFVF_XYZ) && Same(kFvfXyzRhw, D3DFVF_XYZRHW) && Same(kFvfDiffuse, D3DFVF_DIFFUSE) &&
                  Same(kFvfSpecular, D3DFVF_SPECULAR) && Same(kFvfTex1, D3DFVF_TEX1) && Same(kFvfTex2, D3DFVF_TEX2),
              "vertex formats");
static_assert(Same(kUsageRenderTarget, D3DUSAGE_RENDERTARGET) && Same(kUsageWriteOnly, D3DUSAGE_WRITEONLY) &&
                  Same(kRtypeTexture, D3DRTYPE_TEXTURE) && Same(kPoolDefault, D3DPOOL_DEFAULT) &&
                  Same(kPoolSystemMem, D3DPOOL_SYSTEMMEM),
              "usage, resource type, pool");
static_assert(Same(kCreateSoftwareVertexProcessing, D3DCREATE_SOFTWARE_VERTEXPROCESSING) &&
                  Same(kCreateMixedVertexProcessing, D3DCREATE_MIXED_VERTEXPROCESSING) &&
                  Same(kPresentIntervalOne, D3DPRESENT_INTERVAL_ONE) &&
                  Same(kPresentIntervalImmediate, D3DPRESENT_INTERVAL_IMMEDIATE) &&
                  Same(kClearTarget, D3DCLEAR_TARGET) && Same(kClearZBuffer, D3DCLEAR_ZBUFFER) &&
                  Same(kLockReadOnly, D3DLOCK_READONLY),
              "creation, present, clear and lock flags");
static_assert(Same(kPMiscCapsTssArgTemp, D3DPMISCCAPS_TSSARGTEMP) && Same(kPMiscCapsBlendOp, D3DPMISCCAPS_BLENDOP) &&
                  Same(kPTextureCapsPow2, D3DPTEXTURECAPS_POW2) &&
                  Same(kPTextureCapsNonPow2Conditional, D3DPTEXTURECAPS_NONPOW2CONDITIONAL),
              "capability bits");
static_assert(Same(kDeclFloat2, D3DDECLTYPE_FLOAT2) && Same(kDeclFloat3, D3DDECLTYPE_FLOAT3) &&
                  Same(kDeclFloat4, D3DDECLTYPE_FLOAT4) && Same(kDeclColor, D3DDECLTYPE_D3DCOLOR) &&
                  Same(kDeclUnused, D3DDECLTYPE_UNUSED) && Same(kDeclUsagePosition, D3DDECLUSAGE_POSITION) &&
                  Same(kDeclUsageNormal, D3DDECLUSAGE_NORMAL) && Same(kDeclUsageTexCoord, D3DDECLUSAGE_TEXCOORD) &&
                  Same(kDeclUsageTangent, D3DDECLUSAGE_TANGENT) && Same(kDeclUsageBinormal, D3DDECLUSAGE_BINORMAL) &&
                  Same(kDeclUsageColor, D3DDECLUSAGE_COLOR),
              "declaration types and usages");
static_assert(Same(kLightPoint, D3DLIGHT_POINT) && Same(kLightSpot, D3DLIGHT_SPOT) &&
                  Same(kLightDirectional, D3DLIGHT_DIRECTIONAL) && Same(kFogNone, D3DFOG_NONE) &&
                  Same(kFogExp, D3DFOG_EXP) && Same(kFogExp2, D3DFOG_EXP2) && Same(kFogLinear, D3DFOG_LINEAR),
              "lights and fog");

// The records passed through unchanged have the SDK's layout.
static_assert(sizeof(DeviceLight) == sizeof(D3DLIGHT9) &&
                  offsetof(DeviceLight, position) == offsetof(D3DLIGHT9, Position) &&
                  offsetof(DeviceLight, phi) == offsetof(D3DLIGHT9, Phi),
              "lights");
static_assert(sizeof(DeviceMaterial) == sizeof(D3DMATERIAL9) &&
                  offsetof(DeviceMaterial, emissive) == offsetof(D3DMATERIAL9, Emissive) &&
                  offsetof(DeviceMaterial, power) == offsetof(D3DMATERIAL9, Power),
              "materials");
static_assert(sizeof(DeviceViewport) == sizeof(D3DVIEWPORT9) &&
                  offsetof(DeviceViewport, minZ) == offsetof(D3DVIEWPORT9, MinZ),
              "viewports");
static_assert(sizeof(DeviceRect) == sizeof(RECT) && offsetof(DeviceRect, bottom) == offsetof(RECT, bottom),
              "rectangles");
static_assert(sizeof(DeviceVertexElement) == sizeof(D3DVERTEXELEMENT9) &&
                  offsetof(DeviceVertexElement, usageIndex) == offsetof(D3DVERTEXELEMENT9, UsageIndex),
              "vertex elements");
static_assert(sizeof(POINT) == 2 * sizeof(int32_t), "points");

namespace {

IDirect3D9* D3d(void* object) { return static_cast<IDirect3D9*>(object); }
IDirect3DDevice9* Device(void* object) { return static_cast<IDirect3DDevice9*>(object); }
IDirect3DSurface9* Surface(void* object) { return static_cast<IDirect3DSurface9*>(object); }
IDirect3DTexture9* Texture(void* object) { return static_cast<IDirect3DTexture9*>(object); }
IDirectDraw7* DirectDraw(void* object) { return static_cast<IDirectDraw7*>(object); }
const RECT* Rect(const DeviceRect* rect) { return reinterpret_cast<const RECT*>(rect); }

// Hands out what a creation made; *made is read only once the creation has run.
template <typename T>
int32_t Take(HRESULT result, T* const* made, void** out) {
  *out = *made;
  return result;
}

void* LoadLibrary9() { return LoadLibraryA("d3d9.dll"); }
// What was being made on other threads and never taken goes with the library.
void FreeLibrary9(void* module) {
  DiscardEarlyDirect3D();
  DiscardMadeDirectDraw();
  FreeLibrary(static_cast<HMODULE>(module));
}
void* FindEntry(void* module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}
int32_t CallCreate9Ex(void* entry, uint32_t sdkVersion, void** object) {
  typedef HRESULT(WINAPI * Create9Ex)(UINT, IDirect3D9Ex**);
  int32_t created = E_FAIL;
  if (sdkVersion == D3D_SDK_VERSION && TakeEarlyDirect3D(object, &created)) return created;
  IDirect3D9Ex* made = nullptr;
  const HRESULT result = reinterpret_cast<Create9Ex>(entry)(sdkVersion, &made);
  return Take(result, &made, object);
}
void* CallCreate9(void* entry, uint32_t sdkVersion) {
  typedef IDirect3D9*(WINAPI * Create9)(UINT);
  // A plain object is wanted: the Ex object made early is not.
  DiscardEarlyDirect3D();
  return reinterpret_cast<Create9>(entry)(sdkVersion);
}

// What Initialize gave the object made on the worker, answered when that object is
// initialised.
void* g_madeObject = nullptr;
int32_t g_madeInitialised = E_FAIL;

void BeginDirectDraw() {
  if (IsComStarted()) BeginDirectDrawCreation();
}
int32_t DirectDrawBusy() { return IsDirectDrawCreationRunning(); }
int32_t CreateDirectDraw(void** object) {
  *object = nullptr;
  int32_t created = E_FAIL;
  if (TakeMadeDirectDraw(object, &created, &g_madeInitialised)) {
    g_madeObject = *object;
    return created;
  }
  if (g_SystemDlls.CoCreateInstance == nullptr) return E_FAIL;
  return g_SystemDlls.CoCreateInstance(CLSID_DirectDraw7, nullptr,
                                       CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                       IID_IDirectDraw7, object);
}
int32_t DirectDrawInitialize(void* directDraw) {
  if (directDraw != nullptr && directDraw == g_madeObject) {
    g_madeObject = nullptr;
    return g_madeInitialised;
  }
  return DirectDraw(directDraw)->Initialize(nullptr);
}
// The object only waits for the vertical blank, which needs no window (the normal level
// takes none). Tied to the main window, Wine's DirectDraw sets up drawing on that window
// itself, and the Direct3D device drawing there then sets up its X11 drawable again on
// every draw call: milliseconds a call instead of a fraction of one.
int32_t DirectDrawSetCooperativeLevel(void* directDraw) {
  return DirectDraw(directDraw)->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
}
int32_t DirectDrawWaitForVerticalBlank(void* directDraw) {
  return DirectDraw(directDraw)->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
}

uint32_t Release(void* object) { return static_cast<IUnknown*>(object)->Release(); }

int32_t GetAdapterIdentifier(void* d3d, AdapterIdentity* out) {
  D3DADAPTER_IDENTIFIER9 identifier = {};
  const HRESULT result = D3d(d3d)->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &identifier);
  static_assert(sizeof identifier.Driver == kAdapterTextSize && sizeof identifier.Description == kAdapterTextSize,
                "adapter texts");
  memcpy(out->driver, identifier.Driver, kAdapterTextSize);
  memcpy(out->description, identifier.Description, kAdapterTextSize);
  return result;
}
int32_t CheckDeviceFormat(void* d3d, uint32_t adapterFormat, uint32_t usage, uint32_t resourceType, uint32_t format) {
  return D3d(d3d)->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, static_cast<D3DFORMAT>(adapterFormat), usage,
                                     static_cast<D3DRESOURCETYPE>(resourceType), static_cast<D3DFORMAT>(format));
}
int32_t CheckDepthStencilMatch(void* d3d, uint32_t adapterFormat, uint32_t renderTargetFormat, uint32_t depthFormat) {
  return D3d(d3d)->CheckDepthStencilMatch(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, static_cast<D3DFORMAT>(adapterFormat),
                                          static_cast<D3DFORMAT>(renderTargetFormat),
                                          static_cast<D3DFORMAT>(depthFormat));
}
void CopyCaps(const D3DCAPS9& caps, DeviceCaps* out) {
  out->primitiveMiscCaps = caps.PrimitiveMiscCaps;
  out->textureCaps = caps.TextureCaps;
  out->maxTextureWidth = caps.MaxTextureWidth;
  out->maxTextureHeight = caps.MaxTextureHeight;
  out->maxPrimitiveCount = caps.MaxPrimitiveCount;
  out->maxVertexIndex = caps.MaxVertexIndex;
  out->numSimultaneousRTs = caps.NumSimultaneousRTs;
  out->vertexShaderVersion = caps.VertexShaderVersion;
  out->pixelShaderVersion = caps.PixelShaderVersion;
}
int32_t GetAdapterCaps(void* d3d, DeviceCaps* out) {
  D3DCAPS9 caps = {};
  const HRESULT result = D3d(d3d)->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps);
  CopyCaps(caps, out);
  return result;
}
int32_t GetAdapterDisplayFormat(void* d3d, uint32_t* format) {
  D3DDISPLAYMODE mode = {};
  const HRESULT result = D3d(d3d)->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
  *format = mode.Format;
  return result;
}
uint32_t GetAdapterModeCount(void* d3d, uint32_t format) {
  return D3d(d3d)->GetAdapterModeCount(D3DADAPTER_DEFAULT, static_cast<D3DFORMAT>(format));
}
int32_t CreateDevice(void* d3d, int ex, const DevicePresentSettings* settings, uint32_t behaviour, void** device) {
  D3DPRESENT_PARAMETERS parameters = {};
  parameters.BackBufferWidth = settings->width;
  parameters.BackBufferHeight = settings->height;
  parameters.BackBufferFormat = static_cast<D3DFORMAT>(settings->backBufferFormat);
  parameters.BackBufferCount = 1;
  parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
  parameters.SwapEffect = D3DSWAPEFFECT_COPY;
  parameters.hDeviceWindow = GetDrawWindow();
  parameters.Windowed = settings->windowed ? TRUE : FALSE;
  parameters.EnableAutoDepthStencil = FALSE;
  parameters.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  parameters.FullScreen_RefreshRateInHz = settings->windowed ? 0 : settings->refreshRate;
  parameters.PresentationInterval = settings->presentationInterval;
  *device = nullptr;
  if (ex) {
    D3DDISPLAYMODEEX mode = {sizeof(D3DDISPLAYMODEEX),
                             settings->width,
                             settings->height,
                             settings->refreshRate,
                             parameters.BackBufferFormat,
                             D3DSCANLINEORDERING_PROGRESSIVE};
    IDirect3DDevice9Ex* made = nullptr;
    const HRESULT result =
        static_cast<IDirect3D9Ex*>(d3d)->CreateDeviceEx(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, GetMainWindow(), behaviour,
                                                        &parameters, settings->windowed ? nullptr : &mode, &made);
    IDirect3DDevice9* const plain = made;
    return Take(result, &plain, device);
  }
  IDirect3DDevice9* made = nullptr;
  const HRESULT result =
      D3d(d3d)->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, GetMainWindow(), behaviour, &parameters, &made);
  return Take(result, &made, device);
}

int32_t SetMaximumFrameLatency(void* device, uint32_t frames) {
  return static_cast<IDirect3DDevice9Ex*>(Device(device))->SetMaximumFrameLatency(frames);
}
int32_t TestCooperativeLevel(void* device) { return Device(device)->TestCooperativeLevel(); }
int32_t SetDialogBoxMode(void* device, int enable) { return Device(device)->SetDialogBoxMode(enable ? TRUE : FALSE); }
int32_t GetDeviceCaps(void* device, DeviceCaps* out) {
  D3DCAPS9 caps = {};
  const HRESULT result = Device(device)->GetDeviceCaps(&caps);
  CopyCaps(caps, out);
  return result;
}
int32_t GetSwapChain(void* device, uint32_t index, void** swapChain) {
  IDirect3DSwapChain9* made = nullptr;
  return Take(Device(device)->GetSwapChain(index, &made), &made, swapChain);
}
int32_t GetBackBuffer(void* device, uint32_t swapChain, uint32_t index, void** surface) {
  IDirect3DSurface9* made = nullptr;
  return Take(Device(device)->GetBackBuffer(swapChain, index, D3DBACKBUFFER_TYPE_MONO, &made), &made, surface);
}
int32_t Present(void* device, const DeviceRect* source, const DeviceRect* destination) {
  return Device(device)->Present(Rect(source), Rect(destination), nullptr, nullptr);
}
int32_t GetRenderTargetData(void* device, void* renderTarget, void* destination) {
  return Device(device)->GetRenderTargetData(Surface(renderTarget), Surface(destination));
}
int32_t StretchRect(void* device, void* source, const DeviceRect* sourceRect, void* destination,
                    const DeviceRect* destinationRect, uint32_t filter) {
  return Device(device)->StretchRect(Surface(source), Rect(sourceRect), Surface(destination), Rect(destinationRect),
                                     static_cast<D3DTEXTUREFILTERTYPE>(filter));
}
int32_t SetRenderTarget(void* device, uint32_t index, void* surface) {
  return Device(device)->SetRenderTarget(index, Surface(surface));
}
int32_t SetDepthStencilSurface(void* device, void* surface) {
  return Device(device)->SetDepthStencilSurface(Surface(surface));
}
int32_t GetDepthStencilSurface(void* device, void** surface) {
  IDirect3DSurface9* made = nullptr;
  return Take(Device(device)->GetDepthStencilSurface(&made), &made, surface);
}
int32_t BeginScene(void* device) { return Device(device)->BeginScene(); }
int32_t EndScene(void* device) { return Device(device)->EndScene(); }
int32_t Clear(void* device, uint32_t count, const DeviceRect* rects, uint32_t flags, uint32_t color, float z,
              uint32_t stencil) {
  return Device(device)->Clear(count, reinterpret_cast<const D3DRECT*>(rects), flags, color, z, stencil);
}
int32_t SetTransform(void* device, uint32_t state, const float* matrix) {
  return Device(device)->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(state),
                                      reinterpret_cast<const D3DMATRIX*>(matrix));
}
int32_t SetViewport(void* device, const DeviceViewport* viewport) {
  return Device(device)->SetViewport(reinterpret_cast<const D3DVIEWPORT9*>(viewport));
}
int32_t SetMaterial(void* device, const DeviceMaterial* material) {
  return Device(device)->SetMaterial(reinterpret_cast<const D3DMATERIAL9*>(material));
}
int32_t GetMaterial(void* device, DeviceMaterial* material) {
  return Device(device)->GetMaterial(reinterpret_cast<D3DMATERIAL9*>(material));
}
int32_t SetLight(void* device, uint32_t index, const DeviceLight* light) {
  return Device(device)->SetLight(index, reinterpret_cast<const D3DLIGHT9*>(light));
}
int32_t LightEnable(void* device, uint32_t index, int enable) {
  return Device(device)->LightEnable(index, enable ? TRUE : FALSE);
}
int32_t SetRenderState(void* device, uint32_t state, uint32_t value) {
  return Device(device)->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), value);
}
int32_t SetTexture(void* device, uint32_t stage, void* texture) {
  return Device(device)->SetTexture(stage, static_cast<IDirect3DBaseTexture9*>(texture));
}
int32_t SetTextureStageState(void* device, uint32_t stage, uint32_t type, uint32_t value) {
  return Device(device)->SetTextureStageState(stage, static_cast<D3DTEXTURESTAGESTATETYPE>(type), value);
}
int32_t SetSamplerState(void* device, uint32_t sampler, uint32_t type, uint32_t value) {
  return Device(device)->SetSamplerState(sampler, static_cast<D3DSAMPLERSTATETYPE>(type), value);
}
int32_t SetScissorRect(void* device, const DeviceRect* rect) { return Device(device)->SetScissorRect(Rect(rect)); }
int32_t DrawPrimitiveUP(void* device, uint32_t type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
  return Device(device)->DrawPrimitiveUP(static_cast<D3DPRIMITIVETYPE>(type), primitiveCount, vertices, stride);
}
int32_t DrawIndexedPrimitiveUP(void* device, uint32_t type, uint32_t minIndex, uint32_t vertexCount,
                               uint32_t primitiveCount, const void* indices, uint32_t indexFormat, const void* vertices,
                               uint32_t stride) {
  return Device(device)->DrawIndexedPrimitiveUP(static_cast<D3DPRIMITIVETYPE>(type), minIndex, vertexCount,
                                                primitiveCount, indices, static_cast<D3DFORMAT>(indexFormat), vertices,
                                                stride);
}
int32_t CreateVertexDeclaration(void* device, const DeviceVertexElement* elements, void** declaration) {
  IDirect3DVertexDeclaration9* made = nullptr;
  return Take(Device(device)->CreateVertexDeclaration(reinterpret_cast<const D3DVERTEXELEMENT9*>(elements), &made),
              &made, declaration);
}
int32_t SetVertexDeclaration(void* device, void* declaration) {
  return Device(device)->SetVertexDeclaration(static_cast<IDirect3DVertexDeclaration9*>(declaration));
}
int32_t SetFVF(void* device, uint32_t fvf) { return Device(device)->SetFVF(fvf); }
int32_t SetVertexShader(void* device, void* shader) {
  return Device(device)->SetVertexShader(static_cast<IDirect3DVertexShader9*>(shader));
}
int32_t SetPixelShader(void* device, void* shader) {
  return Device(device)->SetPixelShader(static_cast<IDirect3DPixelShader9*>(shader));
}
int32_t SetVertexShaderConstantF(void* device, uint32_t start, const float* values, uint32_t count) {
  return Device(device)->SetVertexShaderConstantF(start, values, count);
}
int32_t SetVertexShaderConstantI(void* device, uint32_t start, const int32_t* values, uint32_t count) {
  return Device(device)->SetVertexShaderConstantI(start, reinterpret_cast<const int*>(values), count);
}
int32_t SetVertexShaderConstantB(void* device, uint32_t start, const int32_t* values, uint32_t count) {
  return Device(device)->SetVertexShaderConstantB(start, reinterpret_cast<const BOOL*>(values), count);
}
int32_t SetPixelShaderConstantF(void* device, uint32_t start, const float* values, uint32_t count) {
  return Device(device)->SetPixelShaderConstantF(start, values, count);
}
int32_t SetPixelShaderConstantI(void* device, uint32_t start, const int32_t* values, uint32_t count) {
  return Device(device)->SetPixelShaderConstantI(start, reinterpret_cast<const int*>(values), count);
}
int32_t SetPixelShaderConstantB(void* device, uint32_t start, const int32_t* values, uint32_t count) {
  return Device(device)->SetPixelShaderConstantB(start, reinterpret_cast<const BOOL*>(values), count);
}
int32_t CreateVolumeTexture(void* device, uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                            uint32_t usage, uint32_t format, uint32_t pool, void** texture) {
  IDirect3DVolumeTexture9* made = nullptr;
  return Take(Device(device)->CreateVolumeTexture(width, height, depth, levels, usage, static_cast<D3DFORMAT>(format),
                                                  static_cast<D3DPOOL>(pool), &made, nullptr),
              &made, texture);
}
int32_t CreateTexture(void* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                      uint32_t pool, void** texture) {
  IDirect3DTexture9* made = nullptr;
  return Take(Device(device)->CreateTexture(width, height, levels, usage, static_cast<D3DFORMAT>(format),
                                            static_cast<D3DPOOL>(pool), &made, nullptr),
              &made, texture);
}
int32_t CreateVertexBuffer(void* device, uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool, void** buffer) {
  IDirect3DVertexBuffer9* made = nullptr;
  return Take(Device(device)->CreateVertexBuffer(length, usage, fvf, static_cast<D3DPOOL>(pool), &made, nullptr), &made,
              buffer);
}
int32_t CreateIndexBuffer(void* device, uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                          void** buffer) {
  IDirect3DIndexBuffer9* made = nullptr;
  return Take(Device(device)->CreateIndexBuffer(length, usage, static_cast<D3DFORMAT>(format),
                                                static_cast<D3DPOOL>(pool), &made, nullptr),
              &made, buffer);
}
int32_t CreateRenderTarget(void* device, uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
                           uint32_t quality, int lockable, void** surface) {
  IDirect3DSurface9* made = nullptr;
  return Take(Device(device)->CreateRenderTarget(width, height, static_cast<D3DFORMAT>(format),
                                                 static_cast<D3DMULTISAMPLE_TYPE>(multisample), quality,
                                                 lockable ? TRUE : FALSE, &made, nullptr),
              &made, surface);
}
int32_t CreateDepthStencilSurface(void* device, uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
                                  uint32_t quality, int discard, void** surface) {
  IDirect3DSurface9* made = nullptr;
  return Take(Device(device)->CreateDepthStencilSurface(width, height, static_cast<D3DFORMAT>(format),
                                                        static_cast<D3DMULTISAMPLE_TYPE>(multisample), quality,
                                                        discard ? TRUE : FALSE, &made, nullptr),
              &made, surface);
}
int32_t UpdateSurface(void* device, void* source, const DeviceRect* sourceRect, void* destination,
                      const int32_t* destinationPoint) {
  return Device(device)->UpdateSurface(Surface(source), Rect(sourceRect), Surface(destination),
                                       reinterpret_cast<const POINT*>(destinationPoint));
}
int32_t UpdateTexture(void* device, void* source, void* destination) {
  return Device(device)->UpdateTexture(static_cast<IDirect3DBaseTexture9*>(source),
                                       static_cast<IDirect3DBaseTexture9*>(destination));
}
int32_t ColorFill(void* device, void* surface, const DeviceRect* rect, uint32_t color) {
  return Device(device)->ColorFill(Surface(surface), Rect(rect), color);
}
int32_t CreateOffscreenPlainSurface(void* device, uint32_t width, uint32_t height, uint32_t format, uint32_t pool,
                                    void** surface) {
  IDirect3DSurface9* made = nullptr;
  return Take(Device(device)->CreateOffscreenPlainSurface(width, height, static_cast<D3DFORMAT>(format),
                                                          static_cast<D3DPOOL>(pool), &made, nullptr),
              &made, surface);
}
int32_t CreateVertexShader(void* device, const uint32_t* code, void** shader) {
  IDirect3DVertexShader9* made = nullptr;
  return Take(Device(device)->CreateVertexShader(reinterpret_cast<const DWORD*>(code), &made), &made, shader);
}
int32_t CreatePixelShader(void* device, const uint32_t* code, void** shader) {
  IDirect3DPixelShader9* made = nullptr;
  return Take(Device(device)->CreatePixelShader(reinterpret_cast<const DWORD*>(code), &made), &made, shader);
}

int32_t TextureGetSurfaceLevel(void* texture, uint32_t level, void** surface) {
  IDirect3DSurface9* made = nullptr;
  return Take(Texture(texture)->GetSurfaceLevel(level, &made), &made, surface);
}
int32_t TextureLockRect(void* texture, uint32_t level, DeviceLockedRect* locked, const DeviceRect* rect,
                        uint32_t flags) {
  D3DLOCKED_RECT lock = {};
  const HRESULT result = Texture(texture)->LockRect(level, &lock, Rect(rect), flags);
  *locked = DeviceLockedRect{lock.Pitch, lock.pBits};
  return result;
}
int32_t TextureUnlockRect(void* texture, uint32_t level) { return Texture(texture)->UnlockRect(level); }
int32_t VolumeTextureLockBox(void* texture, uint32_t level, DeviceLockedBox* locked, uint32_t flags) {
  D3DLOCKED_BOX lock = {};
  const HRESULT result = static_cast<IDirect3DVolumeTexture9*>(texture)->LockBox(level, &lock, nullptr, flags);
  *locked = DeviceLockedBox{lock.RowPitch, lock.SlicePitch, lock.pBits};
  return result;
}
int32_t VolumeTextureUnlockBox(void* texture, uint32_t level) {
  return static_cast<IDirect3DVolumeTexture9*>(texture)->UnlockBox(level);
}
int32_t SurfaceGetDesc(void* surface, SurfaceDescription* out) {
  D3DSURFACE_DESC description = {};
  const HRESULT result = Surface(surface)->GetDesc(&description);
  *out = SurfaceDescription{static_cast<uint32_t>(description.Format), description.Width, description.Height};
  return result;
}
int32_t SurfaceLockRect(void* surface, DeviceLockedRect* locked, const DeviceRect* rect, uint32_t flags) {
  D3DLOCKED_RECT lock = {};
  const HRESULT result = Surface(surface)->LockRect(&lock, Rect(rect), flags);
  *locked = DeviceLockedRect{lock.Pitch, lock.pBits};
  return result;
}
int32_t SurfaceUnlockRect(void* surface) { return Surface(surface)->UnlockRect(); }
int32_t BufferLock(void* buffer, int indexBuffer, uint32_t offset, uint32_t size, void** data, uint32_t flags) {
  if (indexBuffer) return static_cast<IDirect3DIndexBuffer9*>(buffer)->Lock(offset, size, data, flags);
  return static_cast<IDirect3DVertexBuffer9*>(buffer)->Lock(offset, size, data, flags);
}
int32_t BufferUnlock(void* buffer, int indexBuffer) {
  if (indexBuffer) return static_cast<IDirect3DIndexBuffer9*>(buffer)->Unlock();
  return static_cast<IDirect3DVertexBuffer9*>(buffer)->Unlock();
}

Direct3DCalls MakeTable() {
  Direct3DCalls table = {};
  table.loadLibrary = LoadLibrary9;
  table.freeLibrary = FreeLibrary9;
  table.findEntry = FindEntry;
  table.callCreate9Ex = CallCreate9Ex;
  table.callCreate9 = CallCreate9;
  table.beginDirectDraw = BeginDirectDraw;
  table.directDrawBusy = DirectDrawBusy;
  table.createDirectDraw = CreateDirectDraw;
  table.directDrawInitialize = DirectDrawInitialize;
  table.directDrawSetCooperativeLevel = DirectDrawSetCooperativeLevel;
  table.directDrawWaitForVerticalBlank = DirectDrawWaitForVerticalBlank;
  table.release = Release;
  table.getAdapterIdentifier = GetAdapterIdentifier;
  table.checkDeviceFormat = CheckDeviceFormat;
  table.checkDepthStencilMatch = CheckDepthStencilMatch;
  table.getAdapterCaps = GetAdapterCaps;
  table.getAdapterDisplayFormat = GetAdapterDisplayFormat;
  table.getAdapterModeCount = GetAdapterModeCount;
  table.createDevice = CreateDevice;
  table.setMaximumFrameLatency = SetMaximumFrameLatency;
  table.testCooperativeLevel = TestCooperativeLevel;
  table.setDialogBoxMode = SetDialogBoxMode;
  table.getDeviceCaps = GetDeviceCaps;
  table.getSwapChain = GetSwapChain;
  table.getBackBuffer = GetBackBuffer;
  table.present = Present;
  table.getRenderTargetData = GetRenderTargetData;
  table.stretchRect = StretchRect;
  table.setRenderTarget = SetRenderTarget;
  table.setDepthStencilSurface = SetDepthStencilSurface;
  table.getDepthStencilSurface = GetDepthStencilSurface;
  table.beginScene = BeginScene;
  table.endScene = EndScene;
  table.clear = Clear;
  table.setTransform = SetTransform;
  table.setViewport = SetViewport;
  table.setMaterial = SetMaterial;
  table.getMaterial = GetMaterial;
  table.setLight = SetLight;
  table.lightEnable = LightEnable;
  table.setRenderState = SetRenderState;
  table.setTexture = SetTexture;
  table.setTextureStageState = SetTextureStageState;
  table.setSamplerState = SetSamplerState;
  table.setScissorRect = SetScissorRect;
  table.drawPrimitiveUP = DrawPrimitiveUP;
  table.drawIndexedPrimitiveUP = DrawIndexedPrimitiveUP;
  table.createVertexDeclaration = CreateVertexDeclaration;
  table.setVertexDeclaration = SetVertexDeclaration;
  table.setFVF = SetFVF;
  table.setVertexShader = SetVertexShader;
  table.setPixelShader = SetPixelShader;
  table.setVertexShaderConstantF = SetVertexShaderConstantF;
  table.setVertexShaderConstantI = SetVertexShaderConstantI;
  table.setVertexShaderConstantB = SetVertexShaderConstantB;
  table.setPixelShaderConstantF = SetPixelShaderConstantF;
  table.setPixelShaderConstantI = SetPixelShaderConstantI;
  table.setPixelShaderConstantB = SetPixelShaderConstantB;
  table.createVolumeTexture = CreateVolumeTexture;
  table.createTexture = CreateTexture;
  table.createVertexBuffer = CreateVertexBuffer;
  table.createIndexBuffer = CreateIndexBuffer;
  table.createRenderTarget = CreateRenderTarget;
  table.createDepthStencilSurface = CreateDepthStencilSurface;
  table.updateSurface = UpdateSurface;
  table.updateTexture = UpdateTexture;
  table.colorFill = ColorFill;
  table.createOffscreenPlainSurface = CreateOffscreenPlainSurface;
  table.createVertexShader = CreateVertexShader;
  table.createPixelShader = CreatePixelShader;
  table.textureGetSurfaceLevel = TextureGetSurfaceLevel;
  table.textureLockRect = TextureLockRect;
  table.textureUnlockRect = TextureUnlockRect;
  table.volumeTextureLockBox = VolumeTextureLockBox;
  table.volumeTextureUnlockBox = VolumeTextureUnlockBox;
  table.surfaceGetDesc = SurfaceGetDesc;
  table.surfaceLockRect = SurfaceLockRect;
  table.surfaceUnlockRect = SurfaceUnlockRect;
  table.bufferLock = BufferLock;
  table.bufferUnlock = BufferUnlock;
  return table;
}

const Direct3DCalls g_table = MakeTable();

int64_t NowMicroseconds() { return GetNowMicroseconds(); }
void SleepMilliseconds(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }
int Windowed() { return IsWindowedMode(); }
int SwitchComposition(int enable) { return EnableDesktopComposition(enable); }
int HasCompositionSwitch() { return g_SystemDlls.DwmEnableComposition != nullptr ? 1 : 0; }
void RestoreDisplayMode() { ChangeDisplaySettingsA(nullptr, 0); }

const GraphicsSystemCalls g_system = {NowMicroseconds,   SleepMilliseconds,    Windowed,
                                      SwitchComposition, HasCompositionSwitch, RestoreDisplayMode};

}  // namespace

const Direct3DCalls* GetPlatformDirect3DCalls() { return &g_table; }
const GraphicsSystemCalls* GetPlatformGraphicsSystemCalls() { return &g_system; }
