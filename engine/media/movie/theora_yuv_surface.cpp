#include <cstddef>
#include <cstring>

#include "engine/media/movie/movie_surface_calls.h"
#include "engine/media/movie/theora_decoder.h"

namespace {

const int kFillAttempts = 3;

// Surfaces take 4:2:0 frames whose picture starts and ends on whole chroma samples.
bool FramesFitSurfaces(const TheoraDecoder* decoder) {
  const th_info& info = decoder->info;
  return info.pixel_fmt == TH_PF_420 && ((info.pic_x | info.pic_y | info.pic_width | info.pic_height) & 1) == 0;
}

// The picture's rows of the three planes in the surface's layout: YV12 as the Y rows,
// then the V rows, then the U rows (chroma rows at half the pitch); YUY2 and UYVY as
// packed pairs, both rows of a 2 x 2 block taking the block's U and V.
void WritePlanes(const TheoraDecoder* decoder, const TheoraFrameStockEntry& entry, uint8_t* bits, int pitch) {
  const th_info& info = decoder->info;
  const int width = static_cast<int>(info.pic_width);
  const int height = static_cast<int>(info.pic_height);
  const uint8_t* luma = entry.planes[0] + static_cast<ptrdiff_t>(info.pic_y) * entry.yWidth + info.pic_x;
  const ptrdiff_t chromaStart = static_cast<ptrdiff_t>(info.pic_y / 2) * entry.uvWidth + info.pic_x / 2;
  const uint8_t* u = entry.planes[1] + chromaStart;
  const uint8_t* v = entry.planes[2] + chromaStart;
  if (decoder->surfaceFourcc == kFourccYv12) {
    for (int y = 0; y < height; ++y) {
      std::memcpy(bits + static_cast<ptrdiff_t>(y) * pitch, luma + static_cast<ptrdiff_t>(y) * entry.yWidth, width);
    }
    const int chromaPitch = pitch / 2;
    uint8_t* vRows = bits + static_cast<ptrdiff_t>(pitch) * height;
    uint8_t* uRows = vRows + static_cast<ptrdiff_t>(chromaPitch) * (height / 2);
    for (int y = 0; y < height / 2; ++y) {
      const ptrdiff_t from = static_cast<ptrdiff_t>(y) * entry.uvWidth;
      std::memcpy(vRows + static_cast<ptrdiff_t>(y) * chromaPitch, v + from, width / 2);
      std::memcpy(uRows + static_cast<ptrdiff_t>(y) * chromaPitch, u + from, width / 2);
    }
    return;
  }
  const bool yuy2 = decoder->surfaceFourcc == kFourccYuy2;
  for (int y = 0; y < height; ++y) {
    const uint8_t* lumaRow = luma + static_cast<ptrdiff_t>(y) * entry.yWidth;
    const ptrdiff_t chromaRow = static_cast<ptrdiff_t>(y / 2) * entry.uvWidth;
    uint8_t* out = bits + static_cast<ptrdiff_t>(y) * pitch;
    for (int i = 0; i < width / 2; ++i) {
      const uint8_t y0 = lumaRow[2 * i];
      const uint8_t y1 = lumaRow[2 * i + 1];
      const uint8_t cu = u[chromaRow + i];
      const uint8_t cv = v[chromaRow + i];
      uint8_t* pair = out + 4 * i;
      if (yuy2) {
        pair[0] = y0;
        pair[1] = cu;
        pair[2] = y1;
        pair[3] = cv;
      } else {
        pair[0] = cu;
        pair[1] = y0;
        pair[2] = cv;
        pair[3] = y1;
      }
    }
  }
}

}  // namespace

void* GetTheoraYuvSurface(const TheoraDecoder* decoder) { return decoder->surface; }

int IsTheoraSurfaceLost(const TheoraDecoder* decoder) { return decoder->surfaceLost; }

void CreateTheoraYuvSurface(TheoraDecoder* decoder, int loaderFlag) {
  ReleaseTheoraYuvSurface(decoder, loaderFlag);
  const MovieSurfaceCalls* calls = GetMovieSurfaceCalls();
  if (calls == nullptr || !FramesFitSurfaces(decoder)) return;
  uint32_t fourcc = 0;
  decoder->surface = calls->create(static_cast<int>(decoder->info.pic_width),
                                   static_cast<int>(decoder->info.pic_height), loaderFlag, &fourcc);
  decoder->surfaceFourcc = decoder->surface != nullptr ? fourcc : 0;
}

void ReleaseTheoraYuvSurface(TheoraDecoder* decoder, int loaderFlag) {
  const MovieSurfaceCalls* calls = GetMovieSurfaceCalls();
  if (decoder->surface != nullptr && calls != nullptr) calls->release(decoder->surface, loaderFlag);
  decoder->surface = nullptr;
  decoder->surfaceFourcc = 0;
  decoder->surfaceLost = 0;
  decoder->surfaceConverted = 0;
}

void MarkTheoraSurfaceLost(TheoraDecoder* decoder) {
  const bool had = decoder->surface != nullptr || decoder->surfaceLost != 0;
  ReleaseTheoraYuvSurface(decoder, 0);
  decoder->surfaceLost = had ? 1 : 0;
  decoder->imageConverted = 0;
}

int FillTheoraYuvSurface(TheoraDecoder* decoder, const TheoraFrameStockEntry& entry, int loaderFlag) {
  const MovieSurfaceCalls* calls = GetMovieSurfaceCalls();
  for (int attempt = 0; attempt < kFillAttempts; ++attempt) {
    uint8_t* bits = nullptr;
    int pitch = 0;
    if (decoder->surface != nullptr && decoder->surfaceLost == 0 && calls != nullptr &&
        calls->lock(decoder->surface, loaderFlag, &bits, &pitch) == 0) {
      WritePlanes(decoder, entry, bits, pitch);
      calls->unlock(decoder->surface, loaderFlag);
      return 0;
    }
    CreateTheoraYuvSurface(decoder, loaderFlag);
    if (decoder->surface == nullptr) return -1;
  }
  return -1;
}
