#include "engine/media/pixel/pixel_convert.h"

#include <algorithm>
#include <cstring>

#include "engine/media/pixel/pixel_convert_fast.h"

namespace {

bool IsConvertibleFormat(const ColorFormat* f) {
  if (f == nullptr || f->kind != kColorFormatPlain || f->channelCount != 0) return false;
  switch (f->colorBits) {
    case 8:
    case 16:
    case 24:
    case 32:
      return f->pixelBytes == f->colorBits / 8;
    default:
      return false;
  }
}

uint64_t LowBits(int bits) {
  if (bits <= 0) return 0;
  if (bits >= 32) return 0xFFFFFFFFu;
  return (uint64_t{1} << bits) - 1;
}

uint8_t* RowAt(const PixelBufferView& view, int y, int x) {
  return static_cast<uint8_t*>(view.pixels) + static_cast<int64_t>(y) * view.pitch +
         static_cast<int64_t>(x) * view.format->pixelBytes;
}

// A pixel as the value its masks apply to: the raw bytes, or a palette image's entry.
uint32_t SourceValue(const uint8_t* p, const ColorFormat* f) {
  if (f->pixelBytes == 1) return PaletteEntryValue(f->palette[p[0]]);
  return ReadPixelValue(p, f->pixelBytes);
}

// One channel taken from a source value: the first run of mask bits.
struct ChannelReader {
  uint32_t mask;
  int shift;
  uint64_t ones;
  uint32_t Read(uint32_t value) const { return static_cast<uint32_t>(((uint64_t{value} & mask) >> shift) & ones); }
};

ChannelReader MakeReader(uint32_t mask, int shift, int width) { return ChannelReader{mask, shift, LowBits(width)}; }

// Brings a channel from s to d bits: narrower loses its low bits; wider repeats the
// value's scale so that all ones stays all ones (5-bit 31 -> 8-bit 255, 16 -> 131).
class ChannelWidener {
 public:
  ChannelWidener(int sourceWidth, int destinationWidth) : s_(sourceWidth), d_(destinationWidth) {
    if (s_ > 0 && s_ <= 8) {
      for (uint32_t v = 0; v < (1u << s_); ++v) table_[v] = Compute(v);
    }
  }
  uint32_t operator()(uint32_t v) const {
    if (s_ > 0 && s_ <= 8) return table_[v & 0xFF];
    return Compute(v);
  }

 private:
  uint32_t Compute(uint32_t v) const {
    if (s_ == d_) return v;
    if (d_ <= 0 || s_ <= 0) return 0;  // an absent channel has nothing to scale
    if (s_ > d_) return v >> (s_ - d_);
    const int grow = d_ - s_;
    const uint64_t widened = (uint64_t{v} << grow) + uint64_t{v} * LowBits(grow) / LowBits(s_);
    return static_cast<uint32_t>(widened);
  }
  int s_;
  int d_;
  uint32_t table_[256] = {};
};

// Case: two palette images with different palettes; each index maps to the nearest
// destination entry.
void RemapPalette(const PixelBufferView& dst, const PixelBufferView& src, int dstX, int dstY, const PixelRect& r) {
  uint8_t map[256];
  for (int i = 0; i < 256; ++i) {
    const PaletteEntry& e = src.format->palette[i];
    map[i] = static_cast<uint8_t>(PackColorForFormat(dst.format, e.red, e.green, e.blue, 0));
  }
  const int width = r.right - r.left;
  for (int y = r.top; y < r.bottom; ++y) {
    const uint8_t* s = RowAt(src, y, r.left);
    uint8_t* d = RowAt(dst, dstY + (y - r.top), dstX);
    for (int x = 0; x < width; ++x) d[x] = map[s[x]];
  }
}

// Case: 16-, 24- or 32-bit source to a palette destination, by nearest entry.
void DirectToPalette(const PixelBufferView& dst, const PixelBufferView& src, int dstX, int dstY, const PixelRect& r) {
  const ColorFormat* sf = src.format;
  const ChannelReader red = MakeReader(sf->redMask, sf->redShift, sf->redWidth);
  const ChannelReader green = MakeReader(sf->greenMask, sf->greenShift, sf->greenWidth);
  const ChannelReader blue = MakeReader(sf->blueMask, sf->blueShift, sf->blueWidth);
  const ChannelReader alpha = MakeReader(sf->alphaMask, sf->alphaShift, sf->alphaWidth);
  // Palette entries are 8 bits a channel, so the source's channels are brought to 8 bits
  // before the search (a 5-bit 31 is compared as 255, not as 31).
  const ChannelWidener toR(sf->redWidth, 8), toG(sf->greenWidth, 8), toB(sf->blueWidth, 8), toA(sf->alphaWidth, 8);
  const int bytes = sf->pixelBytes;
  const int width = r.right - r.left;
  bool cached = false;
  uint32_t cachedValue = 0;
  uint8_t cachedIndex = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    const uint8_t* s = RowAt(src, y, r.left);
    uint8_t* d = RowAt(dst, dstY + (y - r.top), dstX);
    for (int x = 0; x < width; ++x, s += bytes) {
      const uint32_t v = ReadPixelValue(s, bytes);
      if (!cached || v != cachedValue) {
        cachedIndex = static_cast<uint8_t>(
            PackColorForFormat(dst.format, static_cast<int>(toR(red.Read(v))), static_cast<int>(toG(green.Read(v))),
                               static_cast<int>(toB(blue.Read(v))), static_cast<int>(toA(alpha.Read(v)))));
        cachedValue = v;
        cached = true;
      }
      d[x] = cachedIndex;
    }
  }
}

int CopyIndices(const PixelBufferView& dst, const PixelBufferView& src, int dstX, int dstY, const PixelRect& r) {
  const int width = r.right - r.left;
  int largest = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    const uint8_t* s = RowAt(src, y, r.left);
    uint8_t* d = RowAt(dst, dstY + (y - r.top), dstX);
    for (int x = 0; x < width; ++x) {
      d[x] = s[x];
      if (s[x] > largest) largest = s[x];
    }
  }
  return largest;
}

void CopyRows(const PixelBufferView& dst, const PixelBufferView& src, int dstX, int dstY, const PixelRect& r) {
  const size_t rowBytes = static_cast<size_t>(r.right - r.left) * src.format->pixelBytes;
  for (int y = r.top; y < r.bottom; ++y) {
    std::memmove(RowAt(dst, dstY + (y - r.top), dstX), RowAt(src, y, r.left), rowBytes);
  }
}

// Case: the colour layouts match and the key decides alpha; colour bits are kept.
void KeyToAlphaSameLayout(const PixelBufferView& dst, const PixelBufferView& src, int dstX, int dstY,
                          const PixelRect& r, uint32_t keyColor) {
  const ColorFormat* df = dst.format;
  const uint32_t colourMask = df->redMask | df->greenMask | df->blueMask;
  const uint32_t key =
      PackColorForFormat(df, (keyColor >> 16) & 0xFF, (keyColor >> 8) & 0xFF, keyColor & 0xFF, 255) & colourMask;
  const uint32_t alphaBits = df->alphaMask;
  const int bytes = df->pixelBytes;
  const bool fillOtherBits = df->colorBits == 32;
  const int width = r.right - r.left;
  for (int y = r.top; y < r.bottom; ++y) {
    const uint8_t* s = RowAt(src, y, r.left);
    uint8_t* d = RowAt(dst, dstY + (y - r.top), dstX);
    for (int x = 0; x < width; ++x, s += bytes, d += bytes) {
      uint32_t v = ReadPixelValue(s, bytes);
      if (fillOtherBits) v |= ~colourMask;
      v = (v & colourMask) == key ? (v & ~alphaBits) : (v | alphaBits);
      WritePixelValue(d, bytes, v);
    }
  }
}

enum class AlphaSource { kKey, kFromRed, kAlphaImage, kZero, kSourceAlpha, kFull };

void ConvertGeneral(const PixelBufferView& dst, const PixelBufferView& src, const PixelBufferView* alphaView, int dstX,
                    int dstY, const PixelRect& r, AlphaSource alphaSource, const PixelConvertOptions& o) {
  const ColorFormat* sf = src.format;
  const ColorFormat* df = dst.format;
  const ChannelReader red = MakeReader(sf->redMask, sf->redShift, sf->redWidth);
  const ChannelReader green = MakeReader(sf->greenMask, sf->greenShift, sf->greenWidth);
  const ChannelReader blue = MakeReader(sf->blueMask, sf->blueShift, sf->blueWidth);
  const ChannelReader alpha = MakeReader(sf->alphaMask, sf->alphaShift, sf->alphaWidth);
  const ChannelWidener toR(sf->redWidth, df->redWidth);
  const ChannelWidener toG(sf->greenWidth, df->greenWidth);
  const ChannelWidener toB(sf->blueWidth, df->blueWidth);

  const ColorFormat* af = alphaView != nullptr ? alphaView->format : nullptr;
  int alphaSourceWidth = df->alphaWidth;
  if (alphaSource == AlphaSource::kAlphaImage) alphaSourceWidth = af->redWidth;
  if (alphaSource == AlphaSource::kSourceAlpha) alphaSourceWidth = sf->alphaWidth;
  const ChannelWidener toA(alphaSourceWidth, df->alphaWidth);
  const ChannelReader alphaImageRed =
      af != nullptr ? MakeReader(af->redMask, af->redShift, af->redWidth) : ChannelReader{0, 0, 0};
  const uint32_t fullAlpha =
      df->alphaWidth != 0 ? static_cast<uint32_t>((uint64_t{df->alphaMask} >> df->alphaShift)) : 0;

  uint32_t keyR = 0, keyG = 0, keyB = 0;
  if (alphaSource == AlphaSource::kKey) {
    uint32_t key = PackColorForFormat(sf, (o.keyColor >> 16) & 0xFF, (o.keyColor >> 8) & 0xFF, o.keyColor & 0xFF, 255);
    if (sf->pixelBytes == 1) key = PaletteEntryValue(sf->palette[key & 0xFF]);
    keyR = red.Read(key);
    keyG = green.Read(key);
    keyB = blue.Read(key);
  }

  const int sBytes = sf->pixelBytes;
  const int dBytes = df->pixelBytes;
  const uint32_t spare = (df->colorBits == 16 || df->colorBits == 32) ? df->spareMask : 0;
  const int width = r.right - r.left;
  for (int y = r.top; y < r.bottom; ++y) {
    const uint8_t* s = RowAt(src, y, r.left);
    const uint8_t* a = alphaSource == AlphaSource::kAlphaImage ? RowAt(*alphaView, y, r.left) : nullptr;
    uint8_t* d = RowAt(dst, dstY + (y - r.top), dstX);
    for (int x = 0; x < width; ++x, s += sBytes, d += dBytes) {
      const uint32_t v = SourceValue(s, sf);
      uint32_t cr = red.Read(v), cg = green.Read(v), cb = blue.Read(v);
      uint32_t ca;
      switch (alphaSource) {
        case AlphaSource::kKey:
          ca = (cr == keyR && cg == keyG && cb == keyB) ? 0 : fullAlpha;
          break;
        case AlphaSource::kFromRed:
          ca = cr;
          break;
        case AlphaSource::kAlphaImage:
          ca = toA(alphaImageRed.Read(SourceValue(a, af)));
          a += af->pixelBytes;
          break;
        case AlphaSource::kZero:
          ca = 0;
          break;
        case AlphaSource::kSourceAlpha:
          ca = toA(alpha.Read(v));
          break;
        default:
          ca = fullAlpha;
          break;
      }
      if (o.colorOff) {
        cr = cg = cb = 0;
      } else {
        cr = toR(cr);
        cg = toG(cg);
        cb = toB(cb);
      }
      const uint64_t composed = (uint64_t{cr} << df->redShift) | (uint64_t{cg} << df->greenShift) |
                                (uint64_t{cb} << df->blueShift) | (uint64_t{ca} << df->alphaShift);
      WritePixelValue(d, dBytes, static_cast<uint32_t>(composed) | spare);
    }
  }
}

}  // namespace

int BlitPixelImageConvert(const PixelBufferView& destination, const PixelBufferView& source,
                          const PixelBufferView* alpha, int dstX, int dstY, const PixelRect& rect,
                          const PixelConvertOptions& options) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return -1;
  if (!IsConvertibleFormat(destination.format) || !IsConvertibleFormat(source.format)) return -1;
  const ColorFormat* df = destination.format;
  const ColorFormat* sf = source.format;

  const bool destinationHasAlpha = df->alphaWidth != 0;
  const bool sourceHasAlpha = sf->alphaWidth != 0;
  const bool alphaImageUsed = destinationHasAlpha && alpha != nullptr && alpha->pixels != nullptr && !sourceHasAlpha;
  if (alphaImageUsed && !IsConvertibleFormat(alpha->format)) return -1;
  const bool keyCounts =
      destinationHasAlpha && options.keyToAlpha && !sourceHasAlpha && !alphaImageUsed && !options.alphaFromRed;
  const bool sameColourBits = df->colorBits == sf->colorBits;
  const bool sameColourMasks =
      df->redMask == sf->redMask && df->greenMask == sf->greenMask && df->blueMask == sf->blueMask;

  if (options.remapPalette && df->pixelBytes == 1 && sf->pixelBytes == 1 &&
      std::memcmp(df->palette, sf->palette, sizeof(df->palette)) != 0) {
    RemapPalette(destination, source, dstX, dstY, rect);
    return 0;
  }
  if (df->colorBits == 8 && sf->colorBits != 8 && !options.alphaFromRed) {
    DirectToPalette(destination, source, dstX, dstY, rect);
    return 0;
  }
  if (df->colorBits == 8 && !options.colorOff && !options.alphaFromRed) {
    return CopyIndices(destination, source, dstX, dstY, rect);
  }
  if (!keyCounts && !alphaImageUsed && !options.colorOff && !options.alphaFromRed && sameColourBits &&
      sameColourMasks && df->alphaMask == sf->alphaMask) {
    CopyRows(destination, source, dstX, dstY, rect);
    return 0;
  }
  if (keyCounts && !options.colorOff && sameColourBits && sameColourMasks) {
    KeyToAlphaSameLayout(destination, source, dstX, dstY, rect, options.keyColor);
    return 0;
  }
  if (!alphaImageUsed && !options.colorOff && !options.alphaFromRed &&
      TryFastPixelConvert(destination, source, dstX, dstY, rect, keyCounts, options.keyColor)) {
    return 0;
  }

  AlphaSource alphaSource;
  if (keyCounts) {
    alphaSource = AlphaSource::kKey;
  } else if (options.alphaFromRed) {
    alphaSource = AlphaSource::kFromRed;
  } else if (alphaImageUsed) {
    alphaSource = AlphaSource::kAlphaImage;
  } else if (sourceHasAlpha && df->alphaMask == 0) {
    alphaSource = AlphaSource::kZero;
  } else if (sourceHasAlpha) {
    alphaSource = AlphaSource::kSourceAlpha;
  } else {
    alphaSource = AlphaSource::kFull;
  }
  ConvertGeneral(destination, source, alphaImageUsed ? alpha : nullptr, dstX, dstY, rect, alphaSource, options);
  return 0;
}

ClippedBlockCopy ClipBlockCopy(int64_t sx, int64_t sy, int64_t width, int64_t height, int64_t dx, int64_t dy,
                               int64_t sourceWidth, int64_t sourceHeight, int64_t destWidth, int64_t destHeight) {
  if (sx < 0) {
    dx -= sx;
    width += sx;
    sx = 0;
  }
  if (sy < 0) {
    dy -= sy;
    height += sy;
    sy = 0;
  }
  if (dx < 0) {
    sx -= dx;
    width += dx;
    dx = 0;
  }
  if (dy < 0) {
    sy -= dy;
    height += dy;
    dy = 0;
  }
  width = std::min({width, destWidth - dx, sourceWidth - sx});
  height = std::min({height, destHeight - dy, sourceHeight - sy});
  ClippedBlockCopy c{};
  c.empty = width <= 0 || height <= 0;
  if (!c.empty) {
    c.from = PixelRect{static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(sx + width),
                       static_cast<int>(sy + height)};
    c.toX = static_cast<int>(dx);
    c.toY = static_cast<int>(dy);
  }
  return c;
}
