#include "game/model/base/utf8_mark.h"

#include <cstring>

namespace {

constexpr char kMark[] = "\xEF\xBB\xBF";
constexpr size_t kMarkSize = sizeof kMark - 1;

}  // namespace

const char kUtf8MarkRefusal[] =
    "UTF-8 の BOM があり、ASCII 以外の文字を含む UTF-8 のファイルです (Shift-JIS で保存してください)";

bool HasUtf8Mark(const char* data, size_t size) {
  return data && size >= kMarkSize && std::memcmp(data, kMark, kMarkSize) == 0;
}

bool PassUtf8Mark(const char*& data, size_t& size) {
  if (!HasUtf8Mark(data, size)) return true;
  for (size_t i = kMarkSize; i < size; ++i)
    if (static_cast<unsigned char>(data[i]) > 0x7F) return false;
  data += kMarkSize;
  size -= kMarkSize;
  return true;
}
