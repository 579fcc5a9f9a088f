#include "engine/graphics/scene3d/model_texture.h"

#include <cmath>
#include <vector>

#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/images/image_create_params.h"
#include "engine/graphics/images/image_load.h"
#include "engine/graphics/images/image_record.h"
#include "engine/media/image/image_loader.h"
#include "engine/media/pixel/image_transform.h"
#include "engine/media/pixel/pixel_image.h"

// Run-length coded, one run per row (runs never cross rows), with the version 2 footer.
const uint8_t kWhiteModelTextureTga[84] = {
    0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x08, 0x00, 0x20,
    0x28, 0x87, 0xFF, 0xFF, 0xFF, 0xFF, 0x87, 0xFF, 0xFF, 0xFF, 0xFF, 0x87, 0xFF, 0xFF, 0xFF, 0xFF, 0x87,
    0xFF, 0xFF, 0xFF, 0xFF, 0x87, 0xFF, 0xFF, 0xFF, 0xFF, 0x87, 0xFF, 0xFF, 0xFF, 0xFF, 0x87, 0xFF, 0xFF,
    0xFF, 0xFF, 0x87, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x54, 0x52,
    0x55, 0x45, 0x56, 0x49, 0x53, 0x49, 0x4F, 0x4E, 0x2D, 0x58, 0x46, 0x49, 0x4C, 0x45, 0x2E, 0x00,
};

const uint8_t kGreyStepsModelTextureTga[172] = {
    0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x18, 0x20,
    0xBF, 0x00, 0x00, 0x00, 0xBF, 0x55, 0x55, 0x55, 0xBF, 0xAA, 0xAA, 0xAA, 0xBF, 0xFF, 0xFF, 0xFF, 0xBF, 0x00,
    0x00, 0x00, 0xBF, 0x55, 0x55, 0x55, 0xBF, 0xAA, 0xAA, 0xAA, 0xBF, 0xFF, 0xFF, 0xFF, 0xBF, 0x00, 0x00, 0x00,
    0xBF, 0x55, 0x55, 0x55, 0xBF, 0xAA, 0xAA, 0xAA, 0xBF, 0xFF, 0xFF, 0xFF, 0xBF, 0x00, 0x00, 0x00, 0xBF, 0x55,
    0x55, 0x55, 0xBF, 0xAA, 0xAA, 0xAA, 0xBF, 0xFF, 0xFF, 0xFF, 0xBF, 0x00, 0x00, 0x00, 0xBF, 0x55, 0x55, 0x55,
    0xBF, 0xAA, 0xAA, 0xAA, 0xBF, 0xFF, 0xFF, 0xFF, 0xBF, 0x00, 0x00, 0x00, 0xBF, 0x55, 0x55, 0x55, 0xBF, 0xAA,
    0xAA, 0xAA, 0xBF, 0xFF, 0xFF, 0xFF, 0xBF, 0x00, 0x00, 0x00, 0xBF, 0x55, 0x55, 0x55, 0xBF, 0xAA, 0xAA, 0xAA,
    0xBF, 0xFF, 0xFF, 0xFF, 0xBF, 0x00, 0x00, 0x00, 0xBF, 0x55, 0x55, 0x55, 0xBF, 0xAA, 0xAA, 0xAA, 0xBF, 0xFF,
    0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x54, 0x52, 0x55, 0x45, 0x56, 0x49, 0x53, 0x49,
    0x4F, 0x4E, 0x2D, 0x58, 0x46, 0x49, 0x4C, 0x45, 0x2E, 0x00,
};

namespace {

bool HasPixels(const PixelImage* picture) {
  return picture != nullptr && picture->pixels != nullptr && picture->width > 0 && picture->height > 0;
}

// The smallest power of two not below the side, but never above the limit (itself at
// least 1).
int PowerOfTwoSide(int side, int limit) {
  int result = 1;
  while (result < side && result < limit) result *= 2;
  return result;
}

// Replaces the picture by a bilinear stretch of it to the size. 0 or -1 (the picture is
// then left as it was).
int StretchTo(PixelImage* picture, int width, int height) {
  if (picture->width == width && picture->height == height) return 0;
  PixelImage stretched = {};
  if (CreatePixelImage(width, height, &picture->format, &stretched) != 0) return -1;
  if (StretchBlitPixelImage(0, 0, picture->width, picture->height, picture, 0, 0, width, height, &stretched, 1) != 0) {
    ReleasePixelImage(&stretched);
    return -1;
  }
  ReleasePixelImage(picture);
  *picture = stretched;
  return 0;
}

// Half the device's largest texture side (256 when the device names none).
int TextureSideLimit(int deviceSide) { return (deviceSide > 0 ? deviceSide : 256) / 2; }

int ToPowerOfTwoSides(PixelImage* picture) {
  const int width = PowerOfTwoSide(picture->width, TextureSideLimit(Graphics().capabilities.maxTextureWidth));
  const int height = PowerOfTwoSide(picture->height, TextureSideLimit(Graphics().capabilities.maxTextureHeight));
  return StretchTo(picture, width, height);
}

int Fail(PixelImage* color, PixelImage* alpha) {
  ReleasePixelImage(color);
  ReleasePixelImage(alpha);
  return -1;
}

}  // namespace

void MakeNormalMapPixelImage(PixelImage* picture, float scale) {
  if (!HasPixels(picture)) return;
  const float s = scale < 1e-6f ? 1e-6f : scale;
  const int width = picture->width;
  const int height = picture->height;
  std::vector<int> heights(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int red = 0;
      GetPixelImagePixel(picture, x, y, &red, nullptr, nullptr, nullptr);
      heights[static_cast<size_t>(y) * width + x] = red;
    }
  }
  for (int y = 0; y < height; ++y) {
    const int below = y + 1 < height ? y + 1 : 0;
    for (int x = 0; x < width; ++x) {
      const int right = x + 1 < width ? x + 1 : 0;
      const int h = heights[static_cast<size_t>(y) * width + x];
      const float dx = static_cast<float>(heights[static_cast<size_t>(y) * width + right] - h) / 255.0f;
      const float dy = static_cast<float>(heights[static_cast<size_t>(below) * width + x] - h) / 255.0f;
      float nx = -s * dx;
      float ny = -s * dy;
      float nz = s * s;
      const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
      nx /= length;
      ny /= length;
      nz /= length;
      SetPixelImagePixel(picture, x, y, static_cast<int>((nx + 1.0f) * 127.5f), static_cast<int>((ny + 1.0f) * 127.5f),
                         static_cast<int>((nz + 1.0f) * 127.5f), 0);
    }
  }
}

int LoadModelTexture(PixelImage* color, PixelImage* alpha, const void* colorSource, size_t colorSize,
                     const void* alphaSource, size_t alphaSize, int bump, float bumpScale, int turn) {
  if (color == nullptr || alpha == nullptr) return -1;
  *color = PixelImage{};
  *alpha = PixelImage{};
  if (alphaSource != nullptr && LoadPixelImage(nullptr, alphaSource, alphaSize, 1, alpha, 0) != 0) {
    return Fail(color, alpha);
  }
  if (colorSource != nullptr) {
    if (LoadPixelImage(nullptr, colorSource, colorSize, 1, color, 0) != 0) return Fail(color, alpha);
  } else {
    if (!HasPixels(alpha) || CreateXrgb8PixelImage(alpha->width, alpha->height, color) != 0) return Fail(color, alpha);
    for (int y = 0; y < color->height; ++y) {
      uint8_t* row = color->pixels + static_cast<size_t>(y) * color->pitch;
      for (int x = 0; x < color->width * 4; ++x) row[x] = 0xFF;
    }
  }
  if (bump) MakeNormalMapPixelImage(color, bumpScale);
  if (ToPowerOfTwoSides(color) != 0) return Fail(color, alpha);
  if (turn && TurnPixelImage180(color) != 0) return Fail(color, alpha);
  if (!HasPixels(alpha)) return 0;
  if (ToPowerOfTwoSides(alpha) != 0) return Fail(color, alpha);
  if (turn && TurnPixelImage180(alpha) != 0) return Fail(color, alpha);
  const bool alphaSmaller = alpha->width < color->width || alpha->height < color->height;
  const int stretched =
      alphaSmaller ? StretchTo(alpha, color->width, color->height) : StretchTo(color, alpha->width, alpha->height);
  return stretched == 0 ? 0 : Fail(color, alpha);
}

int FillImageFromPixelImage(int image, const PixelImage* color, const PixelImage* alpha) {
  if (image == -1 || GetImageRecord(image, 0) == nullptr || !HasPixels(color)) return -1;
  ImageCreateParams params;
  CaptureImageCreateSettings(&params);
  return BuildImageFromPixelImages(params, image, color, HasPixels(alpha) ? alpha : nullptr, 0);
}

int MakeGreyRampPixelImage(int image) {
  PixelImage ramp = {};
  if (CreateXrgb8PixelImage(256, 8, &ramp) != 0) return -1;
  for (int y = 0; y < ramp.height; ++y) {
    uint8_t* row = ramp.pixels + static_cast<size_t>(y) * ramp.pitch;
    for (int x = 0; x < 256; ++x) {
      row[x * 4 + 0] = static_cast<uint8_t>(x);
      row[x * 4 + 1] = static_cast<uint8_t>(x);
      row[x * 4 + 2] = static_cast<uint8_t>(x);
      row[x * 4 + 3] = 0xFF;
    }
  }
  const int result = FillImageFromPixelImage(image, &ramp, nullptr);
  ReleasePixelImage(&ramp);
  return result == 0 ? image : -1;
}
