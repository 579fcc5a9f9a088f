// The lights of 3D drawing: a table of 4096 light handles (type 11, kept here and not
// by the handle manager) and the list of enabled lights given to the device, at most
// 256 of them. Graphics start-up makes one default light; shut-down removes them all.
#pragma once

#include <cstdint>

#include "engine/graphics/state/direct3d_records.h"
#include "engine/graphics/state/graphics_state.h"

// A new enabled light with the default colours and no type in the first free slot.
// Its handle, or -1 (logged) when all 4096 slots are taken; a failed allocation is
// fatal.
int AllocateLight();
// A new enabled directional light shining along the direction. Its handle, or -1 (the
// table is full, or the direction has no length, logged).
int AddDirectionalLight(float x, float y, float z);
// 0, or -1 for an invalid handle.
int RemoveLight(int handle);
// Removes every light but the default light. 0.
int RemoveAllLights();
// The light behind a valid handle, or null.
Light* LookupLight(int handle);

// Lighting of 3D drawing on (non-zero) or off. 0.
int EnableLighting(int enable);
// The enabled lights reach the device before a lit draw: RefreshEnabledLights
// (render_state/device_lights.h).
// After the device was made again: the next refresh sends every enabled light.
void MarkLightsForReapply();

// Start-up makes the default light (a directional light along (1, -1, 1)); shut-down
// removes every light, the default light last. 0.
int AddDefaultLight();
int RemoveEveryLight();
