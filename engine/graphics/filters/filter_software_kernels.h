// The software path of the ten filter kernels: the reference for what their pixel shaders
// compute. Each works on 32-bit pictures whose bytes are B, G, R, A (A8R8G8B8), the
// source holding the rectangle to filter and the destination the output (for most
// kernels of the same size; the down-scale's is smaller). Luminance is
// Y = 1224 R + 2404 G + 466 B in units of 1/4096. Integer formulas, so that a picture
// filters to the same bytes on every machine.
#pragma once

#include <cstdint>

struct PixelImage;

// Mono: cb and cr as the kernel receives them (the caller's -255..255 times 100 / 255).
void SoftwareMono(const PixelImage& source, PixelImage* destination, float cb, float cr);
// Gauss: kernel size 8, 16 or 32 and strength; a strength below 1e-7 copies. Both passes
// in one call; a neighbour beyond the rectangle takes the edge pixel. -1 when the
// temporary picture cannot be had.
int SoftwareGauss(const PixelImage& source, PixelImage* destination, int kernelSize, float strength);
// Down-scale by f (2, 4 or 8) into a destination of (width / f) x (height / f).
void SoftwareDownScale(const PixelImage& source, PixelImage* destination, int factor);
// Bright clip: compare 2 (less) or 5 (greater), t in 0..1, fill 0 or 1 with the fill
// colour (R, G, B, A in 0..1). The destination holds what was there; clipped pixels keep
// it or take the fill colour.
void SoftwareBrightClip(const PixelImage& source, PixelImage* destination, int compare, float threshold, int fill,
                        const float* fillColor);
// HSB: mode 0 shifts the hue, 1 sets it; hue h (turns), saturation factor l, brightness d
// (-1..1, a value beyond taken as the end it passed), as the kernel derives them.
void SoftwareHsb(const PixelImage& source, PixelImage* destination, int mode, float hue, float saturation,
                 float brightness);
void SoftwareInvert(const PixelImage& source, PixelImage* destination);
// Level: lo, hi, olo, ohi in 0..1 (lo <= hi, olo <= ohi) and the gamma table.
void SoftwareLevel(const PixelImage& source, PixelImage* destination, float lo, float hi, float olo, float ohi,
                   const uint8_t* gammaTable);
// Two colour: threshold 0..255; colours R, G, B, A in 0..1.
void SoftwareTwoColor(const PixelImage& source, PixelImage* destination, int threshold, const float* lowColor,
                      const float* highColor);
// Gradient map: the gradient picture's first row looked up by luminance.
void SoftwareGradientMap(const PixelImage& source, PixelImage* destination, const PixelImage& gradient, int reverse);
// Its 256 entries (B, G, R, A): entry i is the first row's column i x width / 256, and
// with reverse the entries are taken from the end. The pixel of luminance Y takes entry
// Y >> 12 (on the shader path too, which looks the entry up in a picture of this table).
void GradientMapTable(const PixelImage& gradient, int reverse, uint8_t table[256][4]);
void SoftwarePremultipliedAlpha(const PixelImage& source, PixelImage* destination);

// Shared by the kernels and their tests.
inline int FilterLuminance(int r, int g, int b) { return 1224 * r + 2404 * g + 466 * b; }
