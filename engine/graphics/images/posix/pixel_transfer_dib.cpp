// Without the platform's bitmaps no transfer can come from one.
#include "engine/graphics/images/pixel_transfer.h"

int DescribeDibAsPixelImage(const void*, const void*, PixelImage*) { return -1; }
