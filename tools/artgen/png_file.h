#pragma once
// PNG files of the generated pictures: written as 24-bit RGB, read back as
// RGB whatever their stored format.
#include <string>

#include "tools/artgen/canvas.h"

namespace art {

bool WritePng(const std::string& path, const Canvas& canvas);
bool ReadPng(const std::string& path, Canvas& canvas);

}  // namespace art
