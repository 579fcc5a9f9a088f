// The glyph cache of a font: emptying it, its texture images, and putting the characters
// of a string into it.
#include <cstring>

#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/string_functions.h"
#include "engine/media/font/font_graphics.h"
#include "engine/media/font/font_record.h"

namespace {

const int kFixedListLength = 256;
// A code queued in this walk; the mark comes off before the batch is rasterised.
const int kQueuedMark = 2;

}  // namespace

int ClearFontGlyphCache(int handle, int loaderThread) {
  FontRecord* font = GetFontRecordForLoader(handle, loaderThread);
  if (font == nullptr) return -1;
  std::memset(font->codes, 0, sizeof font->codes);
  std::memset(font->slots, 0, sizeof font->slots);
  for (int i = 0; i <= kGlyphSlotCapacity; ++i) {
    font->slots[i].slotIndex = i < font->slotCount ? i : -1;
    font->slots[i].code = -1;
  }
  font->nextSlot = 0;
  font->pendingUpload[0] = font->pendingUpload[2] = 0;
  return 0;
}

void UploadPendingGlyphs(FontRecord* font) {
  int* pending = font->pendingUpload;
  if (pending[2] <= pending[0]) return;
  const FontGraphicsHooks& graphics = GetFontGraphicsHooks();
  graphics.writeCell(&font->cacheBase, pending, pending[0], pending[1], font->cacheImage, 0);
  if (FontTypeHasEdge(font->type) && font->edgeImage >= 0) {
    const int edge[4] = {pending[0] + font->cacheWidth, pending[1], pending[2] + font->cacheWidth, pending[3]};
    graphics.writeCell(&font->cacheBase, edge, pending[0], pending[1], font->edgeImage, 0);
  }
  // A failed write is not tried again: it comes from a lost texture, which the next draw
  // makes again with an empty cache.
  pending[0] = pending[2] = 0;
}

int CreateFontCacheImages(int handle, int loaderThread) {
  FontRecord* font = GetFontRecordForLoader(handle, loaderThread);
  if (font == nullptr) return -1;
  if (font->cacheImagesLost != 1) return 0;
  font->cacheImagesLost = 0;
  const FontGraphicsHooks& graphics = GetFontGraphicsHooks();
  // Images that died with the device are gone already; deleting them again is harmless.
  if (font->edgeImage >= 0) graphics.deleteImage(font->edgeImage);
  if (font->cacheImage >= 0) graphics.deleteImage(font->cacheImage);
  font->cacheImage = -1;
  font->edgeImage = -1;
  int image = -1;
  int edgeImage = -1;
  if (graphics.createCacheTexture(font->cacheWidth, font->cacheHeight, FontTypeIsAntialiased(font->type),
                                  font->cacheColorBits, FontTypeHasEdge(font->type), loaderThread,
                                  &font->cacheImagesLost, &image, &edgeImage) != 0 ||
      image < 0) {
    return -1;
  }
  font->cacheImage = image;
  font->edgeImage = edgeImage;
  return ClearFontGlyphCache(handle, loaderThread);
}

int PutStringIntoGlyphCache(int byteCount, const char* string, int handle, uint16_t* codes, int* count) {
  FontRecord* font = GetFontRecord(handle);
  if (font == nullptr) return -1;
  int length = string != nullptr ? StringLength(string) : 0;
  if (byteCount >= 0 && byteCount < length) length = byteCount;

  uint16_t fixedQueue[kFixedListLength];
  uint16_t* queue = fixedQueue;
  if (length > kFixedListLength) {
    queue =
        static_cast<uint16_t*>(MemAlloc(sizeof(uint16_t) * static_cast<size_t>(length), "glyph_cache.cpp", __LINE__));
    if (queue == nullptr) return -1;
  }

  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(string);
  int characters = 0;
  int queued = 0;
  for (int i = 0; i < length;) {
    int code = bytes[i];
    // A lead byte in the last counted place stands alone: its partner is not counted.
    if (i + 1 < length && IsDoubleByteLead(bytes[i], font->charSetIndex)) {
      code |= bytes[i + 1] << 8;
      i += 2;
    } else {
      ++i;
    }
    if (codes != nullptr) codes[characters] = static_cast<uint16_t>(code);
    ++characters;
    GlyphCodeEntry& entry = font->codes[code];
    if (entry.cached == 0 && queued < font->slotCount) {
      entry.cached = kQueuedMark;
      queue[queued++] = static_cast<uint16_t>(code);
    }
  }
  for (int i = 0; i < queued; ++i) font->codes[queue[i]].cached = 0;
  if (queued > 0) RasterizeGlyphs(handle, queued, queue);
  if (queue != fixedQueue) MemFree(queue);
  if (count != nullptr) *count = characters;
  return 0;
}
