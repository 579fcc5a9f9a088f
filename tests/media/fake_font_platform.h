// A rasteriser and graphics stand-ins for the font tests: synthetic GDI fonts whose
// metrics and glyph bits follow simple rules, recorded font requests, and graphics hooks
// for the software path (drawing into MEMIMG-like buffers) or a recording texture path.
//
// Font rule at a requested height H (16 for H <= 0): tmHeight H, internal leading
// H x leadingPercent / 100, ascent H - H / 5, widest character H. Characters are drawn in
// the em E = H - leading: a single-byte character advances E / 2 and a double-byte one
// E; its black box is (advance - 2) x (3E / 4), one pixel right of the pen, starting E / 8
// below the leading (a "tall" character's box fills the line from its top). Ink fills the box but a notch of n x n
// pixels in its top-left corner (n = 1 + code mod 3, times H / 16 and at least 1), so every glyph is asymmetric and
// neighbouring codes differ. Gray requests give the top level inside and half of it on
// the box's border.
#pragma once

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "engine/media/font/font_graphics.h"
#include "engine/media/font/font_platform.h"
#include "engine/media/pixel/color_format.h"
#include "engine/media/pixel/pixel_image.h"

namespace fake_font {

struct Request {
  int height, weight, italic, charSet;
  std::string face;  // "" for none
};

struct Face {
  int charSet;
  std::string fullName;
};

struct State {
  int leadingPercent = 25;
  int externalLeading = 0;
  // A request of one of these character sets fails; so does every request while failAll.
  std::set<int> failCharSets;
  std::set<std::string> unknownFaces;  // requests naming these fail
  bool failAll = false;
  bool failContext = false;
  bool windowDestroyed = false;
  std::set<unsigned> refusedCodes;  // GDI codes GetGlyphOutline refuses
  std::set<unsigned> emptyCodes;    // GDI codes without ink (size 0)
  int forcedBlackBoxX = 0;          // when set, every glyph's box is this wide
  std::set<unsigned> tallCodes;     // GDI codes whose box fills the line from its top
  int raise = 0;                    // every box starts this far above the ascent line
  std::vector<Face> faces;
  std::vector<Request> requests;
  int outlineQueries = 0;  // calls without a buffer
  std::vector<unsigned> queriedCodes;
  int fatalCount = 0;
  std::string lastFatal;
  std::vector<AsyncLoadJob*> queuedJobs;
  bool refuseQueue = false;
};

inline State& S() {
  static State state;
  return state;
}

struct Font {
  int height;
  int italic;
  int charSet;
  std::string face;
};

struct Geometry {
  int height, leading, ascent, em;
};

inline Geometry GeometryOf(const Font& f) {
  Geometry g;
  g.height = f.height > 0 ? f.height : 16;
  g.leading = g.height * S().leadingPercent / 100;
  g.ascent = g.height - g.height / 5;
  g.em = g.height - g.leading;
  return g;
}

inline void* CreateFont(int height, int weight, int italic, int charSet, const char* face) {
  S().requests.push_back(Request{height, weight, italic, charSet, face != nullptr ? face : ""});
  if (S().failAll || S().failCharSets.count(charSet) != 0) return nullptr;
  if (face != nullptr && S().unknownFaces.count(face) != 0) return nullptr;
  return new Font{height, italic, charSet, face != nullptr ? face : ""};
}
inline void DeleteFont(void* font) { delete static_cast<Font*>(font); }
inline void* OpenContext(void* font) { return S().failContext ? nullptr : font; }
inline void CloseContext(void*) {}
inline int ReadMetrics(void* context, FontTextMetrics* m) {
  const Geometry g = GeometryOf(*static_cast<Font*>(context));
  m->height = g.height;
  m->ascent = g.ascent;
  m->descent = g.height - g.ascent;
  m->internalLeading = g.leading;
  m->externalLeading = S().externalLeading;
  m->aveCharWidth = g.em / 2;
  m->maxCharWidth = g.height;
  return 0;
}

// Level of box pixel (x, y) of a glyph w x h with notch n at the top level `top` (1 for
// bits).
inline int GlyphLevel(int x, int y, int w, int h, int n, int top) {
  if (x < n && y < n) return 0;
  if (top > 1 && (x == 0 || y == 0 || x == w - 1 || y == h - 1)) return top / 2;
  return top;
}

inline int NotchOf(unsigned code, int height) {
  const int n = static_cast<int>(1 + code % 3) * height / 16;
  return n < 1 ? 1 : n;
}

inline uint32_t GetOutline(void* context, unsigned code, int format, GlyphOutlineInfo* info, uint32_t bufferSize,
                           void* buffer) {
  if (buffer == nullptr) {
    ++S().outlineQueries;
    S().queriedCodes.push_back(code);
  }
  if (S().refusedCodes.count(code) != 0) return kGlyphOutlineError;
  const Geometry g = GeometryOf(*static_cast<Font*>(context));
  const int advance = code < 0x100 ? g.em / 2 : g.em;
  info->cellIncX = advance;
  info->cellIncY = 0;
  if (code == 0x20 || code == 0x8140 || S().emptyCodes.count(code) != 0) {
    info->blackBoxX = 1;
    info->blackBoxY = 1;
    info->originX = 0;
    info->originY = 0;
    return 0;
  }
  const int w = S().forcedBlackBoxX > 0 ? S().forcedBlackBoxX : (advance - 2 > 1 ? advance - 2 : 1);
  const bool tall = S().tallCodes.count(code) != 0;
  const int h = tall ? g.height : (g.em * 3 / 4 > 1 ? g.em * 3 / 4 : 1);
  info->blackBoxX = static_cast<uint32_t>(w);
  info->blackBoxY = static_cast<uint32_t>(h);
  info->originX = 1;
  info->originY = (tall ? g.ascent : g.ascent - (g.leading + g.em / 8)) + S().raise;
  const int bits = format == kGlyphFormatBitmap;
  const int pitch = bits ? (w + 31) / 32 * 4 : (w + 3) / 4 * 4;
  const uint32_t size = static_cast<uint32_t>(pitch * h);
  if (buffer == nullptr) return size;
  if (bufferSize < size) return kGlyphOutlineError;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  std::memset(out, 0, size);
  const int top = bits ? 1 : (format == kGlyphFormatGray8 ? 64 : 16);
  const int n = NotchOf(code, g.height);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int level = GlyphLevel(x, y, w, h, n, top);
      if (bits) {
        if (level != 0) out[y * pitch + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      } else {
        out[y * pitch + x] = static_cast<uint8_t>(level);
      }
    }
  }
  return size;
}

inline int EnumFaces(int charSet, const char* face, FontFaceVisitor visit, void* context) {
  for (const Face& f : S().faces) {
    if (f.charSet != charSet && charSet != kGdiDefaultCharSet) continue;
    if (face[0] != 0 && f.fullName.find(face) == std::string::npos) continue;
    if (visit(f.fullName.c_str(), context) != 0) break;
  }
  return 0;
}

inline int WindowDestroyed() { return S().windowDestroyed ? 1 : 0; }
inline int WindowActive() { return 1; }
inline void Wait() {}
inline int Queue(AsyncLoadJob* job) {
  if (S().refuseQueue) return -1;
  S().queuedJobs.push_back(job);
  return 0;
}
inline void Fatal(const char* message) {
  ++S().fatalCount;
  S().lastFatal = message;
}

inline const FontPlatform* Platform() {
  static const FontPlatform platform = {CreateFont,   DeleteFont, OpenContext, CloseContext,
                                        ReadMetrics,  GetOutline, EnumFaces,   WindowDestroyed,
                                        WindowActive, Wait,       Queue,       Fatal};
  return &platform;
}

// ---------------------------------------------------------------------------------
// Graphics stand-ins.

struct Graphics {
  int started = 1;
  int hardware = 0;
  int suspended = 0;
  int areaEmpty = 0;
  int drawArea[4] = {0, 0, 640, 480};
  int blendMode = 0;
  int blendParameter = 255;
  int masked = 0;
  int nativeSubtract = 1;
  uint32_t tint = 0xFFFFFF;
  int wide = 0;                     // 32-bit screen colours, else R5G6B5
  std::vector<std::string> events;  // masks, emulation and software strings, in order
  std::vector<std::vector<int>> rects;
};

inline Graphics& G() {
  static Graphics graphics;
  return graphics;
}

inline int Started() { return G().started; }
inline int Hardware() { return G().hardware; }
inline int Suspended() { return G().suspended; }
inline int AreaEmpty() { return G().areaEmpty; }
inline void Area(int* rect) { std::memcpy(rect, G().drawArea, sizeof G().drawArea); }
inline int Blend(int* parameter) {
  if (parameter != nullptr) *parameter = G().blendParameter;
  return G().blendMode;
}
inline int Masked() { return G().masked; }
inline int NativeSubtract() { return G().nativeSubtract; }
inline uint32_t Tint() { return G().tint; }
inline void Split(uint32_t v, int* r, int* g, int* b) {
  if (G().wide) {
    *r = (v >> 16) & 0xFF;
    *g = (v >> 8) & 0xFF;
    *b = v & 0xFF;
  } else {
    *r = ((v >> 11) & 0x1F) * 255 / 31;
    *g = ((v >> 5) & 0x3F) * 255 / 63;
    *b = (v & 0x1F) * 255 / 31;
  }
}
inline uint32_t Make(int r, int g, int b) {
  if (G().wide) return 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
  return (static_cast<uint32_t>(r >> 3) << 11) | (static_cast<uint32_t>(g >> 2) << 5) | static_cast<uint32_t>(b >> 3);
}
inline int Record(const char* what, const int* rect) {
  G().events.push_back(what);
  G().rects.push_back(std::vector<int>(rect, rect + 4));
  return 0;
}
inline int BeginMask(const int* rect) { return Record("begin mask", rect); }
inline int EndMask(const int* rect) { return Record("end mask", rect); }
inline int BeginSubtract(const int* rect) { return Record("begin subtract", rect); }
inline int EndSubtract(const int* rect) { return Record("end subtract", rect); }

// The hooks of a started software path; the caller adds drawStringBitmapCache where the
// test draws strings.
inline FontGraphicsHooks SoftwareHooks() {
  FontGraphicsHooks h;
  std::memset(&h, 0, sizeof h);
  h.isStarted = Started;
  h.isHardwarePath = Hardware;
  h.isDrawingSuspended = Suspended;
  h.isDrawAreaEmpty = AreaEmpty;
  h.getDrawArea = Area;
  h.getBlendMode = Blend;
  h.isMaskActive = Masked;
  h.hasNativeSubtract = NativeSubtract;
  h.getTint = Tint;
  h.splitScreenColor = Split;
  h.makeScreenColor = Make;
  h.beginMaskedDraw = BeginMask;
  h.endMaskedDraw = EndMask;
  h.beginSubtractEmulation = BeginSubtract;
  h.endSubtractEmulation = EndSubtract;
  return h;
}

// A recording texture path: cache textures are kept as ARGB pictures written through
// writeCell, and every tinted draw is kept for replay.
struct Texture {
  int width, height;
  int parent;  // for a sub image: the image it views, else -1
  int offsetX;
  int* lostFlag;
  std::vector<uint32_t> argb;  // for whole images
};

struct CellDraw {
  int image, x, y, sourceX, sourceY, width, height;
  uint32_t tint;
};

struct QuadDraw {
  int image;
  float corners[8];
  int clip[4];
  uint32_t tint;
};

struct Textures {
  std::vector<Texture> images;  // image handle = 100 + index
  std::vector<CellDraw> cells;
  std::vector<QuadDraw> quads;
  int writes = 0;
  bool refuseCreate = false;
};

inline Textures& T() {
  static Textures textures;
  return textures;
}

inline Texture* ImageOf(int handle) {
  const int i = handle - 100;
  if (i < 0 || i >= static_cast<int>(T().images.size()) || T().images[i].width == 0) return nullptr;
  return &T().images[i];
}

inline int PickFormat(int alphaChannel, int, int bits32, ColorFormat* f) {
  if (bits32 || alphaChannel) return BuildColorFormat(f, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0, 0, 0);
  return BuildColorFormat(f, 16, 0x7C00, 0x3E0, 0x1F, 0x8000, 0, 0, 0);
}

inline int CreateTexture(int width, int height, int, int, int edgeHalf, int, int* lostFlag, int* image,
                         int* edgeImage) {
  if (T().refuseCreate) return -1;
  Texture t{width * (edgeHalf ? 2 : 1), height, -1, 0, lostFlag, {}};
  t.argb.assign(static_cast<size_t>(t.width) * height, 0x00FFFFFFu);
  T().images.push_back(t);
  *image = 100 + static_cast<int>(T().images.size()) - 1;
  *edgeImage = -1;
  if (edgeHalf) {
    T().images.push_back(Texture{width, height, *image, width, nullptr, {}});
    *edgeImage = 100 + static_cast<int>(T().images.size()) - 1;
  }
  if (lostFlag != nullptr) *lostFlag = 0;
  return 0;
}

// The device dies: every image goes and sets its flag.
inline void LoseTextures() {
  for (Texture& t : T().images) {
    if (t.width != 0 && t.lostFlag != nullptr) *t.lostFlag = 1;
    t.width = 0;
  }
}

inline int DeleteImage(int handle) {
  Texture* t = ImageOf(handle);
  if (t == nullptr) return -1;
  if (t->lostFlag != nullptr) *t->lostFlag = 1;
  t->width = 0;
  return 0;
}

inline int WriteCell(const PixelImage* picture, const int* rect, int x, int y, int image, int) {
  Texture* t = ImageOf(image);
  if (t == nullptr) return -1;
  ++T().writes;
  Texture* whole = t->parent >= 0 ? ImageOf(t->parent) : t;
  const int ox = t->parent >= 0 ? t->offsetX : 0;
  for (int sy = rect[1]; sy < rect[3]; ++sy) {
    for (int sx = rect[0]; sx < rect[2]; ++sx) {
      const int dx = x + (sx - rect[0]) + ox;
      const int dy = y + (sy - rect[1]);
      if (dx < 0 || dy < 0 || dx >= whole->width || dy >= whole->height) continue;
      whole->argb[static_cast<size_t>(dy) * whole->width + dx] = GetPixelImageArgb(picture, sx, sy);
    }
  }
  return 0;
}

inline int DrawCell(int image, int x, int y, int sx, int sy, int w, int h, uint32_t tint) {
  if (ImageOf(image) == nullptr) return -1;
  T().cells.push_back(CellDraw{image, x, y, sx, sy, w, h, tint});
  return 0;
}

inline int DrawQuad(int image, const float* corners, const int* clip, uint32_t tint) {
  if (ImageOf(image) == nullptr) return -1;
  QuadDraw q;
  q.image = image;
  std::memcpy(q.corners, corners, sizeof q.corners);
  std::memcpy(q.clip, clip, sizeof q.clip);
  q.tint = tint;
  T().quads.push_back(q);
  return 0;
}

inline FontGraphicsHooks HardwareHooks() {
  FontGraphicsHooks h = SoftwareHooks();
  h.isHardwarePath = [] { return 1; };
  h.pickTextureColorFormat = PickFormat;
  h.createCacheTexture = CreateTexture;
  h.deleteImage = DeleteImage;
  h.writeCell = WriteCell;
  h.drawCellTinted = DrawCell;
  h.drawImageQuadTinted = DrawQuad;
  return h;
}

// The texel of a (possibly sub) image as ARGB.
inline uint32_t Texel(int image, int x, int y) {
  Texture* t = ImageOf(image);
  Texture* whole = t->parent >= 0 ? ImageOf(t->parent) : t;
  const int ox = t->parent >= 0 ? t->offsetX : 0;
  return whole->argb[static_cast<size_t>(y) * whole->width + x + ox];
}

// Resets everything the fakes keep and installs them.
inline void Reset() {
  for (AsyncLoadJob* job : S().queuedJobs) MemFree(job);
  S() = State();
  G() = Graphics();
  T() = Textures();
  SetFontPlatform(Platform());
  const FontGraphicsHooks hooks = SoftwareHooks();
  SetFontGraphicsHooks(&hooks);
}

}  // namespace fake_font
