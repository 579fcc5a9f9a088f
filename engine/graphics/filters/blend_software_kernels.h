// The software path of the blend filters: the reference for what their pixel shaders
// compute. Source, blend and destination are 32-bit pictures (bytes B, G, R, A) of the
// same size.
#pragma once

struct PixelImage;

constexpr int kBlendFilterTypeCount = 17;
constexpr int kBlendFilterRgbaMix = 1;
constexpr int kBlendFilterNormalAlphaChannel = 14;
constexpr int kBlendFilterAddAlphaChannel = 15;

// The types that write nothing for some pixels, which keep the destination's.
inline bool BlendFilterKeepsDestinationPixels(int type) {
  return type == kBlendFilterNormalAlphaChannel || type == kBlendFilterAddAlphaChannel;
}

// Blend types 0 and 2..16 with the ratio in 0..1. Types 14 and 15 leave a destination
// pixel alone where the combined alpha is 0.
void SoftwareBlendBasic(const PixelImage& source, const PixelImage& blend, PixelImage* destination, int type,
                        float ratio);
// Each output channel is the byte its selector names: 0..3 R, G, B, A of the source,
// 4..7 those of the blend picture.
void SoftwareRgbaMix(const PixelImage& source, const PixelImage& blend, PixelImage* destination, const int* selectors);
