// From a creator's wishes to a pixel format: the request of an image, its
// TextureFormatIndex, and the ColorFormat of each index and of the Direct3D formats the
// tiles and screens are made in.
#pragma once

#include <cstdint>

#include "engine/graphics/images/image_create_params.h"
#include "engine/graphics/images/image_record.h"

struct ColorFormat;

// Fills the request of an image of width x height from the settings: mipLevels -1 takes
// the settings' level count; alpha, palette and dxtType describe the picture.
void FillTextureFormatRequest(int mipLevels, TextureFormatRequest* request, const ImageCreateParams& params, int width,
                              int height, int alpha, int palette, int dxtType);
// The TextureFormatIndex (0..24) of a request.
int GetTextureFormatIndex(const TextureFormatRequest& request);
// Levels of a whole mip chain: 1 plus one per halving until both sides are 1.
int FullMipChainLength(int width, int height);

// The ColorFormat of a TextureFormatIndex 0..24 (null above), built on first use.
const ColorFormat* LookupTextureFormat(int index);
// The ColorFormat of the index chosen for the four wishes. 0 (null out ignored).
int PickTextureColorFormat(int alpha, int alphaTest, int bits32, int drawable, ColorFormat* out);
const ColorFormat* PickTextureColorFormatOf(int alpha, int alphaTest, int bits32, int drawable);
// The ColorFormat of a Direct3D format code, or null for a code it does not know.
const ColorFormat* GetColorFormatForD3DFormat(uint32_t format);
