#include "engine/graphics/image_system.h"

#include "engine/core/base/handle_manager.h"
#include "engine/graphics/device/staging_pool.h"
#include "engine/graphics/draw2d/draw_2d_font_hooks.h"
#include "engine/graphics/draw2d/draw_2d_screens.h"
#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/draw2d/software_screen.h"
#include "engine/graphics/images/image_create_params.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/render_screen_selection.h"
#include "engine/graphics/render_state/blend_stage_setup.h"
#include "engine/graphics/state/graphics_state.h"
#include "engine/softrender/softrender.h"

namespace {

// A caller's stage set-up names images: a live, loaded image in textures gives its first
// tile's texture, anything else none.
void* FirstTileTexture(int image) {
  const ImageRecord* record = GetImageRecord(image, 0);
  if (record == nullptr || !IsImageInTextures(record) || record->tileEntryCount < 1) return nullptr;
  return ImageTileEntries(record)[0].tile->texture;
}

}  // namespace

int ReleaseImage(HandleHeader* header) {
  ImageRecord* record = reinterpret_cast<ImageRecord*>(header);
  const int handle = header->handle;
  ReleaseImageMovie(record);
  // Drawing goes on elsewhere: into the front screen instead of this image, without this
  // image as blend source, and never into or from the pixels about to go.
  if (GetRenderScreen() == handle) SetRenderScreen(kScreenFront);
  ForgetDepthImage(handle);
  DropBlendSourceImage(handle);
  if (IsMemImageValid(&record->softwareView)) ForgetSoftwareDrawTarget(&record->softwareView);
  return ReleaseImageRecord(header);
}

int RegisterImageType() {
  return HandleTypeInit(kHandleTypeImage, static_cast<int>(sizeof(ImageRecord)), kMaxImageCount, InitImageRecord,
                        ReleaseImage, "グラフィック");
}

int StartImageSystem() {
  if (RegisterImageType() != 0) return -1;
  BindImageSystem();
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

void BindImageSystem() { SetStageImageTextureFunction(FirstTileTexture); }

void UnbindImageSystem() {
  UnbindFontGraphicsHooks();
  SetStageImageTextureFunction(nullptr);
}

int EndImageSystem() {
  UnbindImageSystem();
  DeleteAllImages();
  ReleaseAllMemoryTextures();
  ReleaseMemImgScreens();
  FreeVertexPolygonScratch();
  EndImageType();
  return 0;
}
