#include "game/ui/dialogs/text_format.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/model/base/string_utils.h"

namespace {

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool FormatFitsValues(const char* format, const char* signature) {
  if (!format || !signature) return false;
  size_t value = 0;
  const size_t values = std::strlen(signature);
  for (const char* p = format; *p; ++p) {
    // A trail byte may be "%"'s code; step over double-byte characters whole.
    if (IsSjisLeadByte(static_cast<unsigned char>(*p))) {
      if (!p[1]) return true;
      ++p;
      continue;
    }
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (IsFlag(*p)) ++p;
    while (IsDigit(*p)) ++p;
    if (*p == '.') {
      ++p;
      while (IsDigit(*p)) ++p;
    }
    if (value >= values) return false;
    const char wanted = signature[value++];
    if (*p == 's') {
      if (wanted != 's') return false;
    } else if (*p == 'd' || *p == 'i') {
      if (wanted != 'd') return false;
    } else {
      return false;
    }
  }
  return true;
}

std::string CutToWholeCharacters(const std::string& text, size_t maxBytes) {
  // A lone lead byte at the end (a cut made elsewhere) goes as well.
  const size_t limit = text.size() < maxBytes ? text.size() : maxBytes;
  size_t whole = 0;
  while (whole < limit) {
    const size_t width = IsSjisLeadByte(static_cast<unsigned char>(text[whole])) ? 2 : 1;
    if (whole + width > limit) break;
    whole += width;
  }
  return text.substr(0, whole);
}

int FormatTableText(std::string& out, size_t bufferSize, const char* format, const char* signature, ...) {
  out.clear();
  if (!format || bufferSize == 0) return -1;
  if (!FormatFitsValues(format, signature)) {
    out = CutToWholeCharacters(format, bufferSize - 1);
    return 0;
  }
  std::vector<char> buffer(bufferSize);
  va_list args;
  va_start(args, signature);
  const int length = std::vsnprintf(buffer.data(), bufferSize, format, args);
  va_end(args);
  if (length < 0) return 0;
  const size_t kept = size_t(length) < bufferSize ? size_t(length) : bufferSize - 1;
  out = CutToWholeCharacters(std::string(buffer.data(), kept), kept);
  return 0;
}
