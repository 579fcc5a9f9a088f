#include "game/model/base/text_encoding.h"

#include <cstdint>
#include <cstring>

#include "game/model/base/cp932_characters.h"
#include "game/model/base/string_utils.h"

namespace {

constexpr char kMark[] = "\xEF\xBB\xBF";
constexpr size_t kMarkSize = sizeof kMark - 1;

const char kUtf8Refusal[] =
    "UTF-8 の BOM があり、ASCII 以外の文字を含む UTF-8 のファイルです (Shift-JIS で保存してください)";
const char kUtf16LittleRefusal[] =
    "UTF-16 (リトルエンディアン) で保存されたファイルです (Shift-JIS で保存してください)";
const char kUtf16BigRefusal[] = "UTF-16 (ビッグエンディアン) で保存されたファイルです (Shift-JIS で保存してください)";
const char kUtf8WithoutMarkRefusal[] = "UTF-8 (BOM なし) で保存されたファイルです (Shift-JIS で保存してください)";
const char kNotShiftJis[] = "Shift-JIS ではない文字があります";
const char kNotShiftJisUtf8[] = " (UTF-8 で保存されたファイルのようです。Shift-JIS で保存してください)";
const char kNotShiftJisOther[] = " (Shift-JIS で保存してください)";

enum class Utf16 { kNone, kLittle, kBig };

// UTF-16 without its mark: the game's files are mostly ASCII (digits, commas, names,
// line ends), each of which UTF-16 writes beside a zero byte, all on one side of the
// pairs (the high byte: second in little endian, first in big endian). Even a text of
// kanji keeps its commas and line ends. And no line feed falls on that side: it would be
// the high byte of a character no file of the game holds. Zero bytes that stray into a
// Shift-JIS file, a few of them or a run of them where a file was cut, fall on both sides
// alike, and its line feeds, which no character of Shift-JIS holds, on either: they are
// no UTF-16.
Utf16 FindUtf16WithoutMark(const unsigned char* bytes, size_t size) {
  size_t zeros[2] = {0, 0}, feeds[2] = {0, 0};
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] == 0) ++zeros[i & 1];
    if (bytes[i] == '\n') ++feeds[i & 1];
  }
  const size_t pairs = size / 2;
  for (int side = 0; side < 2; ++side) {
    const size_t these = zeros[side], others = zeros[1 - side];
    if (these >= 4 && these * 8 >= pairs && these >= 4 * others && feeds[side] == 0)
      return side == 1 ? Utf16::kLittle : Utf16::kBig;
  }
  return Utf16::kNone;
}

Utf16 FindUtf16(const char* data, size_t size) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return Utf16::kLittle;
  if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return Utf16::kBig;
  if (!std::memchr(data, 0, size)) return Utf16::kNone;
  return FindUtf16WithoutMark(bytes, size);
}

// The character of strict UTF-8 at bytes[at] (not ASCII): its code point and length, or
// false for a byte that starts none, a character cut short, an overlong form, a surrogate
// or a code point above U+10FFFF.
bool DecodeUtf8(const unsigned char* bytes, size_t size, size_t at, uint32_t* codePoint, size_t* length) {
  const unsigned char c = bytes[at];
  // The first continuation byte's range, which rules out the overlong forms, the
  // surrogates and what lies above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    *length = 2;
    *codePoint = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    *length = 3;
    *codePoint = c & 0x0F;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    *length = 4;
    *codePoint = c & 0x07;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return false;
  }
  if (*length > size - at) return false;
  for (size_t i = 1; i < *length; ++i) {
    const unsigned char next = bytes[at + i];
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return false;
    *codePoint = (*codePoint << 6) | (next & 0x3F);
  }
  return true;
}

// Kana, the CJK ideographs and the full-width forms: what a Japanese text holds.
bool IsJapaneseCharacter(uint32_t codePoint) {
  return (codePoint >= 0x3000 && codePoint <= 0x30FF) || (codePoint >= 0x4E00 && codePoint <= 0x9FFF) ||
         (codePoint >= 0xFF00 && codePoint <= 0xFFEF);
}

// UTF-8 without its mark, as a Windows editor saves it by default: Japanese text of UTF-8
// is often well-formed Shift-JIS too ("東京", E6 9D B1 E4 BA AC, reads as three other
// kanji), and would be shown garbled and written back changed. Shift-JIS text is hardly
// ever strict UTF-8 as a whole, and when it is, its characters read as UTF-8 are mostly
// ones code page 932 has no bytes for (rare ideographs, Latin letters, symbols): the
// bytes are taken as UTF-8 only when they are strict UTF-8 whose every character beyond
// ASCII is one the game could show, one at least kana, a kanji or a full-width form.
bool IsUtf8JapaneseWithoutMark(const unsigned char* bytes, size_t size) {
  bool japanese = false;
  for (size_t i = 0; i < size;) {
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    uint32_t codePoint = 0;
    size_t length = 0;
    if (!DecodeUtf8(bytes, size, i, &codePoint, &length) || !IsCp932Character(codePoint)) return false;
    japanese = japanese || IsJapaneseCharacter(codePoint);
    i += length;
  }
  return japanese;
}

}  // namespace

bool HasUtf8Mark(const char* data, size_t size) {
  return data && size >= kMarkSize && std::memcmp(data, kMark, kMarkSize) == 0;
}

bool TakeTextBytes(const char*& data, size_t& size, std::string* reason) {
  if (!data || size == 0) return true;
  switch (FindUtf16(data, size)) {
    case Utf16::kLittle:
      *reason = kUtf16LittleRefusal;
      return false;
    case Utf16::kBig:
      *reason = kUtf16BigRefusal;
      return false;
    case Utf16::kNone:
      break;
  }
  if (!HasUtf8Mark(data, size)) {
    if (!IsUtf8JapaneseWithoutMark(reinterpret_cast<const unsigned char*>(data), size)) return true;
    *reason = kUtf8WithoutMarkRefusal;
    return false;
  }
  for (size_t i = kMarkSize; i < size; ++i) {
    if (static_cast<unsigned char>(data[i]) > 0x7F) {
      *reason = kUtf8Refusal;
      return false;
    }
  }
  data += kMarkSize;
  size -= kMarkSize;
  return true;
}

bool IsStrictUtf8(const char* data, size_t size) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size;) {
    uint32_t codePoint = 0;
    size_t length = 1;
    if (bytes[i] >= 0x80 && !DecodeUtf8(bytes, size, i, &codePoint, &length)) return false;
    i += length;
  }
  return true;
}

bool TakeShiftJisOnly(const char* data, size_t size, int* line, std::string* reason) {
  *line = 1;
  for (size_t i = 0; i < size;) {
    const char c = data[i];
    if (c == '\n' || c == '\r') {
      // CR LF, LF and CR alone each end a line, as NextLine takes them.
      i += c == '\r' && i + 1 < size && data[i + 1] == '\n' ? 2 : 1;
      ++*line;
      continue;
    }
    const size_t length = SjisCharacterLength(data, size, i);
    if (length == 0) {
      *reason = std::string(kNotShiftJis) + (IsStrictUtf8(data, size) ? kNotShiftJisUtf8 : kNotShiftJisOther);
      return false;
    }
    i += length;
  }
  return true;
}

std::string ZeroByteRefusal(const std::string& where) {
  return where + "に 0x00 のバイトがあります (文字はそこで切れてしまうため、このファイルは読みません)";
}
