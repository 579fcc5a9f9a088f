// Single-pass loops for the common conversions of loaded pictures into 16- and 32-bit
// textures and screens. Internal to the conversion.
#pragma once

#include <cstdint>

#include "engine/media/pixel/pixel_convert.h"

// Runs the fast loop for the format pair when there is one and returns true; false
// leaves everything untouched. keyCounts: the colour key decides alpha.
bool TryFastPixelConvert(const PixelBufferView& destination, const PixelBufferView& source, int dstX, int dstY,
                         const PixelRect& rect, bool keyCounts, uint32_t keyColor);
