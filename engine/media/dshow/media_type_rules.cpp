#include "engine/media/dshow/media_type_rules.h"

#include <cstring>

int IsNullMediaGuid(const MediaGuid& guid) {
  for (uint8_t b : guid.bytes) {
    if (b != 0) return 0;
  }
  return 1;
}

int SameMediaGuid(const MediaGuid& a, const MediaGuid& b) {
  return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0 ? 1 : 0;
}

int IsWholeMediaType(const MediaTypeGuids& type, uint32_t formatBytes) {
  const bool named = !IsNullMediaGuid(type.major) && !IsNullMediaGuid(type.subtype) && !IsNullMediaGuid(type.format);
  return named && formatBytes > 0 ? 1 : 0;
}

int AcceptsMediaType(const MediaTypeGuids& accepted, const MediaTypeGuids& offered) {
  if (IsNullMediaGuid(accepted.major)) return 1;
  if (!SameMediaGuid(accepted.major, offered.major)) return 0;
  if (!IsNullMediaGuid(accepted.subtype) && !SameMediaGuid(accepted.subtype, offered.subtype)) return 0;
  if (!IsNullMediaGuid(accepted.format) && !SameMediaGuid(accepted.format, offered.format)) return 0;
  return 1;
}
