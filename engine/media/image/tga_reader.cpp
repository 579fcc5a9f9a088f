#include "engine/media/image/tga_reader.h"

#include <cstring>

#include "engine/core/base/mem_alloc.h"
#include "engine/media/image/image_loader_stream.h"

namespace {

const char kTga[] = "ＴＧＡ";
constexpr int kMaxTgaSide = 8192;
constexpr int kFooterSize = 26;

struct TgaHeader {
  int idLength;
  int mapType;
  int imageType;
  int mapFirst;
  int mapLength;
  int mapEntryBits;
  int width;
  int height;
  int pixelDepth;
  int descriptor;
  bool mapped;
  bool rle;
  int bits;  // bits of an output pixel
};

bool ParseHeader(const uint8_t* b, TgaHeader* h) {
  h->idLength = b[0];
  h->mapType = b[1];
  h->imageType = b[2];
  h->mapFirst = LoadLe16(b + 3);
  h->mapLength = LoadLe16(b + 5);
  h->mapEntryBits = b[7];
  const int xOrigin = LoadLe16(b + 8), yOrigin = LoadLe16(b + 10);
  h->width = LoadLe16(b + 12);
  h->height = LoadLe16(b + 14);
  h->pixelDepth = b[16];
  h->descriptor = b[17];
  switch (h->imageType) {
    case 1:
    case 2:
    case 9:
    case 10:
      break;
    default:
      return false;
  }
  h->mapped = h->imageType == 1 || h->imageType == 9;
  h->rle = h->imageType >= 9;
  h->bits = h->mapped ? h->mapEntryBits : h->pixelDepth;
  if (xOrigin != 0 || yOrigin != 0) return false;
  if (h->width == 0 || h->height == 0 || h->width > kMaxTgaSide || h->height > kMaxTgaSide) return false;
  if (h->bits != 16 && h->bits != 24 && h->bits != 32) return false;
  // Colour-mapped pixels are one-byte indices into a colour map the file must carry.
  if (h->mapped && (h->pixelDepth != 8 || h->mapType != 1)) return false;
  return true;
}

// Run-length packets into count elements of elementBytes; false when the data ends
// first.
bool DecodeRle(const uint8_t* data, int64_t length, uint8_t* out, int64_t count, int elementBytes) {
  int64_t pos = 0, done = 0;
  while (done < count) {
    if (pos >= length) return false;
    const int header = data[pos++];
    int64_t n = (header & 0x7F) + 1;
    if (n > count - done) n = count - done;
    if (header & 0x80) {
      if (pos + elementBytes > length) return false;
      for (int64_t i = 0; i < n; ++i) std::memcpy(out + (done + i) * elementBytes, data + pos, elementBytes);
      pos += elementBytes;
    } else {
      if (pos + n * elementBytes > length) return false;
      std::memcpy(out + done * elementBytes, data + pos, static_cast<size_t>(n * elementBytes));
      pos += n * elementBytes;
    }
    done += n;
  }
  return true;
}

}  // namespace

int LoadTgaImage(StreamData* stream, PixelImage* image) {
  const int64_t size = MeasureStreamFromStart(stream);
  if (size < 18) return -1;
  bool footer = false;
  if (size >= 18 + kFooterSize) {
    uint8_t f[kFooterSize];
    if (!StreamSeekTo(stream, size - kFooterSize) || !StreamReadExact(stream, f, sizeof(f))) return -1;
    footer = std::memcmp(f + 8, "TRUEVISION-XFILE", 16) == 0 && LoadLe32(f) == 0;
  }
  uint8_t b[18];
  TgaHeader h{};
  if (!StreamSeekTo(stream, 0) || !StreamReadExact(stream, b, sizeof(b)) || !ParseHeader(b, &h)) return -1;

  const int pixelBytes = h.bits / 8;
  const int elementBytes = h.mapped ? 1 : pixelBytes;
  const int64_t pixelCount = static_cast<int64_t>(h.width) * h.height;
  const int64_t mapEntryBytes = (h.mapEntryBits + 7) / 8;
  int64_t position = 18 + h.idLength;  // the image ID is skipped

  uint8_t map[256 * 4] = {};
  if (h.mapped) {
    if (!StreamSeekTo(stream, position)) return RefuseImageFile(kTga, "カラーマップが途中で切れています");
    for (int i = 0; i < h.mapLength; ++i) {
      uint8_t entry[4];
      if (!StreamReadExact(stream, entry, static_cast<size_t>(pixelBytes))) {
        return RefuseImageFile(kTga, "カラーマップが途中で切れています");
      }
      // Indices are one byte: entries past 255 can never be used.
      const int slot = h.mapFirst + i;
      if (slot < 256) std::memcpy(map + slot * pixelBytes, entry, static_cast<size_t>(pixelBytes));
    }
  }
  if (h.mapType == 1) position += mapEntryBytes * h.mapLength;  // a true-colour file's map is skipped

  const int64_t dataBytes = pixelCount * elementBytes;
  const int64_t end = footer ? size - kFooterSize : size;
  if (position > end) return RefuseImageFile(kTga, "画像データがありません");
  const int64_t available = end - position;
  // Every packet covers at most 128 pixels and holds at least one value.
  const int64_t fewest = h.rle ? (pixelCount + 127) / 128 * (1 + elementBytes) : dataBytes;
  if (available < fewest) return RefuseImageFile(kTga, "画像データが途中で切れています");

  uint8_t* elements = AllocImageBuffer(dataBytes, "tga_reader", __LINE__);
  if (elements == nullptr) return RefuseImageFile(kTga, "メモリの確保に失敗しました");
  bool ok = StreamSeekTo(stream, position);
  if (ok && !h.rle) {
    ok = StreamReadExact(stream, elements, static_cast<size_t>(dataBytes));
  } else if (ok) {
    const int64_t length = available < kMaxPixelImageBytes ? available : kMaxPixelImageBytes;
    uint8_t* packets = AllocImageBuffer(length, "tga_reader", __LINE__);
    ok = packets != nullptr && StreamReadExact(stream, packets, static_cast<size_t>(length)) &&
         DecodeRle(packets, length, elements, pixelCount, elementBytes);
    MemFree(packets);
  }
  if (!ok) {
    MemFree(elements);
    return RefuseImageFile(kTga, "画像データが途中で切れています");
  }

  const int64_t pitch = static_cast<int64_t>(h.width) * pixelBytes;
  uint8_t* pixels = elements;
  const bool bottomUp = (h.descriptor & 0x20) == 0;
  const bool rightToLeft = (h.descriptor & 0x10) != 0;
  if (h.mapped || bottomUp || rightToLeft) {
    pixels = AllocImageBuffer(pitch * h.height, "tga_reader", __LINE__);
    if (pixels == nullptr) {
      MemFree(elements);
      return RefuseImageFile(kTga, "メモリの確保に失敗しました");
    }
    for (int64_t y = 0; y < h.height; ++y) {
      const uint8_t* s = elements + (bottomUp ? h.height - 1 - y : y) * h.width * elementBytes;
      uint8_t* d = pixels + y * pitch;
      for (int64_t x = 0; x < h.width; ++x) {
        const int64_t from = rightToLeft ? h.width - 1 - x : x;
        const uint8_t* value = h.mapped ? map + s[from] * pixelBytes : s + from * pixelBytes;
        std::memcpy(d + x * pixelBytes, value, static_cast<size_t>(pixelBytes));
      }
    }
    MemFree(elements);
  }

  if (h.bits == 16) {
    BuildColorFormat(&image->format, 16, 0x7C00, 0x03E0, 0x001F, 0, 0, 0, 0);
  } else if (h.bits == 24) {
    InitRgb24ColorFormat(&image->format);
  } else {
    InitArgb8ColorFormat(&image->format);
  }
  image->width = h.width;
  image->height = h.height;
  image->pitch = static_cast<int32_t>(pitch);
  image->pixels = pixels;
  return 0;
}
