#include "engine/graphics/device/brightness_texture.h"

#include <cstdint>

#include "engine/core/base/log.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/state/direct3d_values.h"

namespace {

const int kSize = 128;
// Colours this dark have no hue worth keeping.
const int kWhiteCorner = 8;

int Clamp255(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

}  // namespace

void ScaleRgbToFullBrightness(int r, int g, int b, int* outR, int* outG, int* outB) {
  int in[3] = {Clamp255(r), Clamp255(g), Clamp255(b)};
  int* out[3] = {outR, outG, outB};
  if (in[0] + in[1] + in[2] == 0) {
    *outR = *outG = *outB = 255;
    return;
  }
  // Channel indices by value: largest, middle, smallest.
  int order[3] = {0, 1, 2};
  for (int i = 0; i < 2; ++i) {
    for (int j = i + 1; j < 3; ++j) {
      if (in[order[j]] > in[order[i]]) {
        const int swap = order[i];
        order[i] = order[j];
        order[j] = swap;
      }
    }
  }
  const int largest = in[order[0]];
  const int middle = in[order[1]];
  const int smallest = in[order[2]];
  if (largest == smallest) {
    *outR = *outG = *outB = 255;
    return;
  }
  const int k = (largest - smallest) * 255 / largest;
  *out[order[0]] = 255;
  *out[order[2]] = 255 - k;
  *out[order[1]] = 255 - (k * ((smallest - middle) * 255 / (largest - smallest) + 255) / 255);
}

void FillBrightnessSlice(unsigned char* slice, int rowPitch, int z) {
  for (int y = 0; y < kSize; ++y) {
    unsigned char* texel = slice + static_cast<intptr_t>(y) * rowPitch;
    for (int x = 0; x < kSize; ++x, texel += 4) {
      int r = 255;
      int g = 255;
      int b = 255;
      if (x >= kWhiteCorner || y >= kWhiteCorner || z >= kWhiteCorner)
        ScaleRgbToFullBrightness(2 * x, 2 * y, 2 * z, &r, &g, &b);
      texel[0] = static_cast<unsigned char>(b);
      texel[1] = static_cast<unsigned char>(g);
      texel[2] = static_cast<unsigned char>(r);
      texel[3] = 255;
    }
  }
}

int CreateBrightnessVolumeTexture() {
  if (!HasD3DDevice()) return -1;
  ReleaseAndClear(&Graphics().direct3d.brightnessTexture);
  void* texture = nullptr;
  void* source = nullptr;
  if (DeviceCreateVolumeTexture(kSize, kSize, kSize, 1, 0, kFmtX8R8G8B8, kPoolDefault, &texture) < 0) {
    LogWrite("RGBカラーを輝度を最大にしたRGB値に変換するためのボリュームテクスチャの作成に失敗しました\n");
    return -1;
  }
  if (DeviceCreateVolumeTexture(kSize, kSize, kSize, 1, 0, kFmtX8R8G8B8, kPoolSystemMem, &source) < 0) {
    LogWrite("RGBカラーを輝度を最大にしたRGB値に変換するための転送元用ボリュームテクスチャの作成に失敗しました\n");
    ReleaseComObject(texture);
    return -1;
  }
  DeviceLockedBox box = {};
  if (VolumeTextureLockBox(source, 0, &box, 0) < 0) {
    LogWrite("RGBカラーを輝度を最大にしたRGB値に変換するための転送元用ボリュームテクスチャのロックに失敗しました\n");
    ReleaseComObject(source);
    ReleaseComObject(texture);
    return -1;
  }
  unsigned char* bits = static_cast<unsigned char*>(box.bits);
  for (int z = 0; z < kSize; ++z)
    FillBrightnessSlice(bits + static_cast<intptr_t>(z) * box.slicePitch, box.rowPitch, z);
  VolumeTextureUnlockBox(source, 0);
  const int32_t updated = DeviceUpdateTexture(source, texture);
  ReleaseComObject(source);
  if (updated < 0) {
    ReleaseComObject(texture);
    return -1;
  }
  Graphics().direct3d.brightnessTexture = texture;
  return 0;
}
