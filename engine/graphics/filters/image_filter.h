// Image filters: a rectangle of a source image rewritten into a destination image by one
// of the ten filter kernels, or combined with a second image (the blend image) by one of
// the blend kernels. With usable pixel shaders each pass is a quad drawn through a pixel
// shader into the destination (or a work image, when the pass cannot draw there); without
// them the kernels read the pixels into memory and write the result back.
#pragma once

enum ImageFilterType : int {
  kFilterMono = 0,
  kFilterGauss = 1,
  kFilterDownScale = 2,
  kFilterBrightClip = 3,
  kFilterHsb = 4,
  kFilterInvert = 5,
  kFilterLevel = 6,
  kFilterTwoColor = 7,
  kFilterGradientMap = 8,
  kFilterPremultipliedAlpha = 9,
  kFilterTypeCount = 10,
};

// Filters the whole image in place with the type's parameters (as ints, in the order of
// RunImageFilter). 0, or -1 as RunImageFilter refuses.
int ApplyImageFilter(int image, int type, ...);

// Filters the rectangle (sourceLeft, sourceTop)-(sourceRight, sourceBottom) of source into
// destination at (destinationX, destinationY); with blend set, the blend kernel of type
// combines it with blendImage (read from (blendX, blendY) when blendPositionUsed, else
// stretched over the rectangle) at blendRatio 0..255. The type's parameters follow as
// ints:
//   0 mono             Cb, Cr (-255..255)
//   1 Gauss            pixel width (8, 16, 32), strength (x 100)
//   2 down-scale       factor (2, 4, 8)
//   3 bright clip      compare (2 less, 5 greater), threshold 0..255, fill 0/1; with fill
//                      1 also the fill colour (a screen colour) and its alpha 0..255
//   4 HSB              mode (0 shift, 1 hue lock), hue (degrees), saturation, brightness
//                      (-255..255)
//   5 invert           none
//   6 level            input low, input high, gamma (x 100), output low, output high
//   7 two colour       threshold, low colour (screen colour), low alpha, high colour,
//                      high alpha
//   8 gradient map     gradient image, reverse 0/1
//   9 premultiplied    none
//   blend type 1 (RGBA mix) four channel selectors; other blend types none.
// The rectangle is clipped to both images (a part cut off the left or top of the source
// moves the destination with it). 0 when every pass ran, also when clipping left nothing;
// -1 for an invalid or loading image, an empty or inverted rectangle, a type out of range,
// or a pass that could not be prepared.
int RunImageFilter(int blend, int source, int blendImage, int destination, int blendRatio, int type, int sourceLeft,
                   int sourceTop, int sourceRight, int sourceBottom, int blendX, int blendY, int blendPositionUsed,
                   int destinationX, int destinationY, ...);

// The same with the parameters as an array of count ints (missing ones read as 0).
int RunImageFilterWith(int blend, int source, int blendImage, int destination, int blendRatio, int type,
                       const int* rectangle, int blendX, int blendY, int blendPositionUsed, int destinationX,
                       int destinationY, const int* parameters, int count);

// How many int parameters the type takes (bright clip: 3, then 2 more with fill 1).
int FilterParameterCount(int blend, int type);
