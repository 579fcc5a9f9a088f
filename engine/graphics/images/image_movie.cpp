#include "engine/graphics/images/image_movie.h"

#include "engine/core/base/handle_manager.h"
#include "engine/core/base/log.h"
#include "engine/core/files/full_path.h"
#include "engine/core/system/screen_settings.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/images/image_storage.h"
#include "engine/graphics/images/pixel_transfer.h"
#include "engine/graphics/state/direct3d_values.h"
#include "engine/media/movie/movie.h"

int CreateMovieImage(const ImageCreateParams& request, int image, const char* fileName, int loaderFlag) {
  int width = 0;
  int height = 0;
  const int movie = OpenMovie(fileName, &width, &height, loaderFlag);
  char full[kFullPathCapacity];
  if (ToFullPath(fileName, full, sizeof full, nullptr) != 0) full[0] = '\0';
  if (movie < 0) {
    LogPrintf("右記のグラフィックファイルのロードに失敗しました：%s ", full);
    return -1;
  }
  // Frames are opaque and replaced many times a second: kept in the screen's depth, in
  // the default pool, where the device writes them.
  ImageCreateParams params = request;
  const int depth = GetScreenColorDepth();
  params.colorBits = depth != 0 ? depth : 16;
  params.bitsPerChannel = 0;
  params.alphaTest = 0;
  params.managedPool = 0;
  params.drawable = 1;
  if (CreateImageStorage(params, image, width, height, 0, 0, 0, 0, -1, loaderFlag) != 0) {
    LogPrintf("右記のグラフィックファイルの格納用グラフィック領域の作成に失敗しました：%s", full);
    DeleteHandle(movie);
    return -1;
  }
  ImageRecord* record = GetImageRecord(image, loaderFlag);
  if (record == nullptr) {
    DeleteHandle(movie);
    return -1;
  }
  record->movie = movie;
  SetMovieFrameCallback(movie, UpdateImageFromMovieFrame, image);
  return 0;
}

int UpdateImageFromMovieFrame(MovieRecord* movie, int image) {
  const ImageRecord* record = GetImageRecord(image, 0);
  if (record == nullptr || record->origin == nullptr) return -1;
  // On the device a YUV surface is converted and stretched by the device into the first
  // tile, which a movie image of a size the device takes whole is.
  const ImageOrigin* origin = record->origin;
  const bool oneTile = IsImageInTextures(record) && origin->tileCount == 1 && origin->tiles[0].surface != nullptr;
  void* surface = nullptr;
  const int taken = TakeMovieFrame(movie, oneTile ? &surface : nullptr);
  if (taken == 2) {
    const DeviceRect whole = {0, 0, record->width, record->height};
    if (DeviceStretchRect(surface, nullptr, origin->tiles[0].surface, &whole, kTexfLinear) >= 0) return 0;
    // A device that cannot convert the surface gets the picture.
    if (TakeMovieFrame(movie, nullptr) != 1) return -1;
  } else if (taken != 1) {
    return 0;
  }
  if (movie->frameImage == nullptr) return 0;
  return TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, movie->frameImage, nullptr, 0, 0,
                                   0, 0);
}

void ReleaseMovieImagesDeviceResources() {
  HandleTypeRecord* type = GetHandleTypeRecord(kHandleTypeImage);
  if (type == nullptr || type->liveCount == 0) return;
  for (int slot = type->lowestUsed; slot <= type->highestUsed; ++slot) {
    const HandleHeader* header = type->slots[slot];
    if (header != nullptr && reinterpret_cast<const ImageRecord*>(header)->movie >= 0) {
      ReleaseMovieImage(reinterpret_cast<const ImageRecord*>(header)->movie);
    }
  }
}
