// The one conversion between pixel buffers of any two mask formats, and the software
// decoder of DXT blocks.
#pragma once

#include <cstdint>

#include "engine/media/pixel/color_format.h"
#include "engine/media/pixel/pixel_image.h"

// A rectangle in pixels; right and bottom exclusive.
struct PixelRect {
  int left;
  int top;
  int right;
  int bottom;
};

// A block copy after clipping: the source rectangle and where its top-left pixel goes.
struct ClippedBlockCopy {
  PixelRect from;
  int toX;
  int toY;
  bool empty;
};

// Clips the width x height block at (sx, sy) of a sourceWidth x sourceHeight area, bound
// for (dx, dy) of a destWidth x destHeight one. A part before either area's left or top
// edge is cut off and moves the other side's position along with it, so the pixels that
// remain land where they would have landed unclipped. Done in 64 bits, so no sum wraps.
ClippedBlockCopy ClipBlockCopy(int64_t sx, int64_t sy, int64_t width, int64_t height, int64_t dx, int64_t dy,
                               int64_t sourceWidth, int64_t sourceHeight, int64_t destWidth, int64_t destHeight);

// A pixel buffer seen through a format: where row 0 starts and how far rows are apart.
struct PixelBufferView {
  void* pixels;
  int pitch;
  const ColorFormat* format;
};

// Options of a conversion.
struct PixelConvertOptions {
  int keyToAlpha;  // pixels of keyColor (0xRRGGBB) get alpha 0, all others full alpha
  uint32_t keyColor;
  int colorOff;      // write 0 into red, green and blue
  int alphaFromRed;  // the source's red channel becomes alpha
  int remapPalette;  // palette to palette: map each index to the nearest destination entry
};

// Copies the source rectangle to (dstX, dstY) of the destination, converting colour,
// adding alpha from the source, from the alpha buffer (its red channel; null for none)
// or from the colour key, and mapping to palettes. No clipping: the rectangle must lie
// inside the source and fit the destination there.
//
// Result: the largest index copied for a plain copy between palette images, otherwise
// 0; -1 when the rectangle is empty or inverted, or a format is not a plain mask format
// of 8, 16, 24 or 32 bits (DXT is decompressed by the callers first).
int BlitPixelImageConvert(const PixelBufferView& destination, const PixelBufferView& source,
                          const PixelBufferView* alpha, int dstX, int dstY, const PixelRect& sourceRect,
                          const PixelConvertOptions& options);

// Decodes a DXT1-DXT5 image into A8R8G8B8 pixels in place of its blocks (first level
// only; mipCount is kept). A plain image is left alone. 0, or -1 when the new buffer
// cannot be allocated (the image is then unchanged).
int DecompressDxtPixelImage(PixelImage* image);
