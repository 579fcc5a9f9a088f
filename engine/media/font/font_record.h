// The record behind a font handle and the library-internal steps that build, cache and
// draw with it. Callers outside the library use engine/media/font/font.h.
//
// A font keeps its glyphs in a cache of square cells, cell width x cell width pixels:
// a texture image on the Direct3D path (drawn tinted through the graphics hooks; new
// glyphs are written into a memory copy and reach the texture together before the next
// draw from it), a 1- or 8-bit memory bitmap on the software path. Slots are handed out
// in strict cyclic order, and a code map of 65,536 entries (one per character code)
// finds the slot of a character in constant time.
//
// Where its functions are:
//   font_handles.cpp   the font types, the captured settings, lookups and the callbacks
//   font_setup.cpp     building a record
//   glyph_cache.cpp    the glyph cache
//   glyph_raster.cpp   rasterising glyphs
//   text_walker.cpp    the string walker and the text colour
//   text_draw.cpp      the texture-cache draw path
//   font_manager.cpp   font creation and the default font's upkeep
#pragma once

#include <cstdint>

#include "engine/core/base/handle_manager.h"
#include "engine/media/pixel/pixel_image.h"

const int kMaxFontCount = 40;
const int kGlyphSlotCapacity = 2024;  // slots a font may use; one more entry ends the table
const int kGlyphCodeCount = 65536;
const int kFontFaceSize = 256;
const int kDefaultFontFaceSize = 128;
const int kFullWidthSpaceCode = 0x4081;  // bytes 0x81 0x40

// Font types: bit 0 an edge, bit 1 antialiasing by GDI, 16 and 32 supersampling.
enum FontType {
  kFontPlain = 0,
  kFontPlainEdge = 1,
  kFontGray = 2,
  kFontGrayEdge = 3,
  kFontSuper4 = 18,
  kFontSuper4Edge = 19,
  kFontSuper8 = 34,
  kFontSuper8Edge = 35,
};

// 1 for the eight types above.
int IsKnownFontType(int type);
inline int FontTypeHasEdge(int type) { return type & 1; }
inline int FontTypeIsAntialiased(int type) { return (type & 2) != 0 ? 1 : 0; }
// 4 for types 18 and 19, 8 for 34 and 35, else 1.
int FontSupersampling(int type);
// Bits per pixel of a bitmap cache: 1 for type 0, else 8.
int FontBitmapBits(int type);

// The three library-wide settings a font request captures, so that an asynchronous
// creation sees the values of the moment of the request.
struct FontCreateSettings {
  int textureCacheRefused;
  int antialiasedCacheKept16;
  int cacheCharCount;  // 0: sized automatically
};
void CaptureFontCreateSettings(FontCreateSettings* settings);

struct GlyphSlot {
  uint8_t used;
  int16_t xOffset;  // pen position to the left of the glyph box
  int16_t yOffset;  // top of the text line to the top of the glyph box
  int16_t advance;
  int slotIndex;  // position of the cell in the cache; -1 in the entry after the last slot
  int16_t width;  // glyph box, the edge included; 0 x 0 for spaces
  int16_t height;
  int code;  // the code-map entry that points here; -1 when none
};

struct GlyphCodeEntry {
  int cached;
  int slot;
};

struct FontRecord {
  HandleHeader header;
  int* lostFlag;  // the owner's int, set to 1 when the font is released
  GlyphSlot slots[kGlyphSlotCapacity + 1];
  GlyphCodeEntry codes[kGlyphCodeCount];
  int nextSlot;
  int slotCount;    // 20..2,024
  uint8_t* bitmap;  // the bitmap cache
  int bitmapRowBytes;
  int bitmapBits;            // 1 or 8
  char face[kFontFaceSize];  // empty for the built-in face
  int thickness;
  int size;
  int cellHeight;
  int heightCorrection;
  int italic;
  int charSpacing;
  int cellWidth;
  void* gdiFont;
  int type;
  int charSetIndex;
  int edgeSize;
  int cacheWidth;  // of the body half
  int cacheHeight;
  int cellsPerColumn;
  int cacheImage;  // image handles, -1 for none
  int edgeImage;
  int cacheImagesLost;   // the cache images must be made again
  PixelImage cacheBase;  // cell-sized scratch areas in the cache texture's format
  // The part of cacheBase written since the texture was last brought up to date (left,
  // top, right, bottom of the body half; the edge half's is the same moved right by the
  // cache width); empty while right <= left.
  int pendingUpload[4];
  int cacheColorBits;  // 16 or 32
  int textureCache;    // 1: the cache is a texture, 0: a memory bitmap
};

// The record of a live font, or null (a bad value, or a font still loading unless
// loaderThread is set).
FontRecord* GetFontRecord(int handle);
FontRecord* GetFontRecordForLoader(int handle, int loaderThread);
// The handle type's callbacks: the cache images start as none; release frees the GDI
// font, the caches and their images and sets the owner's lost flag to 1.
int InitFontHandleRecord(HandleHeader* header);
int ReleaseFontHandleRecord(HandleHeader* header);

// Builds the GDI font, the cell and the cache of a record that HandleAdd made (or that
// holds an older font to be replaced). -1 on failure, logged.
int SetupFontHandle(int size, const FontCreateSettings* settings, int handle, const char* face, int thickness, int type,
                    int charSetIndex, int edgeSize, int italic, int loaderThread);

// The glyph cache.
int ClearFontGlyphCache(int handle, int loaderThread);
// Brings a texture cache up to date with the glyphs rasterised since the last call: one
// write of their cells' bounding box (a second into the edge half for an edge font), so
// that the device finishes its work with the texture once for many glyphs, not once a
// glyph. Called before anything is drawn from the cache; measuring needs no upload.
void UploadPendingGlyphs(FontRecord* font);
int CreateFontCacheImages(int handle, int loaderThread);
// Decodes up to byteCount bytes (-1: the whole string) into character codes (single
// byte: the byte; double byte: first + 256 x second) and rasterises, in one batch, the
// characters not cached yet, at most as many as the font has slots. codes (room for one
// per byte) and count may be null. 0, or -1 for a bad handle or no memory.
int PutStringIntoGlyphCache(int byteCount, const char* string, int handle, uint16_t* codes, int* count);
// Rasterises the characters into slots; the slot of the last one (an emptied slot when
// GDI refused it), or null while drawing is suspended, before graphics start-up or for
// a bad handle.
GlyphSlot* RasterizeGlyphs(int handle, int count, const uint16_t* codes);

// The string walker behind drawing and measuring.
struct TextPixelTarget {
  uint8_t* firstPixel;
  int pitch;
  int width;
  int height;
  int pixelBytes;
};
// Measures (draw 0) or draws the string; returns its advance (truncated), -1 on
// failure. With dest null a draw goes through the texture cache, otherwise into dest,
// clipped to clip (left, top, right, bottom). size (two ints) receives the string's
// box: horizontal (advance, cell height), vertical (cell height, advance).
int DrawStringWithGlyphCache(int draw, int x, int y, const char* string, uint32_t color, const TextPixelTarget* dest,
                             const int* clip, int handle, uint32_t edgeColor, int byteCount, int vertical, int* size);
// A screen colour multiplied by the draw tint (0xRRGGBB): as a tint 0xFFRRGGBB and as the
// pixel value the software path writes (without the bits the screen format sets for
// black).
void PrepareTextColor(uint32_t value, uint32_t drawTint, uint32_t* tint, uint32_t* pixel);
// The two draw paths of DrawTextWithFont.
int DrawStringTextureCache(int handle, const char* string, int x, int y, uint32_t color, uint32_t edgeColor,
                           int vertical);

// Font creation: synchronously, or (async) by queueing a loading job whose procedure is
// CreateFontAsyncJob and returning the handle, which stays loading until the job ends.
int CreateFontHandleWithSettings(const FontCreateSettings* settings, const char* face, int size, int thickness,
                                 int type, int charSet, int edgeSize, int italic, int reuse, int async);
struct AsyncLoadJob;
int CreateFontAsyncJob(AsyncLoadJob* job);

// The manager's own state, for the default font's upkeep.
int RefreshDefaultFont();
int ResetFonts(int ending);
