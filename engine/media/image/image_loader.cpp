#include "engine/media/image/image_loader.h"

#include <cstring>

#include "engine/core/base/string_functions.h"
#include "engine/media/image/bmp_reader.h"
#include "engine/media/image/dds_reader.h"
#include "engine/media/image/jpeg_reader.h"
#include "engine/media/image/png_reader.h"
#include "engine/media/image/raw_bgra_reader.h"
#include "engine/media/image/tga_reader.h"
#include "engine/media/pixel/image_transform.h"
#include "engine/media/pixel/pixel_convert.h"

namespace {

typedef int (*ImageReader)(StreamData* stream, PixelImage* image);

const ImageReader kReaders[] = {LoadBmpImage, LoadJpegImage, LoadPngImage, LoadBgraImage, LoadTgaImage, LoadDdsImage};

// Alpha file names live in a buffer of this size, terminator included.
constexpr size_t kAlphaNameSize = 260;

}  // namespace

void CaptureImageLoadSettings(ImageLoadParams* params) {
  params->files = *GetStreamFunctions();
  params->fileOps = *GetFileStreamOps();
  params->memoryOps = *GetMemStreamOps();
}

int LoadPixelImageFromStream(const ImageLoadParams*, StreamData* stream, PixelImage* image) {
  std::memset(image, 0, sizeof(*image));
  for (ImageReader reader : kReaders) {
    stream->ops.seek(stream->data, 0, 0);
    std::memset(image, 0, sizeof(*image));
    if (reader(stream, image) == 0) return 0;
  }
  std::memset(image, 0, sizeof(*image));
  return -1;
}

int LoadPixelImageWithParams(const ImageLoadParams* params, const char* fileName, const void* memory, size_t memorySize,
                             int fromMemory, int mirror, PixelImage* image) {
  std::memset(image, 0, sizeof(*image));
  StreamData stream;
  FileValue file = 0;
  if (fromMemory) {
    MemoryStream* memoryStream = OpenMemoryStream(memory, memorySize);
    if (memoryStream == nullptr) return -1;
    stream.ops = params->memoryOps;
    stream.data = memoryStream;
  } else {
    if (fileName == nullptr) return -1;
    file = params->files.open(fileName, 0, 1, 0);
    if (file == 0) return -1;
    stream.ops = params->fileOps;
    stream.data = reinterpret_cast<void*>(file);
  }

  PixelImage work;
  int result = LoadPixelImageFromStream(params, &stream, &work);
  if (fromMemory) {
    stream.ops.close(stream.data);
  } else {
    params->files.close(file);
  }
  if (result != 0) return -1;
  if (mirror == 1) {
    if (DecompressDxtPixelImage(&work) != 0 || MirrorPixelImage(&work) != 0) {
      ReleasePixelImage(&work);
      return -1;
    }
  }
  *image = work;
  return 0;
}

int LoadPixelImage(const char* fileName, const void* memory, size_t memorySize, int fromMemory, PixelImage* image,
                   int mirror) {
  ImageLoadParams params;
  CaptureImageLoadSettings(&params);
  return LoadPixelImageWithParams(&params, fileName, memory, memorySize, fromMemory, mirror, image);
}

int LoadPixelImageWithAlphaParams(const ImageLoadParams* params, const char* fileName, const void* memory,
                                  size_t memorySize, int fromMemory, const void* alphaMemory, size_t alphaMemorySize,
                                  int alphaMode, PixelImage* image, PixelImage* alphaImage, int mirror) {
  std::memset(alphaImage, 0, sizeof(*alphaImage));
  if (LoadPixelImageWithParams(params, fileName, memory, memorySize, fromMemory, mirror, image) != 0) return -1;
  if (alphaMode == kAlphaFromMemory) {
    return LoadPixelImageWithParams(params, nullptr, alphaMemory, alphaMemorySize, 1, mirror, alphaImage) == 0 ? 0 : 1;
  }
  if (alphaMode == kAlphaFromCompanionFile) {
    char alphaName[kAlphaNameSize];
    if (fileName == nullptr || MakeAlphaFileName(alphaName, sizeof(alphaName), fileName) != 0) return 1;
    return LoadPixelImageWithParams(params, alphaName, nullptr, 0, 0, mirror, alphaImage) == 0 ? 0 : 1;
  }
  return 1;
}

int LoadPixelImageWithAlpha(const char* fileName, const void* memory, size_t memorySize, int fromMemory,
                            const void* alphaMemory, size_t alphaMemorySize, int alphaMode, PixelImage* image,
                            PixelImage* alphaImage, int mirror) {
  ImageLoadParams params;
  CaptureImageLoadSettings(&params);
  return LoadPixelImageWithAlphaParams(&params, fileName, memory, memorySize, fromMemory, alphaMemory, alphaMemorySize,
                                       alphaMode, image, alphaImage, mirror);
}

int MakeAlphaFileName(char* destination, size_t capacity, const char* fileName) {
  const int charSet = GetCharSet();
  const size_t length = std::strlen(fileName);
  size_t dot = length;  // where "_a" goes
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(fileName[i]);
    if (IsDoubleByteLead(c, charSet) && i + 1 < length) {
      ++i;
    } else if (c == '.') {
      dot = i;
    }
  }
  if (capacity == 0) return -1;
  if (length + 3 > capacity) {
    destination[0] = '\0';
    return -1;
  }
  std::memcpy(destination, fileName, dot);
  std::memcpy(destination + dot, "_a", 2);
  std::memcpy(destination + dot + 2, fileName + dot, length - dot + 1);
  return 0;
}
