// The library's picture in plain memory: a colour format, a size, a row pitch and an
// owned pixel buffer, optionally with further mip levels behind the first.
//
// Rows run top to bottom; pixel (x, y) of a plain image is at
// pixels + y * pitch + x * pixelBytes. Producers choose the pitch (CreatePixelImage
// rounds it up to 4 bytes, the file readers keep exact or file pitches), so consumers
// always step rows by pitch. A DXT image stores 4 x 4 blocks row by row, 8 bytes each
// for DXT1 and 16 for DXT2-DXT5; only whole blocks count and its pitch is 0.
//
// The record owns pixels (allocated with MemAlloc); copying a record copies the
// pointer, and only one of the copies may be released.
#pragma once

#include <cstdint>

#include "engine/media/pixel/color_format.h"

struct PixelImage {
  ColorFormat format;
  int32_t width;
  int32_t height;
  int32_t pitch;
  uint8_t* pixels;   // null: the record holds no picture
  int32_t mipCount;  // levels stored; 0 and 1 both mean one
};

// The first byte of row y of a plain image.
inline uint8_t* PixelImageRow(const PixelImage& image, int y) {
  return image.pixels + static_cast<intptr_t>(y) * image.pitch;
}

// Where each channel of an A8R8G8B8 or X8R8G8B8 pixel lies among its four bytes in memory.
enum Argb8Byte { kArgb8Blue = 0, kArgb8Green = 1, kArgb8Red = 2, kArgb8Alpha = 3 };

// Limits every producer of pixel images keeps to, so that a file cannot make the
// library allocate more than a picture of this size.
constexpr int32_t kMaxPixelImageSide = 16384;
constexpr int64_t kMaxPixelImageBytes = int64_t{256} << 20;

// Copies the format (palette included), sets pitch = width * pixelBytes rounded up to
// a multiple of 4, and allocates pitch * height bytes (not cleared). -1 with pixels
// null when the size is negative or too large or the allocation fails.
int CreatePixelImage(int width, int height, const ColorFormat* format, PixelImage* image);
// The same with the A8R8G8B8 or X8R8G8B8 preset applied to the record's format first.
int CreateArgb8PixelImage(int width, int height, PixelImage* image);
int CreateXrgb8PixelImage(int width, int height, PixelImage* image);

// Frees the pixels (if any) and clears the whole record. Returns 0.
int ReleasePixelImage(PixelImage* image);

// Bytes of the pixels of all stored levels; -1 for an unknown kind. With two or more
// levels each is a quarter of the one before, never less than 8 bytes.
int64_t GetPixelImageDataSize(const PixelImage* image);

// Pixel access. A DXT image is decompressed first, and stays decompressed. x and y
// outside the image (compared unsigned) give -1 and touch nothing. Outputs may be null.
int SetPixelImagePixel(PixelImage* image, int x, int y, int red, int green, int blue, int alpha);
int GetPixelImagePixel(PixelImage* image, int x, int y, int* red, int* green, int* blue, int* alpha);

// The pixel at (x, y) as 0xAARRGGBB, each channel's top bits in place and its low bits
// zero; alpha 0 for a format without alpha. 0 for an image without plain pixels or a
// position outside it.
uint32_t GetPixelImageArgb(const PixelImage* image, int x, int y);

// The module's started flag: -1 when it already is in the asked state.
int InitPixelImageModule();
int TerminatePixelImageModule();

// Pixel values of 1 to 4 bytes, little-endian (3 bytes: low 16 bits, then bits 16-23).
inline uint32_t ReadPixelValue(const uint8_t* p, int pixelBytes) {
  switch (pixelBytes) {
    case 1:
      return p[0];
    case 2:
      return uint32_t{p[0]} | (uint32_t{p[1]} << 8);
    case 3:
      return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
    case 4:
      return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
    default:
      return 0;
  }
}

inline void WritePixelValue(uint8_t* p, int pixelBytes, uint32_t value) {
  switch (pixelBytes) {
    case 4:
      p[3] = static_cast<uint8_t>(value >> 24);
      [[fallthrough]];
    case 3:
      p[2] = static_cast<uint8_t>(value >> 16);
      [[fallthrough]];
    case 2:
      p[1] = static_cast<uint8_t>(value >> 8);
      [[fallthrough]];
    case 1:
      p[0] = static_cast<uint8_t>(value);
      break;
    default:
      break;
  }
}
