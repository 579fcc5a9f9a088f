#include "engine/media/movie/movie_renderer_frame.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "engine/media/movie/yuv_convert.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

// A GUID as it lies in memory: the first three fields little-endian, then eight bytes.
constexpr MediaGuid Guid(uint32_t a, uint16_t b, uint16_t c, uint64_t d) {
  return MediaGuid{{static_cast<uint8_t>(a), static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(a >> 16),
                    static_cast<uint8_t>(a >> 24), static_cast<uint8_t>(b), static_cast<uint8_t>(b >> 8),
                    static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(d >> 56),
                    static_cast<uint8_t>(d >> 48), static_cast<uint8_t>(d >> 40), static_cast<uint8_t>(d >> 32),
                    static_cast<uint8_t>(d >> 24), static_cast<uint8_t>(d >> 16), static_cast<uint8_t>(d >> 8),
                    static_cast<uint8_t>(d)}};
}
// The subtypes named by a FOURCC share the rest of their GUID with the major types.
constexpr MediaGuid FourCc(uint32_t code) { return Guid(code, 0x0000, 0x0010, 0x800000AA00389B71ull); }

const MediaGuid kVideo = FourCc(0x73646976);  // 'vids'
const MediaGuid kVideoInfo = Guid(0x05589F80, 0xC356, 0x11CE, 0xBF0100AA0055595Aull);
// In the order of the format codes.
const MediaGuid kSubtypes[] = {
    Guid(0xE436EB7D, 0x524F, 0x11CE, 0x9F530020AF0BA770ull),  // RGB24
    Guid(0xE436EB7E, 0x524F, 0x11CE, 0x9F530020AF0BA770ull),  // RGB32
    FourCc(0x32315659),                                       // YV12
    FourCc(0x3231564E),                                       // NV12
    FourCc(0x32595559),                                       // YUY2
    FourCc(0x59565955),                                       // UYVY
    FourCc(0x55595659),                                       // YVYU
    FourCc(0x3131564E),                                       // NV11
};

bool IsYuv(int format) { return format >= kMovieYv12; }

int RoundUpTo4(int64_t bytes) { return static_cast<int>((bytes + 3) / 4 * 4); }

// The row layouts a decoder may hand a planar frame over in, in the order they are tried:
// a bitmap's (every row of every plane rounded up to four bytes, the 4:2:0 luma plane in
// whole pairs of rows: Wine's decoders), the documented one (chroma rows at a fixed share
// of the luma row's stride, the luma plane of the frame's rows), and rows of their pixels
// alone.
enum PlanarRows { kBitmapRows, kDocumentedRows, kUnpaddedRows };

// Where a YUV sample keeps its planes in one of those layouts, and the bytes it takes.
int64_t MakeYuvSampleLayout(int format, int width, int height, PlanarRows rows, YuvSampleLayout* yuv) {
  *yuv = YuvSampleLayout();
  const int halfWidth = (width + 1) / 2;
  const bool padded = rows != kUnpaddedRows;
  yuv->lumaStride = padded ? RoundUpTo4(width) : width;
  switch (format) {
    case kMovieYv12:
    case kMovieNv12: {
      const int chromaBytes = format == kMovieYv12 ? halfWidth : 2 * halfWidth;
      // YV12's chroma rows take half the luma row's stride, NV12's (U, V pairs) all of it.
      yuv->chromaStride = rows == kBitmapRows       ? RoundUpTo4(chromaBytes)
                          : rows == kDocumentedRows ? (format == kMovieYv12 ? yuv->lumaStride / 2 : yuv->lumaStride)
                                                    : chromaBytes;
      yuv->chromaColumns = halfWidth;
      yuv->chromaRows = (height + 1) / 2;
      // A bitmap's luma plane holds whole pairs of rows, so that the chroma follows on a pair.
      const int lumaRows = rows == kBitmapRows ? 2 * yuv->chromaRows : height;
      const int64_t lumaBytes = int64_t{yuv->lumaStride} * lumaRows;
      const int64_t chromaPlane = int64_t{yuv->chromaStride} * yuv->chromaRows;
      if (format == kMovieNv12) {
        yuv->uOffset = lumaBytes;
        return lumaBytes + chromaPlane;
      }
      // YV12 keeps V before U.
      yuv->vOffset = lumaBytes;
      yuv->uOffset = lumaBytes + chromaPlane;
      return lumaBytes + 2 * chromaPlane;
    }
    case kMovieNv11: {
      yuv->chromaColumns = (width + 3) / 4;
      yuv->chromaStride = rows == kBitmapRows       ? RoundUpTo4(2 * int64_t{yuv->chromaColumns})
                          : rows == kDocumentedRows ? yuv->lumaStride / 2
                                                    : 2 * yuv->chromaColumns;
      yuv->chromaRows = height;
      yuv->uOffset = int64_t{yuv->lumaStride} * height;
      return yuv->uOffset + int64_t{yuv->chromaStride} * height;
    }
    default:  // the packed formats, four bytes for each two pixels, in every layout
      yuv->lumaStride = 4 * halfWidth;
      yuv->chromaColumns = halfWidth;
      yuv->chromaRows = height;
      return int64_t{yuv->lumaStride} * height;
  }
}

}  // namespace

int MovieRendererFormatOf(const MediaGuid& subtype) {
  for (int format = 0; format < static_cast<int>(sizeof kSubtypes / sizeof kSubtypes[0]); ++format) {
    if (SameMediaGuid(subtype, kSubtypes[format])) return format;
  }
  return -1;
}

MovieTypeCheck CheckMovieRendererType(const MediaTypeGuids& type, int* format) {
  if (!SameMediaGuid(type.format, kVideoInfo)) return kMovieTypeNotVideoInfo;
  if (!SameMediaGuid(type.major, kVideo)) return kMovieTypeNotVideo;
  const int code = MovieRendererFormatOf(type.subtype);
  if (code < 0) return kMovieTypeNotDrawn;
  if (format != nullptr) *format = code;
  return kMovieTypeAccepted;
}

uint32_t MovieSubtypeFourCc(const MediaGuid& subtype) {
  const MediaGuid shape = FourCc(0);
  if (std::memcmp(subtype.bytes + 4, shape.bytes + 4, sizeof shape.bytes - 4) != 0) return 0;
  return uint32_t{subtype.bytes[0]} | uint32_t{subtype.bytes[1]} << 8 | uint32_t{subtype.bytes[2]} << 16 |
         uint32_t{subtype.bytes[3]} << 24;
}

namespace {

// 1 when a FOURCC is one of the names, whatever the case of its letters.
bool CodingIsOneOf(uint32_t fourcc, std::initializer_list<const char*> names) {
  auto upper = [](uint32_t c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
  uint32_t folded = 0;
  for (int i = 0; i < 4; ++i) folded |= upper((fourcc >> (8 * i)) & 0xFF) << (8 * i);
  for (const char* name : names) {
    const uint32_t code = uint32_t(uint8_t(name[0])) | uint32_t(uint8_t(name[1])) << 8 |
                          uint32_t(uint8_t(name[2])) << 16 | uint32_t(uint8_t(name[3])) << 24;
    if (folded == code) return true;
  }
  return false;
}

}  // namespace

int MovieCodingIsFullRange(uint32_t fourcc) {
  // Motion JPEG under the names its writers give it, in either case.
  return CodingIsOneOf(fourcc, {"MJPG", "JPEG", "AVRN", "DMB1"}) ? 1 : 0;
}

int MovieSamplesAreFullRange(uint32_t coding, JpegFrameColors firstFrame) {
  return MovieCodingIsFullRange(coding) && firstFrame != kJpegColorsRgb ? 1 : 0;
}

int64_t MovieParserFrameBytes(uint32_t coding, int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxPixelImageSide || height > kMaxPixelImageSide ||
      !CodingIsOneOf(coding, {"I420", "IYUV", "YV12"})) {
    return 0;
  }
  YuvSampleLayout planes;
  return MakeYuvSampleLayout(kMovieYv12, width, height, kBitmapRows, &planes);
}

int MovieStoredFramesReadable(uint32_t coding, int width, int height, int64_t storedBytes) {
  return storedBytes <= 0 || storedBytes >= MovieParserFrameBytes(coding, width, height) ? 1 : 0;
}

namespace {

uint32_t Le32(const uint8_t* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}
bool IsTag(const uint8_t* at, const char* tag) { return std::memcmp(at, tag, 4) == 0; }

// The coding of the first video stream among the chunks in [at, end), looking into the
// lists named hdrl and strl; 0 when there is none.
uint32_t VideoCodingIn(const uint8_t* at, const uint8_t* end, int depth) {
  while (end - at >= 8) {
    const uint32_t size = Le32(at + 4);
    const uint8_t* body = at + 8;
    const int64_t available = end - body;
    const int64_t length = size < available ? int64_t{size} : available;
    if (IsTag(at, "LIST") && length >= 4 && depth < 2 && (IsTag(body, "hdrl") || IsTag(body, "strl"))) {
      if (IsTag(body, "strl")) {
        // A stream's list: its header says what it carries, its format how it is coded.
        uint32_t handler = 0;
        bool video = false;
        const uint8_t* chunk = body + 4;
        const uint8_t* listEnd = body + length;
        while (listEnd - chunk >= 8) {
          const uint32_t chunkSize = Le32(chunk + 4);
          const int64_t inList = listEnd - (chunk + 8);
          if (IsTag(chunk, "strh") && chunkSize >= 8 && inList >= 8) {
            video = IsTag(chunk + 8, "vids");
            handler = Le32(chunk + 12);
          } else if (IsTag(chunk, "strf") && video && chunkSize >= 20 && inList >= 20) {
            const uint32_t compression = Le32(chunk + 8 + 16);
            return compression != 0 ? compression : handler;
          }
          if (uint64_t{chunkSize} + (chunkSize & 1) >= static_cast<uint64_t>(inList)) break;
          chunk += 8 + chunkSize + (chunkSize & 1);
        }
        if (video) return handler;
      } else {
        const uint32_t found = VideoCodingIn(body + 4, body + length, depth + 1);
        if (found != 0) return found;
      }
    }
    if (uint64_t{size} + (size & 1) >= static_cast<uint64_t>(available)) break;
    at = body + size + (size & 1);
  }
  return 0;
}

}  // namespace

uint32_t AviVideoCoding(const uint8_t* head, int64_t bytes) {
  if (head == nullptr || bytes < 12 || !IsTag(head, "RIFF") || !IsTag(head + 8, "AVI ")) return 0;
  return VideoCodingIn(head + 12, head + bytes, 0);
}

int MakeMovieFrameLayout(int format, int32_t bitmapWidth, int32_t bitmapHeight, MovieFrameLayout* layout) {
  if (format < kMovieRgb24 || format > kMovieNv11 || bitmapWidth <= 0 || bitmapHeight == 0) return -1;
  // Compared before negating: the most negative height has no positive counterpart.
  if (bitmapWidth > kMaxPixelImageSide || bitmapHeight > kMaxPixelImageSide || bitmapHeight < -kMaxPixelImageSide) {
    return -1;
  }
  MovieFrameLayout out = {};
  out.format = format;
  out.width = bitmapWidth;
  out.height = bitmapHeight > 0 ? bitmapHeight : -bitmapHeight;
  out.bottomUp = bitmapHeight > 0 && !IsYuv(format) ? 1 : 0;
  out.pitch = format == kMovieRgb24 ? RoundUpTo4(3 * int64_t{out.width}) : 4 * out.width;
  if (IsYuv(format)) {
    for (const PlanarRows rows : {kBitmapRows, kDocumentedRows, kUnpaddedRows}) {
      MovieSampleRows& candidate = out.rows[out.rowLayouts++];
      candidate.bytes = MakeYuvSampleLayout(format, out.width, out.height, rows, &candidate.yuv);
    }
  } else {
    out.rows[0].bytes = int64_t{out.pitch} * out.height;
    out.rowLayouts = 1;
  }
  out.sampleBytes = out.rows[0].bytes;
  out.frameBytes = int64_t{out.pitch} * out.height;
  if (out.frameBytes > kMaxPixelImageBytes) return -1;
  *layout = out;
  return 0;
}

int MovieSampleRowLayoutOf(const MovieFrameLayout& layout, int64_t length) {
  for (int i = 0; i < layout.rowLayouts; ++i) {
    if (layout.rows[i].bytes == length) return i;
  }
  // A sample longer than every layout's frame (a buffer's slack reported as data) is read
  // in the first, the longest; one between them is none of them, and is refused rather
  // than drawn sheared.
  for (int i = 0; i < layout.rowLayouts; ++i) {
    if (layout.rows[i].bytes >= length) return -1;
  }
  return layout.rowLayouts > 0 ? 0 : -1;
}

int RenderMovieSample(const MovieFrameLayout& layout, const uint8_t* sample, int64_t length, PixelImage* conversion,
                      uint8_t* frame) {
  if (sample == nullptr || frame == nullptr) return -1;
  const int rowLayout = MovieSampleRowLayoutOf(layout, length);
  if (rowLayout < 0) return -1;
  const uint8_t* rows = sample;
  if (IsYuv(layout.format)) {
    typedef int (*Decode)(const uint8_t*, const YuvSampleLayout&, int, int, PixelImage*);
    static const Decode kDecoders[] = {DecodeYv12Frame, DecodeNv12Frame, DecodeYuy2Frame,
                                       DecodeUyvyFrame, DecodeYvyuFrame, DecodeNv11Frame};
    YuvSampleLayout yuv = layout.rows[rowLayout].yuv;
    yuv.fullRange = layout.fullRange;
    if (conversion == nullptr || conversion->pitch != layout.pitch ||
        kDecoders[layout.format - kMovieYv12](sample, yuv, layout.width, layout.height, conversion) != 0) {
      return -1;
    }
    rows = conversion->pixels;
  }
  if (!layout.bottomUp) {
    std::memcpy(frame, rows, static_cast<size_t>(layout.frameBytes));
    return 0;
  }
  for (int i = 0; i < layout.height; ++i) {
    std::memcpy(frame + static_cast<ptrdiff_t>(layout.height - 1 - i) * layout.pitch,
                rows + static_cast<ptrdiff_t>(i) * layout.pitch, static_cast<size_t>(layout.pitch));
  }
  return 0;
}
