#include "engine/graphics/images/soft_image.h"

#include "engine/core/base/log.h"
#include "engine/graphics/images/image_load.h"

namespace {

const int kMaxSoftImages = 8192;

SoftImageRecord* Lookup(int handle) {
  if (handle < 0 || HandleTypeOf(handle) != kHandleTypeSoftImage) return nullptr;
  return reinterpret_cast<SoftImageRecord*>(HandleLookup(handle));
}

}  // namespace

int RegisterSoftImageType() {
  if (GetHandleTypeRecord(kHandleTypeSoftImage) != nullptr) return -1;
  return HandleTypeInit(kHandleTypeSoftImage, sizeof(SoftImageRecord), kMaxSoftImages, nullptr, ReleaseSoftImageRecord,
                        "ソフトイメージ");
}

int UnregisterSoftImageType() {
  if (GetHandleTypeRecord(kHandleTypeSoftImage) == nullptr) return -1;
  return HandleTypeTerminate(kHandleTypeSoftImage);
}

int DeleteAllSoftImages() { return HandleDeleteAll(kHandleTypeSoftImage, nullptr); }

int ReleaseSoftImageRecord(HandleHeader* record) {
  ReleasePixelImage(&reinterpret_cast<SoftImageRecord*>(record)->picture);
  return 0;
}

int CreateSoftImage(int width, int height) {
  if (width <= 0 || height <= 0) {
    LogPrintf("ソフトイメージの大きさが正しくありません %d x %d", width, height);
    return -1;
  }
  const int handle = HandleAdd(kHandleTypeSoftImage, -1);
  if (handle < 0) return -1;
  SoftImageRecord* record = Lookup(handle);
  if (CreateXrgb8PixelImage(width, height, &record->picture) != 0) {
    LogPrintf("ソフトイメージ用のメモリの確保に失敗しました %d x %d", width, height);
    DeleteHandle(handle);
    return -1;
  }
  return handle;
}

int PutSoftImagePixel(int handle, int x, int y, int red, int green, int blue, int alpha) {
  SoftImageRecord* record = Lookup(handle);
  if (record == nullptr) return -1;
  return SetPixelImagePixel(&record->picture, x, y, red, green, blue, alpha);
}

int FreeSoftImage(int handle) {
  if (Lookup(handle) == nullptr) return -1;
  return DeleteHandle(handle);
}

const PixelImage* GetSoftImagePicture(int handle) {
  const SoftImageRecord* record = Lookup(handle);
  return record != nullptr ? &record->picture : nullptr;
}

int ConvertSoftImageToImage(int handle) {
  const SoftImageRecord* record = Lookup(handle);
  if (record == nullptr) return -1;
  const int image = LoadImageFromPixelImage(&record->picture);
  if (image < 0) {
    LogWrite("ソフトイメージからグラフィックを作成できません\n");
    return -1;
  }
  return image;
}
