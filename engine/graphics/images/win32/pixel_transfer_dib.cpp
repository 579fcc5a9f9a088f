// Device-independent bitmaps as pictures, for transfers into images.
#include <windows.h>

#include "engine/graphics/images/pixel_transfer.h"
#include "engine/media/image/win32/dib_to_pixel_image.h"

int DescribeDibAsPixelImage(const void* info, const void* bits, PixelImage* out) {
  if (info == nullptr || bits == nullptr || out == nullptr) return -1;
  return DibToPixelImage(static_cast<const BITMAPINFO*>(info), const_cast<void*>(bits), out, 0);
}
