// The library's raw picture format: "BGRA", the channel depths (all 8 or all 16 bits),
// width and height, then the pixels top to bottom as blue, green, red, alpha.
#pragma once

#include "engine/core/files/stream_data.h"
#include "engine/media/pixel/pixel_image.h"

// 0 with an A8R8G8B8 image of pitch width * 4 (16-bit channels keep their high byte),
// or -1.
int LoadBgraImage(StreamData* stream, PixelImage* image);
