// MEMIMG records and their reference-counted storage: creation, sub-images, release and
// the raw fill.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/softrender/rect_clip.h"
#include "engine/softrender/softrender.h"

namespace {

int g_defaultColorType = kMemImageRgb565;

int PixelBytesFor(int colorType, int paletteFlag, int alphaFlag) {
  if (paletteFlag == 1) return 1;
  switch (colorType) {
    case kMemImageRgb565:
      return alphaFlag == 1 ? 4 : 2;
    case kMemImageXrgb8:
      return 4;
    case kMemImageGray8:
      return 1;
    case kMemImageGray16:
      return 2;
    default:
      return 0;
  }
}

// log2 of P, the smallest power of two not below `bytes` (P = 1 up to 1), when P equals
// the stored pitch; else -1.
int PitchExponent(int64_t bytes, int32_t pitch) {
  int exponent = 0;
  int64_t p = 1;
  while (p < bytes) {
    p <<= 1;
    ++exponent;
  }
  return p == pitch ? exponent : -1;
}

void FreeStorage(MemImageStorage* storage) {
  if (storage->callerOwnedPixels != 1) std::free(storage->pixels);
  std::free(storage->palette);
  std::free(storage);
}

}  // namespace

int SetMemImageDefaultColorType(int colorType) {
  g_defaultColorType = colorType;
  return 0;
}

int IsMemImageValid(const MEMIMG* image) {
  return image != nullptr && image->magic == kMemImageMagic && image->storage != nullptr ? 1 : 0;
}

int CreateMemImage(MEMIMG* image, int width, int height, int pitch, uint32_t transparentColor, int colorType,
                   int paletteFlag, int alphaFlag, void* pixels) {
  if (image == nullptr || image->magic == kMemImageMagic) return -1;
  if (width < 0 || height < 0) return -1;
  if (colorType == kMemImageGray8 || colorType == kMemImageGray16) {
    paletteFlag = 0;
    alphaFlag = 0;
  }
  if (paletteFlag == 1) alphaFlag = 0;
  const int pixelBytes = PixelBytesFor(colorType, paletteFlag, alphaFlag);
  if (pixelBytes == 0) return -1;

  // Sizes are checked in 64 bits so that no product wraps into a small buffer.
  const int64_t rowBytes = static_cast<int64_t>(pixelBytes) * width;
  int64_t storedPitch;
  if (pitch == -1) {
    storedPitch = (rowBytes + 15) / 16 * 16;
  } else {
    if (pitch < rowBytes) return -1;
    storedPitch = pitch;
  }
  if (storedPitch > std::numeric_limits<int32_t>::max()) return -1;
  const uint64_t bufferBytes = static_cast<uint64_t>(storedPitch) * static_cast<uint64_t>(height);
  if (bufferBytes > static_cast<uint64_t>(std::numeric_limits<ptrdiff_t>::max())) return -1;

  // Nothing is attached to the record until every allocation has succeeded, so a failed
  // creation leaves no storage behind.
  auto* storage = static_cast<MemImageStorage*>(std::calloc(1, sizeof(MemImageStorage)));
  if (storage == nullptr) return -1;
  storage->refCount = 1;
  storage->width = width;
  storage->height = height;
  storage->transparentColor = transparentColor;
  storage->colorType = colorType;
  storage->paletteFlag = paletteFlag == 1 ? 1 : 0;
  storage->alphaFlag = alphaFlag == 1 ? 1 : 0;
  storage->pixelBytes = pixelBytes;
  storage->colorFormat = GetMemImageColorFormat(colorType, storage->alphaFlag, storage->paletteFlag);
  storage->pitch = static_cast<int32_t>(storedPitch);
  storage->pitchExponent = PitchExponent(pitch == -1 ? rowBytes : pitch, storage->pitch);
  if (storage->paletteFlag == 1) {
    storage->palette = std::calloc(256, 4);
    if (storage->palette == nullptr) {
      FreeStorage(storage);
      return -1;
    }
  }
  if (pixels != nullptr) {
    storage->pixels = static_cast<uint8_t*>(pixels);
    storage->callerOwnedPixels = 1;
  } else {
    storage->pixels = static_cast<uint8_t*>(std::malloc(bufferBytes > 0 ? bufferBytes : 1));
    if (storage->pixels == nullptr) {
      FreeStorage(storage);
      return -1;
    }
  }

  image->magic = kMemImageMagic;
  image->width = width;
  image->height = height;
  image->firstPixel = storage->pixels;
  image->storage = storage;
  return 0;
}

int CreateScreenMemImage(MEMIMG* image, int width, int height, int colorType) {
  if (image == nullptr) return -1;
  ReleaseMemImage(image);
  std::memset(image, 0, sizeof(*image));
  return CreateMemImage(image, width, height, -1, 0, colorType == -1 ? g_defaultColorType : colorType, 0, 0, nullptr);
}

void ReleaseMemImage(MEMIMG* image) {
  if (image == nullptr) return;
  if (image->magic == kMemImageMagic && image->storage != nullptr) {
    if (--image->storage->refCount <= 0) FreeStorage(image->storage);
  }
  image->storage = nullptr;
  image->magic = 0;
}

void MakeSubMemImage(MEMIMG* sub, const MEMIMG* parent, int x, int y, int width, int height) {
  if (sub == nullptr || !IsMemImageValid(parent)) return;
  if (x < 0 || y < 0 || width < 0 || height < 0) return;
  if (static_cast<int64_t>(x) + width > parent->width || static_cast<int64_t>(y) + height > parent->height) {
    return;
  }
  MemImageStorage* storage = parent->storage;
  uint8_t* first =
      parent->firstPixel + static_cast<ptrdiff_t>(y) * storage->pitch + static_cast<ptrdiff_t>(x) * storage->pixelBytes;
  // Take the new reference before dropping the old one: sub may be parent itself, or
  // hold the last other reference to the same storage.
  ++storage->refCount;
  ReleaseMemImage(sub);
  sub->magic = kMemImageMagic;
  sub->width = width;
  sub->height = height;
  sub->firstPixel = first;
  sub->storage = storage;
}

void FillMemImageRaw(MEMIMG* image, const int* rect, uint32_t value) {
  if (!IsMemImageValid(image)) return;
  softrender::ClipRect r = rect != nullptr ? softrender::ClipRect{rect[0], rect[1], rect[2], rect[3]}
                                           : softrender::ClipRect{0, 0, image->width, image->height};
  softrender::ClampRectInto(&r, softrender::ClipRect{0, 0, image->width, image->height});
  if (r.IsEmpty()) return;
  const MemImageStorage& s = *image->storage;
  const int bytes = s.pixelBytes;
  if (bytes != 1 && bytes != 2 && bytes != 4) return;
  const uint16_t value16 = static_cast<uint16_t>(value);
  for (int32_t y = r.top; y < r.bottom; ++y) {
    uint8_t* row = image->firstPixel + static_cast<ptrdiff_t>(y) * s.pitch + static_cast<ptrdiff_t>(r.left) * bytes;
    const int32_t n = r.Width();
    switch (bytes) {
      case 1:
        std::memset(row, static_cast<int>(value & 0xFF), static_cast<size_t>(n));
        break;
      case 2:
        for (int32_t i = 0; i < n; ++i) std::memcpy(row + 2 * i, &value16, 2);
        break;
      default:
        for (int32_t i = 0; i < n; ++i) std::memcpy(row + 4 * i, &value, 4);
        break;
    }
  }
}
