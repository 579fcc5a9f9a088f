#include "game/model/base/string_utils.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "game/model/base/os_seam.h"

namespace {

std::string g_programFolderOverride;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whitespace as the C library's number conversions skip it.
bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Skips what the C library's number conversions skip before a number: whitespace,
// then one sign. Returns where the digits begin.
const char* SkipToDigits(const char* p, bool* negative) {
  while (IsCSpace(*p)) ++p;
  *negative = false;
  if (*p == '+' || *p == '-') *negative = *p++ == '-';
  return p;
}

// Position just after the last path separator ("\\", "/" or the drive's ":"),
// never taking the trail byte of a double-byte character for one; 0 when none.
size_t NamePartStart(const std::string& path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (IsSjisLeadByte(c) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (c == '\\' || c == '/' || c == ':') start = i + 1;
  }
  return start;
}

}  // namespace

int ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement) {
  if (pattern.empty()) return -1;
  size_t pos = 0;
  while ((pos = text.find(pattern, pos)) != std::string::npos) {
    text.replace(pos, pattern.size(), replacement);
    pos += replacement.size();
  }
  return 0;
}

int IsNumberString(const char* text) {
  if (!text || !*text) return -1;
  int points = 0;
  for (const char* p = text; *p; ++p) {
    if (*p == '.') {
      if (p == text || p[1] == '\0' || ++points > 1) return -1;
    } else if (*p < '0' || *p > '9') {
      return -1;
    }
  }
  return points == 1 ? 1 : 0;
}

void SetProgramFolderOverride(const std::string& folder) { g_programFolderOverride = folder; }

const std::string& GetProgramFolderOverride() { return g_programFolderOverride; }

int MakeExePath(std::string& path) {
  std::string folder = g_programFolderOverride;
  if (folder.empty() && OsGetProgramFolder(folder) != 0) return -1;
  std::string result = folder + path;
  for (size_t i = 0; i < result.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(result[i]);
    if (IsSjisLeadByte(c) && i + 1 < result.size())
      ++i;
    else if (c == '\\')
      result[i] = '/';
  }
  path.swap(result);
  return 0;
}

int GetFileNamePart(std::string& out, const std::string& path) {
  out = path.substr(NamePartStart(path));
  return 0;
}

int GetExtensionPart(std::string& out, const std::string& path) {
  std::string name = path.substr(NamePartStart(path));
  // A point is never the trail byte of a double-byte character.
  size_t point = name.rfind('.');
  out = point == std::string::npos ? std::string() : name.substr(point);
  return 0;
}

int GetFolderPart(std::string& out, const std::string& path) {
  out = path.substr(0, NamePartStart(path));
  return 0;
}

int TrimBlanks(std::string& text) {
  size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  if (first == text.size()) return 0;  // empty, or blanks only: left as it is
  size_t last = text.size() - 1;
  while (IsBlank(text[last])) --last;
  text = text.substr(first, last - first + 1);
  return 0;
}

int SplitKeyValue(const std::string& line, std::string& key, std::string& value) {
  size_t equals = line.find('=');
  if (equals == std::string::npos) {
    key = line;
    value.clear();
    return -1;
  }
  key = line.substr(0, equals);
  value = line.substr(equals + 1);
  return 0;
}

int FormatGroupDigits(int value, std::string& out) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%03d", value);
  out = buffer;
  return 0;
}

int FormatMoney(std::string& out, int64_t value) {
  if (value == 0) {
    out = "0";
    return 0;
  }
  // The magnitude as unsigned, so that the most negative value has one too.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string result;
  std::string group;
  while (magnitude >= 1000) {
    FormatGroupDigits(static_cast<int>(magnitude % 1000), group);
    result = "," + group + result;
    magnitude /= 1000;
  }
  result = std::to_string(magnitude) + result;
  if (value < 0) result = "-" + result;
  out.swap(result);
  return 0;
}

int FormatString(std::string& out, const char* format, ...) {
  static char buffer[1024];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (length < 0) {
    out.clear();
    return 0;
  }
  size_t kept = static_cast<size_t>(length) < sizeof buffer ? static_cast<size_t>(length) : sizeof buffer - 1;
  // A cut may have split a double-byte character: drop its lone lead byte.
  size_t whole = 0;
  while (whole < kept) {
    unsigned char c = static_cast<unsigned char>(buffer[whole]);
    size_t width = IsSjisLeadByte(c) ? 2 : 1;
    if (whole + width > kept) break;
    whole += width;
  }
  out.assign(buffer, whole);
  return 0;
}

int TextToInt(const char* text) {
  if (!text) return 0;
  bool negative = false;
  const char* p = SkipToDigits(text, &negative);
  int64_t magnitude = 0;
  const int64_t limit = negative ? -static_cast<int64_t>(INT_MIN) : INT_MAX;
  for (; *p >= '0' && *p <= '9'; ++p) {
    magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > limit) magnitude = limit;  // clamped; keeps consuming digits
  }
  return static_cast<int>(negative ? -magnitude : magnitude);
}

double TextToDouble(const char* text) {
  double value = 0.0;
  return ReadLeadingDouble(text, &value) ? value : 0.0;
}

bool ReadLeadingDouble(const char* text, double* value) {
  if (!text) return false;
  bool negative = false;
  const char* p = SkipToDigits(text, &negative);
  if (*p == '+' || *p == '-') return false;  // from_chars would take a second sign
  const char* end = p;
  while (*end) ++end;
  double number = 0.0;
  // Out of range, for a number too large for a double or so small that it is lost, too.
  const std::from_chars_result result = std::from_chars(p, end, number, std::chars_format::general);
  if (result.ec != std::errc() || !std::isfinite(number)) return false;
  *value = negative ? -number : number;
  return true;
}

namespace {

bool IsCellBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool ParseIntCell(const char* text, int* value) {
  if (!text) return false;
  const char* p = text;
  while (IsCellBlank(*p)) ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  long long number = 0;
  while (*p >= '0' && *p <= '9') {
    number = number * 10 + (*p++ - '0');
    if (number > static_cast<long long>(INT_MAX) + 1) return false;
  }
  while (IsCellBlank(*p)) ++p;
  if (*p != 0) return false;
  if (negative) number = -number;
  if (number > INT_MAX || number < INT_MIN) return false;
  *value = static_cast<int>(number);
  return true;
}

bool NextLine(const char* data, size_t size, size_t* position, std::string& line) {
  const size_t start = *position;
  if (start >= size) return false;
  size_t end = start;
  while (end < size && data[end] != '\n' && data[end] != '\r') ++end;
  line.assign(data + start, end - start);
  // CR LF is one line end; a CR alone (as old Macintosh editors save) is one too.
  size_t next = end + 1;
  if (end < size && data[end] == '\r' && next < size && data[next] == '\n') ++next;
  *position = next;
  return true;
}

size_t SjisPrefixLength(const char* text, size_t size, size_t bytes) {
  size_t end = 0;
  for (size_t i = 0; i < size && i < bytes && text[i];) {
    const size_t next = i + (IsSjisLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1);
    if (next > bytes || next > size) break;
    end = i = next;
  }
  return end;
}

size_t SjisCharacterLength(const char* text, size_t size, size_t at) {
  if (at >= size) return 0;
  const unsigned char c = static_cast<unsigned char>(text[at]);
  if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) return 1;
  if (!IsSjisLeadByte(c) || at + 1 >= size) return 0;
  const unsigned char trail = static_cast<unsigned char>(text[at + 1]);
  return trail >= 0x40 && trail <= 0xFC && trail != 0x7F ? 2 : 0;
}

std::string EscapeNonSjisBytes(const std::string& text) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t length = SjisCharacterLength(text.data(), text.size(), i);
    if (length > 0) {
      out.append(text, i, length);
      i += length;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(text[i++]);
    out += "\\x";
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}
