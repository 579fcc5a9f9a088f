// Whole-image transforms and copies between pixel images: mirror, turn by 180 degrees,
// half-size reduction for mip levels, clearing, and plain and stretched copies.
#pragma once

#include "engine/media/pixel/color_format.h"
#include "engine/media/pixel/pixel_image.h"

// Reverses every row (1- to 4-byte pixels; others are left alone). -1 for an empty or
// DXT image.
int MirrorPixelImage(PixelImage* image);

// Moves pixel (x, y) to (width - 1 - x, height - 1 - y). -1 for a DXT image.
int TurnPixelImage180(PixelImage* image);

// A half-size copy for the next mip level, both buffers of the same 16- or 32-bit
// format: each output pixel averages a 2 x 2 block (or 2 x 1 / 1 x 2 on a side of 1),
// channel by channel; spare bits of the result are 0. Each side must be 1 or even.
int BlitHalfScale(const ColorFormat* format, void* destination, int destinationPitch, const void* source,
                  int sourcePitch, int sourceWidth, int sourceHeight);

// Zero bytes over width x height pixels at (x, y), cut to the image. Returns 0.
int ClearPixelImageRect(PixelImage* image, int x, int y, int width, int height);

// Copies a rectangle, clipped to both images, converting between their formats
// (palettes remapped to the destination's). DXT images are decompressed first. 0, or -1
// when a decompression fails or the formats cannot be converted.
int BlitPixelImageRect(int sourceX, int sourceY, int width, int height, int destinationX, int destinationY,
                       PixelImage* source, PixelImage* destination);
int BlitPixelImage(int destinationX, int destinationY, PixelImage* source, PixelImage* destination);

// Scales a rectangle of the source into one of the destination (right and bottom
// exclusive). filter 0 takes the nearest pixel; 1 blends four neighbours. -1 unless both
// rectangles are ordered and inside their images.
int StretchBlitPixelImage(int sourceX1, int sourceY1, int sourceX2, int sourceY2, PixelImage* source, int destinationX1,
                          int destinationY1, int destinationX2, int destinationY2, PixelImage* destination, int filter);
