#include "engine/media/font/font_platform.h"

namespace {

const FontPlatform* g_platform = nullptr;

}  // namespace

int GdiCharSetOfIndex(int charSetIndex) {
  switch (charSetIndex) {
    case 1:
      return kGdiShiftJisCharSet;
    case 2:
      return kGdiHangulCharSet;
    case 3:
      return kGdiBig5CharSet;
    case 4:
      return kGdiGb2312CharSet;
    default:
      return kGdiDefaultCharSet;
  }
}

const FontPlatform& GetFontPlatform() { return g_platform != nullptr ? *g_platform : *SystemFontPlatform(); }

void SetFontPlatform(const FontPlatform* platform) { g_platform = platform; }
