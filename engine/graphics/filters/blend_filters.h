// The blend kernels that RunImageFilter runs when its blend switch is on: the source
// rectangle combined with the blend image at the blend ratio, through a pixel shader or
// in memory (blend_software_kernels.h).
#pragma once

struct ImageFilterContext;

// Blend types 0 and 2..16 ("BasBF_*.pso"). 0, or -1 when the shader cannot be loaded or
// the pictures cannot be read.
int BlendFilterBasic(ImageFilterContext* context);
// Blend type 1: each output channel from the channel its selector names (0..3 R, G, B, A
// of the source, 4..7 of the blend image). 0, or -1 for a selector outside 0..7, a shader
// that cannot be loaded or pictures that cannot be read.
int BlendFilterRgbaMix(ImageFilterContext* context, int red, int green, int blue, int alpha);

// The name of blend type's shader, or null for type 1 and types out of range.
const char* BlendFilterShaderName(int type);

// The channel-mix shader the selectors choose: the number (0..255) of a ready-made
// shader of the built-in table (number = A + 4 B + 16 G + 64 R), or -1 and the name of an
// archived shader in name (64 bytes); swap says whether source and blend image trade
// places for the pass, and chosen gets the selectors as the shader reads them.
int ChooseRgbaMixShader(const int* selectors, char* name, int* swap, int* chosen);
