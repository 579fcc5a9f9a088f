#include "engine/graphics/draw2d/draw_2d_screens.h"

#include "engine/graphics/images/image_record.h"
#include "engine/softrender/softrender.h"

MEMIMG* CurrentDrawTarget() { return DrawTargetMemImage; }
const MEMIMG* CurrentBlendImage() { return BlendSourceMemImage; }

int SelectSoftwareDrawTarget(int screen) {
  if (IsSpecialScreen(screen)) {
    DrawTargetMemImage = GetScreenMemImage();
    return 0;
  }
  ImageRecord* record = GetImageRecord(screen, 0);
  if (record == nullptr || !IsMemImageValid(&record->softwareView)) return -1;
  DrawTargetMemImage = &record->softwareView;
  return 0;
}

void ForgetSoftwareDrawTarget(const MEMIMG* view) {
  if (DrawTargetMemImage == view) DrawTargetMemImage = GetScreenMemImage();
}
