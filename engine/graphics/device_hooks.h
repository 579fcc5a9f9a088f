// What the device code asks of the shader side and of the camera and light side: the
// texture-stage and blend set-up, the shader-variant index, the built-in shaders, the
// user shader selection, the layered constant store and the light list. Those parts
// install their functions here; until they do, the defaults below stand in: no stage
// set-up, no built-in shaders (shaders unusable), the engine's constants sent straight
// to the device, and lighting switched by the lighting flag alone.
#pragma once

#include "engine/core/base/handle_manager.h"

// The six kinds of shader constants, in the order of the constant store.
enum DeviceConstantKind : int {
  kConstantVertexFloat = 0,  // 4 floats a slot, 256 slots
  kConstantVertexInt = 1,    // 4 ints a slot, 16 slots
  kConstantVertexBool = 2,   // 1 int a slot, 16 slots
  kConstantPixelFloat = 3,   // 4 floats a slot, 224 slots
  kConstantPixelInt = 4,
  kConstantPixelBool = 5,
};

struct DeviceHooks {
  // The stage set-up from the device-state cache's draw state (setup null) or from a
  // caller's set-up. 0, or -1 when nothing was done. Default: -1.
  int (*setupBlendStages)(int imageHandles, const void* setup, int texturesOnly);
  // The shader-variant index after a lighting, light or fog change. Default: nothing.
  void (*refreshShaderIndex)();
  // A lit draw: the light list is brought onto the device. Default: the light table's
  // RefreshEnabledLights (light_table.h).
  void (*applyLightList)();
  // The engine's own constants (the lowest layer of the constant store). Default: sent
  // to the device while shaders are usable.
  void (*writeEngineConstants)(int kind, int start, const void* values, int count);
  // Every constant last sent goes to the device again (after a device reset). Default:
  // nothing.
  void (*resendConstants)();
  // The user's shader selection is dropped. Default: nothing.
  void (*clearShaderSelection)();
  // The built-in shaders for a new device; sets whether shaders are usable. Default:
  // shaders unusable, 0.
  int (*createBuiltinShaders)();
  // Default: nothing.
  void (*releaseBuiltinShaders)();
};

// Installs hooks; a null member, or a null table, keeps the default.
void SetDeviceHooks(const DeviceHooks* hooks);
const DeviceHooks& GetDeviceHooks();

// The engine's constants through the hook (writeEngineConstants).
void WriteEngineConstants(int kind, int start, const void* values, int count);
// Sends a range of constants of one kind to the device while shaders are usable: what
// the constant store calls to reach the device. -1 for a kind out of range.
int SendDeviceConstants(int kind, int start, const void* values, int count);

// What graphics start-up and shut-down ask of the image side (the shader side has its
// own steps, shader_system.h); the image side's own functions are the defaults.
struct GraphicsSystemHooks {
  // Image side: the image record (type 1) and its callbacks; the memory textures and the
  // polygon drawing's scratch vertices released; the draw area set (left, top, right,
  // bottom, right and bottom exclusive).
  int imageRecordSize;
  HandleRecordCallback initImageRecord;
  HandleRecordCallback releaseImageRecord;
  void (*releaseMemoryTextures)();
  void (*freePolygonScratch)();
  int (*setClipRect)(int left, int top, int right, int bottom);
};

// Installs hooks; a null (or 0) member, or a null table, keeps the default.
void SetGraphicsSystemHooks(const GraphicsSystemHooks* hooks);
const GraphicsSystemHooks& GetGraphicsSystemHooks();
