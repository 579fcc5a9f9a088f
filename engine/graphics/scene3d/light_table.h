// The lights of 3D drawing: a table of 4096 light handles (type 11, kept here and not
// by the handle manager) and the list of enabled lights given to the device, at most
// 256 of them. Graphics start-up makes one default light; shut-down removes them all.
#pragma once

#include <cstdint>

#include "engine/graphics/state/direct3d_records.h"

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
extern LightTable g_LightTable;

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
// Before a lit draw: lighting on the device as the draw settings say; then, when a light
// changed since the last refresh, the enabled lights get device indices in the order
// directional, spot, point (table order within a kind), the ones that moved or changed
// are sent, and the indices no longer used are switched off. 0.
int RefreshEnabledLights();
// After the device was made again: the next refresh sends every enabled light.
void MarkLightsForReapply();

// Start-up makes the default light (a directional light along (1, -1, 1)); shut-down
// removes every light, the default light last. 0.
int AddDefaultLight();
int RemoveEveryLight();
