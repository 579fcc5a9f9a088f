#include "engine/media/font/font_sizing.h"

#include "engine/media/font/font_record.h"

namespace {

const int kTextureCacheStart = 512;
const int kMinTextureSlots = 10;
const int kBitmapCachePixels = 327680;
const int kMinBitmapSlots = 20;

}  // namespace

int LeadingExtraHeight(int height, const FontTextMetrics& first, int* extra) {
  *extra = 0;
  const int leading = first.internalLeading + first.externalLeading;
  if (leading < 1 || leading >= first.height) return 0;
  // Kept in single precision: GDI is asked for the truncation of that value.
  const float wanted = static_cast<float>(height / (1.0 - static_cast<double>(leading) / first.height));
  *extra = static_cast<int>(wanted) - height;
  return 1;
}

FontCell ComputeFontCell(const FontTextMetrics& metrics, int supersampling, int edgeSize, int hasEdge) {
  const int edge = hasEdge ? 2 * edgeSize : 0;
  FontCell cell;
  cell.width = metrics.maxCharWidth / supersampling + 4 + edge;
  cell.width = (cell.width + 7) / 8 * 8;
  cell.height = metrics.height / supersampling + 1 + edge;
  if (cell.height % 2 != 0) ++cell.height;
  if (cell.height > cell.width) cell.width = cell.height;
  return cell;
}

FontCacheLayout ComputeTextureCacheLayout(int cellWidth) {
  FontCacheLayout layout = {kTextureCacheStart, kTextureCacheStart, 0, 0, 0};
  layout.slots = (layout.height / cellWidth) * (layout.width / cellWidth);
  while (layout.slots < kMinTextureSlots) {
    if (layout.width > layout.height) {
      layout.height *= 2;
    } else {
      layout.width *= 2;
    }
    layout.slots = (layout.height / cellWidth) * (layout.width / cellWidth);
  }
  if (layout.slots > kGlyphSlotCapacity) layout.slots = kGlyphSlotCapacity;
  layout.cellsPerColumn = layout.height / cellWidth;
  return layout;
}

FontCacheLayout ComputeBitmapCacheLayout(int cellWidth, int bitsPerPixel) {
  FontCacheLayout layout;
  layout.slots = kBitmapCachePixels / (cellWidth * cellWidth);
  if (layout.slots < kMinBitmapSlots) layout.slots = kMinBitmapSlots;
  if (layout.slots > kGlyphSlotCapacity) layout.slots = kGlyphSlotCapacity;
  layout.width = cellWidth;
  layout.height = cellWidth * layout.slots;
  layout.cellsPerColumn = layout.slots;
  layout.rowBytes = (bitsPerPixel * cellWidth + 7) / 8;
  return layout;
}
