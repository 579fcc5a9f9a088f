// Off Windows there is no GDI: no font can be made, and the window is always active.
// Tests put a rasteriser of their own in place (SetFontPlatform).
#include <cstdio>
#include <cstdlib>

#include "engine/core/base/log.h"
#include "engine/media/font/font_platform.h"

namespace {

void* NoFont(int, int, int, int, const char*) { return nullptr; }
void NoDelete(void*) {}
void* NoContext(void*) { return nullptr; }
void NoClose(void*) {}
int NoMetrics(void*, FontTextMetrics*) { return -1; }
uint32_t NoGlyph(void*, unsigned, int, GlyphOutlineInfo*, uint32_t, void*) { return kGlyphOutlineError; }
int NoFaces(int, const char*, FontFaceVisitor, void*) { return 0; }
int No() { return 0; }
int Yes() { return 1; }
void NoWait() {}
int NoQueue(AsyncLoadJob*) { return -1; }
void Stop(const char* message) {
  LogPrintf("%s", message);
  std::fprintf(stderr, "%s\n", message);
  std::abort();
}

const FontPlatform kNone = {NoFont,  NoDelete, NoContext, NoClose, NoMetrics, NoGlyph,
                            NoFaces, No,       Yes,       NoWait,  NoQueue,   Stop};

}  // namespace

const FontPlatform* SystemFontPlatform() { return &kNone; }
