// The graphics library's process-wide state in one record, reached through Graphics():
// the Direct3D objects and what was learnt of the device, the texture formats chosen for
// it, the device-state cache, the draw settings, the vertex batch, the light table, the
// model system, and the path the graphics system started on. The record only holds the
// values; each part's functions live with their role (device/, render_state/, scene3d/,
// the system at the top), so that every layer reaches its part from below and a test
// puts the whole back as the program starts with one call (ResetGraphicsState).
#pragma once

#include <cstdint>

#include "engine/core/base/matrix_functions.h"
#include "engine/graphics/state/camera_state.h"
#include "engine/graphics/state/direct3d_records.h"

// The Direct3D objects behind the hardware path, the settings kept across device
// re-creation, and the capabilities read from each new device (device/direct3d_objects.h,
// device/device_creation.h).
// Null when absent.
struct Direct3DObjects {
  void* module;      // d3d9.dll
  void* directDraw;  // IDirectDraw7, for the vertical blank
  void* d3d;         // IDirect3D9 (the Ex object itself when there is one)
  void* d3dEx;       // IDirect3D9Ex
  void* device;      // IDirect3DDevice9
  void* deviceEx;    // the same device when CreateDeviceEx made it
  void* swapChain;   // swap chain 0
  void* backBuffer;
  void* zBuffer;
  void* subBackBuffer;
  void* brightnessTexture;
  void* declarations[2];  // the 3D vertex and the 3D shader vertex
  int sceneOpen;          // 1 between DeviceBeginScene and DeviceEndScene
};

struct Direct3DSettings {
  int exForbidden;               // a CreateDeviceEx failed: no more Direct3DCreate9Ex
  int hardwareVertexProcessing;  // the adapter has vertex and pixel shader 2.0
  int vertexShader20;            // the device has vertex shader 2.0
  int pixelShader20;             // the device has pixel shader 2.0
  uint32_t adapterVertexShaderVersion;
  int useBackBufferLock;  // locking the back buffer was measured faster than copying it
};

// Derived from the device's capabilities after creation.
struct DeviceCapabilitySet {
  DeviceCaps caps;
  int renderTargetCount;   // simultaneous render targets, at most 16
  int stageTempRegister;   // texture stages can write the temporary register
  int nativeSubtract;      // the device blends subtractively
  int nonPow2Conditional;  // other texture sizes allowed conditionally
  int pow2Required;        // textures must be powers of two
  int maxTextureWidth;     // 0 read as 256
  int maxTextureHeight;
  int maxTextureSize;  // the smaller of the two
  int maxPrimitiveCount;
  uint32_t backBufferFormat;
};

// The roles of the texture formats every image uses, chosen once per device
// (device/texture_formats.h).
enum TextureFormatIndex : int {
  kTextureFormat16 = 0,
  kTextureFormat32 = 1,
  kTextureFormatAlpha16 = 2,
  kTextureFormatAlpha32 = 3,
  kTextureFormatAlphaTest16 = 4,
  kTextureFormatAlphaTest32 = 5,
  kTextureFormatDxt1 = 6,  // 7..10 DXT2..DXT5
  kTextureFormatDxt5 = 10,
  kTextureFormatDrawable16 = 11,
  kTextureFormatDrawable32 = 12,
  kTextureFormatDrawableAlpha32 = 13,
  // 14..24: drawable formats of more bits or fewer channels
  kTextureFormatDrawableScreen = 25,   // 12 on a 32-bit screen, else 11
  kTextureFormatAlphaTestScreen = 26,  // 5 on a 32-bit screen, else 4
  kTextureFormatZBuffer = 27,
  kTextureFormatCount = 28,
};

// The device-state cache (render_state/device_state_cache.h).
const int kDeviceLightSlots = 256;
const int kSamplerCount = 8;
const int kStageCount = 8;

// The per-stage record of the values last sent by the stage set-up; -1 = not sent.
struct StageStateCache {
  void* texture;
  int coordIndex;
  int result;
  int alphaArg1;
  int alphaArg2;
  int alphaOp;
  int colorArg1;
  int colorArg2;
  int colorOp;
};

struct DeviceStateCache {
  // Render states.
  int zEnable;
  int zWrite;
  int zFunc;
  float depthBias;
  int fillMode;
  int cullMode;  // engine value: 0 none, 1 counter-clockwise, 2 clockwise
  int shadeMode;
  int lighting;
  int specular;
  int diffuseMaterialSource;   // engine value: 0 material, 1 vertex colour; 255 not sent
  int specularMaterialSource;  // likewise
  uint32_t ambient;
  float ambientColor[4];  // r, g, b, a
  int fogEnable;
  int fogMode;
  uint32_t fogColor;
  float fogStart;
  float fogEnd;
  float fogDensity;

  // Samplers: addressing per sampler; filter and anisotropy shared by all.
  int addressU[kSamplerCount];
  int addressV[kSamplerCount];
  int addressW[kSamplerCount];
  int textureFilter;  // 0 point, 1 linear, 2 anisotropic; 3 before the first setting
  int maxAnisotropy;

  // The draw state the stage set-up reads.
  void* drawTexture;
  void* blendTexture;
  float blendTextureWidth;
  float blendTextureHeight;
  float blendTextureInverseWidth;
  float blendTextureInverseHeight;
  int blendSourceKind;  // 0 a value, 1 a pair, 2 none
  int blendSourceValues[2];
  int blendIndex;  // BlendMode
  int textureAlphaUsed;
  int textureAlphaTested;
  int userAlphaTestMode;  // -1 none
  int userAlphaTestReference;
  int useVertexColor;
  int useBlendAlpha;
  int stageOption;
  int extraStageFlag;
  int drawNothing;  // the set-up asked that the batch be discarded

  // What the stage set-up last sent.
  StageStateCache stages[kStageCount];
  int stageCount;
  int builtinPixelShaderSet;

  // Lights and material.
  DeviceLight lights[kDeviceLightSlots];
  uint8_t lightSet[kDeviceLightSlots];  // a copy of the light is held
  uint8_t lightEnabled[kDeviceLightSlots];
  int highestLight;  // the highest enabled index, 0 when none
  DeviceMaterial material;

  // Texture transforms per stage.
  int textureTransformOn[kStageCount];
  float textureTransform[kStageCount][16];

  DeviceViewport viewport;
  DeviceRect scissor;
  void* renderTargets[16];
  void* vertexShader;
  void* pixelShader;

  // Flags.
  int reapplyAll;
  int stateChanged;
  int blendStagesDirty;
  int textureChanged;
  // The texture and flags of the last ApplyDrawState.
  void* lastDrawTexture;
  int lastDrawFlags;
};

// The draw settings (render_state/draw_settings.h, draw2d/draw_2d_settings.h,
// scene3d/camera.h, scene3d/projection.h).
// One set of depth values: Z enable (1 on), Z write, Z comparison, depth bias.
struct DepthSettings {
  int enable;
  int write;
  int compare;
  float bias;
};

struct DrawSettings {
  int samplingMode;  // 0 nearest, 1 bilinear: the device's texture filter
  int maxAnisotropy;
  int blendMode;  // BlendMode, 0..16
  int blendParameter;
  int alphaTestMode;  // -1: the test the stage set-up chooses
  int alphaTestReference;
  uint8_t tint[3];  // blue, green, red; white draws unchanged

  int addressU[8];  // sampler addressing, 3 = clamp
  int addressV[8];
  int addressW[8];

  DepthSettings depth2D;
  DepthSettings depth3D;
  float depth2DValue;  // z written into 2D vertices
  int fillMode;
  int cullMode;  // 0 none, 1 counter-clockwise, 2 clockwise
  int specularOff;
  int diffuseMaterialSource;   // 1: vertex colour 1
  int specularMaterialSource;  // 1: vertex colour 2
  int stageOption;             // always 0
  int textureTransformPending;
  int textureTransformOn;
  Matrix4 textureTransform;

  int fogMode;        // 0 none, 1 exponential, 2 squared exponential, 3 linear
  uint32_t fogColor;  // 0xFFRRGGBB
  float fogStart;
  float fogEnd;
  int fogSwitch;  // fog on for draws that ask for it

  Matrix4 world;
  Matrix4 view;
  Matrix4 projection;
  Matrix4 viewport;
  Matrix4 drawAreaMatrix;  // clip space onto the draw area, and its inverse
  Matrix4 drawAreaInverse;

  int lightingOff;
  int materialChanged;
  DeviceMaterial material;

  int drawArea[4];  // left, top, right, bottom (exclusive)

  // 2D drawing (draw_2d_settings.h): the blend source, the draw area as floats and as
  // last asked for, and whether it holds no pixel.
  int blendSourceImage;  // image handle; 0 or below: none
  int blendSourceType;
  int blendSourceParameters[2];
  float drawAreaF[4];
  int requestedDrawArea[4];
  int drawAreaEmpty;

  int vsyncWaitOff;
  int vsyncWaitOffAtStart;

  // The camera, the projection and what is derived from the transforms (camera.h,
  // projection.h); the depth test of 3D drawing is depth3D.enable.
  CameraState camera;
  // 1 while a draw goes through a mask; no mask is ever active.
  int maskActive;
  // What the restore after a lost device calls; null for the default restore.
  int (*restoreCallback)();
  // Drawable images bound as further device render targets (render_target_slots.h), by
  // slot; slot 0 is the render screen itself and stays 0 here. 0: unbound.
  int renderTargetSlots[16];
};

// The defaults of these fields (all sampler addressing clamp, depth compare less or
// equal with both depth tests off, solid fill, nearest sampling, no blending, white
// tint, linear white fog from 0 to 1500 switched off, identity matrices, the default
// grey material); the vertical-sync settings are kept.
void ApplyDefaultDrawSettings(DrawSettings* settings);

// The vertex batch (render_state/vertex_batch.h).
struct VertexBatch {
  int space;
  int kind;
  uint32_t primitiveType;
  int count;  // vertices pending
  // What was last set on the device for drawing; 0 / null when not known.
  uint32_t deviceFvf;
  void* deviceDeclaration;
};

// The lights of 3D drawing (scene3d/light_table.h).
const int kMaxLights = 4096;
// The device-state cache keeps this many light slots.
const int kMaxEnabledLights = 256;

struct Light {
  int32_t checkValue;
  int32_t handle;
  DeviceLight light;
  int32_t deviceIndex;  // -1: none
  int32_t enabled;
  int32_t changed;  // must be sent to the device again
};

struct LightTable {
  Light* slots[kMaxLights];  // null: free
  int count;
  // One past the highest slot used. It only grows, except that it empties when the
  // light removed from its last slot was the only one left.
  int usedArea;
  int checkCounter;
  // What the last RefreshEnabledLights gave the device.
  int enabledCount;
  int highestIndex;  // -1 when none
  int enabledSlots[kMaxEnabledLights];
  int listChanged;   // the next lit draw refreshes the list
  int forceReapply;  // the next refresh sends every enabled light again
  int defaultLight;  // -1 when none
};

// The model handle types (scene3d/model_system.h).
// The default model textures, -1 until made.
const int kDefaultModelTextureCount = 3;

struct ModelSystem {
  int initialised;
  float pitchLimit;
  int counters[9];
  int defaultTextures[kDefaultModelTextureCount];  // white, four-step ramp, smooth ramp
  void* workBuffer;                                // shared by the models; freed at the end
};

// Where the DirectDraw object left for the first presented frame stands.
enum DirectDrawPending : int {
  kDirectDrawNone,     // nothing left: made with the rest, or taken
  kDirectDrawToBegin,  // the next present begins its creation
  kDirectDrawBegun,    // being made; a present takes it once it is done
};

struct GraphicsState {
  Direct3DObjects direct3d;
  Direct3DSettings direct3dSettings;
  DeviceCapabilitySet capabilities;
  // The chosen Direct3D format of each role; 0 where no such format exists.
  uint32_t textureFormats[kTextureFormatCount];
  int shadersUsable;  // the built-in shaders were made and are used
  DeviceStateCache deviceState;
  DrawSettings draw;
  VertexBatch vertexBatch;
  LightTable lights;
  ModelSystem models;
  int initialised;    // between a successful InitializeGraphics and TerminateGraphics
  int hardwarePath;   // the last start made a device
  int filtersUsable;  // the image filters may use their pixel shaders
  // The start left the filter self-test for later (filters/filter_self_test.h).
  int filterSelfTestPending;
  // The start left the brightness volume texture for its first presented frame.
  int brightnessTexturePending;
  // The start left the DirectDraw object for its first presented frame: one of
  // DirectDrawPending.
  int directDrawPending;
};

namespace graphics_state_detail {
extern GraphicsState g_state;
}  // namespace graphics_state_detail

inline GraphicsState& Graphics() { return graphics_state_detail::g_state; }

// The record as the program starts: everything zero but the draw settings' defaults and
// the light table's empty markers. A test's fixture calls it before and after its test.
void ResetGraphicsState();

// 1 between a successful InitializeGraphics and TerminateGraphics.
int IsGraphicsInitialised();
// 1 when the last start made a device, 0 on the software path.
int IsHardwarePath();
int IsSoftwareRendering();
