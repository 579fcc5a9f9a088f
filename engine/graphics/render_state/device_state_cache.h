// The device-state cache: every Direct3D state that drawing changes goes through it, so
// that an unchanged value costs nothing and a new device can be given the whole state
// again.
//
// Each setter compares the new value with the one last sent and returns 0 at once when
// they are equal. Otherwise it first submits the pending vertex batch (so that queued
// vertices are drawn with the old state), then sends the value, stores it and marks the
// state changed. While the reapply-all flag is on nothing is compared and the batch is
// flushed only by the setters that always flush.
//
// Setters return 0 on success or when nothing changed, -1 without a device; the light,
// material, cull and texture-address setters return 0 without a device.
// The cache's values live in the graphics state record (state/graphics_state.h); its
// functions, by file:
//   device_state_setters.h   render states, samplers, fog, texture transforms, viewport,
//                            scissor, render targets, shaders, the stage set-up's state
//   device_lights.h          lights, material, the shaders' light constants
//   device_state_replay.h    start on a new device, replay, plain stage states
//   draw_state_apply.h       the device in line with the draw settings before a draw
#pragma once

#include "engine/graphics/render_state/device_lights.h"
#include "engine/graphics/render_state/device_state_replay.h"
#include "engine/graphics/render_state/device_state_setters.h"
#include "engine/graphics/render_state/draw_state_apply.h"
