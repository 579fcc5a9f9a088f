// The global draw settings as far as the device-state cache, the vertex batch and the
// device creation read them: sampling, blending, alpha test and tint; the sampler
// addressing; the 2D and 3D depth settings; culling, fill, specular and the material
// sources; the pending texture transform; fog; the camera's matrices; the lighting and
// material block; the draw area; and the vertical-sync wait. The drawing calls, the
// camera and the screen-mode code own and extend the rest of the record.
#pragma once

#include <cstdint>

#include "engine/core/base/matrix_functions.h"
#include "engine/graphics/state/camera_state.h"
#include "engine/graphics/state/direct3d_records.h"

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

extern DrawSettings g_DrawSettings;

// The defaults of these fields (all sampler addressing clamp, depth compare less or
// equal with both depth tests off, solid fill, nearest sampling, no blending, white
// tint, linear white fog from 0 to 1500 switched off, identity matrices, the default
// grey material); the vertical-sync settings are kept.
void ApplyDefaultDrawSettings(DrawSettings* settings);

// The whole record back to its defaults at graphics start-up: everything but the restore
// callback, the vertical-sync settings and the lighting and material block is cleared
// and given its default; the front screen becomes the render screen, which resets the
// camera, and the default light is made. 0.
int ResetDrawSettings();

// The 3D depth test on or off; a change flushes the vertex batch first. 0.
int EnableDepthTest3D(int enable);
// The sampling mode: 0 nearest, 1 bilinear.
int GetSamplingMode();
// 1 when a restore callback is registered.
int HasRestoreCallback();

// 1 unless waiting for the vertical blank is switched off.
int IsVSyncWaitEnabled();
// 0 switches the wait off. Before the library has started the setting is also kept as
// the start-up value. 0.
int EnableVSyncWait(int enable);
