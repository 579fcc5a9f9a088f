// DirectDraw surface files: DXT1-DXT5 blocks (kept compressed), Direct3D format numbers
// and RGB bit masks, with their mip levels. Only the first surface is read.
#pragma once

#include "engine/core/files/stream_data.h"
#include "engine/media/pixel/pixel_image.h"

// 0 with the image filled (a DXT image keeps its blocks and pitch 0; a plain one the
// file's pitch), or -1.
int LoadDdsImage(StreamData* stream, PixelImage* image);
