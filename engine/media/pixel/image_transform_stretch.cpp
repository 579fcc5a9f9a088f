// Scaled copies between pixel images, pixel by pixel through the images' own formats.
#include <algorithm>

#include "engine/media/pixel/image_transform.h"

namespace {

bool ValidRect(const PixelImage* image, int x1, int y1, int x2, int y2) {
  return x1 < x2 && y1 < y2 && x1 >= 0 && y1 >= 0 && x1 < image->width && y1 < image->height && x2 <= image->width &&
         y2 <= image->height;
}

struct Rgba {
  int c[4];
};

Rgba ReadPixel(PixelImage* image, int x, int y) {
  Rgba p{};
  GetPixelImagePixel(image, x, y, &p.c[0], &p.c[1], &p.c[2], &p.c[3]);
  return p;
}

}  // namespace

int StretchBlitPixelImage(int sourceX1, int sourceY1, int sourceX2, int sourceY2, PixelImage* source, int destinationX1,
                          int destinationY1, int destinationX2, int destinationY2, PixelImage* destination,
                          int filter) {
  if (!ValidRect(source, sourceX1, sourceY1, sourceX2, sourceY2) ||
      !ValidRect(destination, destinationX1, destinationY1, destinationX2, destinationY2)) {
    return -1;
  }
  const int sourceWidth = sourceX2 - sourceX1, sourceHeight = sourceY2 - sourceY1;
  const int destinationWidth = destinationX2 - destinationX1, destinationHeight = destinationY2 - destinationY1;
  if (sourceWidth == destinationWidth && sourceHeight == destinationHeight) {
    return BlitPixelImageRect(sourceX1, sourceY1, sourceWidth, sourceHeight, destinationX1, destinationY1, source,
                              destination);
  }
  // 16.16 fixed-point steps through the source; no half-pixel offset.
  const uint32_t stepX = (static_cast<uint32_t>(sourceWidth) << 16) / static_cast<uint32_t>(destinationWidth);
  const uint32_t stepY = (static_cast<uint32_t>(sourceHeight) << 16) / static_cast<uint32_t>(destinationHeight);
  const int lastX = source->width - 1, lastY = source->height - 1;

  uint32_t fy = static_cast<uint32_t>(sourceY1) << 16;
  for (int dy = destinationY1; dy < destinationY2; ++dy, fy += stepY) {
    uint32_t fx = static_cast<uint32_t>(sourceX1) << 16;
    const int y = static_cast<int>(fy >> 16);
    for (int dx = destinationX1; dx < destinationX2; ++dx, fx += stepX) {
      const int x = static_cast<int>(fx >> 16);
      Rgba out;
      if (filter == 0) {
        out = ReadPixel(source, x, y);
      } else {
        // A neighbour past the source's last column or row repeats the edge pixel.
        const int x1 = std::min(x + 1, lastX), y1 = std::min(y + 1, lastY);
        const Rgba p00 = ReadPixel(source, x, y), p10 = ReadPixel(source, x1, y);
        const Rgba p01 = ReadPixel(source, x, y1), p11 = ReadPixel(source, x1, y1);
        const uint32_t ux = fx & 0xFFFF, uy = fy & 0xFFFF;
        const uint32_t w00 = ((0xFFFF - ux) * (0xFFFF - uy)) >> 16;
        const uint32_t w10 = (ux * (0xFFFF - uy)) >> 16;
        const uint32_t w01 = ((0xFFFF - ux) * uy) >> 16;
        const uint32_t w11 = (ux * uy) >> 16;
        for (int c = 0; c < 4; ++c) {
          out.c[c] = static_cast<int>((w00 * p00.c[c] + w10 * p10.c[c] + w01 * p01.c[c] + w11 * p11.c[c]) >> 16);
        }
      }
      SetPixelImagePixel(destination, dx, dy, out.c[0], out.c[1], out.c[2], out.c[3]);
    }
  }
  return 0;
}
