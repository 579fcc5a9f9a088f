// Building a font record: the GDI font with its fall-backs, the leading correction, the
// cell and the glyph cache.
#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/string_functions.h"
#include "engine/core/system/screen_settings.h"
#include "engine/media/font/font_faces.h"
#include "engine/media/font/font_graphics.h"
#include "engine/media/font/font_platform.h"
#include "engine/media/font/font_record.h"
#include "engine/media/font/font_sizing.h"

namespace {

const char kBuiltInFace[] = "ＭＳ ゴシック";
const int kMaxFontSize = 1024;
const int kMaxEdgeSize = 32;
const int kMaxThickness = 10;

// The request as GDI gets it, kept for the second pass of the leading correction.
struct GdiRequest {
  const char* face;  // null: the built-in face
  int weight;
  int italic;
  int charSet;
};

void* CreateWithFallbacks(const GdiRequest& request, int height) {
  const FontPlatform& platform = GetFontPlatform();
  void* font;
  if (request.face != nullptr) {
    font = platform.createFont(height, request.weight, request.italic, request.charSet, request.face);
    if (font == nullptr) {
      font = platform.createFont(height, request.weight, request.italic, kGdiDefaultCharSet, request.face);
    }
    if (font == nullptr) {
      font = platform.createFont(height, request.weight, request.italic, kGdiShiftJisCharSet, request.face);
    }
    if (font == nullptr) LogWrite("指定のフォントの作成に失敗しました\n");
    return font;
  }
  font = platform.createFont(height, request.weight, request.italic, request.charSet, kBuiltInFace);
  if (font == nullptr) font = platform.createFont(height, request.weight, 0, kGdiDefaultCharSet, kBuiltInFace);
  if (font == nullptr) font = platform.createFont(height, request.weight, 0, kGdiDefaultCharSet, nullptr);
  if (font == nullptr) LogWrite("フォントの作成に失敗しました\n");
  return font;
}

// Creates the font at the height and reads its metrics; null (logged) on failure.
void* CreateMeasured(const GdiRequest& request, int height, FontTextMetrics* metrics) {
  const FontPlatform& platform = GetFontPlatform();
  void* font = CreateWithFallbacks(request, height);
  if (font == nullptr) return nullptr;
  void* context = platform.openFontContext(font);
  if (context == nullptr) {
    LogWrite("ＤＣの取得に失敗しました\n");
    platform.deleteFont(font);
    return nullptr;
  }
  const int read = platform.readTextMetrics(context, metrics);
  platform.closeFontContext(context);
  if (read != 0) {
    LogWrite("ＤＣの取得に失敗しました\n");
    platform.deleteFont(font);
    return nullptr;
  }
  return font;
}

void FreeCaches(FontRecord* font) {
  const FontGraphicsHooks& graphics = GetFontGraphicsHooks();
  MemFree(font->bitmap);
  font->bitmap = nullptr;
  MemFree(font->cacheBase.pixels);
  font->cacheBase.pixels = nullptr;
  font->pendingUpload[0] = font->pendingUpload[2] = 0;
  if (font->edgeImage >= 0) graphics.deleteImage(font->edgeImage);
  if (font->cacheImage >= 0) graphics.deleteImage(font->cacheImage);
  font->edgeImage = -1;
  font->cacheImage = -1;
}

int RefuseArguments(int size, int thickness, int type, int charSetIndex, int edgeSize) {
  if (size < 1 || size > kMaxFontSize) {
    LogPrintf("フォントのサイズが範囲外です( %d )", size);
    return -1;
  }
  if (thickness < 0 || thickness > kMaxThickness) {
    LogPrintf("フォントの太さが範囲外です( %d )", thickness);
    return -1;
  }
  if (!IsKnownFontType(type)) {
    LogPrintf("フォントタイプの値が異常です( %d )", type);
    return -1;
  }
  if (charSetIndex < 0 || charSetIndex > kCharSetGb2312) {
    LogPrintf("フォントの文字セットの値が異常です( %d )", charSetIndex);
    return -1;
  }
  if (edgeSize < 0 || edgeSize > kMaxEdgeSize) {
    LogPrintf("フォントのエッジサイズが範囲外です( %d )", edgeSize);
    return -1;
  }
  return 0;
}

// The texture cache; -1 (logged as a cache failure) sends the caller to the bitmap cache.
int SetupTextureCache(FontRecord* font, int handle, int loaderThread, ColorFormat* format) {
  const FontGraphicsHooks& graphics = GetFontGraphicsHooks();
  const FontCacheLayout layout = ComputeTextureCacheLayout(font->cellWidth);
  font->cacheWidth = layout.width;
  font->cacheHeight = layout.height;
  font->slotCount = layout.slots;
  font->cellsPerColumn = layout.cellsPerColumn;
  const int antialiased = FontTypeIsAntialiased(font->type);
  std::memset(format, 0, sizeof *format);
  if (graphics.pickTextureColorFormat(antialiased, !antialiased, font->cacheColorBits != 16, format) != 0 ||
      format->pixelBytes == 0) {
    LogWrite("テクスチャ文字キャッシュの作成に失敗しました\n");
    return -1;
  }
  font->cacheImagesLost = 1;
  if (CreateFontCacheImages(handle, loaderThread) != 0) {
    font->cacheImagesLost = 0;
    LogWrite("テクスチャ文字キャッシュの作成に失敗しました\n");
    return -1;
  }
  return 0;
}

}  // namespace

int SetupFontHandle(int size, const FontCreateSettings* settings, int handle, const char* face, int thickness, int type,
                    int charSetIndex, int edgeSize, int italic, int loaderThread) {
  const FontPlatform& platform = GetFontPlatform();
  const FontGraphicsHooks& graphics = GetFontGraphicsHooks();
  if (platform.isMainWindowDestroyed()) return -1;
  FontRecord* font = GetFontRecordForLoader(handle, 1);
  if (font == nullptr) return -1;

  if (type == -1) type = kFontPlain;
  if (edgeSize > 1) type |= 1;
  if (size == -1) size = 16;
  if (thickness == -1) thickness = 6;
  if (edgeSize == -1) edgeSize = 1;
  int charSetGiven = 1;
  if (charSetIndex == -1) {
    charSetIndex = GetCharSet();
    charSetGiven = 0;
  }
  if (RefuseArguments(size, thickness, type, charSetIndex, edgeSize) != 0) return -1;
  // An 8-bit screen draws only the plain types.
  if (GetScreenColorDepth() == 8) type &= kFontPlainEdge;
  const int f = FontSupersampling(type);

  font->thickness = thickness;
  font->size = size;
  font->type = type;
  font->edgeSize = edgeSize;
  font->italic = italic;
  font->charSpacing = 0;
  font->textureCache = graphics.isHardwarePath() && !settings->textureCacheRefused ? 1 : 0;
  font->cacheColorBits =
      FontTypeIsAntialiased(type) && font->textureCache && !settings->antialiasedCacheKept16 ? 32 : 16;

  const int builtIn = face == nullptr || face[0] == 0;
  CopyStringN(font->face, builtIn ? "" : face, kFontFaceSize - 1);
  if (!builtIn && !charSetGiven && !IsFontFaceInstalled(font->face, charSetIndex)) charSetIndex = 0;

  const GdiRequest request = {builtIn ? nullptr : font->face, thickness * 100, italic, GdiCharSetOfIndex(charSetIndex)};
  FontTextMetrics metrics;
  void* gdiFont = CreateMeasured(request, size * f, &metrics);
  if (gdiFont == nullptr) return -1;
  int extra = 0;
  font->heightCorrection = 0;
  if (LeadingExtraHeight(size * f, metrics, &extra)) {
    const int firstHeight = metrics.height;
    platform.deleteFont(gdiFont);
    gdiFont = CreateMeasured(request, size * f + extra, &metrics);
    if (gdiFont == nullptr) return -1;
    font->heightCorrection = (metrics.height - firstHeight) / f;
  }
  const FontCell cell = ComputeFontCell(metrics, f, edgeSize, FontTypeHasEdge(type));
  font->cellWidth = cell.width;
  font->cellHeight = cell.height;
  if (font->gdiFont != nullptr) platform.deleteFont(font->gdiFont);
  font->gdiFont = gdiFont;
  FreeCaches(font);

  ColorFormat format;
  if (font->textureCache && SetupTextureCache(font, handle, loaderThread, &format) != 0) {
    font->textureCache = 0;
    font->cacheColorBits = 16;
  }
  if (font->textureCache) {
    PixelImage& base = font->cacheBase;
    base.format = format;
    base.width = font->cacheWidth * (FontTypeHasEdge(type) ? 2 : 1);
    base.height = font->cacheHeight;
    base.pitch = format.pixelBytes * base.width;
    base.mipCount = 0;
    base.pixels = static_cast<uint8_t*>(
        MemAllocZero(static_cast<size_t>(base.pitch) * static_cast<size_t>(base.height), "font_setup.cpp", __LINE__));
    if (base.pixels == nullptr) {
      LogWrite("文字キャッシュ基本イメージ用のメモリの確保に失敗しました\n");
      return -1;
    }
  } else {
    font->bitmapBits = FontBitmapBits(type);
    const FontCacheLayout layout = ComputeBitmapCacheLayout(font->cellWidth, font->bitmapBits);
    font->cacheWidth = layout.width;
    font->cacheHeight = layout.height;
    font->slotCount = layout.slots;
    font->cellsPerColumn = layout.cellsPerColumn;
    font->bitmapRowBytes = layout.rowBytes;
    font->bitmap = static_cast<uint8_t*>(MemAlloc(
        static_cast<size_t>(layout.rowBytes) * static_cast<size_t>(layout.height), "font_setup.cpp", __LINE__));
    if (font->bitmap == nullptr) {
      LogWrite("フォントのキャッシュ用メモリの確保に失敗しました in CreateFontToHandle\n");
      return -1;
    }
    if (CreateFontCacheImages(handle, loaderThread) != 0) {
      LogWrite("フォント用描画スクリーンの作成に失敗しました\n");
      return -1;
    }
  }
  ClearFontGlyphCache(handle, 1);
  font->charSetIndex = charSetIndex;
  font->lostFlag = nullptr;
  return 0;
}
