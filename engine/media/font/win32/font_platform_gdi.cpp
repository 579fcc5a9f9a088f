// Fonts over GDI: CreateFontA, a memory device context per use, GetTextMetricsA,
// GetGlyphOutlineA and EnumFontFamiliesExA; the window and the loading queue from the
// core.
#include <windows.h>

#include "engine/core/base/abort_with_log.h"
#include "engine/core/files/async_load.h"
#include "engine/core/system/message_pump.h"
#include "engine/core/system/window.h"
#include "engine/media/font/font_platform.h"

namespace {

void* CreateGdiFont(int height, int weight, int italic, int charSet, const char* face) {
  return CreateFontA(height, 0, 0, 0, weight, static_cast<DWORD>(italic), 0, 0, static_cast<DWORD>(charSet), 0, 0,
                     NONANTIALIASED_QUALITY, FIXED_PITCH, face);
}

void DeleteGdiFont(void* font) { DeleteObject(static_cast<HFONT>(font)); }

void* OpenFontContext(void* font) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return nullptr;
  const HGDIOBJ selected = SelectObject(dc, static_cast<HFONT>(font));
  if (selected == nullptr || selected == HGDI_ERROR) {
    DeleteDC(dc);
    return nullptr;
  }
  return dc;
}

// Deleting the context leaves the selected font alive; the font record owns it.
void CloseFontContext(void* context) { DeleteDC(static_cast<HDC>(context)); }

int ReadTextMetrics(void* context, FontTextMetrics* metrics) {
  TEXTMETRICA tm;
  if (!GetTextMetricsA(static_cast<HDC>(context), &tm)) return -1;
  metrics->height = tm.tmHeight;
  metrics->ascent = tm.tmAscent;
  metrics->descent = tm.tmDescent;
  metrics->internalLeading = tm.tmInternalLeading;
  metrics->externalLeading = tm.tmExternalLeading;
  metrics->aveCharWidth = tm.tmAveCharWidth;
  metrics->maxCharWidth = tm.tmMaxCharWidth;
  return 0;
}

uint32_t GetOutline(void* context, unsigned code, int format, GlyphOutlineInfo* info, uint32_t bufferSize,
                    void* buffer) {
  static const MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS gm;
  ZeroMemory(&gm, sizeof gm);
  const DWORD result =
      GetGlyphOutlineA(static_cast<HDC>(context), code, static_cast<UINT>(format), &gm, bufferSize, buffer, &kIdentity);
  if (result == GDI_ERROR) return kGlyphOutlineError;
  info->blackBoxX = gm.gmBlackBoxX;
  info->blackBoxY = gm.gmBlackBoxY;
  info->originX = gm.gmptGlyphOrigin.x;
  info->originY = gm.gmptGlyphOrigin.y;
  info->cellIncX = gm.gmCellIncX;
  info->cellIncY = gm.gmCellIncY;
  return result;
}

struct Visit {
  FontFaceVisitor visit;
  void* context;
};

int CALLBACK OnFontFace(const LOGFONTA* logFont, const TEXTMETRICA*, DWORD, LPARAM parameter) {
  const ENUMLOGFONTEXA* face = reinterpret_cast<const ENUMLOGFONTEXA*>(logFont);
  const Visit* v = reinterpret_cast<const Visit*>(parameter);
  return v->visit(reinterpret_cast<const char*>(face->elfFullName), v->context) != 0 ? 0 : 1;
}

int EnumFaces(int gdiCharSet, const char* face, FontFaceVisitor visit, void* context) {
  LOGFONTA logFont;
  ZeroMemory(&logFont, sizeof logFont);
  logFont.lfCharSet = static_cast<BYTE>(gdiCharSet);
  lstrcpynA(logFont.lfFaceName, face != nullptr ? face : "", LF_FACESIZE);
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return 0;
  Visit v = {visit, context};
  EnumFontFamiliesExA(screen, &logFont, OnFontFace, reinterpret_cast<LPARAM>(&v), 0);
  ReleaseDC(nullptr, screen);
  return 0;
}

int QueueJob(AsyncLoadJob* job) { return QueueAsyncLoadJob(job); }

void Stop(const char* message) { AbortWithLog(message); }

const FontPlatform kGdi = {CreateGdiFont,   DeleteGdiFont,     OpenFontContext, CloseFontContext,
                           ReadTextMetrics, GetOutline,        EnumFaces,       IsMainWindowDestroyed,
                           IsWindowActive,  WaitWhileInactive, QueueJob,        Stop};

}  // namespace

const FontPlatform* SystemFontPlatform() { return &kGdi; }
