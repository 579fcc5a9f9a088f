// The tables the filter kernels share between their shader and software paths: the
// weights of the separable Gauss blur and the gamma curve of the level filter. Each is
// kept with the values that made it and made again only when they change.
#pragma once

#include <cstdint>

// The Gauss kernel size for a pixel width: 8 up to 8, 16 for 9..16, 32 above.
int GaussKernelSize(int pixelWidth);

// The N / 2 weights of a kernel of size N (8, 16 or 32) and strength s (s >= 1e-7):
// w(k) = exp(-0.5 k^2 / s), divided by w(0) + 2 (w(1) + ... + w(N/2 - 1)); the rest of
// the 16 entries 0. The table is shared and made again only when N differs or s moves by
// more than 0.0002, so the pointer stays valid until the next call.
const float* GaussWeights(int kernelSize, float strength);

// The level filter's gamma curve: entry i = (i / 255) ^ (1 / gamma) x 255, truncated, at
// most 255. A table records the gamma it was made for (-10000000 while never made) and
// is made again when the gamma moves by more than 0.0001. 1 when it was made again.
struct GammaTable {
  float gamma = -10000000.0f;
  uint8_t entries[256] = {};
};
int UpdateGammaTable(GammaTable* table, float gamma);
