#include "engine/graphics/filters/image_filter.h"

#include <cstdarg>

#include "engine/graphics/device/device_scene.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/filters/blend_filters.h"
#include "engine/graphics/filters/blend_software_kernels.h"
#include "engine/graphics/filters/filter_context.h"
#include "engine/graphics/filters/filter_kernels.h"
#include "engine/graphics/filters/filter_pass.h"
#include "engine/graphics/filters/filter_self_test.h"
#include "engine/graphics/filters/filter_work_images.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/images/image_storage.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/state/graphics_state.h"

namespace {

constexpr int kMaxFilterParameters = 8;
// HSB takes one pass: its kernel computes in memory (filter_kernels.cpp).
const int kFilterPasses[kFilterTypeCount] = {1, 2, 1, 1, 1, 1, 1, 1, 1, 1};
const int kFilterNeedsWorkImage[kFilterTypeCount] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0};

// A screen colour and an alpha 0..255 as four floats 0..1.
void ColorOf(int screenColor, int alpha, float* out) {
  int r = 0;
  int g = 0;
  int b = 0;
  SplitScreenColor(static_cast<uint32_t>(screenColor), &r, &g, &b);
  out[0] = r / 255.0f;
  out[1] = g / 255.0f;
  out[2] = b / 255.0f;
  out[3] = alpha / 255.0f;
}

// The scene ends and the render screen's separate draw surface is resolved, so that a
// filter reading the render screen reads what was drawn.
void ResolveRenderScreen(int screen) {
  if (!HasD3DDevice()) return;
  FlushVertexBatch(0);
  EndDeviceScene();
  ResolveMultisampleTarget(screen);
}

int RunKernel(ImageFilterContext* context, const int* p) {
  if (context->blend) {
    if (context->type == kBlendFilterRgbaMix) return BlendFilterRgbaMix(context, p[0], p[1], p[2], p[3]);
    return BlendFilterBasic(context);
  }
  float a[4];
  float b[4];
  switch (context->type) {
    case kFilterMono:
      return FilterMono(context, p[0] * 100.0f / 255.0f, p[1] * 100.0f / 255.0f);
    case kFilterGauss:
      return FilterGauss(context, p[0], p[1] / 100.0f);
    case kFilterDownScale:
      return FilterDownScale(context, p[0]);
    case kFilterBrightClip:
      ColorOf(p[3], p[4], a);
      return FilterBrightClip(a, context, p[0], p[1], p[2]);
    case kFilterHsb:
      return FilterHsb(p[0], context, static_cast<float>(p[1]), p[2] * 100.0f / 255.0f, p[3] * 100.0f / 255.0f);
    case kFilterInvert:
      return FilterInvert(context);
    case kFilterLevel:
      return FilterLevel(context, p[0], p[1], p[2] / 100.0f, p[3], p[4]);
    case kFilterTwoColor:
      ColorOf(p[1], p[2], a);
      ColorOf(p[3], p[4], b);
      return FilterTwoColor(b, a, context, p[0]);
    case kFilterGradientMap:
      return FilterGradientMap(p[1], context, p[0]);
    case kFilterPremultipliedAlpha:
      return FilterPremultipliedAlpha(context);
    default:
      return -1;
  }
}

// Bright clip without fill and the blend types 14 and 15 write nothing for some pixels,
// which keep what the destination holds.
bool KeepsDestinationPixels(int blend, int type, const int* p) {
  if (blend) return BlendFilterKeepsDestinationPixels(type);
  return type == kFilterBrightClip && p[2] == 0;
}

// Reads the type's parameters from a va_list into p.
int ReadParameters(int blend, int type, va_list args, int* p) {
  const int count = FilterParameterCount(blend, type);
  for (int i = 0; i < count; ++i) p[i] = va_arg(args, int);
  if (!blend && type == kFilterBrightClip && p[2] == 1) {
    p[3] = va_arg(args, int);
    p[4] = va_arg(args, int);
    return count + 2;
  }
  return count;
}

}  // namespace

int FilterParameterCount(int blend, int type) {
  if (blend) return type == kBlendFilterRgbaMix ? 4 : 0;
  static const int kCounts[kFilterTypeCount] = {2, 2, 1, 3, 4, 0, 5, 5, 2, 0};
  return type >= 0 && type < kFilterTypeCount ? kCounts[type] : 0;
}

int ApplyImageFilter(int image, int type, ...) {
  int width = 0;
  int height = 0;
  if (type < 0 || type >= kFilterTypeCount || !IsValidImage(image) || GetImageSize(image, &width, &height) != 0) {
    return -1;
  }
  int p[kMaxFilterParameters] = {};
  va_list args;
  va_start(args, type);
  const int count = ReadParameters(0, type, args, p);
  va_end(args);
  const int rect[4] = {0, 0, width, height};
  return RunImageFilterWith(0, image, -1, image, 0, type, rect, 0, 0, 0, 0, 0, p, count);
}

int RunImageFilter(int blend, int source, int blendImage, int destination, int blendRatio, int type, int sourceLeft,
                   int sourceTop, int sourceRight, int sourceBottom, int blendX, int blendY, int blendPositionUsed,
                   int destinationX, int destinationY, ...) {
  int p[kMaxFilterParameters] = {};
  int count = 0;
  if ((blend && type >= 0 && type < kBlendFilterTypeCount) || (!blend && type >= 0 && type < kFilterTypeCount)) {
    va_list args;
    va_start(args, destinationY);
    count = ReadParameters(blend, type, args, p);
    va_end(args);
  }
  const int rect[4] = {sourceLeft, sourceTop, sourceRight, sourceBottom};
  return RunImageFilterWith(blend, source, blendImage, destination, blendRatio, type, rect, blendX, blendY,
                            blendPositionUsed, destinationX, destinationY, p, count);
}

int RunImageFilterWith(int blend, int source, int blendImage, int destination, int blendRatio, int type,
                       const int* rectangle, int blendX, int blendY, int blendPositionUsed, int destinationX,
                       int destinationY, const int* parameters, int count) {
  // 1-2: the images and the type.
  if (!IsValidImage(source) || !IsValidImage(destination)) return -1;
  // The flag read below must be the self-test's.
  RunScheduledFilterSelfTest();
  const int screen = GetRenderScreen();
  const int remembered = !IsSpecialScreen(screen) && HasSeparateDrawSurface(screen) ? screen : 0;
  ImageFilterContext c = {};
  c.sourceLeft = rectangle[0];
  c.sourceTop = rectangle[1];
  c.sourceRight = rectangle[2];
  c.sourceBottom = rectangle[3];
  if (c.sourceLeft >= c.sourceRight || c.sourceTop >= c.sourceBottom) return -1;
  if (blend) {
    if (!IsValidImage(blendImage) || type < 0 || type >= kBlendFilterTypeCount) return -1;
  } else if (type < 0 || type >= kFilterTypeCount) {
    return -1;
  }
  int p[kMaxFilterParameters] = {};
  for (int i = 0; i < count && i < kMaxFilterParameters; ++i) p[i] = parameters[i];

  // 3: the ratio.
  c.blend = blend ? 1 : 0;
  c.type = type;
  c.blendImage = blendImage;
  c.blendRatio = (blendRatio < 0 ? 0 : blendRatio > 255 ? 255 : blendRatio) / 255.0f;
  c.blendX = blendX;
  c.blendY = blendY;
  c.blendPositionUsed = blendPositionUsed;
  c.destinationX = destinationX;
  c.destinationY = destinationY;
  c.readsBeyondRectangle = !blend && type == kFilterGauss && p[1] / 100.0f >= 1e-7f ? 1 : 0;

  // 4: clipping; a part cut off the source's left or top moves the destination with it.
  if (c.sourceLeft < 0) {
    c.blendX -= c.sourceLeft;
    c.destinationX -= c.sourceLeft;
    c.sourceLeft = 0;
  }
  if (c.sourceTop < 0) {
    c.blendY -= c.sourceTop;
    c.destinationY -= c.sourceTop;
    c.sourceTop = 0;
  }
  if (c.destinationX < 0) {
    c.blendX -= c.destinationX;
    c.sourceLeft -= c.destinationX;
    c.destinationX = 0;
  }
  if (c.destinationY < 0) {
    c.blendY -= c.destinationY;
    c.sourceTop -= c.destinationY;
    c.destinationY = 0;
  }
  int sw = 0, sh = 0, dw = 0, dh = 0;
  GetImageSize(source, &sw, &sh);
  GetImageSize(destination, &dw, &dh);
  if (c.sourceRight > sw) c.sourceRight = sw;
  if (c.sourceBottom > sh) c.sourceBottom = sh;
  if (c.sourceLeft >= sw || c.sourceTop >= sh || c.sourceRight <= 0 || c.sourceBottom <= 0 || c.destinationX >= dw ||
      c.destinationY >= dh) {
    return 0;
  }
  int width = c.sourceRight - c.sourceLeft;
  int height = c.sourceBottom - c.sourceTop;
  if (width <= 0 || height <= 0) return 0;

  // 5: fitted to the destination (a down-scale writes 1 / f of the rectangle).
  const int f = !blend && type == kFilterDownScale ? DownScaleFactor(p[0]) : 1;
  if (c.destinationX + width / f > dw) width = (dw - c.destinationX) * f;
  if (c.destinationY + height / f > dh) height = (dh - c.destinationY) * f;
  if (width <= 0 || height <= 0) return 0;
  c.sourceRight = c.sourceLeft + width;
  c.sourceBottom = c.sourceTop + height;
  c.outputWidth = width / f;
  c.outputHeight = height / f;
  if (c.outputWidth <= 0 || c.outputHeight <= 0) return 0;

  // 6-7: what the filter reads must hold what was drawn into it.
  if (remembered != 0 && (remembered == source || remembered == destination || (blend && remembered == blendImage))) {
    ResolveRenderScreen(remembered);
  }
  if (!blend && type == kFilterGradientMap && remembered != 0 && remembered == p[0]) ResolveRenderScreen(remembered);

  // 8-9: passes and work images.
  const bool shaders = AreShadersUsable() != 0;
  int passes = blend ? 1 : kFilterPasses[type];
  // A down-scale in place would read pixels its own pass has already written (the self-
  // test only vouches for a pixel reading itself): it goes through a work image too.
  const bool readsOthersInPlace = !blend && type == kFilterDownScale && source == destination;
  const int needsWorkImage = (!blend && kFilterNeedsWorkImage[type]) || readsOthersInPlace ||
                                     c.destinationX != c.sourceLeft || c.destinationY != c.sourceTop ||
                                     !Graphics().filtersUsable
                                 ? 1
                                 : 0;
  if (!shaders) passes = 1;

  // 10-12: the passes, between the saved and restored draw state.
  FilterDrawState saved = {};
  if (shaders) {
    BeginDeviceScene();
    SaveFilterDrawState(&saved);
    if (PrepareFilterBlendImage(&c) != 0) {
      RestoreFilterDrawState(&saved);
      return -1;
    }
  }
  int ran = 0;
  int lastDestination = destination;
  for (int pass = 0; pass < passes; ++pass) {
    c.pass = pass;
    c.source = pass == 0 ? source : lastDestination;
    c.destination = destination;
    if (pass > 0) {
      // The next pass reads what the last one wrote, where it wrote it.
      c.sourceLeft = c.destinationX;
      c.sourceTop = c.destinationY;
      c.sourceRight = c.destinationX + width;
      c.sourceBottom = c.destinationY + height;
    }
    int passSource = 0;
    int passDestination = 0;
    if (PrepareFilterWorkImages(&c, passes, needsWorkImage, &passSource, &passDestination) != 0) break;
    if (!IsValidImage(passDestination)) break;
    c.source = passSource;
    c.destination = passDestination;
    // A kernel that leaves some pixels alone, drawing into a work image, must find the
    // destination's pixels there: the whole rectangle is copied back afterwards.
    if (shaders && passDestination != destination && KeepsDestinationPixels(blend, type, p) &&
        DrawImageTilesInto(destination, passDestination) != 0) {
      break;
    }
    // A kernel that refused or failed ends the call: a later pass would read what it did
    // not draw.
    if (RunKernel(&c, p) < 0) break;
    lastDestination = passDestination;
    ++ran;
  }
  if (shaders) RestoreFilterDrawState(&saved);
  // A call that fails leaves the destination as it was: a pass's result reaches it only
  // when every pass ran.
  if (ran != passes) return -1;
  if (shaders && CopyFilterResult(&c, lastDestination, destination) != 0) return -1;
  return 0;
}
