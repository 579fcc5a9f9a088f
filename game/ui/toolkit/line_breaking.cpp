#include "game/ui/toolkit/line_breaking.h"

#include <cstring>

#include "game/ui/toolkit/sjis_text.h"

namespace {

// Narrow literals are Shift-JIS, so each set is a run of whole Shift-JIS characters.
const char kNoLineStart[] =
    ",.!?:;)]}"
    "\xA1\xA3\xA4\xA5\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF\xB0\xDE\xDF"  // half-width ｡｣､･ｧ-ｯｰﾞﾟ
    "、。，．・：；？！゛゜ヽヾゝゞ々ー～‐"
    "）〕］｝〉》」』】’”"
    "ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
const char kNoLineEnd[] =
    "([{"
    "\xA2"  // half-width 「
    "（〔［｛〈《「『【‘“";

bool InSet(const char* set, const char* text, int length) {
  for (const char* at = set; *at;) {
    const int size = SjisCharLength(at);
    // A set that ends in a lead byte (a literal not compiled as Shift-JIS) ends here.
    if (size == 0) break;
    if (size == length && std::memcmp(at, text, length) == 0) return true;
    at += size;
  }
  return false;
}

}  // namespace

bool CannotStartLine(const char* text, int length) { return InSet(kNoLineStart, text, length); }

bool CannotEndLine(const char* text, int length) { return InSet(kNoLineEnd, text, length); }
