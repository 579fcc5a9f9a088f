// The texture-stage and blend set-up: the draw state of the device-state cache turned into
// blend factors, the alpha test, the texture factor, the stage textures and either a
// fixed-function stage program or a built-in pixel shader; or a complete set-up that a
// caller hands over. Values the device already has are not sent again, so an unchanged
// draw costs nothing. Main thread only.
#pragma once

#include "engine/graphics/render_state/blend_stage_table.h"

// setup null: the set-up is chosen from the cache's draw state (or, while one is
// installed, the installed set-up is used); otherwise the caller's set-up is sent as it
// is. imageHandles 1: a caller's stage textures are image handles (each a live image that
// is not loading gives its first tile's texture, anything else none); 0: Direct3D
// textures. texturesOnly 1: of a caller's set-up only the textures and coordinate sets
// are sent. 0, or -1 without a device or when nothing was to be done (the draw state is
// clean and the textures are unchanged).
int SetupBlendStages(int imageHandles, const StageSetup* setup, int texturesOnly);
// Flushes the vertex batch, sends the caller's set-up and marks the draw state dirty, so
// that the next ordinary draw chooses its own set-up again. As SetupBlendStages.
int ApplyStageSetupNow(const StageSetup* setup, int texturesOnly, int imageHandles);
// Installs a copy of the set-up, used by every following set-up of the draw state until
// it is removed with null, and sends it at once. 0, or -1 without a device.
int SetCustomStageSetup(const StageSetup* setup, int texturesOnly);

// How an image handle becomes the texture of its first tile; installed by the image code.
// Until then no handle gives a texture.
typedef void* (*StageImageTextureFunction)(int image);
void SetStageImageTextureFunction(StageImageTextureFunction function);

// The device objects of the set-up (its white texture) are released; the next untextured
// colour-times-4 draw on the fixed path makes it again.
// The built-in pixel shaders the shader path binds, by the index of
// MakeBuiltinPixelShaderName: the shader side's own table (shaders/shader_builtin.h, one
// layer up), read at every bind, so that shaders made or released later are seen; a null
// entry, an index past count or no table binds none.
void SetBuiltinPixelShaderTable(void* const* shaders, int count);

void ReleaseStageDeviceObjects();
