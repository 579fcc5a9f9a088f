// Drawing and measuring text with a font: the choice between the texture cache and the
// software path, and the detours through a mask or subtract emulation.
#include "engine/core/base/log.h"
#include "engine/media/font/font.h"
#include "engine/media/font/font_graphics.h"
#include "engine/media/font/font_platform.h"
#include "engine/media/font/font_record.h"

namespace {

const int kBlendSubtract = 3;

int DrawThroughCache(const FontRecord& font, int handle, int x, int y, const char* string, uint32_t color,
                     uint32_t edgeColor, int vertical) {
  if (font.textureCache) return DrawStringTextureCache(handle, string, x, y, color, edgeColor, vertical);
  return GetFontGraphicsHooks().drawStringBitmapCache(handle, x, y, string, color, edgeColor, vertical);
}

}  // namespace

int DrawStringTextureCache(int handle, const char* string, int x, int y, uint32_t color, uint32_t edgeColor,
                           int vertical) {
  const FontRecord* font = GetFontRecord(handle);
  if (font == nullptr) return -1;
  if (font->cacheImagesLost && CreateFontCacheImages(handle, 0) != 0) return -1;
  int area[4];
  GetFontGraphicsHooks().getDrawArea(area);
  return DrawStringWithGlyphCache(1, x, y, string, color, nullptr, area, handle, edgeColor, -1, vertical, nullptr) < 0
             ? -1
             : 0;
}

int DrawTextWithFont(int x, int y, const char* string, uint32_t color, int handle, uint32_t edgeColor, int vertical) {
  const FontGraphicsHooks& graphics = GetFontGraphicsHooks();
  if (string == nullptr || string[0] == 0 || graphics.isDrawingSuspended() || graphics.isDrawAreaEmpty()) return 0;
  const FontRecord* font = GetFontRecord(handle);
  if (font == nullptr) {
    LogWrite("フォントハンドル値が異常です\n");
    return -1;
  }
  const FontPlatform& platform = GetFontPlatform();
  if (!platform.isWindowActive()) platform.waitWhileInactive();
  // Waiting pumps messages, which may have taken the font away.
  font = GetFontRecord(handle);
  if (font == nullptr) return -1;

  int parameter = 255;
  const int emulate =
      graphics.getBlendMode(&parameter) == kBlendSubtract && !graphics.hasNativeSubtract() && font->textureCache;
  const int masked = graphics.isMaskActive();
  if (!emulate && !masked) return DrawThroughCache(*font, handle, x, y, string, color, edgeColor, vertical);

  const int half = font->heightCorrection / 2;
  int area[4];
  graphics.getDrawArea(area);
  int rect[4];
  if (!vertical) {
    rect[0] = x;
    rect[1] = y - half;
    rect[2] = area[2];
    rect[3] = y - half + font->size + 3;
  } else {
    rect[0] = x + half;
    rect[1] = y;
    rect[2] = x + half + font->size + 3;
    rect[3] = area[3];
  }
  if (rect[0] >= area[2]) return 0;
  if (masked) graphics.beginMaskedDraw(rect);
  int result;
  if (emulate) {
    graphics.beginSubtractEmulation(rect);
    result = DrawStringTextureCache(handle, string, x, y, color, edgeColor, vertical);
    graphics.endSubtractEmulation(rect);
  } else {
    result = DrawThroughCache(*font, handle, x, y, string, color, edgeColor, vertical);
  }
  if (masked) graphics.endMaskedDraw(rect);
  return result;
}

int GetTextWidthWithFont(const char* string, int byteCount, int handle, int vertical) {
  return DrawStringWithGlyphCache(0, 0, 0, string, 0, nullptr, nullptr, handle, 0, byteCount, vertical, nullptr);
}
