// What fonts need of the graphics system, as a table of functions the graphics start-up
// fills (media sits below graphics and cannot call it): the draw settings text reads,
// screen colours, masks and subtract emulation, the texture cache of the Direct3D path
// and the software path's string drawing. Until it is filled every entry reports a
// graphics system that has not started, so text refuses to work.
#pragma once

#include <cstdint>

struct ColorFormat;
struct PixelImage;

struct FontGraphicsHooks {
  // State. isStarted: the graphics system is up (fonts refuse to work before).
  int (*isStarted)();
  int (*isHardwarePath)();
  int (*isDrawingSuspended)();
  int (*isDrawAreaEmpty)();
  void (*getDrawArea)(int* rect);  // left, top, right, bottom (exclusive)
  int (*getBlendMode)(int* parameter);
  int (*isMaskActive)();
  int (*hasNativeSubtract)();
  uint32_t (*getTint)();  // 0xRRGGBB

  // Screen pixel values: the channels of one, and one made from channels (0..255).
  void (*splitScreenColor)(uint32_t value, int* red, int* green, int* blue);
  uint32_t (*makeScreenColor)(int red, int green, int blue);

  // Around one string drawn through a mask or with subtract blending emulated.
  int (*beginMaskedDraw)(const int* rect);
  int (*endMaskedDraw)(const int* rect);
  int (*beginSubtractEmulation)(const int* rect);
  int (*endSubtractEmulation)(const int* rect);

  // The texture cache. The format of a cache texture (alpha channel, alpha test, 32
  // bits) for the cache's scratch image; 0 or -1.
  int (*pickTextureColorFormat)(int alphaChannel, int alphaTest, int bits32, ColorFormat* format);
  // Creates the cache texture of width x height (not drawable; antialiased: alpha
  // channel, no alpha test, colorBits; otherwise alpha test and 16 bits), filled white
  // at alpha 0, and registers lostFlag to be set to 1 when the image dies. With
  // edgeHalf the texture is two cache widths wide and *edgeImage a sub image of its
  // right half, otherwise -1. 0, or -1 (nothing made).
  int (*createCacheTexture)(int width, int height, int antialiased, int colorBits, int edgeHalf, int loaderThread,
                            int* lostFlag, int* image, int* edgeImage);
  int (*deleteImage)(int image);
  // Writes the rectangle (left, top, right, bottom) of the picture into the image at
  // (x, y).
  int (*writeCell)(const PixelImage* picture, const int* rect, int x, int y, int image, int loaderThread);
  // Draws (sourceX, sourceY, width, height) of the image at (x, y), transparent,
  // multiplied by tint (0xFFRRGGBB), with no blend source; the tint and blend source in
  // force are kept.
  int (*drawCellTinted)(int image, int x, int y, int sourceX, int sourceY, int width, int height, uint32_t tint);
  // Draws the whole image onto the quad (corners x, y for its top-left, top-right,
  // bottom-right and bottom-left) inside clip (left, top, right, bottom), transparent,
  // tinted, with no blend source.
  int (*drawImageQuadTinted)(int image, const float* corners, const int* clip, uint32_t tint);

  // The software path: draws a string of a font with a bitmap cache at (x, y).
  int (*drawStringBitmapCache)(int handle, int x, int y, const char* string, uint32_t color, uint32_t edgeColor,
                               int vertical);
};

// The table in use. Set copies it (null: the unbound table); entries left null in the
// copy stay unbound.
const FontGraphicsHooks& GetFontGraphicsHooks();
void SetFontGraphicsHooks(const FontGraphicsHooks* hooks);
