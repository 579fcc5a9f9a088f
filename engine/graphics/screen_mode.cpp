#include "engine/graphics/screen_mode.h"
#include "engine/graphics/render_screen_selection.h"

#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/device/screen_mode_calls.h"
#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/media/font/font.h"
#include "engine/softrender/softrender.h"

namespace {

struct Mode {
  int width;
  int height;
  int colorBits;
  int refreshRate;
};

const ScreenModeCalls& Calls() { return *GetScreenModeCalls(); }
bool Windowed() { return IsFullscreenMode() == 0; }
bool ShownDoubled() { return GetLowResolutionMode() || IsDoubled320x240Mode(); }

// The stored main size (640 x 480 while unset), colour bits and refresh rate.
Mode CurrentMode() {
  Mode mode;
  GetMainScreenSize(&mode.width, &mode.height);
  mode.colorBits = GetScreenColorDepth();
  mode.refreshRate = GetScreenRefreshRate();
  return mode;
}

// The default font's face, size and thickness, given back to the new font manager.
struct KeptFont {
  bool kept;
  char face[256];
  int size;
  int thickness;
};

KeptFont KeepDefaultFont() {
  KeptFont font = {};
  const int handle = QueryDefaultFont();
  font.kept = IsFontHandleValid(handle) && GetFontInfo(font.face, &font.size, &font.thickness, handle) == 0;
  return font;
}

void StoreMode(const Mode& mode) {
  StoreScreenMode(mode.width, mode.height, mode.colorBits, mode.refreshRate);
  SetMemImageDefaultColorType(mode.colorBits == 32 ? kMemImageXrgb8 : kMemImageRgb565);
}

// A 640 x 480 screen drawn at 320 x 240 where that is on already, started again.
int StartDoubledMode() {
  SetLogicalScreenSize(640, 480);
  SetLowResolutionMode(1);
  return InitializeGraphics();
}

// The mode change failed: the fall-backs in turn, the first that starts wins.
void FallBack(const Mode& before) {
  int width = 0;
  int height = 0;
  GetMainScreenSize(&width, &height);
  if (width == 320 && height == 240 && StartDoubledMode() == 0) return;
  StoreMode(before);
  if (InitializeGraphics() == 0) return;
  StoreMode(Mode{640, 480, 16, 0});
  if (InitializeGraphics() == 0) return;
  Calls().abortWithLog("予期せぬ画面モード変更不能現象が起きました2");
}

}  // namespace

int ApplyScreenMode(int width, int height, int colorBits, int force, int refreshRate) {
  FlushVertexBatch(0);
  const bool wasInitialised = IsGraphicsInitialised() != 0;
  const Mode current = CurrentMode();
  // A request that changes nothing leaves the doubled display as it was, too.
  const int doubledBefore = IsDoubled320x240Mode();
  Mode target = {width, height, colorBits, refreshRate};
  if (!Windowed() && width == 320 && height == 240) {
    SetDoubled320x240Mode(1);
    target.width = 640;
    target.height = 480;
  } else {
    if (Windowed() && force && IsDoubled320x240Mode() && current.width == 640 && current.height == 480) {
      target.width = 320;
      target.height = 240;
    }
    SetDoubled320x240Mode(0);
    if (target.width == -1) target.width = current.width;
    if (target.height == -1) target.height = current.height;
  }
  if (target.colorBits == -1) target.colorBits = current.colorBits;
  if (target.refreshRate == -1) target.refreshRate = current.refreshRate;
  if (!force && target.width == current.width && target.height == current.height &&
      target.colorBits == current.colorBits && target.refreshRate == current.refreshRate) {
    SetDoubled320x240Mode(doubledBefore);
    return 0;
  }

  LogWrite("画面モード変更処理を開始します\n");
  LogIndentUp();
  if ((!IsEngineStarted() && !IsEngineStarting()) ||
      (!Windowed() && !IsDisplayModeAvailable(target.width, target.height, target.colorBits))) {
    SetDoubled320x240Mode(doubledBefore);
    LogIndentDown();
    return 0;
  }
  const KeptFont font = wasInitialised ? KeepDefaultFont() : KeptFont{};
  const int renderScreen = GetRenderScreen();

  if (wasInitialised) TerminateGraphics();
  StoreMode(target);
  if (InitializeGraphics() != 0) FallBack(current);

  if (Windowed()) Calls().applyWindowStyle();
  if (font.kept) ConfigureDefaultFont(font.face, font.size, font.thickness);
  LogIndentDown();
  LogWrite("画面モード変更処理は正常に終了しました\n");
  Calls().pumpMessages();
  SetRenderScreen(renderScreen);
  return 0;
}

int SetScreenMode(int width, int height, int colorBits, int refreshRate) {
  if (width <= 0 || height <= 0 || (colorBits != 8 && colorBits != 16 && colorBits != 32)) return -1;
  if (!IsEngineStarted()) {
    StoreMode(Mode{width, height, colorBits, refreshRate});
    return 0;
  }
  const Mode before = CurrentMode();
  ApplyScreenMode(width, height, colorBits, 0, refreshRate);
  const Mode now = CurrentMode();
  const bool windowed = Windowed();
  if (now.width == width && now.height == height &&
      (!windowed || (now.colorBits == colorBits && now.refreshRate == refreshRate))) {
    return 0;
  }
  const bool changed = now.width != before.width || now.height != before.height || now.colorBits != before.colorBits ||
                       now.refreshRate != before.refreshRate;
  const bool defaultMode =
      now.width == 640 && now.height == 480 && (!windowed || (now.colorBits == 16 && now.refreshRate == 0));
  return changed && defaultMode ? -2 : -1;
}

int GetScreenMode(int* width, int* height, int* colorBits) {
  int w = 320;
  int h = 240;
  if (!ShownDoubled()) GetMainScreenSize(&w, &h);
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
  if (colorBits != nullptr) *colorBits = GetScreenColorDepth();
  return 0;
}
