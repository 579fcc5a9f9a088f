#include "engine/core/base/log_line_format.h"

#include <cstring>

#include "engine/core/base/string_functions.h"

size_t LogConvertLineEnds(const char* text, size_t length, char* out) {
  size_t o = 0;
  size_t i = 0;
  for (; i < length; ++i) {
    const char c = text[i];
    if (c == '\n') {
      // A text that already holds "\r\n" is taken to end its lines itself.
      if (i > 0 && text[i - 1] == '\r') break;
      out[o++] = '\r';
    }
    out[o++] = c;
  }
  std::memcpy(out + o, text + i, length - i);
  o += length - i;
  out[o] = 0;
  return o;
}

int LogJoinPath(const char* folder, char separator, const char* name, char* out, size_t outSize) {
  const size_t folderLength = std::strlen(folder);
  if (folderLength == 0) return -1;
  const bool endsWithSeparator = folder[folderLength - 1] == separator &&
                                 ClassifyCharAt(folder, static_cast<int>(folderLength - 1), GetCharSet()) == 0;
  const size_t nameLength = std::strlen(name);
  const size_t total = folderLength + (endsWithSeparator ? 0 : 1) + nameLength;
  if (total + 1 > outSize) return -1;
  std::memcpy(out, folder, folderLength);
  size_t o = folderLength;
  if (!endsWithSeparator) out[o++] = separator;
  std::memcpy(out + o, name, nameLength + 1);
  return 0;
}
