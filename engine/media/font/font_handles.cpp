// Font handles: the record's life through the handle manager and the small queries.
#include <cstring>

#include "engine/core/base/mem_alloc.h"
#include "engine/media/font/font.h"
#include "engine/media/font/font_graphics.h"
#include "engine/media/font/font_platform.h"
#include "engine/media/font/font_record.h"

int IsKnownFontType(int type) {
  switch (type) {
    case kFontPlain:
    case kFontPlainEdge:
    case kFontGray:
    case kFontGrayEdge:
    case kFontSuper4:
    case kFontSuper4Edge:
    case kFontSuper8:
    case kFontSuper8Edge:
      return 1;
    default:
      return 0;
  }
}

int FontSupersampling(int type) {
  if (type == kFontSuper4 || type == kFontSuper4Edge) return 4;
  if (type == kFontSuper8 || type == kFontSuper8Edge) return 8;
  return 1;
}

int FontBitmapBits(int type) { return type == kFontPlain ? 1 : 8; }

void CaptureFontCreateSettings(FontCreateSettings* settings) {
  // Nothing in the library changes these from their start values.
  settings->textureCacheRefused = 0;
  settings->antialiasedCacheKept16 = 0;
  settings->cacheCharCount = 0;
}

FontRecord* GetFontRecordForLoader(int handle, int loaderThread) {
  if (handle < 0 || HandleTypeOf(handle) != kHandleTypeFont) return nullptr;
  HandleHeader* header = HandleLookup(handle);
  if (header == nullptr) return nullptr;
  if (!loaderThread && header->asyncLoadCount > 0) return nullptr;
  return reinterpret_cast<FontRecord*>(header);
}

FontRecord* GetFontRecord(int handle) { return GetFontRecordForLoader(handle, 0); }

int InitFontHandleRecord(HandleHeader* header) {
  FontRecord* font = reinterpret_cast<FontRecord*>(header);
  font->cacheImage = -1;
  font->edgeImage = -1;
  return 0;
}

int ReleaseFontHandleRecord(HandleHeader* header) {
  FontRecord* font = reinterpret_cast<FontRecord*>(header);
  const FontGraphicsHooks& graphics = GetFontGraphicsHooks();
  if (font->gdiFont != nullptr) {
    GetFontPlatform().deleteFont(font->gdiFont);
    font->gdiFont = nullptr;
  }
  MemFree(font->bitmap);
  font->bitmap = nullptr;
  if (font->edgeImage >= 0) graphics.deleteImage(font->edgeImage);
  if (font->cacheImage >= 0) graphics.deleteImage(font->cacheImage);
  font->edgeImage = -1;
  font->cacheImage = -1;
  MemFree(font->cacheBase.pixels);
  font->cacheBase.pixels = nullptr;
  if (font->lostFlag != nullptr) *font->lostFlag = 1;
  return 0;
}

int DeleteFontHandle(int handle) {
  if (handle < 0 || HandleTypeOf(handle) != kHandleTypeFont) return -1;
  return HandleDelete(handle);
}

int IsFontHandleValid(int value) { return GetFontRecord(value) != nullptr ? 1 : 0; }

int QueryFontSize(int handle) {
  const FontRecord* font = GetFontRecord(handle);
  return font != nullptr ? font->size : -1;
}

int SetFontCharSpacing(int spacing, int handle) {
  FontRecord* font = GetFontRecord(handle);
  if (font == nullptr) return -1;
  font->charSpacing = spacing;
  return 0;
}

int BindFontLostFlag(int handle, int* flag) {
  FontRecord* font = GetFontRecord(handle);
  if (font == nullptr) return -1;
  font->lostFlag = flag;
  if (flag != nullptr) *flag = 0;
  return 0;
}

int GetFontInfo(char* face, int* size, int* thickness, int handle) {
  const FontRecord* font = GetFontRecord(handle);
  if (font == nullptr) return -1;
  if (face != nullptr) std::memcpy(face, font->face, sizeof font->face);
  if (size != nullptr) *size = font->size;
  if (thickness != nullptr) *thickness = font->thickness;
  return 0;
}
