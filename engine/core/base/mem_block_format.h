// The allocator's log texts: source tags, block lines and guard dumps.
#pragma once

#include <cstddef>

#include "engine/core/base/mem_alloc.h"

// Fills the tag with 0xA5 and copies in the source name with its terminator: the whole
// name when it is shorter than 15 characters, else its last 15. No name gives "".
void MemFillTag(char tag[kMemTagSize], const char* source);

// The block line from the guarded bytes of a header (or a copy of them):
//   "\tsize:%10u(%10.3fkb)  file:%-26s  line:%-5d  ID:%-5d  addr:<pointer>"
// then, with data, "  data:<" the shown bytes as characters ('.' below 0x20 and from
// 0x80) "> [" each byte as "%02x " with the last blank made "]\n" (for no bytes the "["
// becomes "]\n"); without data, "\n". The address is printed with all the digits of a
// pointer. Returns the length; the text is cut to fit.
int MemFormatBlockLine(char* out, size_t outSize, const unsigned char* guardedBytes, const void* userPointer,
                       const unsigned char* data, size_t shown, int withData);

// label followed by each byte as "%02x": one blank between bytes, two after every
// fourth, four after every sixteenth. Returns the length; the text is cut to fit.
int MemFormatGuardHexLine(char* out, size_t outSize, const char* label, const unsigned char* bytes, size_t count);
