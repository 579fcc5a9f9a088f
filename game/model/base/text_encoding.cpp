#include "game/model/base/text_encoding.h"

#include <cstring>

namespace {

constexpr char kMark[] = "\xEF\xBB\xBF";
constexpr size_t kMarkSize = sizeof kMark - 1;

const char kUtf8Refusal[] =
    "UTF-8 の BOM があり、ASCII 以外の文字を含む UTF-8 のファイルです (Shift-JIS で保存してください)";
const char kUtf16LittleRefusal[] =
    "UTF-16 (リトルエンディアン) で保存されたファイルです (Shift-JIS で保存してください)";
const char kUtf16BigRefusal[] = "UTF-16 (ビッグエンディアン) で保存されたファイルです (Shift-JIS で保存してください)";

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
  if (!HasUtf8Mark(data, size)) return true;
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

std::string ZeroByteRefusal(const std::string& where) {
  return where + "に 0x00 のバイトがあります (文字はそこで切れてしまうため、このファイルは読みません)";
}
