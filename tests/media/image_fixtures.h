// Pictures the media tests make for themselves: a known pattern, byte writers for the
// simple file formats, PNG and JPEG encoders over libpng and libjpeg, and plain
// libpng/libjpeg decoders to compare the library's readers with.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
// clang-format off
#include <jpeglib.h>  // after cstdio: it needs FILE and size_t
// clang-format on

#include "engine/media/image/image_loader.h"
#include "engine/media/pixel/pixel_image.h"

namespace fixtures {

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

inline std::string ToString(const Rgba& c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a) +
         ")";
}

// A pattern in which neighbouring pixels and the four channels all differ.
inline Rgba Pattern(int x, int y) {
  return Rgba{(x * 40 + y * 7 + 3) & 255, (y * 50 + x * 3 + 1) & 255, (x * y * 13 + 17) & 255,
              (x * 29 + y * 31 + 5) & 255};
}

// A smooth pattern that survives JPEG compression nearly unchanged.
inline Rgba Smooth(int x, int y) { return Rgba{40 + x * 4, 60 + y * 3, 200 - x * 2 - y, 255}; }

inline Rgba PixelAt(PixelImage* image, int x, int y) {
  Rgba c{-1, -1, -1, -1};
  GetPixelImagePixel(image, x, y, &c.r, &c.g, &c.b, &c.a);
  return c;
}

class Bytes {
 public:
  Bytes& U8(int v) {
    data.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Bytes& U16(int v) {
    U8(v & 0xFF);
    return U8((v >> 8) & 0xFF);
  }
  Bytes& U32(uint32_t v) {
    U16(static_cast<int>(v & 0xFFFF));
    return U16(static_cast<int>(v >> 16));
  }
  Bytes& Text(const char* s) {
    while (*s) U8(*s++);
    return *this;
  }
  Bytes& Zeros(size_t n) {
    data.insert(data.end(), n, 0);
    return *this;
  }
  Bytes& Append(const std::vector<uint8_t>& more) {
    data.insert(data.end(), more.begin(), more.end());
    return *this;
  }
  std::vector<uint8_t> data;
};

// Loads through the whole loader from a memory block.
inline int LoadFromBytes(const std::vector<uint8_t>& bytes, PixelImage* image, int mirror = 0) {
  return LoadPixelImage(nullptr, bytes.data(), bytes.size(), 1, image, mirror);
}

// ---- BMP ----

// A BMP file: 14-byte file header, 40-byte info header, the table or masks, then rows.
inline std::vector<uint8_t> MakeBmp(int width, int height, int bits, int compression,
                                    const std::vector<uint8_t>& tableOrMasks, const std::vector<uint8_t>& pixelData,
                                    uint32_t colorsUsed = 0) {
  const uint32_t offset = 14 + 40 + static_cast<uint32_t>(tableOrMasks.size());
  Bytes b;
  b.Text("BM").U32(offset + static_cast<uint32_t>(pixelData.size())).U32(0).U32(offset);
  b.U32(40).U32(static_cast<uint32_t>(width)).U32(static_cast<uint32_t>(height)).U16(1).U16(bits);
  b.U32(static_cast<uint32_t>(compression)).U32(static_cast<uint32_t>(pixelData.size())).U32(2835).U32(2835);
  b.U32(colorsUsed).U32(0);
  b.Append(tableOrMasks).Append(pixelData);
  return b.data;
}

inline std::vector<uint8_t> BmpTable(const std::vector<Rgba>& colours) {
  Bytes b;
  for (const Rgba& c : colours) b.U8(c.b).U8(c.g).U8(c.r).U8(0x7E);  // reserved bytes must not leak out
  return b.data;
}

inline int BmpPitch(int width, int bits) { return (width * bits + 31) / 32 * 4; }

// Rows of packed pixels, bottom row first unless topDown; pixel(x, y) gives the value
// of bits bits written little-endian (or packed high bits first below 8 bits).
template <typename PixelFn>
std::vector<uint8_t> BmpRows(int width, int height, int bits, bool topDown, PixelFn pixel) {
  const int pitch = BmpPitch(width, bits);
  std::vector<uint8_t> rows(static_cast<size_t>(pitch) * height, 0);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = rows.data() + static_cast<size_t>(topDown ? y : height - 1 - y) * pitch;
    for (int x = 0; x < width; ++x) {
      const uint32_t v = pixel(x, y);
      if (bits < 8) {
        const int perByte = 8 / bits;
        row[x / perByte] |= static_cast<uint8_t>(v << (8 - bits * (x % perByte + 1)));
      } else {
        for (int i = 0; i < bits / 8; ++i) row[x * (bits / 8) + i] = static_cast<uint8_t>(v >> (8 * i));
      }
    }
  }
  return rows;
}

// ---- PNG ----

struct PngLayout {
  int width = 0;
  int height = 0;
  int colorType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<std::vector<uint8_t>> rows;  // raw PNG samples, big-endian for 16 bits
  std::vector<png_color> palette;
  std::vector<uint8_t> paletteAlpha;  // tRNS of a palette file
  bool colourKey = false;             // tRNS of a grey or RGB file
  png_color_16 key{};
};

inline void PngWrite(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

inline void PngFlush(png_structp) {}

inline std::vector<uint8_t> EncodePng(const PngLayout& layout) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colorType,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!layout.palette.empty()) png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
  if (!layout.paletteAlpha.empty()) {
    png_set_tRNS(png, info, layout.paletteAlpha.data(), static_cast<int>(layout.paletteAlpha.size()), nullptr);
  }
  if (layout.colourKey) {
    png_color_16 key = layout.key;
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  std::vector<png_bytep> rows;
  for (const auto& row : layout.rows) rows.push_back(const_cast<png_bytep>(row.data()));
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

struct PngMemory {
  const uint8_t* data;
  size_t size;
  size_t position;
};

inline void PngReadMemory(png_structp png, png_bytep out, size_t length) {
  auto* m = static_cast<PngMemory*>(png_get_io_ptr(png));
  if (m->size - m->position < length) png_error(png, "end of data");
  std::memcpy(out, m->data + m->position, length);
  m->position += length;
}

// Plain libpng: every file as 8-bit blue, green, red, alpha rows.
inline bool DecodePngReference(const std::vector<uint8_t>& file, int* width, int* height, std::vector<uint8_t>* bgra) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  PngMemory memory{file.data(), file.size(), 0};
  png_set_read_fn(png, &memory, PngReadMemory);
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  *width = static_cast<int>(png_get_image_width(png, info));
  *height = static_cast<int>(png_get_image_height(png, info));
  bgra->assign(static_cast<size_t>(*width) * *height * 4, 0);
  std::vector<png_bytep> rows;
  for (int y = 0; y < *height; ++y) rows.push_back(bgra->data() + static_cast<size_t>(y) * *width * 4);
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// ---- JPEG ----

// Encodes 8-bit samples (components 1 or 3, rows top to bottom) without chroma
// subsampling; three components as YCbCr, or with `keepRgb` as the RGB samples themselves
// (libjpeg then marks the file so: an Adobe marker of transform 0, components named R, G, B).
// `optimize` has libjpeg make Huffman tables of the picture's own, far smaller than the
// standard ones for a small picture.
inline std::vector<uint8_t> EncodeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples,
                                       int quality = 100, bool keepRgb = false, bool optimize = false) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  if (keepRgb && components == 3) jpeg_set_colorspace(&cinfo, JCS_RGB);
  cinfo.optimize_coding = optimize ? TRUE : FALSE;
  for (int i = 0; i < cinfo.num_components; ++i) {
    cinfo.comp_info[i].h_samp_factor = 1;
    cinfo.comp_info[i].v_samp_factor = 1;
  }
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + static_cast<size_t>(cinfo.next_scanline) * width * components);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

// Plain libjpeg from memory: 8-bit samples as the file's output components give them.
inline bool DecodeJpegReference(const std::vector<uint8_t>& file, int* width, int* height, int* components,
                                std::vector<uint8_t>* samples) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_start_decompress(&cinfo);
  *width = static_cast<int>(cinfo.output_width);
  *height = static_cast<int>(cinfo.output_height);
  *components = cinfo.output_components;
  const size_t rowBytes = static_cast<size_t>(*width) * *components;
  samples->assign(rowBytes * *height, 0);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = samples->data() + rowBytes * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace fixtures
