// Images made with explicit settings and no picture: blank render targets, the font
// cache's textures and other work images.
#include <cstring>

#include "engine/core/base/handle_manager.h"
#include "engine/graphics/device/draw_2d_wait.h"
#include "engine/graphics/device/graphics_load_job.h"
#include "engine/graphics/images/image_create_params.h"
#include "engine/graphics/images/image_load.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/images/image_storage.h"
#include "engine/graphics/state/graphics_state.h"

namespace {

// One creation, as asked for: the settings are a copy, so that a job sees the values of
// the moment of the request.
struct ImageCreation {
  ImageCreateParams params;
  int image;
  int width;
  int height;
  int passThrough;
  int alpha;
};

int CreateStorage(const ImageCreation& creation, int loaderFlag) {
  return CreateImageStorage(creation.params, creation.image, creation.width, creation.height, creation.passThrough,
                            creation.alpha, 0, 0, -1, loaderFlag);
}

int CreateStorageNow(const void* creation) { return CreateStorage(*static_cast<const ImageCreation*>(creation), 0); }

int PackImageCreation(unsigned char* area, int* offset, const void* arguments) {
  const ImageCreation* creation = static_cast<const ImageCreation*>(arguments);
  AsyncParamPutBytes(area, offset, &creation->params, static_cast<int>(sizeof creation->params));
  AsyncParamPutInt(area, offset, creation->image);
  AsyncParamPutInt(area, offset, creation->width);
  AsyncParamPutInt(area, offset, creation->height);
  AsyncParamPutInt(area, offset, creation->passThrough);
  AsyncParamPutInt(area, offset, creation->alpha);
  return 0;
}

// The loading worker's half: the storage made with the loader's device access, then the
// image's pending load ended; a failure takes the handle away.
int CreateImageJob(AsyncLoadJob* job) {
  const unsigned char* area = AsyncJobParams(job);
  int offset = 0;
  ImageCreation creation = {};
  int bytes = 0;
  const void* params = AsyncParamGetBytes(area, &offset, &bytes);
  const bool whole = bytes == static_cast<int>(sizeof creation.params);
  if (whole) std::memcpy(&creation.params, params, sizeof creation.params);
  creation.image = AsyncParamGetInt(area, &offset);
  creation.width = AsyncParamGetInt(area, &offset);
  creation.height = AsyncParamGetInt(area, &offset);
  creation.passThrough = AsyncParamGetInt(area, &offset);
  creation.alpha = AsyncParamGetInt(area, &offset);
  const int result = whole ? CreateStorage(creation, 1) : -1;
  HandleEndAsyncLoad(creation.image);
  if (result != 0) DeleteHandle(creation.image);
  return result;
}

}  // namespace

int CreateImageWithSettings(const ImageCreateParams& params, int width, int height, int passThrough, int async,
                            int loaderFlag) {
  if (!loaderFlag) WaitBeforeDrawing();
  ImageCreation creation = {params, AllocateImageHandle(), width, height, passThrough, params.alpha};
  return QueueOrRunHandleLoad(creation.image, async && !loaderFlag, CreateImageJob, PackImageCreation, CreateStorageNow,
                              &creation);
}

int CreateBlankImage(int width, int height, int alpha) {
  if (!IsGraphicsInitialised()) return -1;
  if (alpha && IsSoftwareRendering()) return -1;
  ImageCreateParams params;
  CaptureImageCreateSettings(&params);
  params.drawable = 1;
  params.drawableAlpha = alpha ? 1 : 0;
  return CreateImageWithSettings(params, width, height, 0, 0, 0);
}
