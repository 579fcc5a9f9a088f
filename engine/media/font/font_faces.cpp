#include "engine/media/font/font_faces.h"

#include <cstring>

#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/string_functions.h"
#include "engine/media/font/font.h"
#include "engine/media/font/font_platform.h"

namespace {

const int kLogFontFaceChars = 31;
const int kTemporaryNames = 4096;

struct Collector {
  char* names;
  int maxCount;  // 0: no limit
  int count;
};

int Collect(const char* fullName, void* context) {
  Collector* c = static_cast<Collector*>(context);
  if (fullName[0] == '@') return 0;  // the vertical form of a face
  char name[kFontFaceNameBytes];
  CopyStringN(name, fullName, kFontFaceNameBytes - 1);
  for (int i = 0; i < c->count; ++i) {
    if (CompareStrings(c->names + i * kFontFaceNameBytes, name) == 0) return 0;
  }
  CopyStringN(c->names + c->count * kFontFaceNameBytes, name, kFontFaceNameBytes - 1);
  ++c->count;
  return c->maxCount > 0 && c->count >= c->maxCount ? 1 : 0;
}

struct FaceMatch {
  const char* face;
  int found;
};

int Match(const char* fullName, void* context) {
  FaceMatch* m = static_cast<FaceMatch*>(context);
  if (CompareStrings(fullName, m->face) == 0) m->found = 1;
  return m->found;
}

void CutFace(const char* face, char* out) { CopyStringN(out, face != nullptr ? face : "", kLogFontFaceChars); }

}  // namespace

int EnumFontFaces(char* names, int maxCount, const char* face, int charSet) {
  char cut[kLogFontFaceChars + 1];
  CutFace(face, cut);
  Collector collector = {names, maxCount, 0};
  char* temporary = nullptr;
  if (names == nullptr) {
    temporary = static_cast<char*>(
        MemAlloc(static_cast<size_t>(kTemporaryNames) * kFontFaceNameBytes, "font_faces.cpp", __LINE__));
    if (temporary == nullptr) return 0;
    collector.names = temporary;
    if (maxCount <= 0 || maxCount > kTemporaryNames) collector.maxCount = kTemporaryNames;
  }
  const int gdiCharSet = charSet < 0 ? kGdiDefaultCharSet : GdiCharSetOfIndex(charSet);
  GetFontPlatform().enumFontFaces(gdiCharSet, cut, Collect, &collector);
  MemFree(temporary);
  return collector.count;
}

int IsFontFaceInstalled(const char* face, int charSetIndex) {
  char cut[kLogFontFaceChars + 1];
  CutFace(face, cut);
  FaceMatch match = {face, 0};
  GetFontPlatform().enumFontFaces(GdiCharSetOfIndex(charSetIndex), cut, Match, &match);
  return match.found;
}
