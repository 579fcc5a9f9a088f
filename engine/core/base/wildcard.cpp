#include "engine/core/base/wildcard.h"

#include "engine/core/base/string_functions.h"

namespace {

// Bytes of the character at p: 2 for a lead byte followed by a trail byte, else 1.
inline int CharBytes(const unsigned char* p, int charSet) {
  return (IsDoubleByteLead(p[0], charSet) && p[1] != 0) ? 2 : 1;
}

// Whether the pattern character at p (of patternBytes bytes) matches the name at n.
inline bool CharMatches(const unsigned char* p, int patternBytes, const unsigned char* n) {
  if (patternBytes == 2) return n[0] == p[0] && n[0] != 0 && n[1] == p[1];
  return *p == '?' ? *n != 0 : *n == *p;
}

}  // namespace

int MatchWildcard(const char* name, const char* pattern, int charSet) {
  const unsigned char* n = reinterpret_cast<const unsigned char*>(name);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pattern);
  while (*p != 0 && *n != 0) {
    if (*p == '*') {
      while (*p == '*') ++p;
      if (*p == 0) return 0;
      const int bytes = CharBytes(p, charSet);
      while (*n != 0 && !CharMatches(p, bytes, n)) n += CharBytes(n, charSet);
      if (*n == 0) return -1;
      p += bytes;
      n += bytes;
      continue;
    }
    const int bytes = CharBytes(p, charSet);
    if (!CharMatches(p, bytes, n)) return -1;
    p += bytes;
    n += bytes;
  }
  return (*p == 0 && *n == 0) ? 0 : -1;
}
