#include "engine/graphics/graphics_restore.h"
#include "engine/graphics/render_screen_selection.h"

#include <cstring>

#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/system/screen_settings.h"
#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/device/restore_calls.h"
#include "engine/graphics/device/screen_mode_calls.h"
#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/draw2d/render_target_slots.h"
#include "engine/graphics/images/image_device_resources.h"
#include "engine/graphics/images/image_reload.h"
#include "engine/graphics/images/mask.h"
#include "engine/graphics/present.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/scene3d/camera.h"
#include "engine/graphics/scene3d/light_table.h"
#include "engine/graphics/scene3d/model_system.h"
#include "engine/graphics/shaders/shader_buffers.h"
#include "engine/graphics/shaders/shader_handles.h"
#include "engine/graphics/start/graphics_device_start.h"
#include "engine/media/font/font.h"

namespace {

// A rebuild lost the device; the next activation tries once more.
int g_retryPending = 0;

void DrainLoadingJobs() {
  const RestoreCalls* calls = GetRestoreCalls();
  const GraphicsSystemCalls* system = GetGraphicsSystemCalls();
  while (calls->countLoadingJobs() > 0) {
    calls->serveMainThreadRequests();
    system->sleepMilliseconds(GetProcessorCount() <= 1 ? 2 : 0);
  }
}

// The device objects go; every handle and what it needs to make them again stays.
void ReleaseDeviceResources() {
  ReleaseMaskScreen();
  ReleaseImageDeviceResources();
  ReleaseBufferDeviceObjects();
  ReleaseShaderDeviceObjects();
}

int RecreateDeviceResources() {
  int result = RecreateImageDeviceResources();
  if (RecreateBufferDeviceObjects() != 0) result = -1;
  if (RecreateShaderDeviceObjects() != 0) result = -1;
  return result;
}

// The cache still names objects of the old device; a new object may even come back at
// the same address, so none of them may compare equal to what is bound now.
void ForgetOldDeviceObjects() {
  DeviceStateCache& state = Graphics().deviceState;
  state.drawTexture = nullptr;
  state.blendTexture = nullptr;
  state.lastDrawTexture = nullptr;
  state.vertexShader = nullptr;
  state.pixelShader = nullptr;
  for (StageStateCache& stage : state.stages) stage.texture = nullptr;
  for (void*& target : state.renderTargets) target = nullptr;
  ForgetBatchVertexFormat();
}

// What drawing had set up before the loss and the rebuild's re-selection of the screen
// would reset.
struct KeptView {
  int screen;
  int clip[4];
  Matrix4 world;
  Matrix4 view;
  Matrix4 projection;
  Matrix4 viewport;
  Matrix4 drawAreaMatrix;
  Matrix4 drawAreaInverse;
  CameraState camera;
  int blendSourceImage;
  int blendSourceType;
  int blendSourceParameters[2];
};

KeptView KeepView() {
  const DrawSettings& s = Graphics().draw;
  KeptView kept;
  kept.screen = GetRenderScreen();
  std::memcpy(kept.clip, s.requestedDrawArea, sizeof kept.clip);
  kept.world = s.world;
  kept.view = s.view;
  kept.projection = s.projection;
  kept.viewport = s.viewport;
  kept.drawAreaMatrix = s.drawAreaMatrix;
  kept.drawAreaInverse = s.drawAreaInverse;
  kept.camera = s.camera;
  kept.blendSourceImage = s.blendSourceImage;
  kept.blendSourceType = s.blendSourceType;
  std::memcpy(kept.blendSourceParameters, s.blendSourceParameters, sizeof kept.blendSourceParameters);
  return kept;
}

void PutViewBack(const KeptView& kept) {
  SetClipRect(kept.clip[0], kept.clip[1], kept.clip[2], kept.clip[3]);
  DrawSettings& s = Graphics().draw;
  s.camera = kept.camera;
  s.drawAreaMatrix = kept.drawAreaMatrix;
  s.drawAreaInverse = kept.drawAreaInverse;
  SetWorldMatrix(&kept.world);
  SetViewMatrix(&kept.view);
  SetProjectionMatrix(&kept.projection);
  SetViewportMatrix(&kept.viewport);
  // The blend source's texture is a new one.
  if (kept.blendSourceImage > 0) {
    SelectBlendSourceList(kept.blendSourceImage, kept.blendSourceType, kept.blendSourceParameters);
  }
}

}  // namespace

int SetRestoreCallback(GraphicsRestoreCallback callback) {
  Graphics().draw.restoreCallback = callback;
  return 0;
}

int RunRestoreCallback() {
  const int async = IsAsyncLoadOn();
  SetAsyncLoadOn(0);
  GraphicsRestoreCallback restore = Graphics().draw.restoreCallback;
  if (restore != nullptr) {
    restore();
  } else {
    ReloadAllImages();
  }
  RestoreModelTextures();
  RecreateAllFonts();
  SetAsyncLoadOn(async);
  return 0;
}

int RebuildGraphics() {
  DrainLoadingJobs();
  if (IsHardwarePath()) {
    FlushVertexBatch(0);
    ReleaseDeviceResources();
  }
  EndGraphicsSystem();
  GetRestoreCalls()->restartInput();
  if (StartGraphicsSystem() != 0) return -1;
  if (!IsHardwarePath()) return 1;

  ForgetOldDeviceObjects();
  RecreateDeviceResources();
  RestoreMaskScreen();
  const KeptView kept = KeepView();
  SetRenderScreen(kept.screen);
  SetDefaultDeviceStates();
  // Both buffers of the swap chain start clean.
  for (int i = 0; i < 2; ++i) {
    ClearRenderScreen(nullptr);
    PresentScreenRect(nullptr);
  }
  RunRestoreCallback();
  ReapplyDeviceState();
  CreateAllModelBuffers();
  MarkLightsForReapply();
  PutViewBack(kept);
  RebindRenderTargetSlots();
  return 0;
}

int RestoreGraphics() {
  const bool hadDevice = IsHardwarePath() != 0 || g_retryPending != 0;
  const int result = RebuildGraphics();
  if (result == 0 || !hadDevice || (result == 1 && !IsHardwareRenderingEnabled())) {
    g_retryPending = 0;
    return result < 0 ? -1 : 0;
  }
  // The images, fonts and masks live in textures that now cannot be made: nothing could
  // ever be drawn again.
  if (g_retryPending) {
    g_retryPending = 0;
    GetScreenModeCalls()->abortWithLog("グラフィックデバイスを作り直せませんでした。画面を表示できないため終了します");
    return -1;
  }
  g_retryPending = 1;
  LogWrite("グラフィックデバイスを作り直せませんでした。次にウィンドウが有効になったときにもう一度試みます\n");
  return result < 0 ? -1 : 0;
}

int ReleaseGraphicsSystem() {
  if (!IsHardwarePath()) return 0;
  FlushVertexBatch(0);
  ReleaseDeviceResources();
  return 0;
}

int IsDeviceRetryPending() { return g_retryPending; }
