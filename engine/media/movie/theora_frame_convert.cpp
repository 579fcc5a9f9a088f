#include "engine/media/movie/theora_decoder.h"
#include "engine/media/movie/yuv_convert.h"

namespace {

YuvFrame FrameOf(const TheoraDecoder& decoder, const TheoraFrameStockEntry& entry) {
  YuvFrame frame;
  frame.y = entry.planes[0];
  frame.u = entry.planes[1];
  frame.v = entry.planes[2];
  frame.yStride = entry.yWidth;
  frame.uvStride = entry.uvWidth;
  frame.chromaShiftX = entry.uvWidth < entry.yWidth ? 1 : 0;
  frame.chromaShiftY = entry.uvHeight < entry.yHeight ? 1 : 0;
  frame.pictureX = static_cast<int>(decoder.info.pic_x);
  frame.pictureY = static_cast<int>(decoder.info.pic_y);
  frame.width = static_cast<int>(decoder.info.pic_width);
  frame.height = static_cast<int>(decoder.info.pic_height);
  return frame;
}

}  // namespace

int ConvertTheoraFrame(TheoraDecoder* decoder, int toImage, int toSurface, int loaderFlag) {
  const bool surfaceWanted =
      toSurface != 0 && decoder->surfaceConverted == 0 && (decoder->surface != nullptr || decoder->surfaceLost != 0);
  const bool imageWanted = toImage != 0 && decoder->imageConverted == 0;
  if (!surfaceWanted && !imageWanted) return 0;
  const TheoraFrameStockEntry* entry = WaitForTheoraFrame(decoder);
  if (entry == nullptr) return 0;
  int converted = 1;
  if (surfaceWanted) {
    if (FillTheoraYuvSurface(decoder, *entry, loaderFlag) == 0) {
      decoder->surfaceConverted = 1;
    } else {
      converted = 0;
    }
  }
  if (imageWanted) {
    const YuvFrame frame = FrameOf(*decoder, *entry);
    if (frame.chromaShiftX == 1 && frame.chromaShiftY == 1) {
      ConvertYuvTableRule(frame, &decoder->frameImage);
    } else {
      ConvertYuvFloatRule(frame, &decoder->frameImage);
    }
    decoder->imageConverted = 1;
  }
  return converted;
}

PixelImage* GetTheoraFrameImage(TheoraDecoder* decoder) { return &decoder->frameImage; }
