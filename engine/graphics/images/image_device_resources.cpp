#include "engine/graphics/images/image_device_resources.h"

#include "engine/core/base/handle_manager.h"
#include "engine/graphics/device/staging_pool.h"
#include "engine/graphics/images/image_movie.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/images/image_storage.h"

namespace {

// Calls visit with the origin of every live image (an origin shared by several images
// comes once per image; the visits are idempotent).
template <typename Visit>
int ForEachImageOrigin(Visit visit) {
  HandleTypeRecord* type = GetHandleTypeRecord(kHandleTypeImage);
  if (type == nullptr || type->liveCount == 0) return 0;
  int result = 0;
  for (int slot = type->lowestUsed; slot <= type->highestUsed; ++slot) {
    HandleHeader* header = type->slots[slot];
    if (header == nullptr) continue;
    ImageOrigin* origin = reinterpret_cast<ImageRecord*>(header)->origin;
    if (origin != nullptr && visit(origin) != 0) result = -1;
  }
  return result;
}

}  // namespace

void ReleaseImageDeviceResources() {
  ReleaseMovieImagesDeviceResources();
  ReleaseMemoryTextureObjects();
  ForEachImageOrigin([](ImageOrigin* origin) {
    ReleaseImageTextures(origin);
    return 0;
  });
}

int RecreateImageDeviceResources() {
  RecreateMemoryTextureObjects();
  return ForEachImageOrigin([](ImageOrigin* origin) { return CreateImageTextures(origin, 0); });
}
