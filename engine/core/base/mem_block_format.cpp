#include "engine/core/base/mem_block_format.h"

#include <cstdint>
#include <cstring>

#include "engine/core/base/string_functions.h"

namespace {

// Appends to a bounded buffer, keeping it terminated; returns the new length.
size_t Append(char* out, size_t outSize, size_t length, const char* text) {
  while (*text != 0 && length + 1 < outSize) out[length++] = *text++;
  out[length] = 0;
  return length;
}

}  // namespace

void MemFillTag(char tag[kMemTagSize], const char* source) {
  std::memset(tag, kMemFillByte, kMemTagSize);
  if (source == nullptr) source = "";
  const size_t length = std::strlen(source);
  const size_t keep = kMemTagSize - 1;
  const char* start = length > keep ? source + (length - keep) : source;
  std::memcpy(tag, start, std::strlen(start) + 1);
}

int MemFormatBlockLine(char* out, size_t outSize, const unsigned char* guardedBytes, const void* userPointer,
                       const unsigned char* data, size_t shown, int withData) {
  if (outSize == 0) return 0;
  // The bytes may come from a damaged copy: read them bytewise and terminate the tag.
  char tag[kMemTagSize + 1];
  std::memcpy(tag, guardedBytes, kMemTagSize);
  tag[kMemTagSize] = 0;
  uint16_t id = 0, line = 0;
  uint32_t size = 0;
  std::memcpy(&id, guardedBytes + 16, sizeof id);
  std::memcpy(&line, guardedBytes + 18, sizeof line);
  std::memcpy(&size, guardedBytes + 20, sizeof size);

  int written = FormatToBuffer(out, outSize, "\tsize:%10u(%10.3fkb)  file:%-26s  line:%-5d  ID:%-5d  addr:%0*llx",
                               static_cast<unsigned>(size), size / 1024.0, tag, static_cast<int>(line),
                               static_cast<int>(id), static_cast<int>(sizeof(void*) * 2),
                               static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(userPointer)));
  size_t length = written < 0 ? 0 : static_cast<size_t>(written);
  if (!withData) return static_cast<int>(Append(out, outSize, length, "\n"));

  if (shown > 16) shown = 16;
  char text[16 + 1];
  for (size_t i = 0; i < shown; ++i) text[i] = (data[i] < 0x20 || data[i] >= 0x80) ? '.' : static_cast<char>(data[i]);
  text[shown] = 0;
  length = Append(out, outSize, length, "  data:<");
  length = Append(out, outSize, length, text);
  if (shown == 0) return static_cast<int>(Append(out, outSize, length, "> ]\n"));
  length = Append(out, outSize, length, "> [");
  for (size_t i = 0; i < shown; ++i) {
    char hex[4];
    FormatToBuffer(hex, sizeof hex, "%02x", data[i]);
    length = Append(out, outSize, length, hex);
    length = Append(out, outSize, length, i + 1 < shown ? " " : "]\n");
  }
  return static_cast<int>(length);
}

int MemFormatGuardHexLine(char* out, size_t outSize, const char* label, const unsigned char* bytes, size_t count) {
  if (outSize == 0) return 0;
  out[0] = 0;
  size_t length = Append(out, outSize, 0, label);
  for (size_t i = 0; i < count; ++i) {
    char hex[4];
    FormatToBuffer(hex, sizeof hex, "%02x", bytes[i]);
    length = Append(out, outSize, length, hex);
    if (i + 1 == count) break;
    const size_t n = i + 1;
    length = Append(out, outSize, length, n % 16 == 0 ? "    " : (n % 4 == 0 ? "  " : " "));
  }
  return static_cast<int>(length);
}
