// The bridge from drawing an image onto four corner points to the triangle kernel: the
// whole image is mapped as two triangles that share the diagonal from the top-right to
// the bottom-left corner.
#include "engine/core/base/math_functions.h"
#include "engine/softrender/softrender.h"

int SoftwareDrawImageQuad(const MEMIMG* image, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                          int transFlag) {
  if (image == nullptr) return 0;
  // The right and bottom edges carry the texel one past the image's last column and row,
  // which lies outside the texture: nothing beyond the image is ever shown.
  const int32_t w = image->width;
  const int32_t h = image->height;
  const MemImageVertex upper[3] = {{x1, y1, 0, 0}, {x2, y2, w, 0}, {x3, y3, 0, h}};
  const MemImageVertex lower[3] = {{x2, y2, w, 0}, {x3, y3, 0, h}, {x4, y4, w, h}};
  DrawMemImageTriangle(DrawTargetMemImage, image, upper, transFlag, BlendSourceMemImage, 0);
  DrawMemImageTriangle(DrawTargetMemImage, image, lower, transFlag, BlendSourceMemImage, 0);
  return 0;
}

int SoftwareDrawImageQuadF(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                           const MEMIMG* image, int transFlag) {
  return SoftwareDrawImageQuad(image, FloatToInt(x1), FloatToInt(y1), FloatToInt(x2), FloatToInt(y2), FloatToInt(x3),
                               FloatToInt(y3), FloatToInt(x4), FloatToInt(y4), transFlag);
}
