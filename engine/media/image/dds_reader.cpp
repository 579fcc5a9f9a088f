#include "engine/media/image/dds_reader.h"

#include <cstring>

#include "engine/core/base/mem_alloc.h"
#include "engine/media/image/image_loader_stream.h"

namespace {

const char kDds[] = "ＤＤＳ";

constexpr uint32_t kFlagPitch = 0x8;
constexpr uint32_t kFlagMipMapCount = 0x20000;
constexpr uint32_t kPixelFourCc = 0x4;
constexpr uint32_t kPixelRgb = 0x40;
constexpr uint32_t kCapsComplex = 0x8;
constexpr uint32_t kCapsMipMap = 0x400000;
constexpr uint32_t kMaxMipLevels = 32;

struct D3dFormat {
  uint32_t number;
  int bits;
  uint32_t red, green, blue, alpha;
};

const D3dFormat kD3dFormats[] = {
    {20, 24, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
    {21, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
    {22, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
    {23, 16, 0xF800, 0x07E0, 0x001F, 0},
    {24, 16, 0x7C00, 0x03E0, 0x001F, 0},
    {25, 16, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {26, 16, 0x0F00, 0x00F0, 0x000F, 0xF000},
    {27, 8, 0xE0, 0x1C, 0x03, 0},
    {29, 16, 0xE0, 0x1C, 0x03, 0xFF00},
    {30, 16, 0x0F00, 0x00F0, 0x000F, 0},
    {31, 32, 0x000003FF, 0x000FFC00, 0x3FF00000, 0xC0000000},
    {32, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
    {33, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0},
    {35, 32, 0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
};

const D3dFormat* FindD3dFormat(uint32_t number) {
  for (const D3dFormat& f : kD3dFormats) {
    if (f.number == number) return &f;
  }
  return nullptr;
}

uint32_t FourCc(const char* text) { return LoadLe32(reinterpret_cast<const uint8_t*>(text)); }

}  // namespace

int LoadDdsImage(StreamData* stream, PixelImage* image) {
  uint8_t magic[4];
  if (!StreamSeekTo(stream, 0) || !StreamReadExact(stream, magic, sizeof(magic))) return -1;
  if (std::memcmp(magic, "DDS", 3) != 0) return -1;
  uint8_t h[124];
  if (!StreamReadExact(stream, h, sizeof(h))) return RefuseImageFile(kDds, "ヘッダが途中で切れています");
  // Offsets below are those of the file minus the 4 bytes of the magic.
  const uint32_t flags = LoadLe32(h + 4);
  const uint32_t height = LoadLe32(h + 8);
  const uint32_t width = LoadLe32(h + 12);
  const uint32_t pitchOrSize = LoadLe32(h + 16);
  const uint32_t mipMapCount = LoadLe32(h + 24);
  const uint32_t pixelFlags = LoadLe32(h + 76);
  const uint32_t fourCc = LoadLe32(h + 80);
  const uint32_t rgbBits = LoadLe32(h + 84);
  const uint32_t caps = LoadLe32(h + 104);
  if (width == 0 || height == 0 || width > kMaxPixelImageSide || height > kMaxPixelImageSide) {
    return RefuseImageFile(kDds, "画像の大きさが不正です");
  }

  int dxtKind = 0;
  const D3dFormat* d3d = pixelFlags == kPixelFourCc ? FindD3dFormat(fourCc) : nullptr;
  if (d3d != nullptr) {
    BuildColorFormat(&image->format, d3d->bits, d3d->red, d3d->green, d3d->blue, d3d->alpha, 0, 0, 0);
  } else if (pixelFlags & kPixelFourCc) {
    for (int kind = 1; kind <= 5; ++kind) {
      const char name[5] = {'D', 'X', 'T', static_cast<char>('0' + kind), 0};
      if (fourCc == FourCc(name)) dxtKind = kind;
    }
    if (dxtKind == 0) return RefuseImageFile(kDds, "対応していない圧縮形式です");
    InitArgb8ColorFormat(&image->format);
    image->format.kind = static_cast<uint8_t>(dxtKind);
    image->format.colorBits = dxtKind == 1 ? 4 : 8;
  } else if (pixelFlags & kPixelRgb) {
    if (rgbBits != 8 && rgbBits != 16 && rgbBits != 24 && rgbBits != 32) {
      return RefuseImageFile(kDds, "対応していないビット数です");
    }
    BuildColorFormat(&image->format, static_cast<int>(rgbBits), LoadLe32(h + 88), LoadLe32(h + 92), LoadLe32(h + 96),
                     LoadLe32(h + 100), 0, 0, 0);
  } else {
    return RefuseImageFile(kDds, "対応していないピクセル形式です");
  }

  uint32_t levels = 0;
  if ((flags & kFlagMipMapCount) && (caps & kCapsMipMap) && (caps & kCapsComplex)) levels = mipMapCount;
  if (levels > kMaxMipLevels) return RefuseImageFile(kDds, "ミップマップの数が不正です");

  // Bytes the file holds, and bytes the image reports (levels of at least 8 bytes);
  // the buffer is the larger, its tail cleared.
  int64_t fileBytes = 0;
  if (dxtKind != 0) {
    const int64_t blockBytes = dxtKind == 1 ? 8 : 16;
    int64_t level = static_cast<int64_t>(height / 4) * (width / 4) * blockBytes;
    if (levels < 2) {
      fileBytes = level;
    } else {
      for (uint32_t i = 0; i < levels; ++i, level /= 4) fileBytes += level < 8 ? 8 : level;
    }
    image->pitch = 0;
  } else {
    const int64_t rowBytes = static_cast<int64_t>(width) * image->format.pixelBytes;
    const int64_t pitch = (flags & kFlagPitch) ? pitchOrSize : rowBytes;
    if (pitch < rowBytes) return RefuseImageFile(kDds, "行の長さが不正です");
    int64_t level = pitch * height;
    for (uint32_t i = 0; i < (levels >= 2 ? levels : 1); ++i, level /= 4) fileBytes += level;
    image->pitch = static_cast<int32_t>(pitch);
  }
  image->width = static_cast<int32_t>(width);
  image->height = static_cast<int32_t>(height);
  image->mipCount = static_cast<int32_t>(levels);
  const int64_t reported = GetPixelImageDataSize(image);
  const int64_t bufferBytes = reported > fileBytes ? reported : fileBytes;
  if (fileBytes == 0 || bufferBytes > kMaxPixelImageBytes) return RefuseImageFile(kDds, "画像データの大きさが不正です");
  if (MeasureStreamRemaining(stream) < fileBytes) return RefuseImageFile(kDds, "画像データが途中で切れています");

  uint8_t* pixels = AllocImageBuffer(bufferBytes, "dds_reader", __LINE__);
  if (pixels == nullptr) return RefuseImageFile(kDds, "メモリの確保に失敗しました");
  if (!StreamReadExact(stream, pixels, static_cast<size_t>(fileBytes))) {
    MemFree(pixels);
    return RefuseImageFile(kDds, "画像データを読めません");
  }
  std::memset(pixels + fileBytes, 0, static_cast<size_t>(bufferBytes - fileBytes));
  image->pixels = pixels;
  return 0;
}
