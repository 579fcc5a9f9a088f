#include "engine/graphics/filters/blend_software_kernels.h"

#include <cmath>
#include <cstdint>

#include "engine/media/pixel/pixel_image.h"

namespace {

inline int AtMost255(int v) { return v > 255 ? 255 : v; }

// The blended value v of the types 0 and 2..13 for a source channel p and blend channel q.
int BlendValue(int type, int p, int q) {
  switch (type) {
    case 0:
      return q;
    case 2:
      return q * p >> 8;
    case 3:
      return p - q > 0 ? p - q : 0;
    case 4:
      return AtMost255(p + q);
    case 5:
      return 255 - ((255 - q) * (255 - p) >> 8);
    case 6:
      return p >= 128 ? AtMost255((((256 - p) * q + 256 * p) * 2 >> 8) - 255) : q * p / 128;
    case 7:
      return q == 255 ? 255 : AtMost255(256 * p / (255 - q));
    case 8: {
      const int m = (p - 255) * 256 / (q + 1);
      return m < -255 ? 0 : m + 255;
    }
    case 9:
      return p < q ? p : q;
    case 10:
      return p > q ? p : q;
    case 11: {
      const float qf = static_cast<float>(q) / 255.0f;
      const float e = q >= 128 ? 0.5f / qf : 2.0f * (1.0f - qf);
      const int v = static_cast<int>(std::pow(static_cast<float>(p) / 255.0f, e) * 255.0f);
      return v < 0 ? 0 : AtMost255(v);
    }
    case 12:
      return q >= 128 ? AtMost255((((256 - p) * q + 256 * p) * 2 >> 8) - 255) : q * p / 128;
    case 13:
      return AtMost255(((128 - p) * q + 128 * p) * 2 >> 8);
    default:
      return p;
  }
}

}  // namespace

void SoftwareBlendBasic(const PixelImage& source, const PixelImage& blend, PixelImage* destination, int type,
                        float ratio) {
  const int k = static_cast<int>(ratio * 256.0f);
  // The types 0 and 2..13 depend on (p, q) alone: one table per call.
  uint8_t table[256][256];
  const bool tabled = type == 0 || (type >= 2 && type <= 13);
  if (tabled) {
    for (int p = 0; p < 256; ++p) {
      for (int q = 0; q < 256; ++q) table[p][q] = static_cast<uint8_t>(BlendValue(type, p, q));
    }
  }
  for (int y = 0; y < source.height; ++y) {
    const uint8_t* s = PixelImageRow(source, y);
    const uint8_t* b = PixelImageRow(blend, y);
    uint8_t* d = PixelImageRow(*destination, y);
    for (int x = 0; x < source.width; ++x, s += 4, b += 4, d += 4) {
      const int qa = b[kArgb8Alpha];
      const int pa = s[kArgb8Alpha];
      if (tabled) {
        const int a = k * qa;
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(s[c] + ((table[s[c]][b[c]] - s[c]) * a >> 16));
        d[kArgb8Alpha] = s[kArgb8Alpha];
      } else if (type == 14) {
        const int w = k * qa >> 8;
        const int total = pa * (256 - w) + 256 * w;
        if (total == 0) continue;
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * pa * (256 - w) + 256 * w * b[c]) / total);
        d[kArgb8Alpha] = static_cast<uint8_t>(total >> 8);
      } else if (type == 15) {
        const int w = k * qa >> 8;
        const int total = ((256 - w) * pa + 256 * w) >> 8;
        if (total == 0) continue;
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(AtMost255((s[c] * pa + w * b[c]) / total));
        d[kArgb8Alpha] = static_cast<uint8_t>(total);
      } else {
        d[kArgb8Blue] = s[kArgb8Blue];
        d[kArgb8Green] = s[kArgb8Green];
        d[kArgb8Red] = s[kArgb8Red];
        d[kArgb8Alpha] = static_cast<uint8_t>(pa + ((((qa * pa) >> 8) - pa) * k * 255 >> 16));
      }
    }
  }
}

void SoftwareRgbaMix(const PixelImage& source, const PixelImage& blend, PixelImage* destination, const int* selectors) {
  // Channel n of the order R, G, B, A (a selector's value, and the output channel it
  // fills) -> its byte offset within the pixel.
  static const int kByte[4] = {kArgb8Red, kArgb8Green, kArgb8Blue, kArgb8Alpha};
  for (int y = 0; y < source.height; ++y) {
    const uint8_t* s = PixelImageRow(source, y);
    const uint8_t* b = PixelImageRow(blend, y);
    uint8_t* d = PixelImageRow(*destination, y);
    for (int x = 0; x < source.width; ++x, s += 4, b += 4, d += 4) {
      uint8_t pixel[4];
      for (int c = 0; c < 4; ++c) {
        const int sel = selectors[c] & 7;
        pixel[kByte[c]] = sel < 4 ? s[kByte[sel]] : b[kByte[sel - 4]];
      }
      for (int c = 0; c < 4; ++c) d[c] = pixel[c];
    }
  }
}
