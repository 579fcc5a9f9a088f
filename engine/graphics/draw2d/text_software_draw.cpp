#include "engine/graphics/draw2d/text_software_draw.h"

#include <cstring>

#include "engine/core/system/screen_settings.h"
#include "engine/media/font/font_graphics.h"
#include "engine/media/font/font_record.h"
#include "engine/softrender/softrender.h"

namespace {

MEMIMG g_workPlain;
MEMIMG g_workAlpha;

TextPixelTarget TargetOf(MEMIMG* image) {
  TextPixelTarget t;
  t.firstPixel = image->firstPixel;
  t.pitch = image->storage->pitch;
  t.width = image->width;
  t.height = image->height;
  t.pixelBytes = image->storage->pixelBytes;
  return t;
}

int IsWide() { return GetScreenColorDepth() == 32; }

void SplitColor(uint32_t value, int* red, int* green, int* blue) {
  if (IsWide()) {
    *red = static_cast<int>((value >> 16) & 0xFF);
    *green = static_cast<int>((value >> 8) & 0xFF);
    *blue = static_cast<int>(value & 0xFF);
    return;
  }
  const int r = static_cast<int>((value >> 11) & 0x1F);
  const int g = static_cast<int>((value >> 5) & 0x3F);
  const int b = static_cast<int>(value & 0x1F);
  *red = (r << 3) | (r >> 2);
  *green = (g << 2) | (g >> 4);
  *blue = (b << 3) | (b >> 2);
}

uint32_t MakeColor(int red, int green, int blue) {
  const uint32_t r = static_cast<uint32_t>(red) & 0xFF;
  const uint32_t g = static_cast<uint32_t>(green) & 0xFF;
  const uint32_t b = static_cast<uint32_t>(blue) & 0xFF;
  if (IsWide()) return 0xFF000000u | (r << 16) | (g << 8) | b;
  return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
}

int IsHardware() { return 0; }

void DrawArea(int* rect) {
  const MemImageDrawState& state = GetMemImageDrawState();
  std::memcpy(rect, state.drawArea, sizeof state.drawArea);
}

int BlendMode(int* parameter) {
  const MemImageDrawState& state = GetMemImageDrawState();
  if (parameter != nullptr) *parameter = state.blendParam;
  return state.blendMode;
}

uint32_t Tint() { return GetMemImageDrawState().tint & 0xFFFFFF; }

void Intersect(int* rect, const int* with) {
  if (rect[0] < with[0]) rect[0] = with[0];
  if (rect[1] < with[1]) rect[1] = with[1];
  if (rect[2] > with[2]) rect[2] = with[2];
  if (rect[3] > with[3]) rect[3] = with[3];
  if (rect[2] < rect[0]) rect[2] = rect[0];
  if (rect[3] < rect[1]) rect[3] = rect[1];
}

}  // namespace

int CreateTextWorkImages(int width, int height, int colorType) {
  ReleaseTextWorkImages();
  if (CreateMemImage(&g_workPlain, width, height, -1, 0, colorType, 0, 0, nullptr) != 0) return -1;
  if (CreateMemImage(&g_workAlpha, width, height, -1, 0, colorType, 0, 1, nullptr) != 0) {
    ReleaseTextWorkImages();
    return -1;
  }
  return 0;
}

void ReleaseTextWorkImages() {
  if (IsMemImageValid(&g_workPlain)) ReleaseMemImage(&g_workPlain);
  if (IsMemImageValid(&g_workAlpha)) ReleaseMemImage(&g_workAlpha);
}

MEMIMG* GetTextWorkImage(int withAlpha) { return withAlpha ? &g_workAlpha : &g_workPlain; }

int DrawStringBitmapCache(int handle, int x, int y, const char* string, uint32_t color, uint32_t edgeColor,
                          int vertical) {
  const FontRecord* font = GetFontRecord(handle);
  MEMIMG* target = DrawTargetMemImage;
  if (font == nullptr || target == nullptr || !IsMemImageValid(target)) return -1;
  const MemImageDrawState state = GetMemImageDrawState();
  const int antialiased = FontTypeIsAntialiased(font->type);
  if (!antialiased && (state.blendMode == kBlendCopy || (state.blendMode == kBlendAlpha && state.blendParam == 255))) {
    const TextPixelTarget dest = TargetOf(target);
    return DrawStringWithGlyphCache(1, x, y, string, color, &dest, state.drawArea, handle, edgeColor, -1, vertical,
                                    nullptr) < 0
               ? -1
               : 0;
  }

  MEMIMG* work = GetTextWorkImage(antialiased);
  if (!IsMemImageValid(work)) return -1;
  int size[2];
  if (DrawStringWithGlyphCache(0, 0, 0, string, color, nullptr, nullptr, handle, edgeColor, -1, vertical, size) < 0) {
    return -1;
  }
  // The walker raises horizontal text by half the height correction (vertical text moves
  // left by as much), and a vertical line's glyphs reach one column past its cell height.
  // The string is composed that much further in, so that the work image holds all of it,
  // and blitted back by the same amount.
  const int c = font->heightCorrection / 2;
  const int across = vertical ? size[0] + 1 : size[0];
  const int shiftX = vertical ? c : 0;
  const int shiftY = vertical ? 0 : c;
  // Only the part of the string inside the draw area is composed: a line that begins left
  // of it, or runs longer than the screen, keeps its visible part.
  const int left = x - shiftX;
  const int top = y - shiftY;
  int onTarget[4] = {left, top, left + across, top + size[1]};
  Intersect(onTarget, state.drawArea);
  int area[4] = {0, 0, onTarget[2] - onTarget[0], onTarget[3] - onTarget[1]};
  if (area[2] > work->width) area[2] = work->width;
  if (area[3] > work->height) area[3] = work->height;
  if (area[2] <= 0 || area[3] <= 0) return 0;
  onTarget[2] = onTarget[0] + area[2];
  onTarget[3] = onTarget[1] + area[3];
  uint32_t fill = 0;
  if (!antialiased) {
    // A transparent colour that the text does not use, so that none of it drops out.
    uint32_t tint, text, edge;
    PrepareTextColor(color, state.tint & 0xFFFFFF, &tint, &text);
    PrepareTextColor(edgeColor, state.tint & 0xFFFFFF, &tint, &edge);
    const uint32_t mask = work->storage->pixelBytes >= 4 ? 0xFFFFFFFFu : (1u << (8 * work->storage->pixelBytes)) - 1u;
    fill = work->storage->transparentColor & mask;
    while (fill == (text & mask) || fill == (edge & mask)) fill = (fill + 1) & mask;
  }
  work->storage->transparentColor = fill;
  SetMemImageDrawArea(area);
  FillMemImageRaw(work, area, fill);
  const TextPixelTarget dest = TargetOf(work);
  const int walked = DrawStringWithGlyphCache(1, x - onTarget[0], y - onTarget[1], string, color, &dest, area, handle,
                                              edgeColor, -1, vertical, nullptr);

  SetMemImageDrawArea(onTarget);
  SetMemImageTint(0xFFFFFF);
  MEMIMG part;
  std::memset(&part, 0, sizeof part);
  MakeSubMemImage(&part, work, 0, 0, area[2], area[3]);
  BlitMemImage(target, &part, onTarget[0], onTarget[1], 1, BlendSourceMemImage);
  ReleaseMemImage(&part);
  SetMemImageDrawArea(state.drawArea);
  SetMemImageTint(state.tint);
  return walked < 0 ? -1 : 0;
}

void FillSoftwareTextHooks(FontGraphicsHooks* hooks) {
  hooks->isHardwarePath = IsHardware;
  hooks->getDrawArea = DrawArea;
  hooks->getBlendMode = BlendMode;
  hooks->getTint = Tint;
  hooks->splitScreenColor = SplitColor;
  hooks->makeScreenColor = MakeColor;
  hooks->drawStringBitmapCache = DrawStringBitmapCache;
}
