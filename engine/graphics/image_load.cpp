#include "engine/graphics/image_load.h"

#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/files/full_path.h"
#include "engine/core/files/stream_functions.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/image_create_params.h"
#include "engine/graphics/image_record.h"
#include "engine/graphics/image_source.h"
#include "engine/graphics/image_storage.h"
#include "engine/graphics/pixel_transfer.h"
#include "engine/media/image/image_loader.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

// The source header, then its data, in one allocation.
ImageSource* NewSource(size_t dataBytes, const char* failure) {
  ImageSource* source = static_cast<ImageSource*>(MemAllocZero(sizeof(ImageSource) + dataBytes, __FILE__, __LINE__));
  if (source == nullptr) LogWrite(failure);
  return source;
}

size_t PictureBytes(const PixelImage* picture) {
  return picture != nullptr && picture->pixels != nullptr
             ? sizeof(PixelImage) + static_cast<size_t>(picture->pitch) * static_cast<size_t>(picture->height)
             : 0;
}

// Copies the picture record and its rows to `at`; the copy's pixels follow its record.
PixelImage* CopyPicture(const PixelImage* picture, uint8_t* at) {
  PixelImage* copy = reinterpret_cast<PixelImage*>(at);
  *copy = *picture;
  copy->pixels = at + sizeof(PixelImage);
  std::memcpy(copy->pixels, picture->pixels, static_cast<size_t>(picture->pitch) * picture->height);
  copy->mipCount = 1;
  return copy;
}

bool FileExists(const char* fileName) {
  const StreamFunctions* files = GetStreamFunctions();
  const FileValue file = files->open(fileName, 0, 0, 0);
  if (file == 0) return false;
  files->close(file);
  return true;
}

bool PictureUsable(const PixelImage* picture) {
  return picture != nullptr && picture->pixels != nullptr && picture->width > 0 && picture->height > 0;
}

}  // namespace

int RecordImageSource(int image, const char* fileName, const void* data, int size, const void* alphaData, int alphaSize,
                      const PixelImage* color, const PixelImage* alpha, int mirror, int parent) {
  ImageRecord* record = GetImageRecord(image, 1);
  if (record == nullptr) return -1;
  const ImageRecord* parentRecord = parent != 0 ? GetImageRecord(parent, 1) : nullptr;
  ReleaseImageSourceReference(record->source);
  record->source = nullptr;
  if (parentRecord != nullptr) {
    record->source = parentRecord->source;
    AddImageSourceReference(record->source);
    return 0;
  }
  ImageSource* source = nullptr;
  if (fileName != nullptr) {
    char path[kFullPathCapacity];
    if (ToFullPath(fileName, path, sizeof path, nullptr) != 0) return -1;
    const size_t length = std::strlen(path) + 1;
    source = NewSource(length, "転送する画像ファイルのファイル名を保存するメモリ領域の確保に失敗しました\n");
    if (source == nullptr) return -1;
    source->fileName = reinterpret_cast<char*>(source + 1);
    std::memcpy(source->fileName, path, length);
  } else if (data != nullptr && size > 0) {
    const size_t alphaBytes = alphaData != nullptr && alphaSize > 0 ? static_cast<size_t>(alphaSize) : 0;
    source = NewSource(static_cast<size_t>(size) + alphaBytes,
                       "転送する画像データを保存するメモリ領域の確保に失敗しました\n");
    if (source == nullptr) return -1;
    uint8_t* at = reinterpret_cast<uint8_t*>(source + 1);
    source->fileData = at;
    source->fileSize = size;
    std::memcpy(at, data, static_cast<size_t>(size));
    if (alphaBytes > 0) {
      source->alphaData = at + size;
      source->alphaSize = alphaSize;
      std::memcpy(source->alphaData, alphaData, alphaBytes);
    }
  } else if (PictureUsable(color)) {
    source = NewSource(PictureBytes(color) + PictureBytes(alpha),
                       "転送する基本イメージを保存するメモリ領域の確保に失敗しました\n");
    if (source == nullptr) return -1;
    uint8_t* at = reinterpret_cast<uint8_t*>(source + 1);
    source->color = CopyPicture(color, at);
    if (PictureBytes(alpha) > 0) source->alpha = CopyPicture(alpha, at + PictureBytes(color));
  } else {
    return 0;
  }
  source->mirror = mirror;
  source->refCount = 1;
  record->source = source;
  return 0;
}

int CopyPixelImageAreaToImage(const PixelImage* color, const PixelImage* alpha, int x, int y, int image, int colorKey,
                              int loaderFlag) {
  if (!IsGraphicsInitialised()) return -1;
  ImageRecord* record = GetImageRecord(image, 1);
  if (record == nullptr) return -1;
  record->sourceX = x;
  record->sourceY = y;
  const int rect[4] = {x, y, x + record->width, y + record->height};
  const int blendImage = record->origin != nullptr ? record->origin->request.blendImage : 0;
  return TransferPixelImageToImage(image, nullptr, nullptr, nullptr, rect, 0, 0, 0, color, alpha, blendImage, colorKey,
                                   0, loaderFlag);
}

int BuildImageFromPixelImages(const ImageCreateParams& params, int image, const PixelImage* color,
                              const PixelImage* alpha, int loaderFlag) {
  if (!IsGraphicsInitialised() || !PictureUsable(color)) {
    DeleteHandle(image);
    return -1;
  }
  const bool hasAlpha = PictureUsable(alpha);
  if (hasAlpha && (alpha->width != color->width || alpha->height != color->height)) {
    DeleteHandle(image);
    return -1;
  }
  const int alphaFlag = hasAlpha || color->format.alphaWidth > 0 ? 1 : 0;
  const int palette = color->format.pixelBytes == 1 && !alphaFlag ? 1 : 0;
  const int mipLevels = color->mipCount > 0 ? color->mipCount : -1;
  if (CreateImageStorage(params, image, color->width, color->height, 0, alphaFlag, palette, 0, mipLevels, loaderFlag) !=
      0) {
    return -1;  // the handle is gone
  }
  if (CopyPixelImageAreaToImage(color, hasAlpha ? alpha : nullptr, 0, 0, image, 1, loaderFlag) != 0) {
    DeleteHandle(image);
    return -1;
  }
  return 0;
}

int LoadImageFile(const char* fileName, int) {
  if (fileName == nullptr || !IsGraphicsInitialised()) return -1;
  char path[kFullPathCapacity];
  if (ToFullPath(fileName, path, sizeof path, nullptr) != 0) return -1;
  PixelImage color = {};
  PixelImage alpha = {};
  if (LoadPixelImageWithAlpha(fileName, nullptr, 0, 0, nullptr, 0, kAlphaFromCompanionFile, &color, &alpha, 0) < 0) {
    if (FileExists(fileName)) {
      LogPrintf("画像ファイル %s はどの画像形式でもなく、動画としては読めません", path);
    } else {
      LogPrintf("画像ファイル %s がありません", path);
    }
    return -1;
  }
  ImageCreateParams params;
  CaptureImageCreateSettings(&params);
  int image = AllocateImageHandle();
  if (image >= 0 && BuildImageFromPixelImages(params, image, &color, &alpha, 0) != 0) image = -1;
  if (image >= 0) RecordImageSource(image, fileName, nullptr, 0, nullptr, 0, nullptr, nullptr, 0, 0);
  ReleasePixelImage(&color);
  ReleasePixelImage(&alpha);
  return image;
}

int LoadImageFromMemory(const void* data, int size, const void* alphaData, int alphaSize, int mirror, int reuse) {
  if (data == nullptr || size <= 0 || !IsGraphicsInitialised()) return -1;
  if (reuse != 0 && GetImageRecord(reuse, 0) == nullptr) return -1;
  const bool withAlpha = alphaData != nullptr && alphaSize > 0;
  PixelImage color = {};
  PixelImage alpha = {};
  if (LoadPixelImageWithAlpha(nullptr, data, static_cast<size_t>(size), 1, withAlpha ? alphaData : nullptr,
                              withAlpha ? static_cast<size_t>(alphaSize) : 0, withAlpha ? kAlphaFromMemory : kAlphaNone,
                              &color, &alpha, mirror) < 0) {
    LogWrite("メモリからの画像データのロードに失敗しました\n");
    return -1;
  }
  int result = -1;
  if (reuse != 0) {
    const ImageRecord* record = GetImageRecord(reuse, 0);
    const bool fits = record != nullptr && record->width == color.width && record->height == color.height &&
                      (!PictureUsable(&alpha) || (alpha.width == color.width && alpha.height == color.height));
    if (fits && CopyPixelImageAreaToImage(&color, PictureUsable(&alpha) ? &alpha : nullptr, 0, 0, reuse, 1, 0) == 0) {
      result = 0;
    }
  } else {
    ImageCreateParams params;
    CaptureImageCreateSettings(&params);
    const int image = AllocateImageHandle();
    if (image >= 0 && BuildImageFromPixelImages(params, image, &color, &alpha, 0) == 0) result = image;
  }
  const int recorded = result == 0 ? reuse : result;
  if (result >= 0) {
    RecordImageSource(recorded, nullptr, data, size, withAlpha ? alphaData : nullptr, withAlpha ? alphaSize : 0,
                      nullptr, nullptr, mirror, 0);
  }
  ReleasePixelImage(&color);
  ReleasePixelImage(&alpha);
  return result;
}

int LoadImageFromPixelImage(const PixelImage* picture) {
  if (!PictureUsable(picture) || !IsGraphicsInitialised()) return -1;
  ImageCreateParams params;
  CaptureImageCreateSettings(&params);
  const int image = AllocateImageHandle();
  if (image < 0 || BuildImageFromPixelImages(params, image, picture, nullptr, 0) != 0) return -1;
  if (RecordImageSource(image, nullptr, nullptr, 0, nullptr, 0, picture, nullptr, 0, 0) != 0) {
    LogWrite("グラフィックの復帰用の画像を保存できませんでした\n");
  }
  return image;
}

int CreateBlankImage(int width, int height, int alpha) {
  if (!IsGraphicsInitialised()) return -1;
  if (alpha && IsSoftwareRendering()) return -1;
  ImageCreateParams params;
  CaptureImageCreateSettings(&params);
  params.drawable = 1;
  params.drawableAlpha = alpha ? 1 : 0;
  const int image = AllocateImageHandle();
  if (image < 0) return -1;
  if (CreateImageStorage(params, image, width, height, 0, alpha ? 1 : 0, 0, 0, -1, 0) != 0) return -1;
  return image;
}
