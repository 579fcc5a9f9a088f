// Y'CbCr (YUV) frames to X8R8G8B8 pixels: every output pixel is the bytes B, G, R, 255.
//
// Theora frames and the six formats a platform video renderer takes use studio-range
// BT.601 (Y 16-235, chroma 16-240): 4:2:0 Theora frames and every renderer format through
// lookup tables in 14-bit fixed point, other Theora chroma layouts in single-precision
// floating point. The full-range rule in 15-bit fixed point is for samples that span
// 0-255: a VIDEOINFOHEADER has no word for the range, but a decoder of a JPEG-coded
// stream hands over the JPEG's own samples, full range by the JPEG file format's rule.
//
// Where the functions are:
//   yuv_tables.cpp          the tables and InitYuvTables (media_startup.h)
//   yuv_theora_rules.cpp    ConvertYuvTableRule, ConvertYuvFloatRule
//   yuv_frame_decoders.cpp  the six Decode...Frame converters
#pragma once

#include <cstdint>

struct PixelImage;

// The tables of the studio-range rule. Every entry i is the coefficient x 16384 applied
// to the sample's distance from its black or neutral level.
struct YuvTables {
  uint8_t clamp[1280];      // clamp[i + 512] = i clamped to 0..255, for i in -512..767
  int32_t luma[256];        // (i - 16) x 19070     (1.164)
  int32_t redFromV[256];    // (i - 128) x 26148    (1.596)
  int32_t greenFromU[256];  // (128 - i) x 6406     (0.391)
  int32_t greenFromV[256];  // (128 - i) x 13320    (0.813)
  int32_t blueFromU[256];   // (i - 128) x 33062    (2.018)
};
const int kYuvClampBias = 512;

// The tables, built on first use (the library's start-up builds them through
// InitYuvTables, so that no frame pays for it).
const YuvTables& GetYuvTables();

// One pixel through the tables: (luma + chroma terms) / 16384, rounded toward zero, then
// clamped. As 0xFFRRGGBB.
inline uint32_t YuvTablePixel(const YuvTables& t, int y, int u, int v) {
  const int32_t l = t.luma[y];
  const uint32_t r = t.clamp[kYuvClampBias + (l + t.redFromV[v]) / 16384];
  const uint32_t g = t.clamp[kYuvClampBias + (l + t.greenFromU[u] + t.greenFromV[v]) / 16384];
  const uint32_t b = t.clamp[kYuvClampBias + (l + t.blueFromU[u]) / 16384];
  return 0xFF000000u | r << 16 | g << 8 | b;
}

// One pixel through the floating-point rule, each channel truncated toward zero and
// clamped. As 0xFFRRGGBB.
uint32_t YuvFloatPixel(int y, int u, int v);

// One pixel through the full-range fixed-point rule. As 0xFFRRGGBB.
inline uint32_t YuvFullRangePixel(int y, int u, int v) {
  const int32_t luma = y * 32768;
  u -= 128;
  v -= 128;
  auto clip = [](int32_t t) -> uint32_t {
    return t < 0 ? 0u : t > 255 * 32768 ? 255u : static_cast<uint32_t>(t >> 15);
  };
  return 0xFF000000u | clip(luma + v * 45940) << 16 | clip(luma - u * 11272 - v * 23396) << 8 | clip(luma + u * 58064);
}

// A decoded frame's planes, top row first, and the picture inside them. Chroma sample
// (cx, cy) serves the frame pixels whose x >> chromaShiftX and y >> chromaShiftY are cx
// and cy (shifts of 1 halve the chroma, 0 keep it whole).
struct YuvFrame {
  const uint8_t* y;
  const uint8_t* u;
  const uint8_t* v;
  int yStride;
  int uvStride;
  int chromaShiftX;
  int chromaShiftY;
  int pictureX;  // the picture's top-left pixel in the frame
  int pictureY;
  int width;  // the picture's size
  int height;
};

// The picture into the X8R8G8B8 image from its top-left corner; what does not fit the
// image is left out. The table rule is meant for 4:2:0 frames (both shifts 1); the float
// rule takes any layout.
void ConvertYuvTableRule(const YuvFrame& frame, PixelImage* image);
void ConvertYuvFloatRule(const YuvFrame& frame, PixelImage* image);

// Where a platform renderer's sample keeps a frame's samples. Rows lie at their strides,
// which may hold padding after the pixels (a decoder rounds its rows up to four bytes); a
// row's last chroma sample may serve a partial block (an odd width or height). Packed
// formats have one plane of rows, four bytes for each two pixels; the planar ones a luma
// plane from the sample's start and either two chroma planes or one of interleaved U, V
// pairs.
struct YuvSampleLayout {
  int lumaStride;     // bytes from one row of luma (or of packed pixels) to the next
  int chromaStride;   // bytes from one row of a chroma plane to the next (planar)
  int64_t uOffset;    // the U plane, or the plane of U, V pairs (NV12, NV11)
  int64_t vOffset;    // the V plane (YV12)
  int chromaColumns;  // chroma samples (pairs, for packed rows) of a row that serve pixels
  int chromaRows;     // chroma rows that serve pixels (planar)
  int fullRange;      // the samples span 0-255 (the full-range rule), else studio range
};

// A platform renderer's frame of width x height into the X8R8G8B8 image, through the
// studio-range table rule or, for a layout of full range, the full-range rule. The pixels that no chroma sample of the
// layout serves are left unwritten. A packed row's closing half pair (an odd width) takes the U and V of the pair
// before it: decoders leave those two bytes of a half pair unwritten. 0, or -1 (nothing
// written) for a bad size or an image smaller than the frame.
//   YV12  Y plane, then the V plane, then the U plane, each a quarter     2 x 2
//   NV12  Y plane, then rows of U, V pairs, one row for two of luma        2 x 2
//   YUY2  rows of Y0 U Y1 V                                                2 x 1
//   UYVY  rows of U Y0 V Y1                                                2 x 1
//   YVYU  rows of Y0 V Y1 U                                                2 x 1
//   NV11  Y plane, then rows of U, V pairs, one row for each of luma       4 x 1
int DecodeYv12Frame(const uint8_t* source, const YuvSampleLayout& layout, int width, int height, PixelImage* image);
int DecodeNv12Frame(const uint8_t* source, const YuvSampleLayout& layout, int width, int height, PixelImage* image);
int DecodeYuy2Frame(const uint8_t* source, const YuvSampleLayout& layout, int width, int height, PixelImage* image);
int DecodeUyvyFrame(const uint8_t* source, const YuvSampleLayout& layout, int width, int height, PixelImage* image);
int DecodeYvyuFrame(const uint8_t* source, const YuvSampleLayout& layout, int width, int height, PixelImage* image);
int DecodeNv11Frame(const uint8_t* source, const YuvSampleLayout& layout, int width, int height, PixelImage* image);
