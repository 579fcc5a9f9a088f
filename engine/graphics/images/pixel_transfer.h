// Pixels from CPU-side pictures into images, and back out.
//
// Into an image: the picture is converted into the format of the image's tiles (or of its
// MEMIMG), a colour key turning the transparent colour into alpha 0 where the format
// holds alpha. Tiles in the managed pool are written directly, drawable tiles through one
// system-memory surface and the device's surface update, other tiles through the pool of
// staging textures. Where a picture ends short of its texture, the last column and row
// are repeated into the texture, so that bilinear sampling at the edge repeats the edge.
#pragma once

#include <cstdint>

#include "engine/graphics/images/image_record.h"
#include "engine/graphics/state/direct3d_records.h"

struct PixelImage;
struct PixelConvertOptions;

// Writes the rectangle sourceRect (left, top, right, bottom; null: the whole picture) of
// the colour picture (and of the alpha picture, when given, whose red channel is the
// alpha) to (destX, destY) of the image: in image pixels, or with originCoords in pixels
// of the image's origin. With fromBitmap the two pictures are device-independent bitmaps
// (dibInfo, bitmap, alphaBitmap) instead. blendImage takes the picture's red channel as
// alpha; colorKey turns the origin's transparent colour into alpha 0. The part that
// misses the image is left out; an empty rectangle writes nothing and succeeds. 0, or -1
// (logged) for an invalid image, a bad picture or a device failure.
int TransferPixelImageToImage(int image, const void* dibInfo, const void* bitmap, const void* alphaBitmap,
                              const int* sourceRect, int destX, int destY, int fromBitmap, const PixelImage* color,
                              const PixelImage* alpha, int blendImage, int colorKey, int originCoords, int loaderFlag);

// One piece of a tile: the rectangle `piece` of the texture (texture pixels) receives the
// picture block whose top-left pixel is (sourceX, sourceY), converted with options. The
// column right of the picture's last one and the row below its last one are filled with
// copies of them where the texture goes on. 0, or -1 (logged) when the lock fails or the
// picture cannot go into the texture's format.
int WriteTextureRect(void* texture, const ImageTile& tile, uint32_t textureFormat, const DeviceRect& piece,
                     const PixelImage& color, const PixelImage* alpha, int sourceX, int sourceY,
                     const PixelConvertOptions& options, int loaderFlag);
// The same for every mip level of the texture: each level is the one before halved.
int WriteTextureLevels(void* texture, int levels, uint32_t textureFormat, const DeviceRect& piece,
                       const PixelImage& color, const PixelImage* alpha, int sourceX, int sourceY,
                       const PixelConvertOptions& options, int loaderFlag);

// The image's pixels (the rectangle left, top, right, bottom of it; null: all) as a new
// A8R8G8B8 picture the caller releases. 0, or -1 for an invalid or loading image, a
// rectangle outside it or a read that fails.
int ReadImageToPixelImage(int image, PixelImage* out, const int* rect);

// The DXT kind (1..5) of a Direct3D format, 0 for any other.
int DxtTypeOfFormat(uint32_t format);

// The seam of the platform's device-independent bitmaps: the bitmap as a picture. 0 when
// the picture points at the bitmap's bits, 1 when it holds a copy to be released, -1
// when the bitmap cannot be read (always on a system without them).
int DescribeDibAsPixelImage(const void* info, const void* bits, PixelImage* out);
