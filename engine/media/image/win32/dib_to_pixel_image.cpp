#include "engine/media/image/win32/dib_to_pixel_image.h"

#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/media/image/image_loader_stream.h"
#include "engine/media/image/pixel_convert_dib.h"
#include "engine/media/pixel/color_format.h"

namespace {

// GDI draws the bitmap into a top-down 24-bit DIB section, whose rows are then copied
// into a buffer of the image's own.
int DrawDibAs24Bit(const BITMAPINFO* info, const void* bits, PixelImage* image) {
  const LONG width = info->bmiHeader.biWidth;
  const int64_t rawHeight = info->bmiHeader.biHeight;
  const LONG height = static_cast<LONG>(rawHeight < 0 ? -rawHeight : rawHeight);
  if (rawHeight < -kMaxPixelImageSide || width <= 0 || height <= 0 || width > kMaxPixelImageSide ||
      height > kMaxPixelImageSide)
    return -1;

  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO target{};
  target.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  target.bmiHeader.biWidth = width;
  target.bmiHeader.biHeight = -height;
  target.bmiHeader.biPlanes = 1;
  target.bmiHeader.biBitCount = 24;
  target.bmiHeader.biCompression = BI_RGB;
  void* sectionBits = nullptr;
  HBITMAP section = dc != nullptr ? CreateDIBSection(dc, &target, DIB_RGB_COLORS, &sectionBits, nullptr, 0) : nullptr;
  if (section == nullptr || sectionBits == nullptr) {
    if (section != nullptr) DeleteObject(section);
    if (dc != nullptr) DeleteDC(dc);
    LogPrintf("ＤＩＢの作成に失敗しました3");
    return -1;
  }
  HGDIOBJ previous = SelectObject(dc, section);
  const int lines = SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                                      static_cast<UINT>(height), bits, info, DIB_RGB_COLORS);
  GdiFlush();
  DIBSECTION description{};
  GetObject(section, sizeof(description), &description);
  const int64_t pitch = (static_cast<int64_t>(description.dsBm.bmWidthBytes) + 3) / 4 * 4;

  int result = -1;
  if (lines == 0) {
    LogPrintf("ＤＩＢの描画に失敗しました");
  } else {
    uint8_t* pixels = AllocImageBuffer(pitch * height, "dib_to_pixel_image", __LINE__);
    if (pixels == nullptr) {
      LogPrintf("２４ビットカラー化したグラフィックを格納するメモリ領域の確保に失敗しました");
    } else {
      std::memcpy(pixels, sectionBits, static_cast<size_t>(pitch * height));
      std::memset(image, 0, sizeof(*image));
      InitRgb24ColorFormat(&image->format);
      image->width = width;
      image->height = height;
      image->pitch = static_cast<int32_t>(pitch);
      image->pixels = pixels;
      result = 1;
    }
  }
  SelectObject(dc, previous);
  DeleteObject(section);
  DeleteDC(dc);
  return result;
}

}  // namespace

int DibToPixelImage(const BITMAPINFO* info, void* bits, PixelImage* image, int copyFlag) {
  std::memset(image, 0, sizeof(*image));
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const int64_t rawHeight = header.biHeight;
  if (rawHeight < -kMaxPixelImageSide || rawHeight > kMaxPixelImageSide) return -1;
  image->width = header.biWidth;
  image->height = static_cast<int32_t>(rawHeight < 0 ? -rawHeight : rawHeight);
  const int bitCount = header.biBitCount;
  const bool topDown = header.biHeight < 0;
  const bool plainRgb = header.biCompression == BI_RGB && (bitCount == 16 || bitCount == 24);
  const bool bitFields = header.biCompression == BI_BITFIELDS && (bitCount == 16 || bitCount == 24 || bitCount == 32);
  if (topDown && (plainRgb || bitFields)) {
    if (header.biWidth <= 0 || image->height > kMaxPixelImageSide || header.biWidth > kMaxPixelImageSide) return -1;
    uint32_t red = 0x00FF0000, green = 0x0000FF00, blue = 0x000000FF;
    if (bitFields) {
      const DWORD* masks = reinterpret_cast<const DWORD*>(info->bmiColors);
      red = masks[0];
      green = masks[1];
      blue = masks[2];
    } else if (bitCount == 16) {
      red = 0x7C00;
      green = 0x03E0;
      blue = 0x001F;
    }
    BuildColorFormat(&image->format, bitCount, red, green, blue, 0, 0, 0, 0);
    UpdateColorFormatSpareMask(&image->format);
    const int64_t pitch = (static_cast<int64_t>(image->width) * (bitCount / 8) + 3) / 4 * 4;
    image->pitch = static_cast<int32_t>(pitch);
    if (copyFlag == 0) {
      image->pixels = static_cast<uint8_t*>(bits);
      return 0;
    }
    image->pixels = AllocImageBuffer(pitch * image->height, "dib_to_pixel_image", __LINE__);
    if (image->pixels == nullptr) return -1;
    std::memcpy(image->pixels, bits, static_cast<size_t>(pitch * image->height));
    return 1;
  }
  if (topDown && header.biCompression == BI_RGB && bitCount == 32) return -1;
  return DrawDibAs24Bit(info, bits, image);
}

int ConvertDibTo24Bit(const DibDescription& dib, const uint8_t* bits, size_t bitsBytes, PixelImage* image) {
  std::memset(image, 0, sizeof(*image));
  if (dib.infoBytes < sizeof(BITMAPINFOHEADER)) return -1;
  // GDI wants the header aligned and followed by room for a full colour table.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  } info{};
  const size_t copied = dib.infoBytes < sizeof(info) ? dib.infoBytes : sizeof(info);
  std::memcpy(&info, dib.info, copied);
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  const int64_t rawHeight = info.header.biHeight;
  const int64_t height = rawHeight < 0 ? -rawHeight : rawHeight;
  const int64_t sourcePitch = (static_cast<int64_t>(info.header.biWidth) * info.header.biBitCount + 31) / 32 * 4;
  if (info.header.biWidth <= 0 || height <= 0 || static_cast<int64_t>(bitsBytes) < sourcePitch * height) return -1;
  return DrawDibAs24Bit(reinterpret_cast<const BITMAPINFO*>(&info), bits, image) < 0 ? -1 : 0;
}
