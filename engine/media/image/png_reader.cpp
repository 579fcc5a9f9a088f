#include "engine/media/image/png_reader.h"

#include <csetjmp>
#include <cstring>

#include "engine/core/base/mem_alloc.h"
#include "engine/media/image/image_loader_stream.h"

namespace {

const char kPng[] = "ＰＮＧ";

// Everything a decode holds, kept outside the frame that libpng's errors jump back to.
struct PngDecode {
  png_structp png;
  png_infop info;
  png_bytep* rows;
  uint8_t* pixels;
  PngReadRecord record;
};

[[noreturn]] void PngErrorHandler(png_structp png, png_const_charp message) {
  RefuseImageFile(kPng, message);
  png_longjmp(png, 1);
}

void PngWarningHandler(png_structp, png_const_charp) {}

void ReleaseDecode(PngDecode* d) {
  MemFree(d->rows);
  MemFree(d->pixels);
  d->rows = nullptr;
  d->pixels = nullptr;
  png_destroy_read_struct(&d->png, &d->info, nullptr);
}

// The libpng calls that may jump back; the caller owns the jump target.
__attribute__((noinline)) void Decode(PngDecode* d, StreamData* stream, PixelImage* image) {
  png_structp png = d->png;
  png_infop info = d->info;
  SetPngStreamReader(png, &d->record, stream);
  png_set_sig_bytes(png, 0);
  png_set_user_limits(png, kMaxPixelImageSide, kMaxPixelImageSide);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);

  png_set_strip_16(png);
  png_set_packing(png);
  png_set_packswap(png);
  const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if ((colorType == PNG_COLOR_TYPE_GRAY && bitDepth <= 8) || transparency) png_set_expand(png);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  const int channels = png_get_channels(png, info);
  const int64_t bytes = static_cast<int64_t>(rowBytes) * height;
  if (bytes > kMaxPixelImageBytes || rowBytes > static_cast<size_t>(INT32_MAX)) png_error(png, "image too large");

  d->rows = static_cast<png_bytep*>(MemAlloc(sizeof(png_bytep) * height, "png_reader", __LINE__));
  d->pixels = AllocImageBuffer(bytes, "png_reader", __LINE__);
  if (d->rows == nullptr || d->pixels == nullptr) png_error(png, "out of memory");
  for (png_uint_32 y = 0; y < height; ++y) d->rows[y] = d->pixels + static_cast<int64_t>(rowBytes) * y;
  png_read_image(png, d->rows);
  png_read_end(png, nullptr);

  if (colorType == PNG_COLOR_TYPE_PALETTE && !transparency) {
    InitPaletteColorFormat(&image->format);
    std::memset(image->format.palette, 0, sizeof(image->format.palette));
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &palette, &count) != 0) {
      for (int i = 0; i < count && i < 256; ++i) {
        image->format.palette[i] = PaletteEntry{palette[i].blue, palette[i].green, palette[i].red, 0};
      }
    }
  } else if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    if (rowBytes / 2 < width) {
      InitGrayColorFormat(&image->format);
    } else {
      // Grey, then alpha: every colour channel reads the grey byte; the alpha is unused.
      BuildColorFormat(&image->format, 16, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0);
    }
  } else if (channels == 4) {
    InitArgb8ColorFormat(&image->format);
  } else {
    InitRgb24ColorFormat(&image->format);
  }
  image->width = static_cast<int32_t>(width);
  image->height = static_cast<int32_t>(height);
  image->pitch = static_cast<int32_t>(rowBytes);
}

}  // namespace

void SetPngStreamReader(png_structp png, PngReadRecord* record, StreamData* stream) {
  record->stream = stream;
  const int64_t position = StreamTell(stream);
  const int64_t remaining = MeasureStreamRemaining(stream);
  record->end = position + (remaining > 0 ? remaining : 0);
  png_set_read_fn(png, record, PngReadCallback);
}

void PngReadCallback(png_structp png, png_bytep buffer, size_t length) {
  PngReadRecord* record = static_cast<PngReadRecord*>(png_get_io_ptr(png));
  const int64_t left = record->end - StreamTell(record->stream);
  if (left < 0 || static_cast<uint64_t>(left) < length || !StreamReadExact(record->stream, buffer, length)) {
    png_error(png, "Read Error");
  }
}

namespace {

// Walks the chunks (length, type, data, CRC) from the signature to IEND without decoding
// them. A file cut short, the commonest damage, is refused here: libpng would find it only
// while decoding and leave by a long jump through its own frames.
bool PngChunksComplete(StreamData* stream, int64_t start) {
  const int64_t remaining = MeasureStreamRemaining(stream);
  if (remaining < 8) return false;
  const int64_t end = start + remaining;
  int64_t at = start + 8;
  while (at + 12 <= end) {
    uint8_t header[8];
    if (!StreamSeekTo(stream, at) || !StreamReadExact(stream, header, sizeof(header))) return false;
    const uint32_t length = png_get_uint_32(header);
    if (length > PNG_UINT_31_MAX) return false;
    at += 12 + static_cast<int64_t>(length);
    if (at > end) return false;
    if (std::memcmp(header + 4, "IEND", 4) == 0) return true;
  }
  return false;
}

}  // namespace

int LoadPngImage(StreamData* stream, PixelImage* image) {
  // Files that are no PNG at all are left to the other readers without a word.
  uint8_t signature[8];
  const int64_t start = StreamTell(stream);
  if (!StreamReadExact(stream, signature, sizeof(signature)) || png_sig_cmp(signature, 0, sizeof(signature)) != 0 ||
      !StreamSeekTo(stream, start)) {
    return -1;
  }
  const bool complete = PngChunksComplete(stream, start);
  if (!StreamSeekTo(stream, start)) return -1;
  if (!complete) {
    RefuseImageFile(kPng, "ファイルが途中で切れています");
    return -1;
  }

  PngDecode d{};
  d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorHandler, PngWarningHandler);
  if (d.png == nullptr) return -1;
  d.info = png_create_info_struct(d.png);
  if (d.info == nullptr) {
    png_destroy_read_struct(&d.png, nullptr, nullptr);
    return -1;
  }
  PngDecode* volatile state = &d;
  if (setjmp(png_jmpbuf(d.png)) != 0) {
    ReleaseDecode(state);
    std::memset(image, 0, sizeof(*image));
    return -1;
  }
  Decode(state, stream, image);
  image->pixels = d.pixels;
  image->mipCount = 0;
  d.pixels = nullptr;
  ReleaseDecode(&d);
  return 0;
}
