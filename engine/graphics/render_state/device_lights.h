// The device-state cache's lights and material: the device's light slots and material
// through the cache, the shaders' light constants, and the light table's enabled lights
// (scene3d/light_table.h) brought onto the device before a lit draw. The setters follow
// the cache's rules (device_state_cache.h).
#pragma once

#include <cstdint>

#include "engine/core/base/matrix_functions.h"
#include "engine/graphics/state/direct3d_records.h"
#include "engine/graphics/state/graphics_state.h"

// ARGB. The light constants are sent again.
int SetDeviceAmbient(uint32_t color);
// Always flushes and sends. Indices 0..255; -1 for others.
int SetDeviceLight(int index, const DeviceLight* light);
int EnableDeviceLight(int index, int enable);
// SetDeviceLight when enabling (light may be null when disabling), then EnableDeviceLight.
int ApplyDeviceLight(int index, int enable, const DeviceLight* light);
int SetDeviceMaterial(const DeviceMaterial* material);

// The light constants of lights 0..3 and the global ambient, for the shaders.
void UploadLightConstants();
// The position and direction of shader light 0..3 in view space: the position through
// the camera's view matrix, the direction through the rotation of view.
void UploadShaderLightVectors(int light, const Matrix4* view);

// Before a lit draw: lighting on the device as the draw settings say; then, when a light
// changed since the last refresh, the light table's enabled lights get device indices in
// the order directional, spot, point (table order within a kind), the ones that moved or
// changed are sent, and the indices no longer used are switched off. 0.
int RefreshEnabledLights();
