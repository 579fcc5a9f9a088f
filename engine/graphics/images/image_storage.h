// An image's own pixel owner: its texture tiles (hardware path) or its MEMIMG (software
// path), the device objects of the tiles, and the list of tile pieces each image covers.
#pragma once

#include "engine/graphics/images/image_create_params.h"
#include "engine/graphics/images/image_record.h"

// Gives the image (a pending load is allowed) a new origin of width x height made with
// the settings; alpha, palette and dxtType describe the picture, mipLevels -1 leaves the
// level count to the settings. 0, or -1 (logged) after which the image handle has been
// deleted. The record may have moved: look the handle up again.
int CreateImageStorage(const ImageCreateParams& params, int image, int width, int height, int ignored, int alpha,
                       int palette, int dxtType, int mipLevels, int loaderFlag);

// Makes the device objects every tile of a hardware origin lacks (textures, their level-0
// surfaces, render and depth surfaces as the origin needs them); drawable tiles are
// cleared. 0 (also for software origins), or -1 (logged) without a device or on failure.
int CreateImageTextures(ImageOrigin* origin, int loaderFlag);
// Releases every tile's level-0 surface, render surface, depth surface and texture.
void ReleaseImageTextures(ImageOrigin* origin);

// The image's tile pieces (hardware; the record is enlarged when it needs more than four)
// or its view of the origin's MEMIMG (software). 0, or -1 (logged) when no tile overlaps
// the image or the record cannot grow, or when the view is refused.
int BuildImageDrawInfo(int image, int loaderFlag);

// 1 for a hardware image that draws into a separate (multisampled) surface.
int HasSeparateDrawSurface(int image);
