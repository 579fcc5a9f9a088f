// Truevision TGA files: true-colour and colour-mapped pictures of 16, 24 or 32 bits,
// plain or run-length encoded, in any of the four row and pixel orders.
#pragma once

#include "engine/core/files/stream_data.h"
#include "engine/media/pixel/pixel_image.h"

// 0 with the image top to bottom and left to right, pitch width * pixelBytes (16 bits:
// X1R5G5B5 without alpha, 24: R8G8B8, 32: A8R8G8B8), or -1.
int LoadTgaImage(StreamData* stream, PixelImage* image);
