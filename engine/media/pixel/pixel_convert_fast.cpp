#include "engine/media/pixel/pixel_convert_fast.h"

namespace {

enum class Layout {
  kOther,
  kPalette,   // 8-bit palette indices
  kRgb24,     // R8G8B8
  kXrgb32,    // 32-bit R8G8B8, no alpha
  kArgb32,    // 32-bit R8G8B8 with alpha 0xFF000000
  kRgb565,    // R5G6B5, no alpha
  kXrgb1555,  // X1R5G5B5, no alpha
  kArgb1555,  // A1R5G5B5
};

bool Masks(const ColorFormat* f, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return f->redMask == r && f->greenMask == g && f->blueMask == b && f->alphaMask == a;
}

Layout Classify(const ColorFormat* f) {
  switch (f->colorBits) {
    case 8:
      return Layout::kPalette;
    case 16:
      if (Masks(f, 0xF800, 0x07E0, 0x001F, 0)) return Layout::kRgb565;
      if (Masks(f, 0x7C00, 0x03E0, 0x001F, 0)) return Layout::kXrgb1555;
      if (Masks(f, 0x7C00, 0x03E0, 0x001F, 0x8000)) return Layout::kArgb1555;
      return Layout::kOther;
    case 24:
      return Masks(f, 0xFF0000, 0xFF00, 0xFF, 0) ? Layout::kRgb24 : Layout::kOther;
    case 32:
      if (Masks(f, 0xFF0000, 0xFF00, 0xFF, 0)) return Layout::kXrgb32;
      if (Masks(f, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)) return Layout::kArgb32;
      return Layout::kOther;
    default:
      return Layout::kOther;
  }
}

// Walks the rectangle, handing each pixel's source bytes to the converter, which writes
// the destination pixel.
template <int SourceBytes, int DestinationBytes, typename Convert>
void Run(const PixelBufferView& dst, const PixelBufferView& src, int dstX, int dstY, const PixelRect& r,
         Convert convert) {
  const int width = r.right - r.left;
  for (int y = r.top; y < r.bottom; ++y) {
    const uint8_t* s = static_cast<const uint8_t*>(src.pixels) + static_cast<int64_t>(y) * src.pitch +
                       static_cast<int64_t>(r.left) * SourceBytes;
    uint8_t* d = static_cast<uint8_t*>(dst.pixels) + static_cast<int64_t>(dstY + (y - r.top)) * dst.pitch +
                 static_cast<int64_t>(dstX) * DestinationBytes;
    for (int x = 0; x < width; ++x, s += SourceBytes, d += DestinationBytes) convert(s, d);
  }
}

inline void Store16(uint8_t* d, uint32_t v) {
  d[0] = static_cast<uint8_t>(v);
  d[1] = static_cast<uint8_t>(v >> 8);
}

inline void Store32(uint8_t* d, uint32_t v) {
  d[0] = static_cast<uint8_t>(v);
  d[1] = static_cast<uint8_t>(v >> 8);
  d[2] = static_cast<uint8_t>(v >> 16);
  d[3] = static_cast<uint8_t>(v >> 24);
}

inline uint32_t Load16(const uint8_t* s) { return uint32_t{s[0]} | (uint32_t{s[1]} << 8); }

inline uint32_t Load24(const uint8_t* s) { return uint32_t{s[0]} | (uint32_t{s[1]} << 8) | (uint32_t{s[2]} << 16); }

inline uint32_t Load32(const uint8_t* s) { return Load24(s) | (uint32_t{s[3]} << 24); }

// 0x00RRGGBB to 5-6-5 and to 5-5-5 (top bit clear).
inline uint32_t To565(uint32_t e) {
  return (((e >> 16) & 0xFF) >> 3) << 11 | (((e >> 8) & 0xFF) >> 2) << 5 | (e & 0xFF) >> 3;
}
inline uint32_t To555(uint32_t e) {
  return (((e >> 16) & 0xFF) >> 3) << 10 | (((e >> 8) & 0xFF) >> 3) << 5 | (e & 0xFF) >> 3;
}
inline uint32_t Rgb565To555(uint32_t v) { return ((v & 0xFFC0) >> 1) | (v & 0x1F); }
// 5-6-5 to 0x00RRGGBB with the low bits of each channel zero.
inline uint32_t Rgb565To888(uint32_t v) {
  return ((v >> 11) << 3) << 16 | (((v >> 5) & 0x3F) << 2) << 8 | ((v & 0x1F) << 3);
}

}  // namespace

bool TryFastPixelConvert(const PixelBufferView& dst, const PixelBufferView& src, int dstX, int dstY, const PixelRect& r,
                         bool keyCounts, uint32_t keyColor) {
  const Layout from = Classify(src.format);
  const Layout to = Classify(dst.format);
  const PaletteEntry* palette = src.format->palette;
  const uint32_t key = keyColor;
  const uint32_t key555 = To555(keyColor);

  if (!keyCounts) {
    switch (from) {
      case Layout::kPalette:
        if (to == Layout::kRgb565) {
          uint16_t table[256];
          for (int i = 0; i < 256; ++i) table[i] = static_cast<uint16_t>(To565(PaletteEntryValue(palette[i])));
          Run<1, 2>(dst, src, dstX, dstY, r, [&](const uint8_t* s, uint8_t* d) { Store16(d, table[*s]); });
          return true;
        }
        if (to == Layout::kXrgb1555) {
          uint16_t table[256];
          for (int i = 0; i < 256; ++i) table[i] = static_cast<uint16_t>(To555(PaletteEntryValue(palette[i])) | 0x8000);
          Run<1, 2>(dst, src, dstX, dstY, r, [&](const uint8_t* s, uint8_t* d) { Store16(d, table[*s]); });
          return true;
        }
        if (to == Layout::kXrgb32) {
          Run<1, 4>(dst, src, dstX, dstY, r,
                    [&](const uint8_t* s, uint8_t* d) { Store32(d, PaletteEntryValue(palette[*s]) | 0xFF000000u); });
          return true;
        }
        return false;
      case Layout::kRgb24:
        if (to == Layout::kRgb565) {
          Run<3, 2>(dst, src, dstX, dstY, r, [](const uint8_t* s, uint8_t* d) { Store16(d, To565(Load24(s))); });
          return true;
        }
        if (to == Layout::kXrgb1555) {
          Run<3, 2>(dst, src, dstX, dstY, r,
                    [](const uint8_t* s, uint8_t* d) { Store16(d, To555(Load24(s)) | 0x8000); });
          return true;
        }
        if (to == Layout::kXrgb32 || to == Layout::kArgb32 ||
            (dst.format->colorBits == 32 && dst.format->redMask == 0xFF0000 && dst.format->greenMask == 0xFF00 &&
             dst.format->blueMask == 0xFF)) {
          Run<3, 4>(dst, src, dstX, dstY, r, [](const uint8_t* s, uint8_t* d) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = 0xFF;
          });
          return true;
        }
        return false;
      case Layout::kXrgb32:
        if (to == Layout::kRgb565) {
          Run<4, 2>(dst, src, dstX, dstY, r, [](const uint8_t* s, uint8_t* d) {
            const uint32_t v = Load32(s);
            Store16(d, ((v & 0xF8) >> 3) | ((v & 0xFC00) >> 5) | ((v >> 8) & 0xF800));
          });
          return true;
        }
        return false;
      case Layout::kRgb565:
        if (to == Layout::kRgb24) {
          Run<2, 3>(dst, src, dstX, dstY, r, [](const uint8_t* s, uint8_t* d) {
            const uint32_t c = Rgb565To888(Load16(s));
            d[0] = static_cast<uint8_t>(c);
            d[1] = static_cast<uint8_t>(c >> 8);
            d[2] = static_cast<uint8_t>(c >> 16);
          });
          return true;
        }
        if (to == Layout::kXrgb32) {
          Run<2, 4>(dst, src, dstX, dstY, r, [](const uint8_t* s, uint8_t* d) { Store32(d, Rgb565To888(Load16(s))); });
          return true;
        }
        if (to == Layout::kXrgb1555) {
          Run<2, 2>(dst, src, dstX, dstY, r, [](const uint8_t* s, uint8_t* d) { Store16(d, Rgb565To555(Load16(s))); });
          return true;
        }
        return false;
      case Layout::kXrgb1555:
        if (to == Layout::kRgb565) {
          Run<2, 2>(dst, src, dstX, dstY, r, [](const uint8_t* s, uint8_t* d) {
            const uint32_t v = Load16(s);
            Store16(d, ((v & 0x7FE0) << 1) | (v & 0x3F));
          });
          return true;
        }
        return false;
      default:
        return false;
    }
  }

  switch (from) {
    case Layout::kPalette:
      if (to == Layout::kArgb1555) {
        uint16_t table[256];
        for (int i = 0; i < 256; ++i) {
          const uint32_t e = PaletteEntryValue(palette[i]);
          table[i] = static_cast<uint16_t>(To555(e) | (e == key ? 0 : 0x8000));
        }
        Run<1, 2>(dst, src, dstX, dstY, r, [&](const uint8_t* s, uint8_t* d) { Store16(d, table[*s]); });
        return true;
      }
      if (to == Layout::kArgb32) {
        Run<1, 4>(dst, src, dstX, dstY, r, [&](const uint8_t* s, uint8_t* d) {
          const uint32_t e = PaletteEntryValue(palette[*s]);
          Store32(d, e == key ? e : (e | 0xFF000000u));
        });
        return true;
      }
      return false;
    case Layout::kRgb24:
      if (to == Layout::kArgb1555) {
        Run<3, 2>(dst, src, dstX, dstY, r, [&](const uint8_t* s, uint8_t* d) {
          const uint32_t v = Load24(s);
          Store16(d, To555(v) | (v == key ? 0 : 0x8000));
        });
        return true;
      }
      if (to == Layout::kArgb32) {
        Run<3, 4>(dst, src, dstX, dstY, r, [&](const uint8_t* s, uint8_t* d) {
          const uint32_t v = Load24(s);
          Store32(d, v | (v == key ? 0 : 0xFF000000u));
        });
        return true;
      }
      return false;
    case Layout::kRgb565:
      if (to == Layout::kArgb1555) {
        Run<2, 2>(dst, src, dstX, dstY, r, [&](const uint8_t* s, uint8_t* d) {
          const uint32_t u = Rgb565To555(Load16(s));
          Store16(d, u | (u == key555 ? 0 : 0x8000));
        });
        return true;
      }
      if (to == Layout::kArgb32) {
        Run<2, 4>(dst, src, dstX, dstY, r, [&](const uint8_t* s, uint8_t* d) {
          const uint32_t v = Load16(s);
          Store32(d, Rgb565To888(v) | (Rgb565To555(v) == key555 ? 0 : 0xFF000000u));
        });
        return true;
      }
      return false;
    default:
      return false;
  }
}
