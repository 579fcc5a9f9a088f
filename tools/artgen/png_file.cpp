#include "tools/artgen/png_file.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace art {

bool WritePng(const std::string& path, const Canvas& canvas) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(canvas.Width());
  image.height = png_uint_32(canvas.Height());
  image.format = PNG_FORMAT_RGB;
  static_assert(sizeof(Rgb) == 3, "pixels are packed RGB");
  int ok = png_image_write_to_file(&image, path.c_str(), 0, canvas.Pixels().data(), 0, nullptr);
  png_image_free(&image);
  return ok != 0;
}

bool ReadPng(const std::string& path, Canvas& canvas) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  Canvas result(int(image.width), int(image.height));
  if (!png_image_finish_read(&image, nullptr, result.Pixels().data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  canvas = std::move(result);
  return true;
}

}  // namespace art
