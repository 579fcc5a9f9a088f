// Pictures for model textures: the carried default textures and the steps that turn a
// model's picture files into a texture picture (normal map, power-of-two sizes, turn,
// colour and alpha of one size).
#pragma once

#include <cstddef>
#include <cstdint>

struct PixelImage;

// The carried default textures, run-length-coded TGA files: an 8 x 8 opaque white
// picture, and a 256 x 8 ramp of four grey steps (0, 85, 170, 255, 64 columns each).
extern const uint8_t kWhiteModelTextureTga[84];
extern const uint8_t kGreyStepsModelTextureTga[172];

// The colour picture (and the alpha picture, empty when there is none) of a model
// texture from its picture files in memory. Without a colour file the colour picture is
// opaque white of the alpha picture's size. bump makes the colour picture a normal map of
// its red channel at the scale; sides that are not powers of two are stretched up to the
// next (at most half the device's largest texture side); turn turns both by 180 degrees;
// last the smaller of the two is stretched to the other's size. 0, or -1 with nothing
// left allocated.
int LoadModelTexture(PixelImage* color, PixelImage* alpha, const void* colorSource, size_t colorSize,
                     const void* alphaSource, size_t alphaSize, int bump, float bumpScale, int turn);

// The picture as a normal map: from the red channel as a height field (wrapping at the
// right and bottom edges) the unit normal of (-s dx, -s dy, s^2) scaled to 0-255 in red,
// green and blue, alpha 0.
void MakeNormalMapPixelImage(PixelImage* picture, float scale);

// A 256 x 8 picture with column i in grey i, loaded into the image. The image, or -1.
int MakeGreyRampPixelImage(int image);
// The picture (and alpha picture, or null) loaded into an existing image, replacing what
// it held. -1 for a handle that is no live image, or when the load fails.
int FillImageFromPixelImage(int image, const PixelImage* color, const PixelImage* alpha);
