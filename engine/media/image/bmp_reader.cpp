#include "engine/media/image/bmp_reader.h"

#include <cstring>

#include "engine/core/base/mem_alloc.h"
#include "engine/media/image/image_loader_stream.h"
#include "engine/media/image/pixel_convert_dib.h"

namespace {

const char kBmp[] = "ＢＭＰ";

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

struct BmpHeader {
  int64_t fileSize;
  uint32_t dataOffset;
  uint32_t headerSize;
  int32_t width;
  int32_t height;  // rows, always positive
  bool bottomUp;
  int bitCount;
  uint32_t compression;
  uint32_t colorsUsed;
  int64_t filePitch;  // bytes of a stored row
};

// The header and what lies behind it: colour table entries or masks, normalised to a
// 40-byte header with the table (256 entries at most) or the three masks after it.
struct DibInfo {
  uint8_t bytes[40 + 256 * 4];
  size_t size;
};

// Palette images keep the table's colours with the reserved byte 0; entries the file
// does not hold stay black.
void SetPalette(PixelImage* image, const DibInfo& info, int entries) {
  InitPaletteColorFormat(&image->format);
  std::memset(image->format.palette, 0, sizeof(image->format.palette));
  for (int i = 0; i < entries && i < 256; ++i) {
    const uint8_t* e = info.bytes + 40 + i * 4;
    image->format.palette[i] = PaletteEntry{e[0], e[1], e[2], 0};
  }
}

// Row y (0 = top) of the output is stored row (height - 1 - y) of a bottom-up file.
int64_t OutputRow(const BmpHeader& h, int64_t storedRow) { return h.bottomUp ? h.height - 1 - storedRow : storedRow; }

// Run-length data of 8- or 4-bit pixels into one byte per pixel. Runs past the end of a
// row are cut there; data that ends early leaves the rest of the picture at index 0.
void DecodeRle(const BmpHeader& h, const uint8_t* data, int64_t length, uint8_t* out, int64_t pitch, bool fourBit) {
  int64_t x = 0, row = 0, pos = 0;
  auto put = [&](uint8_t value) {
    if (x < h.width && row < h.height) out[OutputRow(h, row) * pitch + x] = value;
    ++x;
  };
  while (pos + 2 <= length && row < h.height) {
    const int count = data[pos];
    const int value = data[pos + 1];
    pos += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i) {
        put(fourBit ? static_cast<uint8_t>((i & 1) ? (value & 0x0F) : (value >> 4)) : static_cast<uint8_t>(value));
      }
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++row;
    } else if (value == 1) {  // end of bitmap
      break;
    } else if (value == 2) {  // move right and down
      if (pos + 2 > length) break;
      x += data[pos];
      row += data[pos + 1];
      pos += 2;
    } else {  // literal run, padded to an even byte count
      const int64_t bytes = fourBit ? (value + 1) / 2 : value;
      const int64_t available = length - pos < bytes ? length - pos : bytes;
      for (int i = 0; i < value; ++i) {
        const int64_t at = fourBit ? i / 2 : i;
        if (at >= available) break;
        const uint8_t b = data[pos + at];
        put(fourBit ? static_cast<uint8_t>((i & 1) ? (b & 0x0F) : (b >> 4)) : b);
      }
      pos += bytes + (bytes & 1);
    }
  }
}

int ReadHeader(StreamData* stream, BmpHeader* h, DibInfo* info) {
  h->fileSize = MeasureStreamFromStart(stream);
  uint8_t fileHeader[14];
  if (h->fileSize < 14 || !StreamReadExact(stream, fileHeader, sizeof(fileHeader))) return -1;
  if (fileHeader[0] != 'B' || fileHeader[1] != 'M') return -1;
  if (!StreamReadExact(stream, info->bytes, 40)) return RefuseImageFile(kBmp, "ヘッダが途中で切れています");
  h->dataOffset = LoadLe32(fileHeader + 10);
  h->headerSize = LoadLe32(info->bytes);
  h->width = LoadLe32Signed(info->bytes + 4);
  const int64_t rawHeight = LoadLe32Signed(info->bytes + 8);
  h->bitCount = LoadLe16(info->bytes + 14);
  h->compression = LoadLe32(info->bytes + 16);
  h->colorsUsed = LoadLe32(info->bytes + 32);
  if (h->headerSize < 40 || h->headerSize > h->fileSize) return RefuseImageFile(kBmp, "対応していない情報ヘッダです");
  if (h->width <= 0 || h->width > kMaxPixelImageSide || rawHeight == 0 || rawHeight > kMaxPixelImageSide ||
      rawHeight < -kMaxPixelImageSide) {
    return RefuseImageFile(kBmp, "画像の大きさが不正です");
  }
  h->bottomUp = rawHeight > 0;
  h->height = static_cast<int32_t>(rawHeight > 0 ? rawHeight : -rawHeight);
  switch (h->bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      return RefuseImageFile(kBmp, "対応していないビット数です");
  }
  const bool compressionFits = h->compression == kRgb || (h->compression == kRle8 && h->bitCount == 8) ||
                               (h->compression == kRle4 && h->bitCount == 4) ||
                               (h->compression == kBitFields && (h->bitCount == 16 || h->bitCount == 32));
  if (!compressionFits) return RefuseImageFile(kBmp, "対応していない圧縮形式です");
  h->filePitch = (static_cast<int64_t>(h->width) * h->bitCount + 31) / 32 * 4;
  if (h->filePitch * h->height > kMaxPixelImageBytes) return RefuseImageFile(kBmp, "画像が大きすぎます");

  info->size = 40;
  if (h->bitCount <= 8) {
    // The table follows the header, however long the header is; a file may hold fewer
    // entries than its bit count allows when it says so in its colours-used field.
    int64_t entries = int64_t{1} << h->bitCount;
    if (h->colorsUsed > 0 && h->colorsUsed < entries) entries = h->colorsUsed;
    if (!StreamSeekTo(stream, 14 + int64_t{h->headerSize}) ||
        !StreamReadExact(stream, info->bytes + 40, static_cast<size_t>(entries * 4))) {
      return RefuseImageFile(kBmp, "カラーテーブルが途中で切れています");
    }
    std::memset(info->bytes + 40 + entries * 4, 0, static_cast<size_t>((256 - entries) * 4));
    info->size = 40 + static_cast<size_t>(int64_t{1} << h->bitCount) * 4;
  } else if (h->compression == kBitFields) {
    if (!StreamSeekTo(stream, 54) || !StreamReadExact(stream, info->bytes + 40, 12)) {
      return RefuseImageFile(kBmp, "カラーマスクが途中で切れています");
    }
    info->size = 52;
  }
  if (h->dataOffset > h->fileSize) return RefuseImageFile(kBmp, "画像データの位置が不正です");
  return 0;
}

// Uncompressed rows into a top-down buffer of the file's pitch; a top-down file's buffer
// is the picture as read.
uint8_t* ReadRows(StreamData* stream, const BmpHeader& h) {
  const int64_t size = h.filePitch * h.height;
  const int64_t available = h.fileSize - h.dataOffset;
  // Some writers leave out the padding after the last row; nothing else may be missing.
  const int64_t lastRowBytes = (static_cast<int64_t>(h.width) * h.bitCount + 7) / 8;
  if (available < size - (h.filePitch - lastRowBytes)) {
    RefuseImageFile(kBmp, "画像データが途中で切れています");
    return nullptr;
  }
  uint8_t* stored = AllocImageBuffer(size, "bmp_reader", __LINE__);
  if (stored == nullptr) {
    RefuseImageFile(kBmp, "メモリの確保に失敗しました");
    return nullptr;
  }
  const int64_t toRead = available < size ? available : size;
  std::memset(stored + toRead, 0, static_cast<size_t>(size - toRead));
  if (!StreamSeekTo(stream, h.dataOffset) || !StreamReadExact(stream, stored, static_cast<size_t>(toRead))) {
    MemFree(stored);
    RefuseImageFile(kBmp, "画像データを読めません");
    return nullptr;
  }
  if (!h.bottomUp) return stored;
  uint8_t* rows = AllocImageBuffer(size, "bmp_reader", __LINE__);
  if (rows != nullptr) {
    for (int64_t y = 0; y < h.height; ++y) {
      std::memcpy(rows + y * h.filePitch, stored + (h.height - 1 - y) * h.filePitch, static_cast<size_t>(h.filePitch));
    }
  } else {
    RefuseImageFile(kBmp, "メモリの確保に失敗しました");
  }
  MemFree(stored);
  return rows;
}

// One byte per pixel, each row padded to four bytes: what RLE and 4-bit images are
// spread into. Null when the buffer cannot be had.
uint8_t* AllocIndexRows(const BmpHeader& h, int64_t* pitch) {
  *pitch = (static_cast<int64_t>(h.width) + 3) / 4 * 4;
  return AllocImageBuffer(*pitch * h.height, "bmp_reader", __LINE__);
}

// The image takes the rows (pitch bytes apart) at the file's size; 0.
int TakeRows(PixelImage* image, const BmpHeader& h, int64_t pitch, uint8_t* rows) {
  image->width = h.width;
  image->height = h.height;
  image->pitch = static_cast<int32_t>(pitch);
  image->pixels = rows;
  return 0;
}

int LoadRle(StreamData* stream, const BmpHeader& h, const DibInfo& info, PixelImage* image) {
  int64_t length = h.fileSize - h.dataOffset;
  if (length > kMaxPixelImageBytes) length = kMaxPixelImageBytes;
  uint8_t* data = AllocImageBuffer(length, "bmp_reader", __LINE__);
  if (data == nullptr) return RefuseImageFile(kBmp, "メモリの確保に失敗しました");
  if (!StreamSeekTo(stream, h.dataOffset) || !StreamReadExact(stream, data, static_cast<size_t>(length))) {
    MemFree(data);
    return RefuseImageFile(kBmp, "画像データを読めません");
  }
  int64_t pitch = 0;
  uint8_t* pixels = AllocIndexRows(h, &pitch);
  if (pixels == nullptr) {
    MemFree(data);
    return RefuseImageFile(kBmp, "メモリの確保に失敗しました");
  }
  std::memset(pixels, 0, static_cast<size_t>(pitch * h.height));
  DecodeRle(h, data, length, pixels, pitch, h.compression == kRle4);
  MemFree(data);
  SetPalette(image, info, h.compression == kRle4 ? 16 : 256);
  return TakeRows(image, h, pitch, pixels);
}

// 4-bit rows spread to one byte per pixel, high nibble first.
int Load4Bit(StreamData* stream, const BmpHeader& h, const DibInfo& info, PixelImage* image) {
  uint8_t* rows = ReadRows(stream, h);
  if (rows == nullptr) return -1;
  int64_t pitch = 0;
  uint8_t* pixels = AllocIndexRows(h, &pitch);
  if (pixels == nullptr) {
    MemFree(rows);
    return RefuseImageFile(kBmp, "メモリの確保に失敗しました");
  }
  for (int64_t y = 0; y < h.height; ++y) {
    const uint8_t* s = rows + y * h.filePitch;
    uint8_t* d = pixels + y * pitch;
    for (int64_t x = 0; x < h.width; ++x) d[x] = (x & 1) ? (s[x / 2] & 0x0F) : (s[x / 2] >> 4);
    std::memset(d + h.width, 0, static_cast<size_t>(pitch - h.width));
  }
  MemFree(rows);
  SetPalette(image, info, 16);
  return TakeRows(image, h, pitch, pixels);
}

int LoadDirect(StreamData* stream, const BmpHeader& h, const DibInfo& info, PixelImage* image) {
  uint8_t* rows = ReadRows(stream, h);
  if (rows == nullptr) return -1;
  if (h.bitCount == 8) {
    SetPalette(image, info, 256);
  } else if (h.bitCount == 24) {
    InitRgb24ColorFormat(&image->format);
  } else {
    InitArgb8ColorFormat(&image->format);
  }
  return TakeRows(image, h, h.filePitch, rows);
}

int LoadThroughDib(StreamData* stream, const BmpHeader& h, DibInfo* info, PixelImage* image) {
  const int64_t size = h.filePitch * h.height;
  if (h.fileSize - h.dataOffset < size) return RefuseImageFile(kBmp, "画像データが途中で切れています");
  uint8_t* bits = AllocImageBuffer(size, "bmp_reader", __LINE__);
  if (bits == nullptr) return RefuseImageFile(kBmp, "メモリの確保に失敗しました");
  if (!StreamSeekTo(stream, h.dataOffset) || !StreamReadExact(stream, bits, static_cast<size_t>(size))) {
    MemFree(bits);
    return RefuseImageFile(kBmp, "画像データを読めません");
  }
  // The conversion sees a plain 40-byte header, whatever the file's header size.
  info->bytes[0] = 40;
  info->bytes[1] = info->bytes[2] = info->bytes[3] = 0;
  const int result = ConvertDibTo24Bit(DibDescription{info->bytes, info->size}, bits, static_cast<size_t>(size), image);
  MemFree(bits);
  return result;
}

}  // namespace

int LoadBmpImage(StreamData* stream, PixelImage* image) {
  BmpHeader h{};
  DibInfo info{};
  if (ReadHeader(stream, &h, &info) != 0) return -1;
  if (h.compression == kRle8 || h.compression == kRle4) return LoadRle(stream, h, info, image);
  if (h.compression == kRgb && h.bitCount == 4) return Load4Bit(stream, h, info, image);
  if (h.compression == kRgb && (h.bitCount == 8 || h.bitCount == 24 || h.bitCount == 32)) {
    return LoadDirect(stream, h, info, image);
  }
  return LoadThroughDib(stream, h, &info, image);
}
