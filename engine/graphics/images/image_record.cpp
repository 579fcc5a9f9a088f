#include "engine/graphics/images/image_record.h"

#include "engine/core/base/mem_alloc.h"
#include "engine/core/system/screen_settings.h"
#include "engine/graphics/images/image_source.h"
#include "engine/graphics/images/image_storage.h"

namespace {

// Any non-null pointer tells a forwarder that the caller is a loader thread.
const int kLoaderContext = 1;

}  // namespace

const void* LoaderContextOf(int loaderFlag) { return loaderFlag ? &kLoaderContext : nullptr; }

int EndImageType() {
  if (GetHandleTypeRecord(kHandleTypeImage) == nullptr) return 0;
  HandleTypeTerminate(kHandleTypeImage);
  return 0;
}

int DeleteAllImages() {
  if (GetHandleTypeRecord(kHandleTypeImage) != nullptr) HandleDeleteAll(kHandleTypeImage, nullptr);
  return 0;
}

int AllocateImageHandle() { return HandleAdd(kHandleTypeImage, -1); }

int InitImageRecord(HandleHeader* header) {
  ImageRecord* record = reinterpret_cast<ImageRecord*>(header);
  record->movie = -1;
  record->tileEntryRoom = kImageRecordTileEntries;
  return 0;
}

void ReleaseImageOrigin(ImageOrigin* origin) {
  if (origin == nullptr || --origin->refCount > 0) return;
  if (origin->request.hardware) {
    ReleaseImageTextures(origin);
  } else if (IsMemImageValid(&origin->pixels)) {
    ReleaseMemImage(&origin->pixels);
  }
  MemFree(origin);
}

void ReleaseImageMovie(ImageRecord* record) {
  if (record->movie >= 0) DeleteHandle(record->movie);
  record->movie = -1;
}

int ReleaseImageRecord(HandleHeader* header) {
  ImageRecord* record = reinterpret_cast<ImageRecord*>(header);
  ReleaseImageMovie(record);
  if (IsMemImageValid(&record->softwareView)) ReleaseMemImage(&record->softwareView);

  ReleaseImageOrigin(record->origin);
  record->origin = nullptr;
  ReleaseImageSourceReference(record->source);
  record->source = nullptr;
  if (record->deletedFlag != nullptr) *record->deletedFlag = 1;
  return 0;
}

ImageRecord* GetImageRecord(int handle, int loaderFlag) {
  if (handle < 0 || HandleTypeOf(handle) != kHandleTypeImage) return nullptr;
  if (GetHandleTypeRecord(kHandleTypeImage) == nullptr) return nullptr;
  HandleHeader* header = HandleLookup(handle);
  if (header == nullptr) return nullptr;
  if (!loaderFlag && header->asyncLoadCount != 0) return nullptr;
  return reinterpret_cast<ImageRecord*>(header);
}

void DiscardFailedImage(int image) {
  if (HandleIsLoading(image) != 1) DeleteHandle(image);
}

int IsValidImage(int handle) { return GetImageRecord(handle, 0) != nullptr ? 1 : 0; }

int SetImageDeletedFlag(int handle, int* flag) {
  ImageRecord* record = GetImageRecord(handle, 0);
  if (record == nullptr) return -1;
  record->deletedFlag = flag;
  if (flag != nullptr) *flag = 0;
  return 0;
}

int GetImageSize(int handle, int* width, int* height) {
  int w = 0;
  int h = 0;
  if (IsSpecialScreen(handle)) {
    GetMainScreenSize(&w, &h);
  } else {
    const ImageRecord* record = GetImageRecord(handle, 1);
    if (record == nullptr) return -1;
    w = record->width;
    h = record->height;
  }
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
  return 0;
}

int GetImageBackingSize(int handle, int* width, int* height) {
  const ImageRecord* record = GetImageRecord(handle, 0);
  if (record == nullptr) return -1;
  int w = record->width;
  int h = record->height;
  if (IsImageInTextures(record) && record->origin->tileCount > 0) {
    w = record->origin->tiles[0].textureWidth;
    h = record->origin->tiles[0].textureHeight;
  }
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
  return 0;
}
