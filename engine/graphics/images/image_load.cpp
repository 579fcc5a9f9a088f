#include "engine/graphics/images/image_load.h"

#include <cstring>

#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/files/full_path.h"
#include "engine/core/files/stream_functions.h"
#include "engine/graphics/device/draw_2d_wait.h"
#include "engine/graphics/device/graphics_load_job.h"
#include "engine/graphics/images/image_create_params.h"
#include "engine/graphics/images/image_movie.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/images/image_source.h"
#include "engine/graphics/images/image_storage.h"
#include "engine/graphics/images/pixel_transfer.h"
#include "engine/graphics/state/graphics_state.h"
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
    DiscardFailedImage(image);
    return -1;
  }
  const bool hasAlpha = PictureUsable(alpha);
  if (hasAlpha && (alpha->width != color->width || alpha->height != color->height)) {
    DiscardFailedImage(image);
    return -1;
  }
  if (!loaderFlag) WaitBeforeDrawing();
  const int alphaFlag = hasAlpha || color->format.alphaWidth > 0 ? 1 : 0;
  const int palette = color->format.pixelBytes == 1 && !alphaFlag ? 1 : 0;
  const int mipLevels = color->mipCount > 0 ? color->mipCount : -1;
  if (CreateImageStorage(params, image, color->width, color->height, 0, alphaFlag, palette, 0, mipLevels, loaderFlag) !=
      0) {
    return -1;  // the handle is gone, or left to its job
  }
  if (CopyPixelImageAreaToImage(color, hasAlpha ? alpha : nullptr, 0, 0, image, 1, loaderFlag) != 0) {
    DiscardFailedImage(image);
    return -1;
  }
  return 0;
}

namespace {

// One picture load into an image, as captured when it was asked for: a file (by its full
// path) or a file image in memory with an optional second one for the alpha channel.
struct PictureLoad {
  ImageCreateParams create;
  ImageLoadParams read;
  int image;
  int reuse;  // 1: the image exists and keeps its size; 0: it is new and gets storage
  const char* path;
  const void* data;
  int size;
  const void* alphaData;
  int alphaSize;
  int mirror;
};

// Whether a file begins as a still picture does (PNG, JPEG, BMP, DDS). Such a file that its
// reader refused is a damaged picture, not a movie: handing it to the movie engines would
// only have a media framework guess at it (under Wine, GStreamer has crashed on a PNG cut
// short).
bool StartsAsStillPicture(const char* path) {
  const StreamFunctions* files = GetStreamFunctions();
  const FileValue file = files->open(path, 0, 0, 0);
  if (file == 0) return false;
  unsigned char head[8] = {};
  const size_t got = files->read(head, 1, sizeof head, file);
  files->close(file);
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (got >= 8 && std::memcmp(head, kPng, 8) == 0) return true;
  if (got >= 4 && std::memcmp(head, "DDS ", 4) == 0) return true;
  if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return true;
  return got >= 2 && head[0] == 'B' && head[1] == 'M';
}

// The load itself. 0, or -1 with the reason logged; a new image is not deleted here
// (the caller does, after a job has ended the image's pending load).
int RunPictureLoad(const PictureLoad& load, int loaderFlag) {
  const bool withAlpha = load.alphaData != nullptr && load.alphaSize > 0;
  const int alphaMode = load.path != nullptr ? kAlphaFromCompanionFile : withAlpha ? kAlphaFromMemory : kAlphaNone;
  PixelImage color = {};
  PixelImage alpha = {};
  if (LoadPixelImageWithAlphaParams(&load.read, load.path, load.data, static_cast<size_t>(load.size),
                                    load.path == nullptr ? 1 : 0, withAlpha ? load.alphaData : nullptr,
                                    withAlpha ? static_cast<size_t>(load.alphaSize) : 0, alphaMode, &color, &alpha,
                                    load.mirror) < 0) {
    if (load.path == nullptr) {
      LogWrite("メモリからの画像データのロードに失敗しました\n");
    } else {
      char full[kFullPathCapacity];
      if (ToFullPath(load.path, full, sizeof full, nullptr) != 0) return -1;
      if (load.reuse == 0 && FileExists(load.path)) {
        if (!StartsAsStillPicture(load.path)) return CreateMovieImage(load.create, load.image, load.path, loaderFlag);
        LogPrintf("右記のグラフィックファイルのロードに失敗しました：%s ", full);
        return -1;
      }
      LogPrintf("画像ファイル %s がありません", full);
    }
    return -1;
  }
  int result = -1;
  const bool alphaUsable = PictureUsable(&alpha);
  if (load.reuse != 0) {
    const ImageRecord* record = GetImageRecord(load.image, loaderFlag);
    const bool fits = record != nullptr && record->width == color.width && record->height == color.height &&
                      (!alphaUsable || (alpha.width == color.width && alpha.height == color.height));
    if (fits)
      result = CopyPixelImageAreaToImage(&color, alphaUsable ? &alpha : nullptr, 0, 0, load.image, 1, loaderFlag);
  } else {
    result = BuildImageFromPixelImages(load.create, load.image, &color, &alpha, loaderFlag);
  }
  if (result == 0) {
    RecordImageSource(load.image, load.path, load.path == nullptr ? load.data : nullptr, load.size,
                      withAlpha ? load.alphaData : nullptr, withAlpha ? load.alphaSize : 0, nullptr, nullptr,
                      load.mirror, 0);
  }
  ReleasePixelImage(&color);
  ReleasePixelImage(&alpha);
  return result;
}

int RunPictureLoadNow(const void* load) { return RunPictureLoad(*static_cast<const PictureLoad*>(load), 0); }

int PackPictureLoad(unsigned char* area, int* offset, const void* arguments) {
  const PictureLoad* load = static_cast<const PictureLoad*>(arguments);
  AsyncParamPutBytes(area, offset, &load->create, static_cast<int>(sizeof load->create));
  AsyncParamPutBytes(area, offset, &load->read, static_cast<int>(sizeof load->read));
  AsyncParamPutInt(area, offset, load->image);
  AsyncParamPutInt(area, offset, load->mirror);
  if (AsyncParamPutText(area, offset, load->path) != 0) return -1;
  if (AsyncParamPutBytes(area, offset, load->data, load->path == nullptr ? load->size : 0) != 0) return -1;
  return AsyncParamPutBytes(area, offset, load->alphaData, load->alphaData != nullptr ? load->alphaSize : 0);
}

int LoadPictureJob(AsyncLoadJob* job) {
  const unsigned char* area = AsyncJobParams(job);
  int offset = 0;
  PictureLoad load = {};
  int bytes = 0;
  const void* create = AsyncParamGetBytes(area, &offset, &bytes);
  if (bytes == static_cast<int>(sizeof load.create)) std::memcpy(&load.create, create, sizeof load.create);
  const void* read = AsyncParamGetBytes(area, &offset, &bytes);
  if (bytes == static_cast<int>(sizeof load.read)) std::memcpy(&load.read, read, sizeof load.read);
  load.image = AsyncParamGetInt(area, &offset);
  load.mirror = AsyncParamGetInt(area, &offset);
  load.path = AsyncParamGetText(area, &offset);
  load.data = AsyncParamGetBytes(area, &offset, &load.size);
  if (load.size == 0) load.data = nullptr;
  load.alphaData = AsyncParamGetBytes(area, &offset, &load.alphaSize);
  if (load.alphaSize == 0) load.alphaData = nullptr;
  const int result = RunPictureLoad(load, 1);
  HandleEndAsyncLoad(load.image);
  if (result != 0) DeleteHandle(load.image);
  return result;
}

// A new image for the load: filled by a loading job when asynchronous loading is on and
// the load fits a job, else at once. The handle, or -1 (no handle is left behind).
int LoadIntoNewImage(PictureLoad* load) {
  CaptureImageCreateSettings(&load->create);
  CaptureImageLoadSettings(&load->read);
  load->reuse = 0;
  WaitBeforeDrawing();
  load->image = AllocateImageHandle();
  return QueueOrRunHandleLoad(load->image, IsAsyncLoadOn(), LoadPictureJob, PackPictureLoad, RunPictureLoadNow, load);
}

}  // namespace

int LoadImageFile(const char* fileName, int) {
  if (fileName == nullptr || !IsGraphicsInitialised()) return -1;
  char path[kFullPathCapacity];
  if (ResolveLoadPath(fileName, path, sizeof path) != 0) return -1;
  PictureLoad load = {};
  load.path = path;
  return LoadIntoNewImage(&load);
}

int LoadImageFromMemory(const void* data, int size, const void* alphaData, int alphaSize, int mirror, int reuse) {
  if (data == nullptr || size <= 0 || !IsGraphicsInitialised()) return -1;
  PictureLoad load = {};
  load.data = data;
  load.size = size;
  load.alphaData = alphaData != nullptr && alphaSize > 0 ? alphaData : nullptr;
  load.alphaSize = load.alphaData != nullptr ? alphaSize : 0;
  load.mirror = mirror;
  if (reuse == 0) return LoadIntoNewImage(&load);
  // Into an existing image, which must be loaded already: always at once.
  WaitBeforeDrawing();
  if (GetImageRecord(reuse, 0) == nullptr) return -1;
  CaptureImageCreateSettings(&load.create);
  CaptureImageLoadSettings(&load.read);
  load.reuse = 1;
  load.image = reuse;
  return RunPictureLoad(load, 0) == 0 ? 0 : -1;
}

int LoadImageFromPixelImage(const PixelImage* picture) {
  if (!PictureUsable(picture) || !IsGraphicsInitialised()) return -1;
  ImageCreateParams params;
  CaptureImageCreateSettings(&params);
  WaitBeforeDrawing();
  const int image = AllocateImageHandle();
  if (image < 0 || BuildImageFromPixelImages(params, image, picture, nullptr, 0) != 0) return -1;
  if (RecordImageSource(image, nullptr, nullptr, 0, nullptr, 0, picture, nullptr, 0, 0) != 0) {
    LogWrite("グラフィックの復帰用の画像を保存できませんでした\n");
  }
  return image;
}
