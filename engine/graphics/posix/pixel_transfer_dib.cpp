// Without the platform's bitmaps no transfer can come from one.
#include "engine/graphics/pixel_transfer.h"

int DescribeDibAsPixelImage(const void*, const void*, PixelImage*) { return -1; }
