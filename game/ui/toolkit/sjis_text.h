// Walking Shift-JIS text character by character: a lead byte and the byte after it are
// one character and are never parted.
#pragma once

#include "game/model/base/string_utils.h"

// The byte count of the character at text: 1, or 2 for a double-byte pair; 0 at the end
// of the text (its terminator, or a lead byte whose pair is cut off by it).
inline int SjisCharLength(const char* text) {
  const unsigned char c = static_cast<unsigned char>(text[0]);
  if (c == 0) return 0;
  if (!IsSjisLeadByte(c)) return 1;
  return text[1] == 0 ? 0 : 2;
}

// Control characters other than the line feed carry no meaning in a control's text
// (a carriage return of a CR LF pair, a tab): they are left out.
inline bool IsIgnoredControlChar(const char* text) {
  const unsigned char c = static_cast<unsigned char>(text[0]);
  return c < 0x20 && c != '\n';
}
