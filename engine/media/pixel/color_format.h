// Pixel layouts of the library's CPU-side pictures.
//
// A mask format names each channel by a bit mask inside the pixel value (the
// little-endian integer of the pixel's bytes). A palette image (one byte, eight colour
// bits) stores an index; its masks then describe a palette entry read as a 32-bit
// little-endian value. DXT kinds keep 4 x 4 blocks and the masks of their decoded
// A8R8G8B8 form. A channel-count format (channelCount and channelBits both set) only
// names a texture format: it has no masks and no conversion handles it.
#pragma once

#include <cstdint>

enum ColorFormatKind : uint8_t {
  kColorFormatPlain = 0,
  kColorFormatDxt1 = 1,
  kColorFormatDxt2 = 2,
  kColorFormatDxt3 = 3,
  kColorFormatDxt4 = 4,
  kColorFormatDxt5 = 5,
};

// One palette entry as stored in memory; read as a little-endian u32 it is 0x00RRGGBB.
struct PaletteEntry {
  uint8_t blue;
  uint8_t green;
  uint8_t red;
  uint8_t reserved;
};

struct ColorFormat {
  uint8_t kind;          // ColorFormatKind
  uint8_t channelCount;  // channel-count formats only
  uint8_t channelBits;
  uint8_t isFloat;
  uint8_t pixelBytes;
  uint8_t colorBits;  // 8 with pixelBytes 1: palette image
  uint8_t spareShift;
  uint8_t spareWidth;
  uint8_t redWidth, greenWidth, blueWidth, alphaWidth;
  uint8_t redShift, greenShift, blueShift, alphaShift;
  uint32_t redMask, greenMask, blueMask, alphaMask;
  uint32_t spareMask;  // bits of the pixel that belong to no channel; written as 1
  PaletteEntry palette[256];
};

// A mask format from colorBits and the four masks, or a channel-count format when
// channelCount and channelBits are both non-zero. Clears everything first. Returns 0.
int BuildColorFormat(ColorFormat* format, int colorBits, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                     uint32_t alphaMask, int channelCount, int channelBits, int isFloat);

// Recomputes spareMask after a caller changed masks: 0 when the widths fill colorBits,
// otherwise the colorBits-wide ones with the channel masks cleared. Returns format.
ColorFormat* UpdateColorFormatSpareMask(ColorFormat* format);

// Presets. Each clears kind and the channel-count fields and sets its own fields; what
// it does not name (the palette, mostly) keeps its value. Return 0.
int InitPaletteColorFormat(ColorFormat* format);
int InitXrgb8ColorFormat(ColorFormat* format);
int InitArgb8ColorFormat(ColorFormat* format);
int InitRgb24ColorFormat(ColorFormat* format);
int InitGrayColorFormat(ColorFormat* format);  // palette format with a grey ramp

// The pixel value of a colour (channels taken modulo 256): each channel keeps its top
// bits, spare bits are set. For a one-byte format, the index of the nearest palette
// entry (lowest index on a tie; all 256 entries searched; alpha ignored).
uint32_t PackColorForFormat(const ColorFormat* format, int red, int green, int blue, int alpha);

// Splits a pixel value into 0..255 channels (outputs may be null). Returns 0.
int UnpackColorForFormat(const ColorFormat* format, uint32_t value, int* red, int* green, int* blue, int* alpha);

// Width and shift of the first run of set bits of a mask (0 and 0 for an empty mask).
void MeasureColorMask(uint32_t mask, uint8_t* shift, uint8_t* width);

// The 32-bit value of a palette entry (0xRRGGBB with the reserved byte on top).
uint32_t PaletteEntryValue(const PaletteEntry& entry);
