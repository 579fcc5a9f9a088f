// Conversion of uncompressed device-independent bitmaps that the image readers do not
// take over directly (1-bit, 16-bit, bit-field masks) into 24-bit R8G8B8 pixel images.
// On Windows GDI draws the bitmap into a 24-bit DIB section (win32/dib_to_pixel_image.cpp,
// beside DibToPixelImage, whose drawing it shares); elsewhere the same result is computed
// (posix/pixel_convert_dib_posix.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/media/pixel/pixel_image.h"

// The bytes of a BITMAPINFOHEADER as stored in files (40 bytes, little-endian) and
// what follows it: for 1, 4 and 8 bits a colour table of 2^bits entries (blue, green,
// red, reserved), for compression 3 the red, green and blue masks.
struct DibDescription {
  const uint8_t* info;
  size_t infoBytes;
};

// Converts the bitmap into a new top-down R8G8B8 image with its pitch rounded up to 4.
// The caller guarantees: compression 0 or 3, a bit count of 1, 4, 8, 16, 24 or 32, a
// width of at least 1, and bits holding every row of the bitmap (bitsBytes).
// 0, or -1 (the two failures of the conversion are written to the log).
int ConvertDibTo24Bit(const DibDescription& dib, const uint8_t* bits, size_t bitsBytes, PixelImage* image);
