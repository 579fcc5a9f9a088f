// Taking over a Windows device-independent bitmap as a pixel image.
#pragma once

#include <windows.h>

#include "engine/media/pixel/pixel_image.h"

// A top-down bitmap of 16 or 24 bits (BI_RGB) or 16, 24 or 32 bits (BI_BITFIELDS) is
// taken over as it is: with copyFlag 0 the image points at the caller's bits, which
// stay the caller's (such an image must not be released with ReleasePixelImage; result
// 0); with copyFlag 1 the pixels are copied (result 1). A top-down 32-bit BI_RGB bitmap
// is refused. Any other bitmap is drawn by GDI into a new 24-bit image (result 1).
// -1 on failure.
int DibToPixelImage(const BITMAPINFO* info, void* bits, PixelImage* image, int copyFlag);
