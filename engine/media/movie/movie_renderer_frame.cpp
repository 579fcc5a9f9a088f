#include "engine/media/movie/movie_renderer_frame.h"

#include <cstddef>
#include <cstring>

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

// Where a YUV sample of a bitmap's rows keeps its planes, and the bytes it takes.
int64_t MakeYuvSampleLayout(int format, int width, int height, YuvSampleLayout* yuv) {
  *yuv = YuvSampleLayout();
  const int halfWidth = (width + 1) / 2;
  switch (format) {
    case kMovieYv12:
    case kMovieNv12: {
      yuv->lumaStride = RoundUpTo4(width);
      yuv->chromaStride = format == kMovieYv12 ? RoundUpTo4(halfWidth) : RoundUpTo4(2 * int64_t{halfWidth});
      yuv->chromaColumns = halfWidth;
      yuv->chromaRows = (height + 1) / 2;
      // The luma plane holds whole pairs of rows, so that the chroma follows on a pair.
      const int64_t lumaBytes = int64_t{yuv->lumaStride} * 2 * yuv->chromaRows;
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
      yuv->lumaStride = RoundUpTo4(width);
      yuv->chromaColumns = (width + 3) / 4;
      yuv->chromaStride = RoundUpTo4(2 * int64_t{yuv->chromaColumns});
      yuv->chromaRows = height;
      yuv->uOffset = int64_t{yuv->lumaStride} * height;
      return yuv->uOffset + int64_t{yuv->chromaStride} * height;
    }
    default:  // the packed formats, four bytes for each two pixels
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
  out.sampleBytes =
      IsYuv(format) ? MakeYuvSampleLayout(format, out.width, out.height, &out.yuv) : int64_t{out.pitch} * out.height;
  out.frameBytes = int64_t{out.pitch} * out.height;
  if (out.frameBytes > kMaxPixelImageBytes) return -1;
  *layout = out;
  return 0;
}

int RenderMovieSample(const MovieFrameLayout& layout, const uint8_t* sample, int64_t length, PixelImage* conversion,
                      uint8_t* frame) {
  if (sample == nullptr || frame == nullptr || length < layout.sampleBytes) return -1;
  const uint8_t* rows = sample;
  if (IsYuv(layout.format)) {
    typedef int (*Decode)(const uint8_t*, const YuvSampleLayout&, int, int, PixelImage*);
    static const Decode kDecoders[] = {DecodeYv12Frame, DecodeNv12Frame, DecodeYuy2Frame,
                                       DecodeUyvyFrame, DecodeYvyuFrame, DecodeNv11Frame};
    if (conversion == nullptr || conversion->pitch != layout.pitch ||
        kDecoders[layout.format - kMovieYv12](sample, layout.yuv, layout.width, layout.height, conversion) != 0) {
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
