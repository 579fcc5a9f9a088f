#include "engine/graphics/filters/filter_software_kernels.h"

#include <cstring>

#include "engine/core/base/mem_alloc.h"
#include "engine/graphics/filters/filter_tables.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

inline int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
inline int Luminance(const uint8_t* p) { return FilterLuminance(p[kArgb8Red], p[kArgb8Green], p[kArgb8Blue]); }
inline uint8_t ColorByte(float c) { return static_cast<uint8_t>(Clamp255(static_cast<int>(c * 255.0f))); }

// Calls f(source pixel, destination pixel) for every pixel of the source's size.
template <typename F>
void EachPixel(const PixelImage& source, PixelImage* destination, F f) {
  for (int y = 0; y < source.height; ++y) {
    const uint8_t* s = PixelImageRow(source, y);
    uint8_t* d = PixelImageRow(*destination, y);
    for (int x = 0; x < source.width; ++x, s += 4, d += 4) f(s, d);
  }
}

void CopyPicture(const PixelImage& source, PixelImage* destination) {
  for (int y = 0; y < source.height; ++y)
    std::memcpy(PixelImageRow(*destination, y), PixelImageRow(source, y), source.width * 4u);
}

// One direction of the blur over count values: centre[i] is a value, ring(k, i) the sum of
// its four neighbours at the distances 2k - 1 and 2k. Each out[i] = (c W0 + ((sum of Wk
// ring(k, i)) >> 1)) >> 16. The sums fit 32 bits: the weights beyond the centre add up to
// at most half of 65536, and a ring is at most 4 x 255. The loops run over the values
// innermost, so that they vectorise.
template <typename Ring>
void BlurValues(const uint8_t* centre, int count, const int* weights, int pairs, int32_t* sums, uint8_t* out,
                Ring ring) {
  for (int i = 0; i < count; ++i) sums[i] = 0;
  for (int k = 1; k < pairs; ++k) {
    const int32_t w = weights[k];
    for (int i = 0; i < count; ++i) sums[i] += w * ring(k, i);
  }
  const int32_t w0 = weights[0];
  for (int i = 0; i < count; ++i) {
    const int32_t v = (centre[i] * w0 + (sums[i] >> 1)) >> 16;
    out[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
  }
}

}  // namespace

void SoftwareMono(const PixelImage& source, PixelImage* destination, float cb, float cr) {
  float Cb = cb / 200.0f;
  float Cr = cr / 200.0f;
  Cb = Cb < -0.5f ? -0.5f : Cb > 0.5f ? 0.5f : Cb;
  Cr = Cr < -0.5f ? -0.5f : Cr > 0.5f ? 0.5f : Cr;
  const int offR = static_cast<int>(1.402f * Cr * 255.0f * 4096.0f);
  const int offG = static_cast<int>((-0.34414f * Cb - 0.71414f * Cr) * 255.0f * 4096.0f);
  const int offB = static_cast<int>(1.772f * Cb * 255.0f * 4096.0f);
  EachPixel(source, destination, [&](const uint8_t* s, uint8_t* d) {
    const int y = Luminance(s);
    d[kArgb8Red] = static_cast<uint8_t>(Clamp255((y + offR) >> 12));
    d[kArgb8Green] = static_cast<uint8_t>(Clamp255((y + offG) >> 12));
    d[kArgb8Blue] = static_cast<uint8_t>(Clamp255((y + offB) >> 12));
    d[kArgb8Alpha] = s[kArgb8Alpha];
  });
}

int SoftwareGauss(const PixelImage& source, PixelImage* destination, int kernelSize, float strength) {
  if (strength < 1e-7f) {
    CopyPicture(source, destination);
    return 0;
  }
  const float* w = GaussWeights(kernelSize, strength);
  const int pairs = kernelSize / 2;
  const int reach = 2 * (pairs - 1);
  int weights[16];
  for (int k = 0; k < 16; ++k) weights[k] = static_cast<int>(w[k] * 65536.0f);
  const int width = source.width;
  const int height = source.height;
  PixelImage across = {};
  if (CreateArgb8PixelImage(width, height, &across) != 0) return -1;
  // A row with reach copies of its first and last pixel on either side, so that the
  // horizontal pass reads no index twice.
  uint8_t* padded = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(width + 2 * reach) * 4, __FILE__, __LINE__));
  const uint8_t** rows =
      static_cast<const uint8_t**>(MemAlloc(sizeof(uint8_t*) * static_cast<size_t>(2 * reach + 1), __FILE__, __LINE__));
  int32_t* sums = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * static_cast<size_t>(width) * 4, __FILE__, __LINE__));
  if (padded == nullptr || rows == nullptr || sums == nullptr) {
    MemFree(padded);
    MemFree(rows);
    MemFree(sums);
    ReleasePixelImage(&across);
    return -1;
  }
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = PixelImageRow(source, y);
    for (int i = 0; i < reach; ++i) {
      std::memcpy(padded + i * 4, in, 4);
      std::memcpy(padded + (reach + width + i) * 4, in + (width - 1) * 4, 4);
    }
    std::memcpy(padded + reach * 4, in, static_cast<size_t>(width) * 4);
    const uint8_t* c = padded + reach * 4;
    BlurValues(c, width * 4, weights, pairs, sums, PixelImageRow(across, y), [c](int k, int i) {
      const int inner = (2 * k - 1) * 4;
      const int outer = 2 * k * 4;
      return static_cast<int32_t>(c[i - inner] + c[i - outer] + c[i + inner] + c[i + outer]);
    });
  }
  // The vertical pass row by row: the rows at each distance, the edge rows repeated.
  for (int y = 0; y < height; ++y) {
    for (int d = -reach; d <= reach; ++d) {
      const int r = y + d < 0 ? 0 : y + d >= height ? height - 1 : y + d;
      rows[d + reach] = PixelImageRow(across, r);
    }
    const uint8_t* const* at = rows + reach;
    BlurValues(at[0], width * 4, weights, pairs, sums, PixelImageRow(*destination, y), [at](int k, int i) {
      return static_cast<int32_t>(at[-2 * k + 1][i] + at[-2 * k][i] + at[2 * k - 1][i] + at[2 * k][i]);
    });
  }
  MemFree(padded);
  MemFree(rows);
  MemFree(sums);
  ReleasePixelImage(&across);
  return 0;
}

void SoftwareDownScale(const PixelImage& source, PixelImage* destination, int factor) {
  const int shift = factor == 2 ? 2 : factor == 4 ? 4 : 6;
  const int width = source.width / factor;
  const int height = source.height / factor;
  for (int y = 0; y < height; ++y) {
    uint8_t* d = PixelImageRow(*destination, y);
    for (int x = 0; x < width; ++x, d += 4) {
      int sum[4] = {0, 0, 0, 0};
      for (int j = 0; j < factor; ++j) {
        const uint8_t* s = PixelImageRow(source, y * factor + j) + x * factor * 4;
        for (int i = 0; i < factor; ++i, s += 4) {
          for (int c = 0; c < 4; ++c) sum[c] += s[c];
        }
      }
      for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(sum[c] >> shift);
    }
  }
}

void SoftwareBrightClip(const PixelImage& source, PixelImage* destination, int compare, float threshold, int fill,
                        const float* fillColor) {
  const int t = static_cast<int>(threshold * 255.0f * 4096.0f);
  uint8_t fillBytes[4] = {};
  if (fill) {
    fillBytes[kArgb8Red] = ColorByte(fillColor[0]);
    fillBytes[kArgb8Green] = ColorByte(fillColor[1]);
    fillBytes[kArgb8Blue] = ColorByte(fillColor[2]);
    fillBytes[kArgb8Alpha] = ColorByte(fillColor[3]);
  }
  EachPixel(source, destination, [&](const uint8_t* s, uint8_t* d) {
    const int y = Luminance(s);
    const bool clipped = compare == 2 ? y < t : y > t;
    if (!clipped) {
      std::memcpy(d, s, 4);
    } else if (fill) {
      std::memcpy(d, fillBytes, 4);
    }
  });
}

void SoftwareHsb(const PixelImage& source, PixelImage* destination, int mode, float hue, float saturation,
                 float brightness) {
  const int turn = 1536;
  const int H = static_cast<int>(hue * 6.0f * 256.0f);
  const int S = static_cast<int>(saturation * 256.0f) + 256;
  // -256..256 keeps every channel within 0..255, which the saturation's divisor needs.
  const float b = brightness < -1.0f ? -1.0f : brightness > 1.0f ? 1.0f : brightness;
  const int bright = static_cast<int>(b * 256.0f);
  EachPixel(source, destination, [&](const uint8_t* s, uint8_t* d) {
    int c[3] = {s[kArgb8Red], s[kArgb8Green], s[kArgb8Blue]};
    for (int& v : c) v = bright <= 0 ? v * (bright + 256) >> 8 : v + ((255 - v) * bright >> 8);
    const int r = c[0];
    const int g = c[1];
    const int b = c[2];
    const int mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const int mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
    const int l2 = mx + mn;
    const int lightness = l2 >> 1;
    const int sat = mx == mn ? 0 : ((mx - mn) << 8) / (l2 < 258 ? l2 : 512 - l2);
    int h = 0;
    if (mode == 0) {
      if (mx > mn) {
        const int span = mx - mn;
        const int hb = ((mx - b) << 8) / span;
        const int hg = ((mx - g) << 8) / span;
        const int hr = ((mx - r) << 8) / span;
        h = r == mx ? hb - hg : g == mx ? hr - hb + 512 : hg - hr + 1024;
        if (h < 0) h += turn;
      }
      h = ((h + H) % turn + turn) % turn;
    } else {
      h = H >= turn ? H - turn : H;
    }
    int s2 = sat * S >> 8;
    if (s2 > 256) s2 = 256;
    const int f = h & 255;
    int pure[3];
    switch (h >> 8) {
      case 0:
        pure[0] = 255, pure[1] = f, pure[2] = 0;
        break;
      case 1:
        pure[0] = 255 - f, pure[1] = 255, pure[2] = 0;
        break;
      case 2:
        pure[0] = 0, pure[1] = 255, pure[2] = f;
        break;
      case 3:
        pure[0] = 0, pure[1] = 255 - f, pure[2] = 255;
        break;
      case 4:
        pure[0] = f, pure[1] = 0, pure[2] = 255;
        break;
      default:
        pure[0] = 255, pure[1] = 0, pure[2] = 255 - f;
        break;
    }
    for (int& v : pure) {
      v = v + ((128 - v) * (256 - s2) >> 8);
      v = lightness <= 128 ? v * lightness >> 7 : v + ((255 - v) * (lightness - 128) * 2 >> 8);
    }
    d[kArgb8Red] = static_cast<uint8_t>(Clamp255(pure[0]));
    d[kArgb8Green] = static_cast<uint8_t>(Clamp255(pure[1]));
    d[kArgb8Blue] = static_cast<uint8_t>(Clamp255(pure[2]));
    d[kArgb8Alpha] = s[kArgb8Alpha];
  });
}

void SoftwareInvert(const PixelImage& source, PixelImage* destination) {
  EachPixel(source, destination, [](const uint8_t* s, uint8_t* d) {
    d[kArgb8Blue] = static_cast<uint8_t>(255 - s[kArgb8Blue]);
    d[kArgb8Green] = static_cast<uint8_t>(255 - s[kArgb8Green]);
    d[kArgb8Red] = static_cast<uint8_t>(255 - s[kArgb8Red]);
    d[kArgb8Alpha] = s[kArgb8Alpha];
  });
}

void SoftwareLevel(const PixelImage& source, PixelImage* destination, float lo, float hi, float olo, float ohi,
                   const uint8_t* gammaTable) {
  const int Lo = static_cast<int>(lo * 255.0f);
  const int Hi = static_cast<int>(hi * 255.0f);
  const int Olo = static_cast<int>(olo * 255.0f);
  const int Ohi = static_cast<int>(ohi * 255.0f);
  uint8_t map[256];
  for (int c = 0; c < 256; ++c) {
    // An empty input range is a step at Lo rather than a division by zero.
    const int index = Hi == Lo ? (c >= Lo ? 255 : 0) : Clamp255((c - Lo) * 256 / (Hi - Lo));
    map[c] = static_cast<uint8_t>(((Olo << 8) + (Ohi - Olo) * gammaTable[index]) >> 8);
  }
  EachPixel(source, destination, [&](const uint8_t* s, uint8_t* d) {
    d[kArgb8Blue] = map[s[kArgb8Blue]];
    d[kArgb8Green] = map[s[kArgb8Green]];
    d[kArgb8Red] = map[s[kArgb8Red]];
    d[kArgb8Alpha] = s[kArgb8Alpha];
  });
}

void SoftwareTwoColor(const PixelImage& source, PixelImage* destination, int threshold, const float* lowColor,
                      const float* highColor) {
  const int t = threshold * 4096;
  uint8_t low[4] = {ColorByte(lowColor[2]), ColorByte(lowColor[1]), ColorByte(lowColor[0]), ColorByte(lowColor[3])};
  uint8_t high[4] = {ColorByte(highColor[2]), ColorByte(highColor[1]), ColorByte(highColor[0]),
                     ColorByte(highColor[3])};
  EachPixel(source, destination,
            [&](const uint8_t* s, uint8_t* d) { std::memcpy(d, Luminance(s) < t ? low : high, 4); });
}

void GradientMapTable(const PixelImage& gradient, int reverse, uint8_t table[256][4]) {
  for (int i = 0; i < 256; ++i) {
    const int x = i * gradient.width / 256;
    std::memcpy(table[reverse ? 255 - i : i], PixelImageRow(gradient, 0) + x * 4, 4);
  }
}

void SoftwareGradientMap(const PixelImage& source, PixelImage* destination, const PixelImage& gradient, int reverse) {
  uint8_t table[256][4];
  GradientMapTable(gradient, reverse, table);
  EachPixel(source, destination, [&](const uint8_t* s, uint8_t* d) { std::memcpy(d, table[Luminance(s) >> 12], 4); });
}

void SoftwarePremultipliedAlpha(const PixelImage& source, PixelImage* destination) {
  EachPixel(source, destination, [](const uint8_t* s, uint8_t* d) {
    d[kArgb8Blue] = static_cast<uint8_t>(s[kArgb8Blue] * s[kArgb8Alpha] >> 8);
    d[kArgb8Green] = static_cast<uint8_t>(s[kArgb8Green] * s[kArgb8Alpha] >> 8);
    d[kArgb8Red] = static_cast<uint8_t>(s[kArgb8Red] * s[kArgb8Alpha] >> 8);
    d[kArgb8Alpha] = s[kArgb8Alpha];
  });
}
