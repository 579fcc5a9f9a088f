// The bridges from the graphics module's image drawing to the blit and stretched-blit
// kernels on the software path.
#include "engine/softrender/softrender.h"

MEMIMG* DrawTargetMemImage = nullptr;
const MEMIMG* BlendSourceMemImage = nullptr;

int SoftwareDrawImage(int x, int y, int transFlag, const MEMIMG* image) {
  BlitMemImage(DrawTargetMemImage, image, x, y, transFlag, BlendSourceMemImage);
  return 0;
}

int SoftwareDrawImageStretched(int x1, int y1, int x2, int y2, const MEMIMG* image, int transFlag) {
  const int rect[4] = {x1, y1, x2, y2};
  StretchBlitMemImage(DrawTargetMemImage, image, rect, transFlag, BlendSourceMemImage);
  return 0;
}
