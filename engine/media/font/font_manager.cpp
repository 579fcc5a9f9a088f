// The font manager: handle type 8, font creation (at once or on a loading thread), the
// default font, and the re-creation of every font after the device was rebuilt.
#include <cstring>

#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/string_functions.h"
#include "engine/core/files/async_load.h"
#include "engine/media/font/font.h"
#include "engine/media/font/font_graphics.h"
#include "engine/media/font/font_platform.h"
#include "engine/media/font/font_record.h"

namespace {

struct FontManagerState {
  int initialised;
  int defaultFont;                         // 0 before the first default font, -1 once it died
  char defaultFace[kDefaultFontFaceSize];  // empty: the built-in face
  int defaultSize;
  int defaultThickness;
  int defaultType;
  int defaultCharSet;
  int defaultEdgeSize;
  int defaultItalic;
  int defaultSpacing;
};

FontManagerState g_fonts;

// What is needed to make a font again.
struct FontDescription {
  char face[kFontFaceSize];
  int size;
  int thickness;
  int type;
  int charSet;
  int edgeSize;
  int italic;
  int spacing;
};

void Describe(const FontRecord& font, FontDescription* d) {
  std::memcpy(d->face, font.face, sizeof d->face);
  d->size = font.size;
  d->thickness = font.thickness;
  d->type = font.type;
  d->charSet = font.charSetIndex;
  d->edgeSize = font.edgeSize;
  d->italic = font.italic;
  d->spacing = font.charSpacing;
}

void WaitForWindow() {
  const FontPlatform& platform = GetFontPlatform();
  if (!platform.isWindowActive()) platform.waitWhileInactive();
}

// The default font handle dies with its font: the manager's global is the lost flag.
void AdoptDefaultFont(int handle) {
  g_fonts.defaultFont = handle;
  if (handle >= 0) HandleSetLostFlag(handle, &g_fonts.defaultFont);
}

int PackFontJob(unsigned char* area, const FontCreateSettings* settings, int handle, const char* face, int size,
                int thickness, int type, int charSet, int edgeSize, int italic) {
  int offset = 0;
  AsyncParamPutBytes(area, &offset, settings, static_cast<int>(sizeof *settings));
  AsyncParamPutInt(area, &offset, handle);
  if (AsyncParamPutText(area, &offset, face) != 0) return -1;
  AsyncParamPutInt(area, &offset, size);
  AsyncParamPutInt(area, &offset, thickness);
  AsyncParamPutInt(area, &offset, type);
  AsyncParamPutInt(area, &offset, charSet);
  AsyncParamPutInt(area, &offset, edgeSize);
  AsyncParamPutInt(area, &offset, italic);
  return offset;
}

}  // namespace

int CreateFontAsyncJob(AsyncLoadJob* job) {
  const unsigned char* area = AsyncJobParams(job);
  int offset = 0;
  FontCreateSettings settings;
  int bytes = 0;
  const void* packed = AsyncParamGetBytes(area, &offset, &bytes);
  std::memset(&settings, 0, sizeof settings);
  if (bytes == static_cast<int>(sizeof settings)) std::memcpy(&settings, packed, sizeof settings);
  const int handle = AsyncParamGetInt(area, &offset);
  const char* face = AsyncParamGetText(area, &offset);
  const int size = AsyncParamGetInt(area, &offset);
  const int thickness = AsyncParamGetInt(area, &offset);
  const int type = AsyncParamGetInt(area, &offset);
  const int charSet = AsyncParamGetInt(area, &offset);
  const int edgeSize = AsyncParamGetInt(area, &offset);
  const int italic = AsyncParamGetInt(area, &offset);
  const int result = SetupFontHandle(size, &settings, handle, face, thickness, type, charSet, edgeSize, italic, 1);
  HandleEndAsyncLoad(handle);
  if (result != 0) DeleteFontHandle(handle);
  return result;
}

int CreateFontHandleWithSettings(const FontCreateSettings* settings, const char* face, int size, int thickness,
                                 int type, int charSet, int edgeSize, int italic, int reuse, int async) {
  WaitForWindow();
  const int handle = HandleAdd(kHandleTypeFont, reuse);
  if (handle < 0) return -1;
  if (!async) {
    if (SetupFontHandle(size, settings, handle, face, thickness, type, charSet, edgeSize, italic, 0) != 0) {
      DeleteFontHandle(handle);
      return -1;
    }
    return handle;
  }
  const int length = PackFontJob(nullptr, settings, handle, face, size, thickness, type, charSet, edgeSize, italic);
  AsyncLoadJob* job = length >= 0 ? AsyncParamAlloc(length) : nullptr;
  if (job == nullptr) {
    DeleteFontHandle(handle);
    return -1;
  }
  PackFontJob(AsyncJobParams(job), settings, handle, face, size, thickness, type, charSet, edgeSize, italic);
  job->procedure = CreateFontAsyncJob;
  // The job may run as soon as it is queued; holding the type's lock keeps its end from
  // overtaking the mark that the handle is loading.
  HandleTypeRecord* type8 = GetHandleTypeRecord(kHandleTypeFont);
  CriticalSectionEnter(&type8->lock);
  if (GetFontPlatform().queueLoadJob(job) != 0) {
    CriticalSectionLeave(&type8->lock);
    MemFree(job);
    DeleteFontHandle(handle);
    return -1;
  }
  HandleBeginAsyncLoad(handle, job->slot);
  CriticalSectionLeave(&type8->lock);
  return handle;
}

int CreateFontToHandle(const char* face, int size, int thickness, int type, int charSet, int edgeSize, int italic,
                       int reuse) {
  FontCreateSettings settings;
  CaptureFontCreateSettings(&settings);
  return CreateFontHandleWithSettings(&settings, face, size, thickness, type, charSet, edgeSize, italic, reuse,
                                      IsAsyncLoadOn());
}

int InitFontManager() {
  if (g_fonts.initialised) return -1;
  if (HandleTypeInit(kHandleTypeFont, static_cast<int>(sizeof(FontRecord)), kMaxFontCount, InitFontHandleRecord,
                     ReleaseFontHandleRecord, "フォント") != 0) {
    return -1;
  }
  std::memset(&g_fonts, 0, sizeof g_fonts);
  g_fonts.defaultSize = 16;
  g_fonts.defaultThickness = 6;
  g_fonts.defaultType = kFontPlain;
  g_fonts.defaultCharSet = GetCharSet();
  g_fonts.defaultEdgeSize = 1;
  g_fonts.initialised = 1;
  ResetFonts(0);
  return 0;
}

int TerminateFontManager() {
  if (!g_fonts.initialised) return -1;
  ResetFonts(1);
  if (g_fonts.defaultFont > 0) DeleteFontHandle(g_fonts.defaultFont);
  HandleTypeTerminate(kHandleTypeFont);
  g_fonts.initialised = 0;
  return 0;
}

int QueryDefaultFont() { return g_fonts.defaultFont; }

int ResetFonts(int ending) {
  if (!GetFontGraphicsHooks().isStarted()) return -1;
  LogWrite("フォントの初期化を行います\n");
  LogIndentUp();
  FontDescription kept;
  const FontRecord* old = g_fonts.defaultFont > 0 ? GetFontRecord(g_fonts.defaultFont) : nullptr;
  if (old != nullptr) Describe(*old, &kept);
  HandleDeleteAll(kHandleTypeFont, nullptr);
  if (!ending) {
    FontCreateSettings settings;
    CaptureFontCreateSettings(&settings);
    int handle;
    if (old != nullptr) {
      handle = CreateFontHandleWithSettings(&settings, kept.face, kept.size, kept.thickness, kept.type, kept.charSet,
                                            kept.edgeSize, kept.italic, -1, 0);
    } else {
      handle = CreateFontHandleWithSettings(&settings, nullptr, g_fonts.defaultSize, g_fonts.defaultThickness,
                                            g_fonts.defaultType, g_fonts.defaultCharSet, g_fonts.defaultEdgeSize,
                                            g_fonts.defaultItalic, -1, 0);
    }
    AdoptDefaultFont(handle);
  }
  LogIndentDown();
  LogWrite("フォントの初期化は正常に終了しました\n");
  return 0;
}

int RefreshDefaultFont() {
  if (g_fonts.defaultFont > 0) {
    const FontRecord* font = GetFontRecord(g_fonts.defaultFont);
    if (font != nullptr && CompareStrings(font->face, g_fonts.defaultFace) == 0 && font->type == g_fonts.defaultType &&
        font->size == g_fonts.defaultSize && font->thickness == g_fonts.defaultThickness &&
        font->charSetIndex == g_fonts.defaultCharSet && font->edgeSize == g_fonts.defaultEdgeSize &&
        font->italic == g_fonts.defaultItalic) {
      return 0;
    }
    DeleteFontHandle(g_fonts.defaultFont);
  }
  int handle = HandleAdd(kHandleTypeFont, -1);
  if (handle >= 0) {
    FontCreateSettings settings;
    CaptureFontCreateSettings(&settings);
    const int edgeSize = FontTypeHasEdge(g_fonts.defaultType) ? g_fonts.defaultEdgeSize : -1;
    if (SetupFontHandle(g_fonts.defaultSize, &settings, handle, g_fonts.defaultFace, g_fonts.defaultThickness,
                        g_fonts.defaultType, g_fonts.defaultCharSet, edgeSize, g_fonts.defaultItalic, 0) != 0) {
      DeleteFontHandle(handle);
      handle = -1;
    }
  }
  AdoptDefaultFont(handle);
  if (handle >= 0) SetFontCharSpacing(g_fonts.defaultSpacing, handle);
  return handle >= 0 ? 0 : -1;
}

int ConfigureDefaultFont(const char* face, int size, int thickness) {
  if (!g_fonts.initialised || !GetFontGraphicsHooks().isStarted()) return -1;
  CopyStringN(g_fonts.defaultFace, face != nullptr ? face : "", kDefaultFontFaceSize - 1);
  g_fonts.defaultSize = size == -1 ? 16 : size;
  g_fonts.defaultThickness = thickness == -1 ? 6 : thickness;
  return RefreshDefaultFont();
}

int RecreateAllFonts() {
  HandleTypeRecord* type8 = GetHandleTypeRecord(kHandleTypeFont);
  if (type8 == nullptr) return -1;
  int handles[kMaxFontCount];
  int count = 0;
  for (int slot = 0; slot < type8->maxCount && count < kMaxFontCount; ++slot) {
    if (type8->slots[slot] != nullptr) handles[count++] = type8->slots[slot]->handle;
  }
  for (int i = 0; i < count; ++i) {
    const int handle = handles[i];
    const FontRecord* font = GetFontRecord(handle);
    if (font == nullptr) continue;
    FontDescription d;
    Describe(*font, &d);
    const int wasDefault = handle == g_fonts.defaultFont;
    DeleteFontHandle(handle);
    FontCreateSettings settings;
    CaptureFontCreateSettings(&settings);
    WaitForWindow();
    const int added = HandleAdd(kHandleTypeFont, handle);
    if (added != handle) {
      if (added >= 0) DeleteFontHandle(added);
      continue;
    }
    if (SetupFontHandle(d.size, &settings, handle, d.face, d.thickness, d.type, d.charSet, d.edgeSize, d.italic, 0) !=
        0) {
      DeleteFontHandle(handle);
      continue;
    }
    SetFontCharSpacing(d.spacing, handle);
    // Deleting the default font set the manager's handle to -1; the font is back under
    // the same value, so is the handle.
    if (wasDefault) AdoptDefaultFont(handle);
  }
  return 0;
}
