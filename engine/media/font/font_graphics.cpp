#include "engine/media/font/font_graphics.h"

namespace {

int No() { return 0; }
int Yes() { return 1; }
int Refuse(const int*) { return -1; }
void EmptyArea(int* rect) { rect[0] = rect[1] = rect[2] = rect[3] = 0; }
int NoBlend(int* parameter) {
  if (parameter != nullptr) *parameter = 255;
  return 0;
}
uint32_t White() { return 0xFFFFFF; }
void SplitNothing(uint32_t, int* red, int* green, int* blue) { *red = *green = *blue = 0; }
uint32_t MakeNothing(int, int, int) { return 0; }
int NoFormat(int, int, int, ColorFormat*) { return -1; }
int NoTexture(int, int, int, int, int, int, int*, int*, int*) { return -1; }
int NoImage(int) { return -1; }
int NoCell(const PixelImage*, const int*, int, int, int, int) { return -1; }
int NoDraw(int, int, int, int, int, int, int, uint32_t) { return -1; }
int NoQuad(int, const float*, const int*, uint32_t) { return -1; }
int NoString(int, int, int, const char*, uint32_t, uint32_t, int) { return -1; }

const FontGraphicsHooks kUnbound = {
    No,     No,     Yes,    Yes,    EmptyArea, NoBlend,   No,      No,     White,  SplitNothing, MakeNothing,
    Refuse, Refuse, Refuse, Refuse, NoFormat,  NoTexture, NoImage, NoCell, NoDraw, NoQuad,       NoString,
};

FontGraphicsHooks g_hooks = kUnbound;

template <typename T>
void Take(T* to, T from, T unbound) {
  *to = from != nullptr ? from : unbound;
}

}  // namespace

const FontGraphicsHooks& GetFontGraphicsHooks() { return g_hooks; }

void SetFontGraphicsHooks(const FontGraphicsHooks* hooks) {
  if (hooks == nullptr) {
    g_hooks = kUnbound;
    return;
  }
  Take(&g_hooks.isStarted, hooks->isStarted, kUnbound.isStarted);
  Take(&g_hooks.isHardwarePath, hooks->isHardwarePath, kUnbound.isHardwarePath);
  Take(&g_hooks.isDrawingSuspended, hooks->isDrawingSuspended, kUnbound.isDrawingSuspended);
  Take(&g_hooks.isDrawAreaEmpty, hooks->isDrawAreaEmpty, kUnbound.isDrawAreaEmpty);
  Take(&g_hooks.getDrawArea, hooks->getDrawArea, kUnbound.getDrawArea);
  Take(&g_hooks.getBlendMode, hooks->getBlendMode, kUnbound.getBlendMode);
  Take(&g_hooks.isMaskActive, hooks->isMaskActive, kUnbound.isMaskActive);
  Take(&g_hooks.hasNativeSubtract, hooks->hasNativeSubtract, kUnbound.hasNativeSubtract);
  Take(&g_hooks.getTint, hooks->getTint, kUnbound.getTint);
  Take(&g_hooks.splitScreenColor, hooks->splitScreenColor, kUnbound.splitScreenColor);
  Take(&g_hooks.makeScreenColor, hooks->makeScreenColor, kUnbound.makeScreenColor);
  Take(&g_hooks.beginMaskedDraw, hooks->beginMaskedDraw, kUnbound.beginMaskedDraw);
  Take(&g_hooks.endMaskedDraw, hooks->endMaskedDraw, kUnbound.endMaskedDraw);
  Take(&g_hooks.beginSubtractEmulation, hooks->beginSubtractEmulation, kUnbound.beginSubtractEmulation);
  Take(&g_hooks.endSubtractEmulation, hooks->endSubtractEmulation, kUnbound.endSubtractEmulation);
  Take(&g_hooks.pickTextureColorFormat, hooks->pickTextureColorFormat, kUnbound.pickTextureColorFormat);
  Take(&g_hooks.createCacheTexture, hooks->createCacheTexture, kUnbound.createCacheTexture);
  Take(&g_hooks.deleteImage, hooks->deleteImage, kUnbound.deleteImage);
  Take(&g_hooks.writeCell, hooks->writeCell, kUnbound.writeCell);
  Take(&g_hooks.drawCellTinted, hooks->drawCellTinted, kUnbound.drawCellTinted);
  Take(&g_hooks.drawImageQuadTinted, hooks->drawImageQuadTinted, kUnbound.drawImageQuadTinted);
  Take(&g_hooks.drawStringBitmapCache, hooks->drawStringBitmapCache, kUnbound.drawStringBitmapCache);
}
