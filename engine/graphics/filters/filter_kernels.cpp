#include "engine/graphics/filters/filter_kernels.h"

#include <cstring>

#include "engine/core/base/handle_manager.h"
#include "engine/core/base/log.h"

#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/filters/filter_context.h"
#include "engine/graphics/filters/filter_pass.h"
#include "engine/graphics/filters/filter_shader_names.h"
#include "engine/graphics/filters/filter_software_kernels.h"
#include "engine/graphics/filters/filter_tables.h"
#include "engine/graphics/filters/filter_work_images.h"
#include "engine/graphics/images/image_create_params.h"
#include "engine/graphics/images/image_load.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/images/pixel_transfer.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

const float kLuminance[4] = {0.299f, 0.587f, 0.114f, 0.0f};

// The shaders' cells: a handle once loaded, -1 or 0 before (and after its deletion).
struct ShaderCells {
  int mono, gauss[3], downScale[3], brightClip[4], invert, level, twoColor, gradient[2], premultiplied;
};
ShaderCells g_cells;

struct LevelImage {
  int image = 0;
  GammaTable table;
};
LevelImage g_levelImage;
GammaTable g_softwareGamma;

bool ShaderPath() { return AreShadersUsable() != 0; }

float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

// The software path around a computation over the context's pictures.
template <typename F>
int Software(ImageFilterContext* context, int keepDestination, int width, int height, F compute) {
  if (PrepareFilterImages(context, keepDestination, width, height) != 0) return -1;
  const int result = compute(context->sourcePixels, &context->destinationPixels);
  if (result != 0) {
    ReleasePixelImage(&context->destinationPixels);
    ReleaseFilterWorkImages(context);
    return -1;
  }
  return ReleaseFilterWorkImages(context);
}

int Pass(const ImageFilterContext* context, const char* name, int* cell, const float* constants, int count, int nearest,
         int texture1 = 0, int scale = 1) {
  const int shader = LoadFilterShader(name, cell);
  if (shader < 0) return -1;
  return RunFilterShaderPass(context, shader, constants, count, texture1, nearest, scale);
}

// 1 when the image lies whole in one texture of its own width, from its corner: the level
// shader reads entry i at u = (i + 0.5) / 256 of the one texture it binds.
bool IsOneGammaTexture(int image) {
  const ImageRecord* record = GetImageRecord(image, 0);
  if (record == nullptr || !IsImageInTextures(record) || record->origin->tileCount != 1) return false;
  int tw = 0;
  int th = 0;
  GetImageBackingSize(image, &tw, &th);
  return record->originX == 0 && record->originY == 0 && tw == record->width;
}

// The settings of a filter's lookup picture (the gamma curve, the gradient's entries): 32
// bits with alpha, no alpha test, one level, and the device's own texture limit rather than
// the caller's settings of the moment, which could split it over several textures.
ImageCreateParams LookupImageParams() {
  ImageCreateParams params = DefaultImageCreateParams();
  params.colorBits = 32;
  params.alpha = 1;
  params.alphaTest = 0;
  params.maxTextureSize = 0;
  params.mipLevels = 0;
  return params;
}

// The 256 x 1 picture of the gamma curve, in all four bytes of every pixel. It is made
// with settings of its own, not the caller's of the moment: a smaller texture limit there
// would split it over several textures, of which the pass reads only the first.
int LevelGammaImage(float gamma) {
  LevelImage& g = g_levelImage;
  if (g.image > 0 && !IsValidImage(g.image)) g.image = 0;
  if (g.image <= 0) {
    const int image = CreateImageWithSettings(LookupImageParams(), 256, 1, 0, 0, 0);
    if (image < 0) return -1;
    // A device whose textures are square or narrower than 256 cannot hold it in one.
    if (!IsOneGammaTexture(image)) {
      DeleteHandle(image);
      LogPrintf("レベル補正のガンマ画像を1枚のテクスチャに作れませんでした");
      return -1;
    }
    g.image = image;
    g.table.gamma = -10000000.0f;
  }
  // The image's gamma is recorded once the image holds its curve: after any failure on
  // the way the next call builds it again.
  GammaTable next = g.table;
  if (UpdateGammaTable(&next, gamma)) {
    PixelImage picture = {};
    if (CreateArgb8PixelImage(256, 1, &picture) != 0) return -1;
    for (int i = 0; i < 256; ++i) {
      for (int c = 0; c < 4; ++c) picture.pixels[i * 4 + c] = next.entries[i];
    }
    const int written =
        TransferPixelImageToImage(g.image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &picture, nullptr, 0, 0, 0, 0);
    ReleasePixelImage(&picture);
    if (written != 0) return -1;
    g.table = next;
  }
  return g.image;
}

// The gradient map's 256 entries as a 16 x 16 picture (entry i at column i mod 16, row
// i / 16), small enough for one texture whatever the device's limit. Rewritten only when
// the entries change.
constexpr int kGradientTableSide = 16;
struct GradientTable {
  int image = 0;
  bool written = false;  // the image holds the entries
  uint8_t entries[256][4] = {};
};
GradientTable g_gradientTable;

int GradientTableImage(int gradientImage) {
  int width = 0;
  int height = 0;
  if (GetImageSize(gradientImage, &width, &height) != 0 || width <= 0 || height <= 0) return -1;
  PixelImage row = {};
  const int rect[4] = {0, 0, width, 1};
  if (ReadImageToPixelImage(gradientImage, &row, rect) != 0) {
    LogPrintf("グラデーションマップのグラデーション画像を読み込めませんでした");
    return -1;
  }
  uint8_t entries[256][4];
  GradientMapTable(row, 0, entries);
  ReleasePixelImage(&row);
  GradientTable& g = g_gradientTable;
  if (g.image > 0 && !IsValidImage(g.image)) g.image = 0;
  if (g.image > 0 && g.written && std::memcmp(entries, g.entries, sizeof entries) == 0) return g.image;
  g.written = false;
  if (g.image <= 0) {
    g.image = CreateImageWithSettings(LookupImageParams(), kGradientTableSide, kGradientTableSide, 0, 0, 0);
    if (g.image < 0) {
      g.image = 0;
      return -1;
    }
  }
  PixelImage picture = {};
  if (CreateArgb8PixelImage(kGradientTableSide, kGradientTableSide, &picture) != 0) return -1;
  for (int i = 0; i < 256; ++i) {
    std::memcpy(PixelImageRow(picture, i / kGradientTableSide) + (i % kGradientTableSide) * 4, entries[i], 4);
  }
  const int written =
      TransferPixelImageToImage(g.image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &picture, nullptr, 0, 0, 0, 0);
  ReleasePixelImage(&picture);
  // After a failed write the image's pixels are unknown: the next call writes them again.
  if (written != 0) return -1;
  std::memcpy(g.entries, entries, sizeof entries);
  g.written = true;
  return g.image;
}

}  // namespace

int DownScaleFactor(int factor) { return factor <= 2 ? 2 : factor <= 4 ? 4 : 8; }

void ForgetLevelGammaImage() {
  g_levelImage.image = 0;
  g_levelImage.table.gamma = -10000000.0f;
  g_gradientTable.image = 0;
  g_gradientTable.written = false;
}

int FilterMono(ImageFilterContext* context, float cb, float cr) {
  if (!ShaderPath()) {
    return Software(context, 0, -1, -1, [&](const PixelImage& s, PixelImage* d) {
      SoftwareMono(s, d, cb, cr);
      return 0;
    });
  }
  const float Cb = Clamp(cb / 200.0f, -0.5f, 0.5f);
  const float Cr = Clamp(cr / 200.0f, -0.5f, 0.5f);
  const float c[8] = {kLuminance[0], kLuminance[1], kLuminance[2], 0.0f, 1.402f * Cr, -0.34414f * Cb - 0.71414f * Cr,
                      1.772f * Cb,   0.0f};
  return Pass(context, "Mono.pso", &g_cells.mono, c, 2, 1);
}

int FilterGauss(ImageFilterContext* context, int pixelWidth, float strength) {
  const int size = GaussKernelSize(pixelWidth);
  if (!ShaderPath()) {
    return Software(context, 0, -1, -1,
                    [&](const PixelImage& s, PixelImage* d) { return SoftwareGauss(s, d, size, strength); });
  }
  if (strength < 1e-7f) {
    // No blur: each pass copies the rectangle to the destination place, as the software
    // path does.
    const int copy = LoadFilterCopyShader();
    if (copy < 0) return -1;
    return RunFilterShaderPass(context, copy, nullptr, 0, 0, 1, 1);
  }
  const float* weights = GaussWeights(size, strength);
  int tw = 1;
  int th = 1;
  GetImageBackingSize(context->source, &tw, &th);
  float c[21 * 4] = {};
  c[0] = static_cast<float>(tw);
  c[1] = static_cast<float>(th);
  for (int k = 0; k < 16; ++k) c[4 + k] = weights[k];
  for (int k = 0; k < 16; ++k) {
    const float offset = k == 0 ? 0.0f : 2.0f * k - 0.5f;
    c[(5 + k) * 4 + (context->pass == 0 ? 0 : 1)] = context->pass == 0 ? offset / tw : offset / th;
  }
  const int which = size == 8 ? 0 : size == 16 ? 1 : 2;
  if (context->pass > 0) return Pass(context, kGaussShaderNames[which], &g_cells.gauss[which], c, 21, 0);
  // The first pass writes every row of its work image, those above and below the
  // rectangle from the rows its source repeats there (the rectangle's first and last
  // row, by the clamped copy or the texture's edge): the second pass then reads the
  // rectangle's edge rows beyond its top and bottom, never what the image held before.
  const ImageRecord* target = GetImageRecord(context->destination, 0);
  if (target == nullptr) return -1;
  int bw = 0;
  int bh = 0;
  GetImageBackingSize(context->destination, &bw, &bh);
  ImageFilterContext rows = *context;
  const int above = context->destinationY + target->originY;
  rows.destinationY -= above;
  rows.sourceTop -= above;
  rows.sourceBottom = rows.sourceTop + bh;
  return Pass(&rows, kGaussShaderNames[which], &g_cells.gauss[which], c, 21, 0);
}

int FilterDownScale(ImageFilterContext* context, int factor) {
  const int f = DownScaleFactor(factor);
  const int width = (context->sourceRight - context->sourceLeft) / f;
  const int height = (context->sourceBottom - context->sourceTop) / f;
  if (!ShaderPath()) {
    return Software(context, 0, width, height, [&](const PixelImage& s, PixelImage* d) {
      SoftwareDownScale(s, d, f);
      return 0;
    });
  }
  int tw = 1;
  int th = 1;
  GetImageBackingSize(context->source, &tw, &th);
  float c[16 * 4] = {};
  int count = 0;
  if (f == 2) {
    count = 1;
  } else {
    const int reach = f == 4 ? 1 : 3;
    for (int y = -reach; y <= reach; y += 2) {
      for (int x = -reach; x <= reach; x += 2) {
        c[count * 4] = static_cast<float>(x) / tw;
        c[count * 4 + 1] = static_cast<float>(y) / th;
        ++count;
      }
    }
  }
  const int which = f == 2 ? 0 : f == 4 ? 1 : 2;
  return Pass(context, kDownScaleShaderNames[which], &g_cells.downScale[which], c, count, 0, 0, f);
}

int FilterBrightClip(const float* fillColor, ImageFilterContext* context, int compare, int threshold, int fill) {
  if (compare != 2 && compare != 5) return -1;
  const float t = Clamp(static_cast<float>(threshold) / 255.0f, 0.0f, 1.0f);
  if (!ShaderPath()) {
    return Software(context, 1, -1, -1, [&](const PixelImage& s, PixelImage* d) {
      SoftwareBrightClip(s, d, compare, t, fill, fillColor);
      return 0;
    });
  }
  const float c[12] = {
      t,           t, t, t, kLuminance[0], kLuminance[1], kLuminance[2], 0.0f, fillColor[0], fillColor[1], fillColor[2],
      fillColor[3]};
  const int which = (fill ? 1 : 0) + (compare == 5 ? 2 : 0);
  return Pass(context, kBrightClipShaderNames[which], &g_cells.brightClip[which], c, 3, 1);
}

int FilterHsb(int mode, ImageFilterContext* context, float hue, float saturation, float brightness) {
  float h = hue / 360.0f;
  h = mode == 1 ? Clamp(h, 0.0f, 1.0f) : Clamp(h, -0.5f, 0.5f);
  const float g = Clamp(saturation / 100.0f, -1.0f, 1.0f);
  const float l = g > 0.0f ? g * 5.0f : g;
  const float d = brightness / 100.0f;
  // No HSB shader is built: its two passes would carry hue, saturation and lightness
  // through an 8-bit picture between them, losing the hue's 1536 steps. The kernel
  // computes in memory on both paths, reading the pass's source and writing its
  // destination (which the framework copies on as it does a shader's result).
  return Software(context, 0, -1, -1, [&](const PixelImage& s, PixelImage* out) {
    SoftwareHsb(s, out, mode, h, l, d);
    return 0;
  });
}

int FilterInvert(ImageFilterContext* context) {
  if (!ShaderPath()) {
    return Software(context, 0, -1, -1, [](const PixelImage& s, PixelImage* d) {
      SoftwareInvert(s, d);
      return 0;
    });
  }
  return Pass(context, "Invert.pso", &g_cells.invert, nullptr, 0, 1);
}

int FilterLevel(ImageFilterContext* context, int inputLow, int inputHigh, float gamma, int outputLow, int outputHigh) {
  float lo = Clamp(inputLow / 255.0f, 0.0f, 1.0f);
  const float hi = Clamp(inputHigh / 255.0f, 0.0f, 1.0f);
  float olo = Clamp(outputLow / 255.0f, 0.0f, 1.0f);
  const float ohi = Clamp(outputHigh / 255.0f, 0.0f, 1.0f);
  if (lo > hi) lo = hi;
  if (olo > ohi) olo = ohi;
  if (gamma < 0.001f) gamma = 0.001f;
  if (!ShaderPath()) {
    UpdateGammaTable(&g_softwareGamma, gamma);
    return Software(context, 0, -1, -1, [&](const PixelImage& s, PixelImage* d) {
      SoftwareLevel(s, d, lo, hi, olo, ohi, g_softwareGamma.entries);
      return 0;
    });
  }
  const int table = LevelGammaImage(gamma);
  if (table <= 0) return -1;
  // An empty input range is a step at lo: a large finite scale, never an infinity, and
  // the step half a level below lo so that a channel equal to it counts as above, as
  // the software path's step does.
  const bool empty = static_cast<int>(hi * 255.0f) == static_cast<int>(lo * 255.0f);
  const float scale = empty ? 1.0e6f : 1.0f / (hi - lo);
  const float start = empty ? (static_cast<int>(lo * 255.0f) - 0.5f) / 255.0f : lo;
  const float c[4] = {start, scale, olo, ohi};
  return Pass(context, "Level.pso", &g_cells.level, c, 1, 0, table);
}

int FilterTwoColor(const float* highColor, const float* lowColor, ImageFilterContext* context, int threshold) {
  if (highColor == nullptr || lowColor == nullptr) return -1;
  if (!ShaderPath()) {
    return Software(context, 0, -1, -1, [&](const PixelImage& s, PixelImage* d) {
      SoftwareTwoColor(s, d, threshold, lowColor, highColor);
      return 0;
    });
  }
  const float c[12] = {kLuminance[0], kLuminance[1], kLuminance[2], threshold / 255.0f, lowColor[0],  lowColor[1],
                       lowColor[2],   lowColor[3],   highColor[0],  highColor[1],       highColor[2], highColor[3]};
  return Pass(context, "TwoColor.pso", &g_cells.twoColor, c, 3, 1);
}

int FilterGradientMap(int reverse, ImageFilterContext* context, int gradientImage) {
  if (!IsValidImage(gradientImage)) return -1;
  if (!ShaderPath()) {
    PixelImage gradient = {};
    if (ReadImageToPixelImage(gradientImage, &gradient, nullptr) != 0) return -1;
    const int result = Software(context, 0, -1, -1, [&](const PixelImage& s, PixelImage* d) {
      SoftwareGradientMap(s, d, gradient, reverse);
      return 0;
    });
    ReleasePixelImage(&gradient);
    return result;
  }
  // The table is built here as the software path builds it, from the gradient's first
  // row read across whatever tiles hold it, and the shader only picks its entry.
  const int table = GradientTableImage(gradientImage);
  if (table <= 0) return -1;
  const ImageRecord* record = GetImageRecord(table, 0);
  int tw = 1;
  int th = 1;
  GetImageBackingSize(table, &tw, &th);
  const float c[12] = {1224.0f,
                       2404.0f,
                       466.0f,
                       0.0f,
                       1.0f / kGradientTableSide,
                       static_cast<float>(kGradientTableSide) / tw,
                       (record->originX + 0.5f) / tw,
                       0.0f,
                       1.0f / th,
                       (record->originY + 0.5f) / th,
                       0.0f,
                       0.0f};
  if (reverse) return Pass(context, "GradientMapRev.pso", &g_cells.gradient[1], c, 3, 1, table);
  return Pass(context, "GradientMap.pso", &g_cells.gradient[0], c, 3, 1, table);
}

int FilterPremultipliedAlpha(ImageFilterContext* context) {
  if (!ShaderPath()) {
    return Software(context, 0, -1, -1, [](const PixelImage& s, PixelImage* d) {
      SoftwarePremultipliedAlpha(s, d);
      return 0;
    });
  }
  return Pass(context, "PremultipliedAlpha.pso", &g_cells.premultiplied, nullptr, 0, 1);
}
