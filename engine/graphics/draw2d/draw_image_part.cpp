// Parts of images: the draw area is narrowed to the destination for the one draw, the
// whole image is drawn so that the part lands there, and the area is restored.
#include <cmath>

#include "engine/graphics/draw2d/draw_2d_area.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/images/image_sub.h"

namespace {

int TruncatedProduct(double scale, int value) { return static_cast<int>(std::trunc(scale * value)); }

}  // namespace

int DrawImagePart(int x, int y, int sourceX, int sourceY, int width, int height, int image, int transparency,
                  int mirror) {
  if (width <= 0 || height <= 0) return -1;
  const SavedDrawArea saved = NarrowDrawArea(x, y, x + width, y + height);
  int result = -1;
  int imageWidth = 0;
  if (mirror != 1) {
    result = DrawImage(x - sourceX, y - sourceY, image, transparency);
  } else if (GetImageRecord(image, 0) != nullptr && GetImageSize(image, &imageWidth, nullptr) == 0) {
    result = DrawImageMirrored(x + sourceX + width - imageWidth, y - sourceY, image, transparency);
  }
  RestoreDrawArea(saved);
  return result;
}

int DrawImagePartStretched(int x1, int y1, int x2, int y2, int sourceX, int sourceY, int width, int height, int image,
                           int transparency) {
  int imageWidth = 0;
  int imageHeight = 0;
  if (width <= 0 || height <= 0 || GetImageRecord(image, 0) == nullptr ||
      GetImageSize(image, &imageWidth, &imageHeight) != 0) {
    return -1;
  }
  const bool mirrorX = x2 < x1;
  const bool mirrorY = y2 < y1;
  const int left = mirrorX ? x2 : x1;
  const int right = mirrorX ? x1 : x2;
  const int top = mirrorY ? y2 : y1;
  const int bottom = mirrorY ? y1 : y2;
  const SavedDrawArea saved = NarrowDrawArea(left, top, right, bottom);
  const double sx = static_cast<double>(right - left) / width;
  const double sy = static_cast<double>(bottom - top) / height;
  const int X1 = mirrorX ? right + TruncatedProduct(sx, sourceX) : left - TruncatedProduct(sx, sourceX);
  const int X2 =
      mirrorX ? right - TruncatedProduct(sx, imageWidth - sourceX) : left + TruncatedProduct(sx, imageWidth - sourceX);
  const int Y1 = mirrorY ? bottom + TruncatedProduct(sy, sourceY) : top - TruncatedProduct(sy, sourceY);
  const int Y2 = mirrorY ? bottom - TruncatedProduct(sy, imageHeight - sourceY)
                         : top + TruncatedProduct(sy, imageHeight - sourceY);
  const int result = DrawImageStretched(X1, Y1, X2, Y2, image, transparency);
  RestoreDrawArea(saved);
  return result;
}

int DrawImagePartStretchedF(float x1, float y1, float x2, float y2, int sourceX, int sourceY, int width, int height,
                            int image, int transparency) {
  // An invalid or loading image is refused like every other draw refuses it, and the
  // draw's own result is given back.
  if (width <= 0 || height <= 0 || GetImageRecord(image, 0) == nullptr) return -1;
  const int part = CreateSubImage(sourceX, sourceY, width, height, image);
  if (part < 0) return -1;
  const int result = DrawImageStretchedF(x1, y1, x2, y2, part, transparency);
  DeleteHandle(part);
  return result;
}
