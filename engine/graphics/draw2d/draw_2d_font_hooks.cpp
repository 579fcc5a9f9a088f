#include "engine/graphics/draw2d/draw_2d_font_hooks.h"

#include <cstring>

#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/draw2d/draw_2d_area.h"
#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/draw2d/quad_builders.h"
#include "engine/graphics/draw2d/text_software_draw.h"
#include "engine/graphics/images/image_create_params.h"
#include "engine/graphics/images/image_load.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/images/image_sub.h"
#include "engine/graphics/images/pixel_transfer.h"
#include "engine/graphics/images/texture_tile_formats.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/state/graphics_state.h"
#include "engine/media/font/font_graphics.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

int Started() { return 1; }
int Hardware() { return IsHardwarePath(); }
int NeverSuspended() { return 0; }
int NoMask() { return 0; }
int NativeSubtract() { return IsHardwarePath() ? Graphics().capabilities.nativeSubtract : 1; }
uint32_t Tint() { return GetDrawTintColor(); }
void Split(uint32_t value, int* red, int* green, int* blue) { SplitScreenColor(value, red, green, blue); }
uint32_t Make(int red, int green, int blue) { return static_cast<uint32_t>(MakeScreenColor(red, green, blue)); }
int PickFormat(int alpha, int alphaTest, int bits32, ColorFormat* format) {
  return PickTextureColorFormat(alpha, alphaTest, bits32, 0, format);
}

// The blend source and tint of the moment, put aside for one draw of text and restored.
struct Aside {
  uint32_t tint;
  int blendSource;
  int type;
  int parameters[2];
};

Aside PutAside(uint32_t tint) {
  const DrawSettings& s = Graphics().draw;
  const Aside aside = {GetDrawTintColor(),
                       s.blendSourceImage,
                       s.blendSourceType,
                       {s.blendSourceParameters[0], s.blendSourceParameters[1]}};
  if (aside.blendSource > 0) SelectBlendSourceList(-1, 0, nullptr);
  SetDrawTintColor(tint);
  return aside;
}

void Restore(const Aside& aside) {
  SetDrawTintColor(aside.tint);
  if (aside.blendSource > 0) SelectBlendSourceList(aside.blendSource, aside.type, aside.parameters);
}

int CreateCacheTexture(int width, int height, int antialiased, int colorBits, int edgeHalf, int loaderThread,
                       int* lostFlag, int* image, int* edgeImage) {
  *image = -1;
  *edgeImage = -1;
  if (width <= 0 || height <= 0) return -1;
  ImageCreateParams params;
  CaptureImageCreateSettings(&params);
  params.drawable = 0;
  params.blendImage = 0;
  params.mipLevels = 0;
  params.alphaTest = antialiased ? 0 : 1;
  params.colorBits = antialiased ? colorBits : 16;
  params.alpha = antialiased ? 1 : 0;
  const int fullWidth = edgeHalf ? width * 2 : width;
  const int handle = CreateImageWithSettings(params, fullWidth, height, 0, 0, loaderThread);
  if (handle < 0) return -1;
  // White at alpha 0: cells drawn with bilinear sampling fade into white, not black.
  PixelImage clear = {};
  int result = CreateArgb8PixelImage(fullWidth, height, &clear);
  if (result == 0) {
    for (int y = 0; y < height; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(PixelImageRow(clear, y));
      for (int x = 0; x < fullWidth; ++x) row[x] = 0x00FFFFFFu;
    }
    result = TransferPixelImageToImage(handle, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &clear, nullptr, 0, 0, 0,
                                       loaderThread);
    ReleasePixelImage(&clear);
  }
  if (result == 0 && edgeHalf) {
    *edgeImage = CreateSubImageForLoader(width, 0, width, height, handle, loaderThread);
    if (*edgeImage < 0) result = -1;
  }
  ImageRecord* record = result == 0 ? GetImageRecord(handle, loaderThread) : nullptr;
  if (record == nullptr) {
    if (*edgeImage >= 0) DeleteHandle(*edgeImage);
    *edgeImage = -1;
    DeleteHandle(handle);
    return -1;
  }
  record->deletedFlag = lostFlag;
  if (lostFlag != nullptr) *lostFlag = 0;
  *image = handle;
  return 0;
}

int DeleteImage(int image) { return DeleteHandle(image); }

int WriteCell(const PixelImage* picture, const int* rect, int x, int y, int image, int loaderThread) {
  const ImageRecord* record = GetImageRecord(image, loaderThread);
  if (record == nullptr || record->origin == nullptr) return -1;
  return TransferPixelImageToImage(image, nullptr, nullptr, nullptr, rect, x, y, 0, picture, nullptr,
                                   record->origin->request.blendImage, 1, 0, loaderThread);
}

int DrawCellTinted(int image, int x, int y, int sourceX, int sourceY, int width, int height, uint32_t tint) {
  const Aside aside = PutAside(tint);
  const int result = DrawImagePart(x, y, sourceX, sourceY, width, height, image, 1, 0);
  Restore(aside);
  return result;
}

int DrawImageQuadTinted(int image, const float* corners, const int* clip, uint32_t tint) {
  const Aside aside = PutAside(tint);
  // A turned quad is not cut to the draw area by its vertices, only by the device's
  // scissor: the clip becomes the draw area in full for the one draw.
  DrawSettings& s = Graphics().draw;
  int area[4];
  int requested[4];
  std::memcpy(area, s.drawArea, sizeof area);
  std::memcpy(requested, s.requestedDrawArea, sizeof requested);
  int result = SetClipRect(clip[0], clip[1], clip[2], clip[3]);
  if (result == 0 && !s.drawAreaEmpty) {
    result = DrawImageQuadF(corners[0], corners[1], corners[2], corners[3], corners[4], corners[5], corners[6],
                            corners[7], image, 1);
  }
  SetClipRect(area[0], area[1], area[2], area[3]);
  std::memcpy(s.requestedDrawArea, requested, sizeof requested);
  Restore(aside);
  return result;
}

}  // namespace

void BindFontGraphicsHooks() {
  FontGraphicsHooks hooks;
  std::memset(&hooks, 0, sizeof hooks);
  hooks.isStarted = Started;
  hooks.isHardwarePath = Hardware;
  hooks.isDrawingSuspended = NeverSuspended;
  hooks.isDrawAreaEmpty = IsDrawAreaEmpty;
  hooks.getDrawArea = GetDrawArea;
  hooks.getBlendMode = GetBlendMode;
  hooks.isMaskActive = NoMask;
  hooks.hasNativeSubtract = NativeSubtract;
  hooks.getTint = Tint;
  hooks.splitScreenColor = Split;
  hooks.makeScreenColor = Make;
  hooks.beginSubtractEmulation = BeginSubtractEmulation;
  hooks.endSubtractEmulation = EndSubtractEmulation;
  hooks.pickTextureColorFormat = PickFormat;
  hooks.createCacheTexture = CreateCacheTexture;
  hooks.deleteImage = DeleteImage;
  hooks.writeCell = WriteCell;
  hooks.drawCellTinted = DrawCellTinted;
  hooks.drawImageQuadTinted = DrawImageQuadTinted;
  if (!IsHardwarePath()) FillSoftwareTextHooks(&hooks);
  SetFontGraphicsHooks(&hooks);
}

void UnbindFontGraphicsHooks() { SetFontGraphicsHooks(nullptr); }
