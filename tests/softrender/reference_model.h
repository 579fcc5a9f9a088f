// A slow, per-pixel model of the software renderer's kernels, written channel by channel
// from the rules of each blend mode, for comparing the real kernels against. It shares no
// code with the engine: tables are computed by their defining divisions, the packed
// saturating operations by their per-channel readings, the stretched blit's sampling by
// its closed form, and the triangle's coverage and texture mapping by the closed forms of
// its sides and its texture plane, pixel by pixel.
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/softrender/softrender.h"

namespace refmodel {

// The blit has rules of its own; the stretched blit (kShared) and the textured triangle
// share the other set, but for the stretched blit's exact subtract.
enum class Rules { kBlit, kShared, kTriangle };

struct RefState {
  int32_t area[4] = {0, 0, 0, 0};
  int32_t mode = 0;
  int32_t param = 0;
  uint32_t tint = 0xFFFFFF;
  int mmx = 0;
  uint8_t weights[256] = {};  // blend-image byte -> weight
};

// ---------------------------------------------------------------------------------
// Arithmetic by definition

inline int64_t FloorDiv(int64_t v, int64_t m) {
  int64_t q = v / m;
  if (v % m != 0 && v < 0) --q;
  return q;
}
inline int Product(int a, int b) { return a * b / 255; }
inline int Delta(int p, int d) { return p * d / 255; }  // truncates toward zero
inline int Mix6(int k, int s, int d) { return (s * k + d * (63 - k)) / 63; }
// d + floor((x - d) * w / 2^shift)
inline int Lerp(int d, int x, int64_t w, int shift) {
  return static_cast<int>(d + FloorDiv(static_cast<int64_t>(x - d) * w, int64_t(1) << shift));
}

inline void AlphaTable(int position, int width, uint8_t out[256]) {
  const int step = 65536 / (width + 1);
  const int base = 256 - (position * (step + 256)) / 256;
  for (int i = 0; i < 256; ++i) {
    int v = (256 * i) / (width + 1) + base;
    out[i] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
  }
}

// Channels in the order red, green, blue.
struct Chans {
  int v[3];
};

inline Chans Split(bool is32, uint32_t pixel) {
  if (is32) return Chans{{int((pixel >> 16) & 255), int((pixel >> 8) & 255), int(pixel & 255)}};
  return Chans{{int((pixel >> 11) & 31), int((pixel >> 5) & 63), int(pixel & 31)}};
}
inline uint32_t Join(bool is32, const Chans& c, uint32_t fourthByte) {
  if (is32) return (fourthByte << 24) | (uint32_t(c.v[0]) << 16) | (uint32_t(c.v[1]) << 8) | uint32_t(c.v[2]);
  return (uint32_t(c.v[0]) << 11) | (uint32_t(c.v[1]) << 5) | uint32_t(c.v[2]);
}
inline int MaxOf(bool is32, int ch) { return is32 ? 255 : (ch == 1 ? 63 : 31); }
inline int WidthOf(bool is32, int ch) { return is32 ? 8 : (ch == 1 ? 6 : 5); }
inline int TintByte(uint32_t tint, int ch) { return int((tint >> (16 - 8 * ch)) & 255); }

// ---------------------------------------------------------------------------------
// The packed saturating operations, read per channel

// 32-bit add. `coarse` drops the operands' lowest green and red bits.
inline uint32_t RefAdd32(uint32_t s, uint32_t d, bool coarse) {
  const Chans a = Split(true, s), b = Split(true, d);
  const int sB = a.v[2], dB = b.v[2], sG = a.v[1], dG = b.v[1], sR = a.v[0], dR = b.v[0];
  const int cB = sB + dB >= 256;
  const int sumG = (sG >> 1) + (dG >> 1), sumR = (sR >> 1) + (dR >> 1);
  const int cG = sumG >= 128, cR = sumR >= 128;
  Chans r;
  r.v[2] = sB + dB > 255 ? 255 : sB + dB;
  r.v[1] = cG ? 255 : ((sumG << 1) | (coarse ? 0 : ((sG & 1) | (dG & 1))) | cB);
  r.v[0] = cR ? 255 : ((sumR << 1) | (coarse ? 0 : ((sR & 1) | (dR & 1))) | cG);
  return Join(true, r, uint32_t(cR));
}

inline uint32_t RefSubtract32(uint32_t s, uint32_t d) {
  const Chans a = Split(true, s), b = Split(true, d);
  const int sB = a.v[2], dB = b.v[2], sG = a.v[1], dG = b.v[1], sR = a.v[0], dR = b.v[0];
  const int bB = sB > dB, bG = (sG >> 1) > (dG >> 1), bR = (sR >> 1) > (dR >> 1);
  Chans r;
  r.v[2] = bB ? 0 : dB - sB;
  r.v[1] = bG ? 0 : ((((dG >> 1) - (sG >> 1)) << 1) + 1 - bB);
  r.v[0] = bR ? 0 : ((((dR >> 1) - (sR >> 1)) << 1) + 1 - bG);
  return Join(true, r, 0);
}

inline uint32_t RefBytes32(uint32_t s, uint32_t d, bool subtract) {
  uint32_t out = 0;
  for (int i = 0; i < 4; ++i) {
    const int sb = int((s >> (8 * i)) & 255), db = int((d >> (8 * i)) & 255);
    int v = subtract ? db - sb : db + sb;
    v = v < 0 ? 0 : (v > 255 ? 255 : v);
    out |= uint32_t(v) << (8 * i);
  }
  return out;
}

inline uint32_t RefAdd565(uint32_t s, uint32_t d, bool coarse) {
  const Chans a = Split(false, s), b = Split(false, d);
  const int sB = a.v[2], dB = b.v[2], sG = a.v[1], dG = b.v[1], sR = a.v[0], dR = b.v[0];
  const int cB = sB + dB >= 32;
  const int sumG = (sG >> 1) + (dG >> 1), sumR = (sR >> 1) + (dR >> 1);
  const int cG = sumG >= 32;
  Chans r;
  r.v[2] = sB + dB > 31 ? 31 : sB + dB;
  r.v[1] = ((sumG > 31 ? 31 : sumG) << 1) | (coarse ? 0 : ((sG & 1) | (dG & 1))) | cB;
  r.v[0] = sumR >= 16 ? 31 : ((sumR << 1) | (coarse ? 0 : ((sR & 1) | (dR & 1))) | cG);
  return Join(false, r, 0);
}

inline uint32_t RefSubtract565(uint32_t s, uint32_t d) {
  const Chans a = Split(false, s), b = Split(false, d);
  const int sB = a.v[2], dB = b.v[2], sG = a.v[1], dG = b.v[1], sR = a.v[0], dR = b.v[0];
  const int nG = (dG >> 1) >= (sG >> 1);
  Chans r;
  r.v[2] = dB > sB ? dB - sB : 0;
  r.v[1] = (dG >> 1) > (sG >> 1) ? 2 * ((dG >> 1) - (sG >> 1)) : 0;
  r.v[0] = (dR >> 1) < (sR >> 1) ? 0 : ((((dR >> 1) - (sR >> 1)) << 1) | nG);
  return Join(false, r, 0);
}

// ---------------------------------------------------------------------------------
// One source pixel over one destination pixel

enum class Kind { kPlain, kPalette, kAlpha };

struct SourcePixel {
  Kind kind;
  uint32_t colour;  // the whole value: source word, 16-bit colour word, or palette entry
  uint32_t index;   // palette index
  int alpha;        // alpha sources
  bool hasBlend;
  int weight;  // blend weight A when hasBlend
};

inline bool ModeExists(int32_t mode) { return (mode >= 0 && mode <= 4) || mode == 10 || mode == 11; }

// The mode one call draws with, or -1 when the call draws nothing.
inline int32_t EffectiveMode(Rules rules, const RefState& st) {
  if (!ModeExists(st.mode)) return -1;
  const int p = st.param;
  const int32_t m = st.mode;
  if (p == 0 && (m == 1 || m == 2 || m == 3)) return -1;
  if (rules == Rules::kBlit && p == 0 && (m == 10 || m == 11)) return -1;
  if (m == 1 && p == 255) return 0;
  return m;
}

// The new destination value, or nothing when the pixel is left alone.
inline std::optional<uint32_t> DrawOne(Rules rules, const RefState& st, bool is32, uint32_t key, bool trans,
                                       const SourcePixel& src, uint32_t dst) {
  const int32_t mode = EffectiveMode(rules, st);
  if (mode < 0) return std::nullopt;
  const int p = st.param;
  const bool tinted = (st.tint & 0xFFFFFF) != 0xFFFFFF;
  const bool blit = rules == Rules::kBlit;
  const bool hasAlpha = src.kind == Kind::kAlpha;
  const uint32_t colour = is32 ? src.colour : (src.colour & 0xFFFF);

  bool useAlpha = hasAlpha;
  if (trans) {
    if (!hasAlpha) {
      bool match;
      if (src.kind == Kind::kPalette) {
        match = src.index == key;
      } else if (blit && !is32) {
        match = (colour & 0xFFFF) == (key & 0xFFFF);
      } else {
        match = colour == key;
      }
      if (match) return std::nullopt;
    } else if (src.alpha == 0) {
      if (!(blit && mode == 4)) return std::nullopt;
    } else if (src.alpha == 255) {
      useAlpha = false;
    }
  }
  if (blit && mode == 0 && !tinted && !src.hasBlend && hasAlpha && !trans) useAlpha = false;

  const Chans S = Split(is32, colour);
  const Chans D = Split(is32, dst);
  const uint32_t keep = is32 ? (dst >> 24) : 0;
  auto tintOf = [&](int v, int ch) { return tinted ? Product(TintByte(st.tint, ch), v) : v; };
  const int A = src.weight, al = src.alpha;

  // Weight product and shift of the weights in force, with or without the parameter.
  auto weights = [&](bool withParam, int64_t* w, int* shift) {
    *w = 1;
    *shift = 0;
    if (src.hasBlend) {
      *w *= A;
      *shift += 8;
    }
    if (useAlpha) {
      *w *= al;
      *shift += 8;
    }
    if (withParam) {
      *w *= p;
      *shift += 8;
    }
  };

  Chans out;
  switch (mode) {
    case 0: {
      if (!src.hasBlend && !useAlpha) {
        if (!tinted) return colour;
        for (int c = 0; c < 3; ++c) out.v[c] = tintOf(S.v[c], c);
        return Join(is32, out, keep);
      }
      int64_t w;
      int sh;
      weights(false, &w, &sh);
      for (int c = 0; c < 3; ++c) out.v[c] = Lerp(D.v[c], tintOf(S.v[c], c), w, sh);
      return Join(is32, out, keep);
    }
    case 1: {
      if (blit && p == 128 && !tinted && !src.hasBlend && !hasAlpha) {
        for (int c = 0; c < 3; ++c) out.v[c] = (S.v[c] >> 1) + (D.v[c] >> 1);
        return Join(is32, out, 0);
      }
      if (!src.hasBlend && !useAlpha) {
        for (int c = 0; c < 3; ++c) {
          const int x = tintOf(S.v[c], c);
          if (is32) {
            out.v[c] = Lerp(D.v[c], x, p, 8);
          } else if (blit && !tinted && !hasAlpha) {
            out.v[c] = Mix6(p >> 2, x, D.v[c]);
          } else {
            out.v[c] = D.v[c] + Delta(p, x - D.v[c]);
          }
        }
        return Join(is32, out, keep);
      }
      int64_t w;
      int sh;
      weights(true, &w, &sh);
      for (int c = 0; c < 3; ++c) out.v[c] = Lerp(D.v[c], tintOf(S.v[c], c), w, sh);
      return Join(is32, out, keep);
    }
    case 2:
    case 3: {
      const bool subtract = mode == 3;
      const bool unscaled = p == 255 && !tinted && !src.hasBlend && !hasAlpha;
      if (blit && unscaled) {
        if (is32 && st.mmx == 1) return RefBytes32(colour, dst, subtract);
        if (is32) return subtract ? RefSubtract32(colour, dst) : RefAdd32(colour, dst, true);
        return subtract ? RefSubtract565(colour, dst) : RefAdd565(colour, dst, true);
      }
      if (rules == Rules::kShared && unscaled && subtract && is32 && st.mmx == 1) {
        return RefBytes32(colour, dst, true);
      }
      Chans sc;
      for (int c = 0; c < 3; ++c) {
        const int s = S.v[c];
        if (is32) {
          const int x = tintOf(s, c);
          if (!src.hasBlend && !useAlpha) {
            sc.v[c] = Product(p, x);
          } else {
            int64_t w;
            int sh;
            weights(true, &w, &sh);
            sc.v[c] = int(FloorDiv(x * w, int64_t(1) << sh));
          }
        } else {
          int x;
          if (!src.hasBlend && !useAlpha)
            x = tintOf(s, c);
          else if (!src.hasBlend)
            x = tintOf((s * al) >> 8, c);
          else if (!useAlpha)
            x = (tintOf(s, c) * A) >> 8;
          else
            x = (tintOf(s, c) * A * al) >> 16;
          sc.v[c] = Product(p, x);
        }
      }
      const uint32_t sv = Join(is32, sc, 0);
      if (is32) return subtract ? RefSubtract32(sv, dst) : RefAdd32(sv, dst, false);
      return subtract ? RefSubtract565(sv, dst) : RefAdd565(sv, dst, false);
    }
    case 4: {
      int64_t w;
      int sh;
      weights(false, &w, &sh);
      for (int c = 0; c < 3; ++c) {
        out.v[c] = int(FloorDiv(int64_t(D.v[c]) * tintOf(S.v[c], c) * w, int64_t(1) << (WidthOf(is32, c) + sh)));
      }
      return Join(is32, out, keep);
    }
    case 10:
    case 11: {
      for (int c = 0; c < 3; ++c) {
        const int d = D.v[c];
        const int target =
            mode == 10 ? tintOf(MaxOf(is32, c) - S.v[c], c) : (tintOf(S.v[c], c) * d) >> WidthOf(is32, c);
        if (!src.hasBlend && !useAlpha) {
          out.v[c] = is32 ? Lerp(d, target, p, 8) : d + Delta(p, target - d);
        } else if (mode == 11 && !is32 && c == 1 && !src.hasBlend && !tinted) {
          // green in 1/32 steps: g = floor(s * d / 2)
          const int g = (S.v[c] * d) / 2;
          const int64_t w = int64_t(al) * p;
          out.v[c] = int(FloorDiv(int64_t(d) * (1 << 21) + (g - 32 * int64_t(d)) * w, int64_t(1) << 21));
        } else {
          int64_t w;
          int sh;
          weights(true, &w, &sh);
          out.v[c] = Lerp(d, target, w, sh);
        }
      }
      return Join(is32, out, keep);
    }
  }
  return std::nullopt;
}

// One fill colour over one destination pixel.
inline std::optional<uint32_t> FillOne(const RefState& st, bool is32, uint32_t colour, uint32_t dst) {
  if (!ModeExists(st.mode)) return std::nullopt;
  int32_t mode = st.mode;
  const int p = st.param;
  if (mode == 1 && p == 255) mode = 0;
  if (p == 0 && (mode == 1 || mode == 2 || mode == 3)) return std::nullopt;
  if (!is32) colour &= 0xFFFF;
  Chans c = Split(is32, colour);
  if ((st.tint & 0xFFFFFF) != 0xFFFFFF) {
    for (int ch = 0; ch < 3; ++ch) c.v[ch] = (c.v[ch] * TintByte(st.tint, ch)) >> 8;
    colour = Join(is32, c, is32 ? colour >> 24 : 0);
  }
  const Chans D = Split(is32, dst);
  const uint32_t keep = is32 ? dst >> 24 : 0;
  Chans out;
  switch (mode) {
    case 0:
      return colour;
    case 1:
      for (int ch = 0; ch < 3; ++ch) {
        out.v[ch] = is32 ? Lerp(D.v[ch], c.v[ch], p, 8) : D.v[ch] + Delta(p, c.v[ch] - D.v[ch]);
      }
      return Join(is32, out, keep);
    case 2:
    case 3: {
      Chans s;
      for (int ch = 0; ch < 3; ++ch) s.v[ch] = Product(p, c.v[ch]);
      const uint32_t sv = Join(is32, s, 0);
      if (is32) return mode == 2 ? RefAdd32(sv, dst, false) : RefSubtract32(sv, dst);
      return mode == 2 ? RefAdd565(sv, dst, false) : RefSubtract565(sv, dst);
    }
    case 4:
      for (int ch = 0; ch < 3; ++ch) out.v[ch] = (D.v[ch] * c.v[ch]) >> WidthOf(is32, ch);
      return Join(is32, out, keep);
    case 10:
    case 11:
      for (int ch = 0; ch < 3; ++ch) {
        const int d = D.v[ch];
        const int target = mode == 10 ? MaxOf(is32, ch) - c.v[ch] : (c.v[ch] * d) >> WidthOf(is32, ch);
        out.v[ch] = is32 ? Lerp(d, target, p, 8) : d + Delta(p, target - d);
      }
      return Join(is32, out, keep);
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------------
// Whole draws on MEMIMG records

inline uint8_t* PixelAt(const MEMIMG& img, int x, int y) {
  return img.firstPixel + static_cast<ptrdiff_t>(y) * img.storage->pitch +
         static_cast<ptrdiff_t>(x) * img.storage->pixelBytes;
}
inline uint32_t ReadPixel(const MEMIMG& img, int x, int y) {
  uint32_t v = 0;
  std::memcpy(&v, PixelAt(img, x, y), static_cast<size_t>(img.storage->pixelBytes));
  return v;
}
inline void WritePixel(const MEMIMG& img, int x, int y, uint32_t v, int bytes) {
  std::memcpy(PixelAt(img, x, y), &v, static_cast<size_t>(bytes));
}

inline bool Usable(const MEMIMG* img) {
  return img != nullptr && img->magic == kMemImageMagic && img->storage != nullptr;
}

// The checks every image draw makes before touching a pixel.
inline bool DrawAllowed(const MEMIMG* dest, const MEMIMG* source, const MEMIMG* blend) {
  if (!Usable(dest) || !Usable(source)) return false;
  const MemImageStorage& d = *dest->storage;
  const MemImageStorage& s = *source->storage;
  if (s.colorType != 0 && s.colorType != 1) return false;
  if (d.colorType != s.colorType || d.paletteFlag == 1 || d.alphaFlag == 1) return false;
  if (blend != nullptr) {
    if (!Usable(blend) || blend->storage->pixelBytes != 1) return false;
    if (blend->width < source->width || blend->height < source->height) return false;
  }
  return true;
}

// The clip: the draw area (when ordered) within the destination.
inline bool ClipOf(const RefState& st, const MEMIMG& dest, int* l, int* t, int* r, int* b) {
  if (st.area[2] <= st.area[0] || st.area[3] <= st.area[1]) return false;
  *l = st.area[0] < 0 ? 0 : st.area[0];
  *t = st.area[1] < 0 ? 0 : st.area[1];
  *r = st.area[2] > dest.width ? dest.width : st.area[2];
  *b = st.area[3] > dest.height ? dest.height : st.area[3];
  return *l < *r && *t < *b;
}

inline SourcePixel ReadSource(const MEMIMG& src, int sx, int sy, const MEMIMG* blend, const RefState& st) {
  const MemImageStorage& s = *src.storage;
  const bool is32 = s.colorType == 1;
  SourcePixel px{};
  const uint8_t* at = PixelAt(src, sx, sy);
  if (s.paletteFlag == 1) {
    px.kind = Kind::kPalette;
    px.index = *at;
    if (is32) {
      std::memcpy(&px.colour, static_cast<const uint8_t*>(s.palette) + 4 * px.index, 4);
    } else {
      uint16_t e;
      std::memcpy(&e, static_cast<const uint8_t*>(s.palette) + 2 * px.index, 2);
      px.colour = e;
    }
  } else if (s.alphaFlag == 1) {
    px.kind = Kind::kAlpha;
    std::memcpy(&px.colour, at, 4);
    px.alpha = is32 ? at[3] : at[2];
    if (!is32) px.colour &= 0xFFFF;
  } else {
    px.kind = Kind::kPlain;
    px.colour = 0;
    std::memcpy(&px.colour, at, is32 ? 4 : 2);
  }
  if (blend != nullptr) {
    px.hasBlend = true;
    px.weight = st.weights[*PixelAt(*blend, sx, sy)];
  }
  return px;
}

inline void Blit(const RefState& st, MEMIMG* dest, const MEMIMG* source, int x, int y, int trans, const MEMIMG* blend) {
  if (!DrawAllowed(dest, source, blend)) return;
  int l, t, r, b;
  if (!ClipOf(st, *dest, &l, &t, &r, &b)) return;
  const bool is32 = source->storage->colorType == 1;
  for (int dy = t; dy < b; ++dy) {
    for (int dx = l; dx < r; ++dx) {
      const int64_t sx = int64_t(dx) - x, sy = int64_t(dy) - y;
      if (sx < 0 || sy < 0 || sx >= source->width || sy >= source->height) continue;
      const SourcePixel px = ReadSource(*source, int(sx), int(sy), blend, st);
      const auto v =
          DrawOne(Rules::kBlit, st, is32, source->storage->transparentColor, trans != 0, px, ReadPixel(*dest, dx, dy));
      if (v) WritePixel(*dest, dx, dy, *v, is32 ? 4 : 2);
    }
  }
}

inline void StretchBlit(const RefState& st, MEMIMG* dest, const MEMIMG* source, const int* rect, int trans,
                        const MEMIMG* blend) {
  const bool mirrorX = rect[0] > rect[2], mirrorY = rect[1] > rect[3];
  const int64_t left = mirrorX ? rect[2] : rect[0], right = mirrorX ? rect[0] : rect[2];
  const int64_t top = mirrorY ? rect[3] : rect[1], bottom = mirrorY ? rect[1] : rect[3];
  const int64_t dw = right - left, dh = bottom - top;
  if (dw == 0 || dh == 0 || !Usable(source)) return;
  const int64_t sw = source->width, sh = source->height;
  if (sw <= 0 || sh <= 0) return;
  if (dw == sw && dh == sh && !mirrorX && !mirrorY) {
    Blit(st, dest, source, int(left), int(top), trans, blend);
    return;
  }
  if (!DrawAllowed(dest, source, blend)) return;
  const int64_t xstep = dw * 65536 / sw, ystep = dh * 65536 / sh;
  int l, t, r, b;
  if (!ClipOf(st, *dest, &l, &t, &r, &b)) return;
  const bool is32 = source->storage->colorType == 1;
  for (int64_t dy = top; dy < bottom; ++dy) {
    if (dy < t || dy >= b) continue;
    int64_t row = (dy - top) * 65536 / ystep;
    if (mirrorY) row = sh - 1 - row;
    for (int64_t dx = left; dx < right; ++dx) {
      if (dx < l || dx >= r) continue;
      int64_t col = (dx - left) * 65536 / xstep;
      if (mirrorX) col = sw - 1 - col;
      const SourcePixel px = ReadSource(*source, int(col), int(row), blend, st);
      const auto v = DrawOne(Rules::kShared, st, is32, source->storage->transparentColor, trans != 0, px,
                             ReadPixel(*dest, int(dx), int(dy)));
      if (v) WritePixel(*dest, int(dx), int(dy), *v, is32 ? 4 : 2);
    }
  }
}

inline void Fill(const RefState& st, MEMIMG* dest, const int* rect, uint32_t colour) {
  if (!Usable(dest)) return;
  const MemImageStorage& d = *dest->storage;
  if (d.paletteFlag == 1 || d.alphaFlag == 1 || (d.colorType != 0 && d.colorType != 1)) return;
  int rl = 0, rt = 0, rr = dest->width, rb = dest->height;
  if (rect != nullptr) {
    rl = rect[0] < rect[2] ? rect[0] : rect[2];
    rr = rect[0] < rect[2] ? rect[2] : rect[0];
    rt = rect[1] < rect[3] ? rect[1] : rect[3];
    rb = rect[1] < rect[3] ? rect[3] : rect[1];
  }
  int l, t, r, b;
  if (!ClipOf(st, *dest, &l, &t, &r, &b)) return;
  const bool is32 = d.colorType == 1;
  for (int y = t; y < b; ++y) {
    for (int x = l; x < r; ++x) {
      if (x < rl || x >= rr || y < rt || y >= rb) continue;
      const auto v = FillOne(st, is32, colour, ReadPixel(*dest, x, y));
      if (v) WritePixel(*dest, x, y, *v, is32 ? 4 : 2);
    }
  }
}

// ---------------------------------------------------------------------------------
// The triangle

// Truncation toward zero; values beyond the int range give INT_MIN.
inline int32_t TruncateToInt(double v) {
  if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(std::trunc(v));
}

struct RefSide {
  int count = 0;
  int64_t firstRow[2] = {0, 0};
  int64_t start[2] = {0, 0};  // 14.18 position on the segment's first row
  int64_t slope[2] = {0, 0};

  // The side's position on row r (r within the triangle's rows).
  int64_t At(int64_t r) const {
    const int i = count == 2 && r >= firstRow[1] ? 1 : 0;
    return start[i] + (r - firstRow[i]) * slope[i];
  }
};

struct RefTriangle {
  int64_t topRow = 0, bottomRow = 0;  // rows topRow..bottomRow-1
  RefSide left, right;
  int32_t refX = 0, refY = 0, refU = 0, refV = 0;
  int32_t dudx = 0, dudy = 0, dvdx = 0, dvdy = 0;

  static int64_t Whole(int64_t v) { return FloorDiv(v, 262144); }
  bool Covers(int64_t x, int64_t y) const {
    if (y < topRow || y >= bottomRow) return false;
    return Whole(left.At(y)) <= x && x <= Whole(right.At(y));
  }
  // Texture position of a pixel, in 32-bit arithmetic that wraps.
  uint32_t U(int64_t x, int64_t y) const {
    return uint32_t(refU) * 262144u + uint32_t(x - refX) * uint32_t(dudx) + uint32_t(y - refY) * uint32_t(dudy);
  }
  uint32_t V(int64_t x, int64_t y) const {
    return uint32_t(refV) * 262144u + uint32_t(x - refX) * uint32_t(dvdx) + uint32_t(y - refY) * uint32_t(dvdy);
  }
};

// Nothing when the triangle is degenerate.
inline std::optional<RefTriangle> SetUpTriangle(const MemImageVertex* v) {
  RefTriangle t;
  int a = 0;
  for (int i = 1; i < 3; ++i) {
    if (v[i].x < v[a].x) a = i;
  }
  const MemImageVertex& A = v[a];
  const MemImageVertex& B = v[(a + 1) % 3];
  const MemImageVertex& C = v[(a + 2) % 3];
  const int32_t dxB = B.x - A.x, dxC = C.x - A.x, dyB = B.y - A.y, dyC = C.y - A.y;
  const int32_t duB = B.u - A.u, duC = C.u - A.u, dvB = B.v - A.v, dvC = C.v - A.v;
  const int32_t det = dyB * dxC - dyC * dxB;
  if (det == 0) return std::nullopt;
  t.dudx = TruncateToInt(double(dyB * duC - dyC * duB) * 262144.0 / det);
  t.dudy = TruncateToInt(double(duB * dxC - dxB * duC) * 262144.0 / det);
  t.dvdx = TruncateToInt(double(dyB * dvC - dyC * dvB) * 262144.0 / det);
  t.dvdy = TruncateToInt(double(dvB * dxC - dvC * dxB) * 262144.0 / det);
  t.refX = A.x;
  t.refY = A.y;
  t.refU = A.u;
  t.refV = A.v;

  MemImageVertex p[3] = {v[0], v[1], v[2]};
  std::stable_sort(p, p + 3, [](const MemImageVertex& l, const MemImageVertex& r) { return l.y < r.y; });
  auto X = [](const MemImageVertex& q) { return int64_t(q.x) * 262144 + 131072; };
  auto segment = [&](RefSide* side, const MemImageVertex& from, int64_t fromX, const MemImageVertex& to) {
    const int i = side->count++;
    side->firstRow[i] = from.y;
    side->start[i] = fromX;
    side->slope[i] = (X(to) - fromX) / (to.y - from.y);  // truncated toward zero
  };
  t.topRow = p[0].y;
  t.bottomRow = p[2].y;
  if (p[0].y == p[1].y) {
    const bool swapTop = X(p[0]) > X(p[1]);
    const MemImageVertex& l = swapTop ? p[1] : p[0];
    const MemImageVertex& r = swapTop ? p[0] : p[1];
    segment(&t.left, l, X(l), p[2]);
    segment(&t.right, r, X(r), p[2]);
  } else if (p[1].y == p[2].y) {
    const bool swapBottom = X(p[1]) > X(p[2]);
    segment(&t.left, p[0], X(p[0]), swapBottom ? p[2] : p[1]);
    segment(&t.right, p[0], X(p[0]), swapBottom ? p[1] : p[2]);
  } else {
    const double s1 = double(X(p[1]) - X(p[0])) / (p[1].y - p[0].y);
    const double s2 = double(X(p[2]) - X(p[0])) / (p[2].y - p[0].y);
    if (s1 < s2) {
      segment(&t.left, p[0], X(p[0]), p[1]);
      segment(&t.left, p[1], X(p[1]), p[2]);
      segment(&t.right, p[0], X(p[0]), p[2]);
    } else {
      segment(&t.left, p[0], X(p[0]), p[2]);
      segment(&t.right, p[0], X(p[0]), p[1]);
      segment(&t.right, p[1], X(p[1]) + 1, p[2]);
    }
  }
  return t;
}

// The flat colour tinted through the product table whatever the tint.
inline uint32_t TintFlat(bool is32, uint32_t colour, uint32_t tint) {
  if (!is32) colour &= 0xFFFF;
  Chans c = Split(is32, colour);
  for (int ch = 0; ch < 3; ++ch) c.v[ch] = Product(TintByte(tint, ch), c.v[ch]);
  return Join(is32, c, is32 ? colour >> 24 : 0);
}

inline void Triangle(const RefState& st, MEMIMG* dest, const MEMIMG* texture, const MemImageVertex* v, int trans,
                     const MEMIMG* blend, uint32_t colour) {
  if (!Usable(dest)) return;
  const MemImageStorage& d = *dest->storage;
  if (texture != nullptr && !DrawAllowed(dest, texture, blend)) return;
  if (d.paletteFlag == 1 || d.alphaFlag == 1 || (d.colorType != 0 && d.colorType != 1)) return;
  const auto tri = SetUpTriangle(v);
  if (!tri) return;
  if (EffectiveMode(Rules::kTriangle, st) < 0) return;
  int l, t, r, b;
  if (!ClipOf(st, *dest, &l, &t, &r, &b)) return;
  const bool is32 = d.colorType == 1;
  RefState white = st;
  white.tint = 0xFFFFFF;
  const uint32_t flat = TintFlat(is32, colour, st.tint);
  for (int y = t; y < b; ++y) {
    for (int x = l; x < r; ++x) {
      if (!tri->Covers(x, y)) continue;
      std::optional<uint32_t> out;
      if (texture == nullptr) {
        out = FillOne(white, is32, flat, ReadPixel(*dest, x, y));
      } else {
        const uint32_t U = tri->U(x, y), V = tri->V(x, y);
        if (U >= uint32_t(texture->width) * 262144u || V >= uint32_t(texture->height) * 262144u) continue;
        const SourcePixel px = ReadSource(*texture, int(U >> 18), int(V >> 18), blend, st);
        out = DrawOne(Rules::kTriangle, st, is32, texture->storage->transparentColor, trans != 0, px,
                      ReadPixel(*dest, x, y));
      }
      if (out) WritePixel(*dest, x, y, *out, is32 ? 4 : 2);
    }
  }
}

}  // namespace refmodel
