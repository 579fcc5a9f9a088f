// The state of one image filter call (image_filter.h), which the entry hands to the
// passes, the work images and the kernels below it.
#pragma once

#include "engine/media/pixel/pixel_image.h"

struct ImageFilterContext {
  int blend;  // 1 for a blend filter
  int type;
  int source;  // the input of the current pass
  int blendImage;
  int destination;   // the output of the current pass
  float blendRatio;  // 0..1
  int pass;
  int sourceLeft, sourceTop, sourceRight, sourceBottom;  // right and bottom exclusive
  int blendX, blendY;
  int blendPositionUsed;  // 0: the blend image is stretched over the rectangle
  // Shader path: the size of the caller's blend image when blendImage names a copy of it
  // in a (larger) work image, else 0.
  int blendCopyWidth, blendCopyHeight;
  // The first pass samples neighbours beyond the rectangle (a blur), which must repeat
  // its edge pixels.
  int readsBeyondRectangle;
  int destinationX, destinationY;
  // Software path: the output size and the three pictures (null pixels: not read).
  int outputWidth, outputHeight;
  PixelImage sourcePixels;
  PixelImage blendPixels;
  PixelImage destinationPixels;
};
