// One pixel-shader pass of an image filter: the draw state saved before the passes and
// put back after them, the device set up for a pass, the quad drawn from the pass's
// source into its destination, and the kernels' shaders loaded from the built-in filter
// archive with their constants.
#pragma once

struct ImageFilterContext;

// The draw state the passes change: the render target of every slot, the depth-stencil
// surface (held with a reference), blend mode and parameter, alpha test, the 3D depth
// test, sampling, fog and lighting.
struct FilterDrawState {
  void* renderTargets[16];
  void* depthStencil;
  int depthTest3D;
  int blendMode;
  int blendParameter;
  int samplingMode;
  int alphaTestMode;
  int alphaTestReference;
  int fogSwitch;
  int lightingOff;
};

// Keeps the state and sets what every pass draws with: copy blending, bilinear
// sampling, an alpha test that always passes, no fog, no lighting, no depth surface and
// no render target above slot 0.
void SaveFilterDrawState(FilterDrawState* saved);
// Puts back everything kept, the viewport on the draw area.
void RestoreFilterDrawState(FilterDrawState* saved);

// The device for a shader pass: the draw state applied with extraFlags (screen space or
// not), the constant layers (0 and 1 with layers set, else 0 and 3), the shader textures
// on their stages, the vertex layout (layout >= 0 a declaration and the selected vertex
// shader; -1 no vertex shader and the screen-space format) and the selected pixel shader.
void SetFilterDrawState(int extraFlags, int layout, int screenSpace, int layers);

// Draws the context's rectangle of its source into its destination through the selected
// pixel shader, scaled down by scale; a blend filter reads the blend image on texture 1
// (from the blend place, or stretched over the rectangle), and with swap the blend image
// on texture 0 and the source on texture 1, each read where it is read without the swap.
// Coordinates count from where each image lies in its texture. 0, or -1 when an image
// does not check or the device refuses.
int DrawFilterPass(const ImageFilterContext* context, int scale, int swap = 0);
// A texture drawn unchanged (alpha included) into the target surface: the quad's
// corners (left, top, right, bottom, in pixels) and the texture coordinates it reads. 0, or -1.
int DrawTextureCopyQuad(void* texture, void* target, const float* corners, const float* coordinates);
// A kernel's shader: loaded from the built-in filter archive on first use, forgotten
// when the handle goes (the handle manager clears the cell). The handle, or -1 with
// "フィルター用シェーダーの作成に失敗しました <name>" logged (prefix before the text, for the
// channel-mix shaders).
int LoadFilterShader(const char* name, int* cell, const char* logPrefix = "");
// The shader that draws its texture unchanged (alpha included), loaded as above.
int LoadFilterCopyShader();
// A pixel-shader handle of the built-in blend table (entry number 0..255), made on first
// use; -1 when it cannot be.
int LoadFilterTableShader(int number, int* cell);

// A kernel's pass: the shader selected with count float4 constants from c0 of layer 1 and
// the image on texture 1 (0: none), nearest or bilinear sampling, then DrawFilterPass
// with scale and swap; the shader selection and the constants are put back afterwards.
int RunFilterShaderPass(const ImageFilterContext* context, int shader, const float* constants, int count, int texture1,
                        int nearest, int scale, int swap = 0);
