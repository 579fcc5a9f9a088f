// The user's shader selection: a vertex and a pixel shader handle and 16 shader-texture
// slots of image handles (0 = none), which the image filters set before their passes, and
// the binding of shader handles to the device. Main thread only.
#pragma once

const int kShaderTextureSlots = 16;

struct ShaderSelection {
  int textures[kShaderTextureSlots];
  int vertexShader;
  int pixelShader;
};

// A copy to put back later: the two shaders and the first count texture slots.
struct SavedShaderSelection {
  int vertexShader;
  int pixelShader;
  int textures[kShaderTextureSlots];
  int count;
};

const ShaderSelection& GetShaderSelection();

// h > 0 must be a live vertex (pixel) shader handle that is not loading, else -1 and the
// selection stays; 0 or a negative value selects none. 0.
int SelectVertexShader(int handle);
int SelectPixelShader(int handle);
// Slot 0..15: -1 clears it; another value must be a live image that is not loading. -1 for
// a slot outside 0..15 or such an image.
int SetShaderTexture(int slot, int image);
// Keeps the two shaders and count (0..16) texture slots, and activates constant layers 0
// and 1 of the engine's constant cache.
void SaveShaderSelection(SavedShaderSelection* copy, int count);
// Sets the kept texture slots again (an empty one as -1), then the two shaders.
void ApplyShaderSelection(const SavedShaderSelection* copy);
// The shader of a live handle of the right kind onto the device, unless the device has it
// or everything is being sent again. 0, or -1 for another handle.
int BindVertexShaderHandle(int handle);
int BindPixelShaderHandle(int handle);

// No shader selected (a new device, or its shaders released); the texture slots stay.
void ClearShaderSelection();
// A shader handle that goes leaves the selection.
void ForgetSelectedShader(int handle);
