// What fonts need of the system: GDI fonts, their metrics and glyph outlines, the list of
// installed faces, the main window's state, the loading queue and the fatal stop. The
// Windows build fills it from GDI and the core (win32/font_platform_gdi.cpp); tests put
// a rasteriser of their own in its place.
#pragma once

#include <cstdint>

struct AsyncLoadJob;

// GDI's character sets for the font's character-set index 0..4.
const int kGdiDefaultCharSet = 1;
const int kGdiShiftJisCharSet = 128;
const int kGdiHangulCharSet = 129;
const int kGdiBig5CharSet = 136;
const int kGdiGb2312CharSet = 134;
int GdiCharSetOfIndex(int charSetIndex);

struct FontTextMetrics {
  int height;
  int ascent;
  int descent;
  int internalLeading;
  int externalLeading;
  int aveCharWidth;
  int maxCharWidth;
};

// Glyph requests, as GDI numbers them.
enum GlyphFormat {
  kGlyphFormatBitmap = 1,  // 1 bit a pixel, most significant first, rows of whole DWORDs
  kGlyphFormatGray4 = 5,   // a byte a pixel, 0..16, rows of whole DWORDs
  kGlyphFormatGray8 = 6,   // a byte a pixel, 0..64, rows of whole DWORDs
};

struct GlyphOutlineInfo {
  uint32_t blackBoxX;
  uint32_t blackBoxY;
  int originX;  // left of the black box from the pen
  int originY;  // top of the black box above the baseline
  int cellIncX;
  int cellIncY;
};

const uint32_t kGlyphOutlineError = 0xFFFFFFFFu;

// Called for each installed font of a face; non-zero stops the listing.
typedef int (*FontFaceVisitor)(const char* fullName, void* context);

struct FontPlatform {
  // CreateFontA(height, 0, 0, 0, weight, italic, 0, 0, charSet, 0, 0,
  // NONANTIALIASED_QUALITY, FIXED_PITCH, face); face null for none. Null on failure.
  void* (*createFont)(int height, int weight, int italic, int charSet, const char* face);
  void (*deleteFont)(void* font);
  // A memory device context with the font selected; null when it cannot be made.
  void* (*openFontContext)(void* font);
  void (*closeFontContext)(void* context);
  int (*readTextMetrics)(void* context, FontTextMetrics* metrics);
  // GetGlyphOutlineA with the identity matrix: with a null buffer the size the glyph
  // needs; otherwise fills the buffer. kGlyphOutlineError when refused.
  uint32_t (*getGlyphOutline)(void* context, unsigned code, int format, GlyphOutlineInfo* info, uint32_t bufferSize,
                              void* buffer);
  // Lists the installed fonts of the face (at most 31 characters) in the GDI character
  // set. 0.
  int (*enumFontFaces)(int gdiCharSet, const char* face, FontFaceVisitor visit, void* context);

  int (*isMainWindowDestroyed)();
  int (*isWindowActive)();
  void (*waitWhileInactive)();
  // Queues a loading job; 0 or -1.
  int (*queueLoadJob)(AsyncLoadJob* job);
  // Writes the message to the log and ends the process; a test's stand-in may return,
  // and the caller then gives up the step it was in.
  void (*fatal)(const char* message);
};

// The platform in use: the system's until SetFontPlatform gives another (null restores
// the system's).
const FontPlatform& GetFontPlatform();
void SetFontPlatform(const FontPlatform* platform);
// The system's: GDI on Windows; elsewhere a platform without fonts.
const FontPlatform* SystemFontPlatform();
