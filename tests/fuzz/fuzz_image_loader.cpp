// The image loader over arbitrary bytes: every reader in turn, and for what loads, the
// pixel access, the conversions into the common texture formats and the transforms.
#include <cstddef>
#include <cstdint>

#include "engine/media/image/image_loader.h"
#include "engine/media/pixel/image_transform.h"
#include "engine/media/pixel/pixel_convert.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

// Pictures up to this many pixels are also converted and transformed.
constexpr int64_t kConvertPixels = 64 * 64;

void ConvertInto(PixelImage* source, const ColorFormat& format) {
  PixelImage destination{};
  if (CreatePixelImage(source->width, source->height, &format, &destination) == 0) {
    BlitPixelImage(0, 0, source, &destination);
    GetPixelImageArgb(&destination, destination.width - 1, destination.height - 1);
    if (destination.format.colorBits == 32 && destination.width > 0 && destination.height > 0) {
      PixelImage half{};
      const int halfWidth = destination.width > 1 ? destination.width / 2 : 1;
      const int halfHeight = destination.height > 1 ? destination.height / 2 : 1;
      if (CreatePixelImage(halfWidth, halfHeight, &format, &half) == 0) {
        BlitHalfScale(&format, half.pixels, half.pitch, destination.pixels, destination.pitch,
                      destination.width & ~1 ? destination.width & ~1 : 1,
                      destination.height & ~1 ? destination.height & ~1 : 1);
      }
      ReleasePixelImage(&half);
    }
  }
  ReleasePixelImage(&destination);
}

void Exercise(PixelImage* image) {
  GetPixelImageDataSize(image);
  GetPixelImageArgb(image, 0, 0);
  if (static_cast<int64_t>(image->width) * image->height > kConvertPixels) return;
  int r, g, b, a;
  GetPixelImagePixel(image, image->width - 1, image->height - 1, &r, &g, &b, &a);  // decompresses DXT
  ColorFormat format{};
  InitArgb8ColorFormat(&format);
  ConvertInto(image, format);
  BuildColorFormat(&format, 16, 0xF800, 0x07E0, 0x001F, 0, 0, 0, 0);
  ConvertInto(image, format);
  InitGrayColorFormat(&format);
  ConvertInto(image, format);
  MirrorPixelImage(image);
  TurnPixelImage180(image);
  PixelImage stretched{};
  if (CreateXrgb8PixelImage(5, 3, &stretched) == 0 && image->width > 0 && image->height > 0) {
    StretchBlitPixelImage(0, 0, image->width, image->height, image, 0, 0, 5, 3, &stretched, 1);
  }
  ReleasePixelImage(&stretched);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PixelImage image{};
  const int mirror = static_cast<int>(size & 1);
  if (LoadPixelImage(nullptr, data, size, 1, &image, mirror) == 0) Exercise(&image);
  ReleasePixelImage(&image);
  return 0;
}
