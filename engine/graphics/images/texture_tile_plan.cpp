#include "engine/graphics/images/texture_tile_plan.h"

#include "engine/core/system/screen_settings.h"
#include "engine/graphics/device/direct3d_objects.h"

int PlanTextureTiles(int maximum, int size, int* sizes, int wholeTile, int powerOfTwo) {
  const int deviceMaximum = Graphics().capabilities.maxTextureSize;
  const bool isDeviceMaximum = maximum == 0 || maximum == deviceMaximum;
  const int m = maximum != 0 ? maximum : deviceMaximum;
  if (m <= 0 || sizes == nullptr) return -1;

  const bool exactAllowed = !Graphics().capabilities.pow2Required || Graphics().capabilities.nonPow2Conditional;
  if (!powerOfTwo && exactAllowed && size <= m) {
    sizes[0] = size < 1 ? 1 : size;
    return 1;
  }
  if (size <= 1) {
    sizes[0] = 1;
    return 1;
  }

  int e = m;
  while (e > size && e > 1) e /= 2;

  int screenWidth = 0;
  GetMainScreenSize(&screenWidth, nullptr);
  if ((wholeTile || (isDeviceMaximum && size <= screenWidth)) && static_cast<long long>(e) * 2 <= m) {
    sizes[0] = e == size ? e : e * 2;
    return 1;
  }

  int count = 0;
  sizes[count++] = e;
  int rest = size - e;
  while (rest > 0) {
    if (static_cast<long long>(rest) * 4 > static_cast<long long>(e) * 3 && e < m) {
      sizes[count - 1] = e * 2;
      break;
    }
    while (e > rest && e > 1) e /= 2;
    if (count == kMaxTilesPerSide) return -1;
    sizes[count++] = e;
    rest -= e;
  }
  if (count >= 2 && sizes[count - 1] == sizes[count - 2] && static_cast<long long>(sizes[count - 1]) * 2 <= m) {
    sizes[count - 2] *= 2;
    --count;
  }
  return count;
}
