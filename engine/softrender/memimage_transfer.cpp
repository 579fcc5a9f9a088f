// Filling MEMIMGs through the pixel-format conversion: copies between two images and
// transfers from pixel images (loaded pictures).
#include <cstdint>
#include <cstring>

#include "engine/media/pixel/color_format.h"
#include "engine/media/pixel/pixel_convert.h"
#include "engine/media/pixel/pixel_image.h"
#include "engine/softrender/softrender.h"

namespace {

// Whether a picture's rows are long enough for its width, so that reading pitch x height
// bytes stays inside them. Compressed pictures are left to the conversion, which refuses
// them.
bool PictureRowsFit(const PixelImage& picture) {
  if (picture.pixels == nullptr || picture.width < 0 || picture.height < 0) return false;
  if (picture.format.kind != kColorFormatPlain) return true;
  return static_cast<int64_t>(picture.pitch) >= static_cast<int64_t>(picture.width) * picture.format.pixelBytes;
}

PixelBufferView ViewOf(const MEMIMG& image) {
  return PixelBufferView{image.firstPixel, image.storage->pitch, image.storage->colorFormat};
}

// The conversion takes views of writable buffers; a source is only ever read.
PixelBufferView ViewOf(const PixelImage& picture) {
  return PixelBufferView{const_cast<uint8_t*>(picture.pixels), picture.pitch, &picture.format};
}

// The storage keeps its transparent colour as a raw pixel value of its own format, but the
// conversion names a key as 0xRRGGBB. Unpacking widens narrow channels to full scale (a
// 5-bit 31 reads 255), so keys at the ends of a channel's range - black, white, magenta -
// name exactly the picture colour they were packed from.
uint32_t KeyColorOf(const MemImageStorage& storage) {
  int red = 0, green = 0, blue = 0;
  UnpackColorForFormat(storage.colorFormat, storage.transparentColor, &red, &green, &blue, nullptr);
  return (static_cast<uint32_t>(red & 0xFF) << 16) | (static_cast<uint32_t>(green & 0xFF) << 8) |
         static_cast<uint32_t>(blue & 0xFF);
}

// Rebuilds a paletted storage's palette from a picture's: R5G6B5 words for type 0, 0x00RRGGBB
// for type 1.
void TakePalette(MemImageStorage* storage, const ColorFormat& from) {
  auto* entries = static_cast<uint8_t*>(storage->palette);
  for (int i = 0; i < 256; ++i) {
    const PaletteEntry& e = from.palette[i];
    if (storage->colorType == kMemImageRgb565) {
      const uint16_t v = static_cast<uint16_t>(((e.red >> 3) << 11) | ((e.green >> 2) << 5) | (e.blue >> 3));
      std::memcpy(entries + 2 * i, &v, sizeof(v));
    } else {
      const uint32_t v = (uint32_t{e.red} << 16) | (uint32_t{e.green} << 8) | uint32_t{e.blue};
      std::memcpy(entries + 4 * i, &v, sizeof(v));
    }
  }
}

}  // namespace

int CopyMemImageRect(MEMIMG* dest, const MEMIMG* source, const int* rect, int x, int y) {
  if (!IsMemImageValid(dest) || !IsMemImageValid(source)) return -1;
  if (dest->storage->colorFormat == nullptr || source->storage->colorFormat == nullptr) return -1;
  const int64_t left = rect != nullptr ? rect[0] : 0;
  const int64_t top = rect != nullptr ? rect[1] : 0;
  const int64_t right = rect != nullptr ? rect[2] : source->width;
  const int64_t bottom = rect != nullptr ? rect[3] : source->height;
  // An empty or inverted rectangle is refused, as the conversion itself would refuse it.
  if (right <= left || bottom <= top) return -1;
  const ClippedBlockCopy c = ClipBlockCopy(left, top, right - left, bottom - top, x, y, source->width, source->height,
                                           dest->width, dest->height);
  if (c.empty) return 0;
  const PixelConvertOptions options{};
  return BlitPixelImageConvert(ViewOf(*dest), ViewOf(*source), nullptr, c.toX, c.toY, c.from, options);
}

int TransferPixelImageToMemImage(const PixelImage* source, const PixelImage* alpha, MEMIMG* dest, int sourceX,
                                 int sourceY, int width, int height, int destX, int destY, int keyFlag) {
  if (source == nullptr || !IsMemImageValid(dest) || !PictureRowsFit(*source)) return -1;
  if (width <= 0 || height <= 0) return -1;
  MemImageStorage* storage = dest->storage;
  if (storage->colorFormat == nullptr) return -1;
  const ClippedBlockCopy c = ClipBlockCopy(sourceX, sourceY, width, height, destX, destY, source->width, source->height,
                                           dest->width, dest->height);

  if (storage->colorType == kMemImageGray8 || storage->colorType == kMemImageGray16) {
    // The one channel takes the picture's red. A conversion that fails (a compressed
    // picture) leaves the image as it was and is not reported.
    if (!c.empty) {
      PixelConvertOptions options{};
      options.colorOff = 1;
      options.alphaFromRed = 1;
      BlitPixelImageConvert(ViewOf(*dest), ViewOf(*source), nullptr, c.toX, c.toY, c.from, options);
    }
    return 0;
  }
  if (storage->colorType != kMemImageRgb565 && storage->colorType != kMemImageXrgb8) return -1;

  // The companion is read at the source's coordinates, and only when the image has alpha
  // that the picture does not carry itself; then it must cover the block.
  const bool companionGiven = alpha != nullptr && alpha->pixels != nullptr;
  const bool companionUsed = companionGiven && storage->colorFormat->alphaWidth != 0 && source->format.alphaWidth == 0;
  int result = 0;
  if (!c.empty) {
    if (companionUsed && (!PictureRowsFit(*alpha) || alpha->width < c.from.right || alpha->height < c.from.bottom)) {
      return -1;
    }
    PixelConvertOptions options{};
    options.keyToAlpha = keyFlag;
    options.keyColor = KeyColorOf(*storage);
    const PixelBufferView alphaView = companionGiven ? ViewOf(*alpha) : PixelBufferView{};
    result = BlitPixelImageConvert(ViewOf(*dest), ViewOf(*source), companionUsed ? &alphaView : nullptr, c.toX, c.toY,
                                   c.from, options);
    if (result < 0) return result;
  }
  if (storage->paletteFlag == 1 && storage->palette != nullptr) TakePalette(storage, source->format);
  return result;
}
