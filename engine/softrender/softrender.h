// The software renderer as the graphics module sees it: MEMIMG images and their shared
// storage, the draw state and blend tables every kernel reads, the blit, stretched-blit,
// fill and triangle kernels, and the bridges from image drawing to those kernels.
//
// Everything here runs on the drawing (main) thread, except FillMemImageRectWithState,
// which a loading worker may call with a draw state of its own.
//
// Where its functions are:
//   memimage.cpp                   MEMIMG records, their storage and the raw fill
//   memimage_color_format.cpp      the colour formats of MEMIMG pixels
//   memimage_transfer.cpp          copies and transfers through the format conversion
//   memimage_draw_state.cpp        the draw state and the blend tables
//   blit_memimage.cpp              the blit
//   stretch_blit_memimage.cpp      the stretched blit
//   fill_memimage_rect.cpp         the rectangle fill
//   draw_memimage_triangle.cpp     the triangle
//   software_draw_image.cpp        the draw target and the bridges to the two blits
//   software_draw_image_quad.cpp   the bridges to the triangle
#pragma once

#include <cstddef>
#include <cstdint>

struct ColorFormat;  // engine/media/pixel/color_format.h
struct PixelImage;   // engine/media/pixel/pixel_image.h

// ---------------------------------------------------------------------------------
// Images

// Colour types of a MEMIMG (MemImageColorType).
enum : int32_t {
  kMemImageRgb565 = 0,  // 2-byte R5G6B5; 4 bytes with the alpha flag (alpha in byte 2)
  kMemImageXrgb8 = 1,   // 4-byte X8R8G8B8; A8R8G8B8 with the alpha flag
  kMemImageGray8 = 2,   // 1-byte single channel (blend images)
  kMemImageGray16 = 3,  // 2-byte single channel
};

constexpr uint32_t kMemImageMagic = 0x12345678u;

// The pixel owner shared by an image and its sub-images (reference counted).
struct MemImageStorage {
  int32_t refCount;
  int32_t width;  // the whole buffer, in pixels
  int32_t height;
  int32_t pitch;                   // bytes from one row to the next
  int32_t pitchExponent;           // log2(pitch) when the pitch is that power of two, else -1
  int32_t pixelBytes;              // 1 (palette or type 2), 2, or 4
  const ColorFormat* colorFormat;  // shared, see GetMemImageColorFormat
  uint32_t transparentColor;       // raw pixel value, or a palette index with the palette flag
  int32_t colorType;
  int32_t paletteFlag;  // 1: every pixel is an 8-bit palette index
  int32_t alphaFlag;    // 1: every pixel carries an 8-bit alpha
  int32_t callerOwnedPixels;
  void* palette;    // 256 entries: uint16_t R5G6B5 (type 0) or uint32_t 0x00RRGGBB (type 1)
  uint8_t* pixels;  // pitch x height bytes
};

// A view of (part of) a storage; callers embed it by value and zero it before first use.
struct MEMIMG {
  uint32_t magic;  // kMemImageMagic while valid
  int32_t width;
  int32_t height;
  uint8_t* firstPixel;  // pixel (0, 0) of the view
  MemImageStorage* storage;
};

// Makes `image` a new image. pitch -1 computes one (pixel bytes x width rounded up to
// 16); pixels null allocates a buffer (not cleared), otherwise the caller's buffer is
// used and never freed here. Refuses with -1 a valid record, a negative size, a pitch
// below width x pixel bytes, a buffer too large to address, or a failed allocation.
int CreateMemImage(MEMIMG* image, int width, int height, int pitch, uint32_t transparentColor, int colorType,
                   int paletteFlag, int alphaFlag, void* pixels);
// A plain image of the given (or, for -1, the default) colour type with its own buffer.
// A valid record is released first.
int CreateScreenMemImage(MEMIMG* image, int width, int height, int colorType);
int SetMemImageDefaultColorType(int colorType);
int IsMemImageValid(const MEMIMG* image);
void ReleaseMemImage(MEMIMG* image);
// Makes `sub` a view of the rectangle (x, y, width, height) of `parent`. A rectangle that
// is negative or leaves the parent changes nothing; a record that was valid is released
// before it is overwritten. `sub` may be `parent` itself.
void MakeSubMemImage(MEMIMG* sub, const MEMIMG* parent, int x, int y, int width, int height);
// Writes `value` (its low 1, 2 or 4 bytes) into the rectangle (left, top, right, bottom;
// null = the whole view) clamped into the view. No blending, tint or draw area.
void FillMemImageRaw(MEMIMG* image, const int* rect, uint32_t value);

// The format every storage of this colour type and these flags describes its pixels with,
// built once and shared; the palette flag wins over the alpha flag, and types 2 and 3
// ignore both. Null for an unknown colour type. Only the masks, widths and sizes of a
// palette format mean anything: its palette array stays zero, the real palette is the
// storage's own.
const ColorFormat* GetMemImageColorFormat(int colorType, int alphaFlag, int paletteFlag);

// Copies the rectangle (left, top, right, bottom; null = the whole source view) of
// `source` to (x, y) of `dest`, converting pixel values between the two storages' formats
// and nothing else: no blending, tint, colour key or draw area, and the destination's
// palette and other fields are left alone. The copy is clipped to both views (a part of
// the rectangle left of or above the source moves the target the other way). Result: the
// conversion's (0, or the largest index for a palette-to-palette copy), 0 when nothing is
// left after clipping, -1 for an invalid image, an empty or inverted rectangle, or a pair
// of formats the conversion refuses. A paletted source is read through its shared format,
// whose palette is empty, so its colours survive only as indices into another paletted
// image.
int CopyMemImageRect(MEMIMG* dest, const MEMIMG* source, const int* rect, int x, int y);

// Writes the width x height block at (sourceX, sourceY) of a picture to (destX, destY) of
// `dest`, clipped to the picture and to the view. Types 0 and 1 convert the colour, taking
// alpha from `alpha` (a companion whose red channel is the alpha; null or empty for none)
// or, with `keyFlag`, from the colour the storage's transparent colour stands for; a
// paletted image then takes the picture's palette. Types 2 and 3 receive the picture's red
// channel. Result -1 for bad arguments (an invalid image, a picture without pixels or with
// a pitch shorter than its rows, an empty or negative size, a companion that is used but
// does not cover the block) and for a failed type 0 or 1 conversion (a compressed picture,
// say); otherwise the conversion's non-negative result (0 for types 2 and 3, whose
// conversion result is not examined).
int TransferPixelImageToMemImage(const PixelImage* source, const PixelImage* alpha, MEMIMG* dest, int sourceX,
                                 int sourceY, int width, int height, int destX, int destY, int keyFlag);

// ---------------------------------------------------------------------------------
// Draw state and blend tables

struct MemImageDrawState {
  int32_t drawArea[4];  // left, top, right, bottom; right and bottom exclusive
  int32_t blendMode;
  int32_t blendParam;  // 0..255
  uint32_t tint;       // 0xRRGGBB; low 24 bits all ones = no tint
};

// Blend modes.
enum : int32_t {
  kBlendCopy = 0,
  kBlendAlpha = 1,
  kBlendAdd = 2,
  kBlendSubtract = 3,
  kBlendMultiply = 4,
  kBlendInvertedAlpha = 10,
  kBlendMultiplyAlpha = 11,
};

// [a][b] = a x b / 255 rounded down.
extern int32_t BlendProductTable[256][256];
// [p][j] = p x (j - 255) / 255 truncated toward zero; read through &row[255] with a
// difference of -255..255.
extern int32_t BlendDeltaTable[256][511];
// [k][s][d] = (s x k + d x (63 - k)) / 63 rounded down.
extern uint8_t Blend6BitTable[64][64][64];
// Blend-image byte -> weight 0..255.
extern uint8_t BlendImageAlphaTable[256];

int BuildMemImageBlendTables();
int SetMemImageDrawArea(const int* rect);
int SetMemImageBlendMode(int blendMode, int blendParam);
int SetMemImageTint(uint32_t tint);
// Border position and width (each clamped to 0..255).
void BuildBlendImageAlphaTable(int borderPosition, int borderWidth);
// The state the kernels read on every call.
const MemImageDrawState& GetMemImageDrawState();

// Whether the processor's packed saturating byte arithmetic is used where the blit and
// the stretched blit have such a form, and the packed forms of the 32-bit alpha copy and
// add of the stretched blit and the triangle (only the value 1 counts). Every x86 processor
// that runs this program has it; engine start-up forwards the platform core's flag.
void SetMemImageMmxAvailable(int flag);
int GetMemImageMmxAvailable();

// ---------------------------------------------------------------------------------
// Kernels. None reports a result: a refused or empty draw writes nothing. Every clip is
// the draw area intersected with the destination. A blend image must be valid, 1 byte
// per pixel and at least as large as the source, or nothing is drawn.

// Draws the whole source unscaled with its pixel (0, 0) at (x, y) of the destination.
void BlitMemImage(MEMIMG* dest, const MEMIMG* source, int x, int y, int transFlag, const MEMIMG* blendImage);
// Draws the whole source into rect = (x1, y1, x2, y2); reversed corners mirror that axis.
// A rectangle of the source's own size and orientation is drawn by BlitMemImage.
void StretchBlitMemImage(MEMIMG* dest, const MEMIMG* source, const int* rect, int transFlag, const MEMIMG* blendImage);
// Fills the rectangle (null = the whole image) with `color`, a pixel value of the
// destination's format, under the current draw state.
void FillMemImageRect(MEMIMG* dest, const int* rect, uint32_t color);
// The same under an explicit draw state, for callers off the main thread.
void FillMemImageRectWithState(const MemImageDrawState& state, MEMIMG* dest, const int* rect, uint32_t color);

// One triangle corner: the destination pixel (x, y) and the texel (u, v) it carries, in
// whole pixels and texels.
struct MemImageVertex {
  int32_t x;
  int32_t y;
  int32_t u;
  int32_t v;
};

// Draws the triangle of vertices[0..2] into the destination: texture-mapped from
// `texture` under the current blend mode, or, with a null texture, in `color` (a pixel
// value of the destination's format; the transparency flag and blend image then play no
// part). Rows from the top vertex's down to the one above the bottom vertex's are drawn,
// on each row every pixel between the two rounded side positions, both included; a
// texture position outside the texture leaves its pixel alone. The texture must have the
// destination's colour type and a blend image must cover the texture, or nothing is
// drawn; so is a degenerate triangle and one with a coordinate beyond +-2^24.
void DrawMemImageTriangle(MEMIMG* dest, const MEMIMG* texture, const MemImageVertex* vertices, int transFlag,
                          const MEMIMG* blendImage, uint32_t color);

// ---------------------------------------------------------------------------------
// Bridges from the graphics module's image drawing

// Where software drawing goes and the blend source in force; set by the graphics module.
extern MEMIMG* DrawTargetMemImage;
extern const MEMIMG* BlendSourceMemImage;

// Draws an image's MEMIMG at (x, y) of the draw target; returns 0.
int SoftwareDrawImage(int x, int y, int transFlag, const MEMIMG* image);
// Draws an image's MEMIMG into (x1, y1)-(x2, y2) of the draw target; returns 0.
int SoftwareDrawImageStretched(int x1, int y1, int x2, int y2, const MEMIMG* image, int transFlag);
// Draws an image's MEMIMG onto the corner points 1 (its top-left), 2 (top-right), 3
// (bottom-left) and 4 (bottom-right) of the draw target, as the triangles 1-2-3 and
// 2-3-4 with the blend source in force; returns 0, also when nothing is drawn.
int SoftwareDrawImageQuad(const MEMIMG* image, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                          int transFlag);
// The same with float corners, each truncated toward zero.
int SoftwareDrawImageQuadF(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                           const MEMIMG* image, int transFlag);
