#include "engine/graphics/filters/filter_tables.h"

#include <cmath>

namespace {

struct GaussTable {
  int kernelSize = 0;
  float strength = 0.0f;
  float weights[16] = {};
};

GaussTable g_gauss;

}  // namespace

int GaussKernelSize(int pixelWidth) { return pixelWidth <= 8 ? 8 : pixelWidth <= 16 ? 16 : 32; }

const float* GaussWeights(int kernelSize, float strength) {
  GaussTable& t = g_gauss;
  if (t.kernelSize == kernelSize && std::fabs(t.strength - strength) <= 0.0002f) return t.weights;
  const int count = kernelSize / 2;
  float total = 0.0f;
  for (int k = 0; k < 16; ++k) {
    t.weights[k] = k < count ? std::exp(-0.5f * static_cast<float>(k * k) / strength) : 0.0f;
    total += k == 0 ? t.weights[k] : 2.0f * t.weights[k];
  }
  for (int k = 0; k < count; ++k) t.weights[k] /= total;
  t.kernelSize = kernelSize;
  t.strength = strength;
  return t.weights;
}

int UpdateGammaTable(GammaTable* table, float gamma) {
  if (std::fabs(table->gamma - gamma) <= 0.0001f) return 0;
  for (int i = 0; i < 256; ++i) {
    const int v = static_cast<int>(std::pow(static_cast<float>(i) / 255.0f, 1.0f / gamma) * 255.0f);
    table->entries[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
  }
  table->gamma = gamma;
  return 1;
}
