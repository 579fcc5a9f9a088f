#include "engine/graphics/images/image_reload.h"

#include <cstring>

#include "engine/core/base/handle_manager.h"
#include "engine/core/base/log.h"
#include "engine/graphics/images/image_load.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/images/image_source.h"
#include "engine/media/image/image_loader.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

// The pictures last decoded, and what they were decoded from.
struct Decoded {
  PixelImage color;
  PixelImage alpha;
  int loaded;  // the pictures hold the last decode (0 after a failure)
  const char* fileName;
  const void* data;
  int size;
  int mirror;

  void Release() {
    ReleasePixelImage(&color);
    ReleasePixelImage(&alpha);
    loaded = 0;
  }
};

// The pictures of a file source, decoded unless the previous file-source image had the
// same file with the same mirror flag. null when the file cannot be read.
Decoded* FilePictures(const ImageSource& source, Decoded* file) {
  const bool same =
      file->fileName != nullptr && std::strcmp(file->fileName, source.fileName) == 0 && file->mirror == source.mirror;
  if (!same) {
    file->Release();
    file->fileName = source.fileName;
    file->mirror = source.mirror;
    if (LoadPixelImageWithAlpha(source.fileName, nullptr, 0, 0, nullptr, 0, kAlphaFromCompanionFile, &file->color,
                                &file->alpha, source.mirror) >= 0) {
      file->loaded = 1;
    } else {
      LogPrintf("ファイル:%s がロードできませんでした", source.fileName);
    }
  }
  return file->loaded ? file : nullptr;
}

// The pictures of a memory source: decoded unless the previous memory-source image had
// the same data (pointer and size) with the same mirror flag.
Decoded* MemoryPictures(const ImageSource& source, Decoded* memory) {
  const bool same = memory->data == source.fileData && memory->size == source.fileSize && memory->data != nullptr &&
                    memory->mirror == source.mirror;
  if (!same) {
    memory->Release();
    memory->data = source.fileData;
    memory->size = source.fileSize;
    memory->mirror = source.mirror;
    const int alphaMode = source.alphaData != nullptr ? kAlphaFromMemory : kAlphaNone;
    if (LoadPixelImageWithAlpha(nullptr, source.fileData, static_cast<size_t>(source.fileSize), 1, source.alphaData,
                                static_cast<size_t>(source.alphaSize), alphaMode, &memory->color, &memory->alpha,
                                source.mirror) >= 0) {
      memory->loaded = 1;
    } else {
      LogWrite("メモリからの画像データのローができませんでした\n");
    }
  }
  return memory->loaded ? memory : nullptr;
}

bool HasPixels(const PixelImage& picture) { return picture.pixels != nullptr; }

}  // namespace

int ReloadAllImages() {
  LogWrite("グラフィックを復帰します\n");
  Decoded file = {};
  Decoded memory = {};
  HandleTypeRecord* type = GetHandleTypeRecord(kHandleTypeImage);
  if (type != nullptr && type->liveCount > 0) {
    for (int slot = type->lowestUsed; slot <= type->highestUsed; ++slot) {
      const HandleHeader* header = type->slots[slot];
      if (header == nullptr) continue;
      const int image = header->handle;
      const ImageRecord* record = GetImageRecord(image, 0);
      if (record == nullptr || record->source == nullptr) continue;
      const ImageSource& source = *record->source;
      const PixelImage* color = nullptr;
      const PixelImage* alpha = nullptr;
      if (source.fileName != nullptr) {
        const Decoded* pictures = FilePictures(source, &file);
        if (pictures == nullptr) continue;
        color = &pictures->color;
        alpha = HasPixels(pictures->alpha) ? &pictures->alpha : nullptr;
      } else if (source.fileData != nullptr) {
        const Decoded* pictures = MemoryPictures(source, &memory);
        if (pictures == nullptr) continue;
        color = &pictures->color;
        alpha = HasPixels(pictures->alpha) ? &pictures->alpha : nullptr;
      } else if (source.color != nullptr) {
        color = source.color;
        alpha = source.alpha;
      } else {
        continue;
      }
      CopyPixelImageAreaToImage(color, alpha, record->sourceX, record->sourceY, image, 1, 0);
    }
  }
  file.Release();
  memory.Release();
  LogWrite("グラフィックの復帰が完了しました\n");
  return 0;
}
