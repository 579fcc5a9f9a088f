#include "engine/graphics/draw2d/draw_2d_settings.h"

#include "engine/core/base/log.h"
#include "engine/core/system/screen_settings.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/draw_2d_wait.h"
#include "engine/graphics/draw2d/draw_2d_screens.h"
#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/render_state/blend_stage_table.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/softrender/softrender.h"

namespace {

int ClampChannel(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

void MarkDrawStateDirty() { Graphics().deviceState.stateChanged = 1; }

uint32_t TintOf(const DrawSettings& s) {
  return (static_cast<uint32_t>(s.tint[2]) << 16) | (static_cast<uint32_t>(s.tint[1]) << 8) | s.tint[0];
}

bool IsWhite(uint32_t tint) { return (tint & 0xFFFFFF) == 0xFFFFFF; }

void StoreTint(uint32_t tint) {
  DrawSettings& s = Graphics().draw;
  s.tint[0] = static_cast<uint8_t>(tint);
  s.tint[1] = static_cast<uint8_t>(tint >> 8);
  s.tint[2] = static_cast<uint8_t>(tint >> 16);
  SetMemImageTint(tint & 0xFFFFFF);
}

// No blend source on either path.
void ClearBlendSource() {
  DrawSettings& s = Graphics().draw;
  s.blendSourceImage = -1;
  BlendSourceMemImage = nullptr;
  if (HasD3DDevice()) {
    SetDeviceBlendTexture(nullptr, 0.0f, 0.0f);
    SetDeviceBlendSource(2, 0, 0);
  }
}

// The pixel layout of the screen: 5-6-5 on a 16-bit screen, 8-8-8 with the top byte set
// otherwise.
struct ScreenLayout {
  int widths[3];
  int shifts[3];
  uint32_t spare;
};
ScreenLayout LayoutOfScreen() {
  if (GetScreenColorDepth() == 16) return ScreenLayout{{5, 6, 5}, {11, 5, 0}, 0};
  return ScreenLayout{{8, 8, 8}, {16, 8, 0}, 0xFF000000u};
}

}  // namespace

void ResetDraw2DSettings() {
  DrawSettings& s = Graphics().draw;
  s.blendMode = 0;
  s.blendParameter = 0;
  s.alphaTestMode = -1;
  s.alphaTestReference = 0;
  s.samplingMode = 0;
  s.tint[0] = s.tint[1] = s.tint[2] = 255;
  s.blendSourceImage = -1;
  s.blendSourceType = 0;
  s.blendSourceParameters[0] = s.blendSourceParameters[1] = 0;
  s.drawAreaEmpty = 0;
  BlendSourceMemImage = nullptr;
  SetMemImageBlendMode(0, 0);
  SetMemImageTint(0xFFFFFF);
  int width = 0;
  int height = 0;
  GetImageSize(GetRenderScreen(), &width, &height);
  SetClipRect(0, 0, width, height);
}

int SelectBlendMode(int mode, int parameter) {
  DrawSettings& s = Graphics().draw;
  if (mode == s.blendMode && parameter == s.blendParameter) return 0;
  if (mode < 0 || mode >= kBlendModeCount) {
    LogPrintf("ブレンドモードの値が不正です %d", mode);
    return -1;
  }
  WaitBeforeDrawing();
  if (mode != s.blendMode) MarkDrawStateDirty();
  s.blendMode = mode;
  s.blendParameter = ClampChannel(parameter);
  SetMemImageBlendMode(mode, s.blendParameter);
  return 0;
}

int GetBlendMode(int* parameter) {
  if (parameter != nullptr) *parameter = Graphics().draw.blendParameter;
  return Graphics().draw.blendMode;
}

int SetAlphaTestMode(int mode, int reference) {
  DrawSettings& s = Graphics().draw;
  if (mode == s.alphaTestMode && reference == s.alphaTestReference) return 0;
  WaitBeforeDrawing();
  s.alphaTestMode = mode;
  s.alphaTestReference = ClampChannel(reference);
  MarkDrawStateDirty();
  return 0;
}

int SetDrawTint(int red, int green, int blue) {
  DrawSettings& s = Graphics().draw;
  if (red == s.tint[2] && green == s.tint[1] && blue == s.tint[0]) return 0;
  const uint32_t before = TintOf(s);
  const uint32_t tint = (static_cast<uint32_t>(ClampChannel(red)) << 16) |
                        (static_cast<uint32_t>(ClampChannel(green)) << 8) | static_cast<uint32_t>(ClampChannel(blue));
  StoreTint(tint);
  if (IsWhite(before) != IsWhite(tint)) MarkDrawStateDirty();
  return 0;
}

int SetDrawTintColor(uint32_t color) {
  color &= 0xFFFFFF;
  if (color == TintOf(Graphics().draw)) return 0;
  StoreTint(color);
  MarkDrawStateDirty();
  return 0;
}

uint32_t GetDrawTintColor() { return TintOf(Graphics().draw); }

int SetSamplingMode(int mode) {
  DrawSettings& s = Graphics().draw;
  if (mode == s.samplingMode) return 0;
  s.samplingMode = mode;
  MarkDrawStateDirty();
  if (IsHardwarePath() && HasD3DDevice()) SetDeviceTextureFilter(mode);
  return 0;
}

int SelectBlendSourceList(int image, int type, const int* parameters) {
  const ImageRecord* record = nullptr;
  if (image > 0) {
    record = GetImageRecord(image, 0);
    if (record == nullptr || record->origin == nullptr) return -1;
  }
  if (type < 0 || type > 2) return -1;
  const bool hardware = IsHardwarePath() != 0;
  if (hardware && !HasD3DDevice()) return -1;
  WaitBeforeDrawing();
  DrawSettings& s = Graphics().draw;
  if (record == nullptr) {
    ClearBlendSource();
    return 0;
  }
  const int p0 = type != 2 && parameters != nullptr ? ClampChannel(parameters[0]) : 0;
  const int p1 = type == 1 && parameters != nullptr ? ClampChannel(parameters[1]) : 0;
  if (type == 1) {
    s.blendSourceParameters[0] = p0;
    s.blendSourceParameters[1] = p1;
    if (!hardware) BuildBlendImageAlphaTable(p0, p1);
  }
  s.blendSourceType = type;
  if (!hardware) {
    s.blendSourceImage = image;
    BlendSourceMemImage = &record->softwareView;
    return 0;
  }
  if (!IsImageInTextures(record) || record->tileEntryCount == 0) {
    ClearBlendSource();
    return 0;
  }
  const ImageTile* tile = ImageTileEntries(record)[0].tile;
  s.blendSourceImage = image;
  SetDeviceBlendTexture(tile->texture, static_cast<float>(tile->textureWidth), static_cast<float>(tile->textureHeight));
  SetDeviceBlendSource(type, p0, p1);
  return 0;
}

int SelectBlendSource(int image, int type, int parameter0, int parameter1) {
  const int parameters[2] = {parameter0, parameter1};
  return SelectBlendSourceList(image, type, parameters);
}

int SelectBlendSourceImage(int image, int borderPosition, int borderWidth) {
  return SelectBlendSource(image, 1, borderPosition, borderWidth);
}

void DropBlendSourceImage(int image) {
  if (image > 0 && Graphics().draw.blendSourceImage == image) ClearBlendSource();
}

int SetClipRect(int x1, int y1, int x2, int y2) {
  DrawSettings& s = Graphics().draw;
  s.requestedDrawArea[0] = x1;
  s.requestedDrawArea[1] = y1;
  s.requestedDrawArea[2] = x2;
  s.requestedDrawArea[3] = y2;
  int width = 0;
  int height = 0;
  if (GetImageSize(GetRenderScreen(), &width, &height) != 0 ||
      (!IsSpecialScreen(GetRenderScreen()) && !IsValidImage(GetRenderScreen()))) {
    return -1;
  }
  if (x2 < x1) {
    const int t = x1;
    x1 = x2;
    x2 = t;
  }
  if (y2 < y1) {
    const int t = y1;
    y1 = y2;
    y2 = t;
  }
  auto clamp = [](int v, int high) { return v < 0 ? 0 : v > high ? high : v; };
  const int area[4] = {clamp(x1, width), clamp(y1, height), clamp(x2, width), clamp(y2, height)};
  for (int i = 0; i < 4; ++i) {
    s.drawArea[i] = area[i];
    s.drawAreaF[i] = static_cast<float>(area[i]);
  }
  SetMemImageDrawArea(area);
  if (area[0] == area[2] || area[1] == area[3]) {
    s.drawAreaEmpty = 1;
    return 0;
  }
  s.drawAreaEmpty = 0;
  if (!IsHardwarePath()) return 0;
  if (!HasD3DDevice()) return -1;
  SetDeviceViewportRect(area[0], area[1], area[2] - area[0], area[3] - area[1]);
  const DeviceRect scissor = {area[0], area[1], area[2], area[3]};
  SetDeviceScissor(&scissor);
  return 0;
}

void GetDrawArea(int* rect) {
  for (int i = 0; i < 4; ++i) rect[i] = Graphics().draw.drawArea[i];
}

int IsDrawAreaEmpty() { return Graphics().draw.drawAreaEmpty; }

int MakeScreenColor(int red, int green, int blue) {
  const ScreenLayout layout = LayoutOfScreen();
  const int channels[3] = {ClampChannel(red), ClampChannel(green), ClampChannel(blue)};
  uint32_t value = layout.spare;
  for (int i = 0; i < 3; ++i) {
    value |= static_cast<uint32_t>(channels[i] >> (8 - layout.widths[i])) << layout.shifts[i];
  }
  return static_cast<int>(value);
}

int SplitScreenColor(uint32_t color, int* red, int* green, int* blue) {
  const ScreenLayout layout = LayoutOfScreen();
  int* outs[3] = {red, green, blue};
  for (int i = 0; i < 3; ++i) {
    const uint32_t max = (1u << layout.widths[i]) - 1;
    const uint32_t channel = (color >> layout.shifts[i]) & max;
    if (outs[i] != nullptr) *outs[i] = static_cast<int>(channel * 255 / max);
  }
  return 0;
}

int MakeFloatColor(float* color, float red, float green, float blue, float alpha) {
  if (color == nullptr) return -1;
  color[0] = red;
  color[1] = green;
  color[2] = blue;
  color[3] = alpha;
  return 0;
}

uint32_t GetDrawDiffuseColor() {
  const DrawSettings& s = Graphics().draw;
  const uint32_t alpha = s.blendMode != 0 ? static_cast<uint32_t>(s.blendParameter) : 255u;
  return (alpha << 24) | TintOf(s);
}

int IsDrawTinted() { return IsWhite(TintOf(Graphics().draw)) ? 0 : 1; }
