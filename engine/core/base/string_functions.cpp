#include "engine/core/base/string_functions.h"

#include <cstdio>
#include <cstring>

namespace {

// Shift-JIS until the window start-up reads the system's code page.
int g_charSet = kCharSetShiftJis;
int g_codePage = 0;

// Length of the character that starts at p: 2 for a lead byte followed by a trail
// byte, else 1 (a lead byte right before the terminator stands alone).
inline int CharLengthAt(const unsigned char* p, int charSet) {
  return (IsDoubleByteLead(p[0], charSet) && p[1] != 0) ? 2 : 1;
}

}  // namespace

void SetCharSet(int charSet) { g_charSet = charSet; }
int GetCharSet() { return g_charSet; }
void SetCodePage(int codePage) { g_codePage = codePage; }
int GetCodePage() { return g_codePage; }

int IsDoubleByteLead(unsigned char byte, int charSet) {
  if (charSet == kCharSetHangul || charSet == kCharSetBig5 || charSet == kCharSetGb2312) {
    return (byte & 0x80) ? 1 : 0;
  }
  // 0x81-0x9F and 0xE0-0xFC in one comparison.
  return static_cast<unsigned char>((byte ^ 0x20) + 0x5F) < 0x3C ? 1 : 0;
}

int ClassifyCharAt(const char* string, int index, int charSet) {
  if (string == nullptr || index < 0) return -1;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(string);
  int i = 0;
  while (p[i] != 0) {
    const int length = CharLengthAt(p + i, charSet);
    if (index == i) return length == 2 ? 1 : 0;
    if (length == 2 && index == i + 1) return 2;
    i += length;
  }
  return -1;
}

char* CopyString(char* destination, const char* source) {
  std::strcpy(destination, source);
  return destination;
}

char* CopyStringN(char* destination, const char* source, int n) {
  int i = 0;
  for (; i < n && source[i] != 0; ++i) destination[i] = source[i];
  destination[i] = 0;
  return destination;
}

char* AppendString(char* destination, const char* source) {
  std::strcat(destination, source);
  return destination;
}

int StringLength(const char* string) { return static_cast<int>(std::strlen(string)); }

const char* FindSubstring(const char* string, const char* text) {
  if (text[0] == 0) return nullptr;
  return std::strstr(string, text);
}

const char* FindChar(const char* string, unsigned char byte) {
  if (byte == 0) return nullptr;
  const int charSet = g_charSet;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(string);
  while (*p != 0) {
    const int length = CharLengthAt(p, charSet);
    if (length == 1 && *p == byte) return reinterpret_cast<const char*>(p);
    p += length;
  }
  return nullptr;
}

int CompareStrings(const char* a, const char* b) { return std::strcmp(a, b) == 0 ? 0 : 1; }

int CompareStringsN(const char* a, const char* b, int n) {
  if (n <= 0) return 0;
  return std::memcmp(a, b, static_cast<size_t>(n)) == 0 ? 0 : 1;
}

char* UpperCaseString(char* string) {
  const int charSet = g_charSet;
  unsigned char* p = reinterpret_cast<unsigned char*>(string);
  while (*p != 0) {
    const int length = CharLengthAt(p, charSet);
    if (length == 1 && *p >= 'a' && *p <= 'z') *p = static_cast<unsigned char>(*p - 'a' + 'A');
    p += length;
  }
  return string;
}

int FormatV(char* buffer, size_t size, const char* format, va_list args) {
  if (buffer == nullptr || size == 0) return -1;
  const int written = std::vsnprintf(buffer, size, format, args);
  if (written < 0) {
    buffer[0] = 0;
    return -1;
  }
  return static_cast<size_t>(written) < size ? written : static_cast<int>(size - 1);
}

int FormatToBuffer(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = FormatV(buffer, size, format, args);
  va_end(args);
  return result;
}

int FillBytes(void* buffer, int value, size_t n) {
  if (n == 0) return 0;
  std::memset(buffer, value, n);
  return value & 0xFF;
}

void FillInts(int* buffer, int value, size_t n) {
  for (size_t i = 0; i < n; ++i) buffer[i] = value;
}

int CompareBytes(const void* a, const void* b, size_t n) {
  if (n == 0) return 0;
  return std::memcmp(a, b, n) == 0 ? 0 : 1;
}

size_t CopyBytes(void* destination, const void* source, size_t n) {
  if (n != 0) std::memcpy(destination, source, n);
  return n;
}

size_t MoveBytes(void* destination, const void* source, size_t n) {
  if (n != 0 && destination != source) std::memmove(destination, source, n);
  return n;
}

char* IntToString(int value, char* buffer, int radix) {
  if (radix < 2 || radix > 36) {
    buffer[0] = 0;
    return buffer;
  }
  // Work in unsigned so that the most negative int has a magnitude too.
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  char digits[33];
  int count = 0;
  do {
    const unsigned digit = magnitude % static_cast<unsigned>(radix);
    digits[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + (digit - 10));
    magnitude /= static_cast<unsigned>(radix);
  } while (magnitude != 0);
  int out = 0;
  if (value < 0) buffer[out++] = '-';
  while (count > 0) buffer[out++] = digits[--count];
  buffer[out] = 0;
  return buffer;
}
