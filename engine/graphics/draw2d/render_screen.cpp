#include "engine/graphics/draw2d/render_screen.h"

#include "engine/core/base/handle_manager.h"
#include "engine/core/base/log.h"
#include "engine/graphics/device/device_scene.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/device/draw_2d_wait.h"
#include "engine/graphics/device/image_device_values.h"
#include "engine/graphics/draw2d/draw_2d_screens.h"
#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/scene3d/camera.h"
#include "engine/graphics/state/graphics_state.h"

namespace {

int g_screen = kScreenBack;
int g_width = 0;
int g_height = 0;
// The image whose depth surface drawing prefers, or 0 for none.
int g_depthImage = 0;

// Graphics have started once the image type exists (it is registered before anything
// can select a screen).
bool Started() { return GetHandleTypeRecord(kHandleTypeImage) != nullptr; }

}  // namespace

void* ImageRenderSurface(const ImageRecord* record) {
  if (record == nullptr || record->tileEntryCount < 1) return nullptr;
  const ImageTile* tile = ImageTileEntries(record)[0].tile;
  return tile->renderSurface != nullptr ? tile->renderSurface : tile->surface;
}

int ResolveMultisampleTarget(int image) {
  if (image <= 0 || !HasD3DDevice()) return 0;
  const ImageRecord* record = GetImageRecord(image, 0);
  if (record == nullptr || !IsImageInTextures(record) || record->tileEntryCount < 1) return 0;
  const ImageTile* tile = ImageTileEntries(record)[0].tile;
  if (tile->renderSurface == nullptr || tile->surface == nullptr) return 0;
  return DeviceStretchRect(tile->renderSurface, nullptr, tile->surface, nullptr, kTextureFilterNone) < 0 ? -1 : 0;
}

int SelectRenderScreen(int screen) {
  if (!Started()) return -1;
  const ImageRecord* record = nullptr;
  if (!IsSpecialScreen(screen)) {
    record = GetImageRecord(screen, 0);
    if (record == nullptr || !IsImageDrawable(record)) return -1;
    if (!IsImageInTextures(record) && record->origin->request.alpha) return -1;
  }
  WaitBeforeDrawing();
  if (record != nullptr) record = GetImageRecord(screen, 0);
  if (!IsSpecialScreen(screen) && record == nullptr) return -1;

  const int oldScreen = g_screen;
  const int oldWidth = g_width;
  const int oldHeight = g_height;
  g_screen = screen;
  GetImageSize(screen, &g_width, &g_height);
  if (!IsHardwarePath()) {
    SelectSoftwareDrawTarget(screen);
  } else if (HasD3DDevice()) {
    FlushVertexBatch(0);
    EndDeviceScene();
    SetDeviceDrawTexture(nullptr);
    Graphics().deviceState.blendStagesDirty = 1;
    // What was drawn into a multisample surface becomes the image's texture.
    if (oldScreen != screen) ResolveMultisampleTarget(oldScreen);
    void* surface = ImageRenderSurface(record);
    if (record == nullptr) {
      surface = Graphics().direct3d.subBackBuffer != nullptr ? Graphics().direct3d.subBackBuffer
                                                             : Graphics().direct3d.backBuffer;
    }
    BindRenderTarget(surface, 0);
    SelectDepthSurface();
  }
  if (g_width == oldWidth && g_height == oldHeight) {
    const int* area = Graphics().draw.drawArea;
    SetClipRect(area[0], area[1], area[2], area[3]);
  } else {
    SetClipRect(0, 0, g_width, g_height);
  }
  ResetCameraForScreen(g_width, g_height);
  return 0;
}

int GetRenderScreen() { return g_screen; }

void GetRenderScreenSize(int* width, int* height) {
  if (width != nullptr) *width = g_width;
  if (height != nullptr) *height = g_height;
}

int SelectDepthSurface() {
  if (!HasD3DDevice()) return -1;
  void* depth = nullptr;
  SurfaceDescription main = {};
  const bool mainFits = Graphics().direct3d.zBuffer != nullptr &&
                        SurfaceGetDesc(Graphics().direct3d.zBuffer, &main) >= 0 &&
                        static_cast<int>(main.width) >= g_width && static_cast<int>(main.height) >= g_height;
  const ImageRecord* record = IsSpecialScreen(g_screen) ? nullptr : GetImageRecord(g_screen, 0);
  const ImageRecord* preferred = g_depthImage != 0 ? GetImageRecord(g_depthImage, 0) : nullptr;
  if (preferred != nullptr && ImageDepthSurface(preferred) != nullptr && preferred->width >= g_width &&
      preferred->height >= g_height) {
    depth = ImageDepthSurface(preferred);
  } else if (ImageDepthSurface(record) != nullptr) {
    depth = ImageDepthSurface(record);
  } else if (record == nullptr || mainFits) {
    depth = Graphics().direct3d.zBuffer;
  }
  DeviceSetDepthStencilSurface(depth);
  return 0;
}

void* ImageDepthSurface(const ImageRecord* record) {
  if (record == nullptr || record->tileEntryCount < 1) return nullptr;
  return ImageTileEntries(record)[0].tile->depthSurface;
}

int SelectDepthImage(int image) {
  if (!Started()) return -1;
  const ImageRecord* record = GetImageRecord(image, 0);
  if (record != nullptr && (!IsImageDrawable(record) || ImageDepthSurface(record) == nullptr)) {
    LogPrintf("深度バッファを持たないグラフィック %08X は深度バッファに選べません", static_cast<unsigned>(image));
    return -1;
  }
  g_depthImage = record != nullptr ? image : 0;
  if (IsHardwarePath() && HasD3DDevice()) SelectDepthSurface();
  return 0;
}

int GetDepthImage() { return g_depthImage; }

void ForgetDepthImage(int image) {
  if (image == 0 || image != g_depthImage) return;
  g_depthImage = 0;
  if (IsHardwarePath() && HasD3DDevice()) SelectDepthSurface();
}
