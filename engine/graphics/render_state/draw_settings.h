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
#include "engine/graphics/state/graphics_state.h"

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
