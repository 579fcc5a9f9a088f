#include "engine/graphics/image_system.h"

#include "engine/graphics/draw_2d_font_hooks.h"
#include "engine/graphics/draw_2d_screens.h"
#include "engine/graphics/draw_2d_settings.h"
#include "engine/graphics/draw_image.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/image_create_params.h"
#include "engine/graphics/image_record.h"
#include "engine/graphics/staging_pool.h"
#include "engine/softrender/softrender.h"

int StartImageSystem() {
  if (RegisterImageType() != 0) return -1;
  if (!IsHardwarePath() && CreateMemImgScreens() != 0) {
    EndImageType();
    return -1;
  }
  return 0;
}

int StartDraw2D() {
  BuildMemImageBlendTables();
  ResetImageCreateSettings();
  ResetDraw2DSettings();
  BindFontGraphicsHooks();
  return 0;
}

int EndImageSystem() {
  UnbindFontGraphicsHooks();
  DeleteAllImages();
  ReleaseAllMemoryTextures();
  ReleaseMemImgScreens();
  FreeVertexPolygonScratch();
  EndImageType();
  return 0;
}
