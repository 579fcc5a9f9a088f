#include "engine/graphics/present.h"

#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/system/screen_settings.h"
#include "engine/graphics/device/device_creation.h"
#include "engine/graphics/device/device_scene.h"
#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/device/display_switch.h"
#include "engine/graphics/device/present_calls.h"
#include "engine/graphics/device/vsync_timing.h"
#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/draw2d/pixel_transfer_read.h"
#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/draw2d/software_screen.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/start/graphics_device_start.h"
#include "engine/graphics/state/direct3d_values.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

int g_presenting = 0;
// A device present failed: the next present asks the device whether it was lost.
int g_deviceCheckPending = 0;
int (*g_lostDeviceRestore)() = nullptr;

const int64_t kQuickPresentMicroseconds = 500;
// Copies between surfaces of one size need no filtering.
const uint32_t kCopyFilter = 0;

DeviceRect Rect(int left, int top, int right, int bottom) { return DeviceRect{left, top, right, bottom}; }

// A lost device comes back when it can be reset; while it is still lost nothing can be
// shown and the check waits for the next present.
int RecoverLostDevice() {
  const int32_t state = DeviceTestCooperativeLevel();
  if (state == kD3DErrDeviceLost || (state != 0 && g_lostDeviceRestore == nullptr)) return -1;
  g_deviceCheckPending = 0;
  if (state != 0) {
    LogPrintf("デバイスが失われていたため、グラフィックを再構築します (0x%08X)", static_cast<unsigned>(state));
    g_lostDeviceRestore();
  }
  return 0;
}

// A layered window is given the back screen's pixels. The back screen is selected for
// the lock only when another screen is, and the screen and its draw area are put back
// afterwards (the front screen's redraw timer shows nothing in a layered window, so it
// is left as it is).
int PresentLayeredWindow(bool waitForBlank) {
  if (waitForBlank && IsVSyncWaitEnabled()) WaitVerticalSync();
  const int screen = GetRenderScreen();
  int area[4];
  for (int i = 0; i < 4; ++i) area[i] = Graphics().draw.requestedDrawArea[i];
  if (screen != kScreenBack) SelectRenderScreen(kScreenBack);
  int width = 0;
  int height = 0;
  GetMainScreenSize(&width, &height);
  const int whole[4] = {0, 0, width, height};
  PixelImage pixels = {};
  int result = -1;
  if (LockScreenPixels(whole, &pixels, kScreenBack, 1, 0) == 0) {
    result = GetPresentCalls()->presentLayeredWindow(&pixels) == 0 ? 0 : -1;
    UnlockScreenPixels();
  }
  if (screen != kScreenBack) {
    SelectRenderScreen(screen);
    SetClipRect(area[0], area[1], area[2], area[3]);
  }
  return result;
}

int PresentHardware() {
  FlushVertexBatch(0);
  EndDeviceScene();
  if (GetPresentCalls()->usesLayeredWindow()) return PresentLayeredWindow(true);
  if (g_deviceCheckPending && RecoverLostDevice() != 0) return -1;
  if (!HasD3DDevice()) return 0;
  if (Graphics().direct3d.subBackBuffer != nullptr &&
      DeviceStretchRect(Graphics().direct3d.subBackBuffer, nullptr, Graphics().direct3d.backBuffer, nullptr,
                        kCopyFilter) < 0) {
    return -1;
  }
  const GraphicsSystemCalls* system = GetGraphicsSystemCalls();
  const PresentCalls* window = GetPresentCalls();
  const int64_t t0 = system->nowMicroseconds();
  if (!window->isWindowMinimised()) {
    int width = 0;
    int height = 0;
    GetMainScreenSize(&width, &height);
    int destWidth = 0;
    int destHeight = 0;
    GetPresentDestinationSize(&destWidth, &destHeight);
    DeviceRect source = Rect(0, 0, width, height);
    DeviceRect dest = Rect(0, 0, destWidth, destHeight);
    if (IsShownDoubled()) source = Rect(0, 0, 320, 240);
    const bool whole = IsFullscreenMode() && !IsShownDoubled();
    const int32_t result = whole ? DevicePresent(nullptr, nullptr) : DevicePresent(&source, &dest);
    if (result < 0) {
      LogPrintf("画面の表示に失敗しました (0x%08X)", static_cast<unsigned>(result));
      g_deviceCheckPending = 1;
      return -1;
    }
  }
  if (window->runsWhileInactive() && IsVSyncWaitEnabled() &&
      system->nowMicroseconds() - t0 < kQuickPresentMicroseconds) {
    WaitVerticalSync();
  }
  return 0;
}

int PresentSoftware() {
  const MEMIMG* screen = GetScreenMemImage();
  if (screen == nullptr) return 0;
  if (IsVSyncWaitEnabled()) WaitVerticalSync();
  // The wait above already met the blank.
  if (GetPresentCalls()->usesLayeredWindow()) return PresentLayeredWindow(false);
  const MemImageStorage* storage = screen->storage;
  const ColorFormat* format = storage->colorFormat;
  ScreenBitmap bitmap = {};
  bitmap.width = storage->pitch / storage->pixelBytes;
  bitmap.height = screen->height;
  bitmap.bitCount = storage->pixelBytes * 8;
  bitmap.redMask = format->redMask;
  bitmap.greenMask = format->greenMask;
  bitmap.blueMask = format->blueMask;
  bitmap.bits = screen->firstPixel;
  BitmapCopy copy = {0, 0, screen->width, screen->height, 0, 0, 0, 0};
  GetPresentDestinationSize(&copy.destWidth, &copy.destHeight);
  if (IsShownDoubled()) {
    copy.sourceWidth = 320;
    copy.sourceHeight = 240;
  }
  GetPresentCalls()->copyBitmapToWindow(&bitmap, &copy);
  return 0;
}

}  // namespace

int IsShownDoubled() {
  int width = 0;
  int height = 0;
  GetMainScreenSize(&width, &height);
  return width == 640 && height == 480 && (GetLowResolutionMode() || IsDoubled320x240Mode()) ? 1 : 0;
}

void GetPresentDestinationSize(int* width, int* height) {
  if (IsShownDoubled()) {
    *width = 640;
    *height = 480;
    return;
  }
  if (IsFullscreenMode()) {
    GetMainScreenSize(width, height);
    return;
  }
  int logicalWidth = 0;
  int logicalHeight = 0;
  GetLogicalScreenSize(&logicalWidth, &logicalHeight);
  double horizontal = 1.0;
  double vertical = 1.0;
  GetPresentCalls()->windowScale(&horizontal, &vertical);
  *width = static_cast<int>(logicalWidth * horizontal);
  *height = static_cast<int>(logicalHeight * vertical);
}

void SetLostDeviceRestore(int (*restore)()) { g_lostDeviceRestore = restore; }

int PresentBackBuffer(const int*) { return IsHardwarePath() ? PresentHardware() : PresentSoftware(); }

int PresentScreenRect(const int* rect) {
  // A restore inside a present presents too; the outer present is still running after it.
  const int outer = g_presenting;
  g_presenting = 1;
  if (!IsEngineStarted() || IsQuitting()) {
    g_presenting = outer;
    return -1;
  }
  const int shown = PresentBackBuffer(rect);
  g_presenting = outer;
  // Once the player sees a frame, what the start left for later; not inside a restore's
  // own presents, nor after a present that failed (a lost device makes nothing).
  if (!outer && shown == 0) FinishGraphicsStart();
  return 0;
}

int PresentScreen() { return PresentScreenRect(nullptr); }

int UseSubBackBuffer() {
  if (Graphics().direct3d.subBackBuffer != nullptr) return 0;
  FlushVertexBatch(0);
  EndDeviceScene();
  if (AllocateSubBackBuffer() != 0) return -1;
  DeviceStretchRect(Graphics().direct3d.backBuffer, nullptr, Graphics().direct3d.subBackBuffer, nullptr, kCopyFilter);
  BindRenderTarget(Graphics().direct3d.subBackBuffer, 0);
  int width = 0;
  int height = 0;
  GetMainScreenSize(&width, &height);
  const DeviceViewport viewport = {0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0.0f, 1.0f};
  DeviceSetViewport(&viewport);
  return 0;
}

int PresentKeepingBackBuffer() {
  if (IsFullscreenMode() && IsHardwarePath()) UseSubBackBuffer();
  return PresentScreen();
}

int IsScreenFlipInProgress() { return g_presenting; }

int StartRedrawTimer(int flag) {
  if (flag) GetPresentCalls()->startRedrawTimer(RedrawTimerProc);
  return 0;
}

void RedrawTimerProc() {
  const PresentCalls* window = GetPresentCalls();
  window->stopRedrawTimer();
  // A layered window shows only what is presented on purpose.
  if (GetRenderScreen() != kScreenFront || window->usesLayeredWindow()) return;
  if (window->isWindowActive()) PresentKeepingBackBuffer();
  window->startRedrawTimer(RedrawTimerProc);
}
