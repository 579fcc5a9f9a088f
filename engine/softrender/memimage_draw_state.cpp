// The global draw state of the software kernels, its setters, and the blend lookup
// tables that take the divisions by 255 and 63 out of the pixel loops.
#include "engine/softrender/softrender.h"

int32_t BlendProductTable[256][256];
int32_t BlendDeltaTable[256][511];
uint8_t Blend6BitTable[64][64][64];
uint8_t BlendImageAlphaTable[256];

namespace {

MemImageDrawState g_drawState;

#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__) || defined(_M_IX86)
int g_mmxAvailable = 1;
#else
int g_mmxAvailable = 0;
#endif

int ClampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

}  // namespace

const MemImageDrawState& GetMemImageDrawState() { return g_drawState; }

void SetMemImageMmxAvailable(int flag) { g_mmxAvailable = flag; }
int GetMemImageMmxAvailable() { return g_mmxAvailable; }

int BuildMemImageBlendTables() {
  // Running sums: each entry costs an addition and a division by a constant.
  for (int p = 0; p < 256; ++p) {
    int s = -255 * p;
    for (int j = 0; j < 511; ++j) {
      BlendDeltaTable[p][j] = s / 255;  // C++ division truncates toward zero
      s += p;
    }
  }
  for (int a = 0; a < 256; ++a) {
    int s = 0;
    for (int b = 0; b < 256; ++b) {
      BlendProductTable[a][b] = s / 255;
      s += a;
    }
  }
  for (int k = 0; k < 64; ++k) {
    for (int s = 0; s < 64; ++s) {
      for (int d = 0; d < 64; ++d) {
        Blend6BitTable[k][s][d] = static_cast<uint8_t>((s * k + d * (63 - k)) / 63);
      }
    }
  }
  return 0;
}

int SetMemImageDrawArea(const int* rect) {
  if (rect == nullptr) return 0;
  for (int i = 0; i < 4; ++i) g_drawState.drawArea[i] = rect[i];
  return 0;
}

int SetMemImageBlendMode(int blendMode, int blendParam) {
  g_drawState.blendMode = blendMode;
  g_drawState.blendParam = blendParam;
  return 0;
}

int SetMemImageTint(uint32_t tint) {
  g_drawState.tint = tint;
  return 0;
}

void BuildBlendImageAlphaTable(int borderPosition, int borderWidth) {
  // Out-of-range values would divide by zero (width -1) or overflow; the graphics layer
  // clamps them already, this keeps the table sound for any caller.
  const int position = ClampByte(borderPosition);
  const int width = ClampByte(borderWidth);
  const int step = 65536 / (width + 1);
  const int base = 256 - (position * (step + 256)) / 256;
  for (int i = 0; i < 256; ++i) {
    BlendImageAlphaTable[i] = static_cast<uint8_t>(ClampByte((256 * i) / (width + 1) + base));
  }
}
