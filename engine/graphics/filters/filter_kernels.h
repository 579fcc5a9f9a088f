// The ten filter kernels that RunImageFilter runs for the filter types 0..9. Each draws
// its pass through its pixel shader when the shaders are in use, and otherwise computes
// the destination in memory (filter_software_kernels.h). 0, or -1 when its shader cannot
// be loaded, an argument is refused or its pictures cannot be read.
#pragma once

struct ImageFilterContext;

int FilterMono(ImageFilterContext* context, float cb, float cr);
int FilterGauss(ImageFilterContext* context, int pixelWidth, float strength);
int FilterDownScale(ImageFilterContext* context, int factor);
int FilterBrightClip(const float* fillColor, ImageFilterContext* context, int compare, int threshold, int fill);
int FilterHsb(int mode, ImageFilterContext* context, float hue, float saturation, float brightness);
int FilterInvert(ImageFilterContext* context);
int FilterLevel(ImageFilterContext* context, int inputLow, int inputHigh, float gamma, int outputLow, int outputHigh);
int FilterTwoColor(const float* highColor, const float* lowColor, ImageFilterContext* context, int threshold);
int FilterGradientMap(int reverse, ImageFilterContext* context, int gradientImage);
int FilterPremultipliedAlpha(ImageFilterContext* context);

// The down-scale factor a parameter chooses: 2 up to 2, 4 for 3..4, 8 above.
int DownScaleFactor(int factor);
// The level filter's gamma image (256 x 1) and the gradient map's table image go with
// the other images at shut-down.
void ForgetLevelGammaImage();
