// Windows bitmap files: palette images of 4 and 8 bits (also RLE-compressed), 24- and
// 32-bit colour (the fourth byte of a 32-bit pixel is alpha), and through the DIB
// conversion 1-bit, 16-bit and bit-field files as 24-bit colour.
#pragma once

#include "engine/core/files/stream_data.h"
#include "engine/media/pixel/pixel_image.h"

// 0 with the image filled, or -1 (a file that does not start with "BM" is refused
// silently, a broken one with a line in the log).
int LoadBmpImage(StreamData* stream, PixelImage* image);
