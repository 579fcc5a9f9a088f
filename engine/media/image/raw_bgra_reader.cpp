#include "engine/media/image/raw_bgra_reader.h"

#include <cstring>

#include "engine/core/base/mem_alloc.h"
#include "engine/media/image/image_loader_stream.h"

namespace {

const char kBgra[] = "ＢＧＲＡ";

}  // namespace

int LoadBgraImage(StreamData* stream, PixelImage* image) {
  uint8_t header[16];
  if (!StreamSeekTo(stream, 0) || !StreamReadExact(stream, header, sizeof(header))) return -1;
  if (std::memcmp(header, "BGRA", 4) != 0) return -1;
  const uint32_t depth = LoadLe32(header + 4);
  if (depth != 0x08080808 && depth != 0x10101010) return -1;
  const int32_t width = LoadLe32Signed(header + 8);
  const int32_t height = LoadLe32Signed(header + 12);
  if (width <= 0 || height <= 0 || width > kMaxPixelImageSide || height > kMaxPixelImageSide) {
    return RefuseImageFile(kBgra, "画像の大きさが不正です");
  }
  const bool wide = depth == 0x10101010;
  const int64_t rowBytes = static_cast<int64_t>(width) * 4;
  const int64_t storedRowBytes = wide ? rowBytes * 2 : rowBytes;
  const int64_t remaining = MeasureStreamRemaining(stream);
  if (remaining < storedRowBytes * height) return RefuseImageFile(kBgra, "画像データが途中で切れています");

  uint8_t* pixels = AllocImageBuffer(rowBytes * height, "raw_bgra_reader", __LINE__);
  if (pixels == nullptr) return RefuseImageFile(kBgra, "メモリの確保に失敗しました");
  bool ok = true;
  if (!wide) {
    ok = StreamReadExact(stream, pixels, static_cast<size_t>(rowBytes * height));
  } else {
    uint8_t* row = AllocImageBuffer(storedRowBytes, "raw_bgra_reader", __LINE__);
    ok = row != nullptr;
    for (int32_t y = 0; ok && y < height; ++y) {
      ok = StreamReadExact(stream, row, static_cast<size_t>(storedRowBytes));
      uint8_t* d = pixels + y * rowBytes;
      for (int64_t i = 0; ok && i < rowBytes; ++i) d[i] = row[i * 2 + 1];  // high byte of each channel
    }
    MemFree(row);
  }
  if (!ok) {
    MemFree(pixels);
    return RefuseImageFile(kBgra, "画像データを読めません");
  }
  InitArgb8ColorFormat(&image->format);
  image->width = width;
  image->height = height;
  image->pitch = static_cast<int32_t>(rowBytes);
  image->pixels = pixels;
  return 0;
}
