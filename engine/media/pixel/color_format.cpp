#include "engine/media/pixel/color_format.h"

#include <cstring>

namespace {

// All ones over the low bits bits (bits may be 0 to 32).
uint64_t LowBits(int bits) {
  if (bits <= 0) return 0;
  if (bits >= 32) return 0xFFFFFFFFu;
  return (uint64_t{1} << bits) - 1;
}

// The plain layout of 8-bit red, green and blue (alpha none) with the given pixel size,
// colour bits and spare mask; the palette and the spare field's place stay as they were.
void SetRgb8Format(ColorFormat* format, int pixelBytes, int colorBits, uint32_t spareMask) {
  format->kind = kColorFormatPlain;
  format->channelCount = 0;
  format->channelBits = 0;
  format->isFloat = 0;
  format->redMask = 0x00FF0000;
  format->greenMask = 0x0000FF00;
  format->blueMask = 0x000000FF;
  format->redShift = 16;
  format->greenShift = 8;
  format->blueShift = 0;
  format->redWidth = 8;
  format->greenWidth = 8;
  format->blueWidth = 8;
  format->alphaMask = 0;
  format->alphaShift = 0;
  format->alphaWidth = 0;
  format->pixelBytes = static_cast<uint8_t>(pixelBytes);
  format->colorBits = static_cast<uint8_t>(colorBits);
  format->spareMask = spareMask;
}

// An 8-bit channel value brought to width bits: the top bits for narrower channels,
// the value scaled up (255 becomes all ones) for wider ones.
uint32_t FitChannel(int value, int width) {
  const uint32_t v = static_cast<uint32_t>(value) & 0xFF;
  if (width <= 0) return 0;
  if (width <= 8) return v >> (8 - width);
  return static_cast<uint32_t>(v * LowBits(width) / 255);
}

// A raw channel of width bits brought to 0..255.
int ScaleTo8(uint32_t raw, int width) {
  if (width <= 0) return 0;
  return static_cast<int>(raw * uint64_t{255} / LowBits(width));
}

// Only the first run of a mask's bits counts, so a mask with gaps never yields a
// value wider than its channel.
uint32_t Channel(uint32_t value, uint32_t mask, int shift, int width) {
  return static_cast<uint32_t>(((uint64_t{value} & mask) >> shift) & LowBits(width));
}

}  // namespace

void MeasureColorMask(uint32_t mask, uint8_t* shift, uint8_t* width) {
  if (mask == 0) {
    *shift = 0;
    *width = 0;
    return;
  }
  int s = 0;
  while (((mask >> s) & 1u) == 0) ++s;
  int w = 0;
  while (s + w < 32 && ((mask >> (s + w)) & 1u) != 0) ++w;
  *shift = static_cast<uint8_t>(s);
  *width = static_cast<uint8_t>(w);
}

uint32_t PaletteEntryValue(const PaletteEntry& entry) {
  return uint32_t{entry.blue} | (uint32_t{entry.green} << 8) | (uint32_t{entry.red} << 16) |
         (uint32_t{entry.reserved} << 24);
}

int BuildColorFormat(ColorFormat* format, int colorBits, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                     uint32_t alphaMask, int channelCount, int channelBits, int isFloat) {
  std::memset(format, 0, sizeof(*format));
  format->kind = kColorFormatPlain;
  if (channelCount != 0 && channelBits != 0) {
    format->channelCount = static_cast<uint8_t>(channelCount);
    format->isFloat = static_cast<uint8_t>(isFloat);
    format->channelBits = static_cast<uint8_t>(channelBits);
    format->pixelBytes = static_cast<uint8_t>(channelCount * channelBits / 8);
    return 0;
  }
  format->pixelBytes = static_cast<uint8_t>(colorBits / 8);
  format->colorBits = static_cast<uint8_t>(colorBits);
  format->redMask = redMask;
  format->greenMask = greenMask;
  format->blueMask = blueMask;
  format->alphaMask = alphaMask;
  format->spareMask = static_cast<uint32_t>(LowBits(colorBits)) & ~(redMask | greenMask | blueMask | alphaMask);
  MeasureColorMask(redMask, &format->redShift, &format->redWidth);
  MeasureColorMask(greenMask, &format->greenShift, &format->greenWidth);
  MeasureColorMask(blueMask, &format->blueShift, &format->blueWidth);
  MeasureColorMask(alphaMask, &format->alphaShift, &format->alphaWidth);
  MeasureColorMask(format->spareMask, &format->spareShift, &format->spareWidth);
  return 0;
}

ColorFormat* UpdateColorFormatSpareMask(ColorFormat* format) {
  const int widths = format->redWidth + format->greenWidth + format->blueWidth + format->alphaWidth;
  if (widths == format->colorBits) {
    format->spareMask = 0;
  } else {
    format->spareMask = static_cast<uint32_t>(LowBits(format->colorBits)) &
                        ~(format->redMask | format->greenMask | format->blueMask | format->alphaMask);
  }
  return format;
}

int InitPaletteColorFormat(ColorFormat* format) {
  SetRgb8Format(format, 1, 8, 0xFF000000);
  return 0;
}

int InitXrgb8ColorFormat(ColorFormat* format) {
  SetRgb8Format(format, 4, 32, 0xFF000000);
  format->spareShift = 24;
  format->spareWidth = 8;
  return 0;
}

int InitArgb8ColorFormat(ColorFormat* format) {
  SetRgb8Format(format, 4, 32, 0);
  format->alphaWidth = 8;
  format->alphaShift = 24;
  format->alphaMask = 0xFF000000;
  return 0;
}

int InitRgb24ColorFormat(ColorFormat* format) {
  SetRgb8Format(format, 3, 24, 0);
  return 0;
}

int InitGrayColorFormat(ColorFormat* format) {
  SetRgb8Format(format, 1, 8, 0xFF000000);
  for (int i = 0; i < 256; ++i) {
    const uint8_t v = static_cast<uint8_t>(i);
    format->palette[i] = PaletteEntry{v, v, v, 0};
  }
  return 0;
}

uint32_t PackColorForFormat(const ColorFormat* format, int red, int green, int blue, int alpha) {
  if (format->pixelBytes == 1) {
    const int r = red & 0xFF, g = green & 0xFF, b = blue & 0xFF;
    int best = 0;
    int bestDistance = 0x7FFFFFFF;
    for (int i = 0; i < 256; ++i) {
      const PaletteEntry& e = format->palette[i];
      const int db = e.blue - b, dg = e.green - g, dr = e.red - r;
      const int distance = db * db + dg * dg + dr * dr;
      if (distance < bestDistance) {
        bestDistance = distance;
        best = i;
        if (distance == 0) break;
      }
    }
    return static_cast<uint32_t>(best);
  }
  uint64_t value = uint64_t{FitChannel(red, format->redWidth)} << format->redShift;
  value += uint64_t{FitChannel(green, format->greenWidth)} << format->greenShift;
  value += uint64_t{FitChannel(blue, format->blueWidth)} << format->blueShift;
  if (format->alphaWidth != 0) value += uint64_t{FitChannel(alpha, format->alphaWidth)} << format->alphaShift;
  value += format->spareMask;
  return static_cast<uint32_t>(value);
}

int UnpackColorForFormat(const ColorFormat* format, uint32_t value, int* red, int* green, int* blue, int* alpha) {
  const uint32_t r = Channel(value, format->redMask, format->redShift, format->redWidth);
  const uint32_t g = Channel(value, format->greenMask, format->greenShift, format->greenWidth);
  const uint32_t b = Channel(value, format->blueMask, format->blueShift, format->blueWidth);
  const uint32_t a = Channel(value, format->alphaMask, format->alphaShift, format->alphaWidth);
  const bool eightBitColour = format->redWidth == 8 && format->greenWidth == 8 && format->blueWidth == 8;
  if (eightBitColour) {
    if (red) *red = static_cast<int>(r);
    if (green) *green = static_cast<int>(g);
    if (blue) *blue = static_cast<int>(b);
    if (alpha) *alpha = format->alphaWidth == 8 ? static_cast<int>(a) : ScaleTo8(a, format->alphaWidth);
    return 0;
  }
  if (red) *red = ScaleTo8(r, format->redWidth);
  if (green) *green = ScaleTo8(g, format->greenWidth);
  if (blue) *blue = ScaleTo8(b, format->blueWidth);
  if (alpha) *alpha = ScaleTo8(a, format->alphaWidth);
  return 0;
}
