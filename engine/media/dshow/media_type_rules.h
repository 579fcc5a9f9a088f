// The rules by which a filter of the library accepts a media type, over GUIDs held as
// plain bytes so that they hold on every platform.
#pragma once

#include <cstdint>

struct MediaGuid {
  uint8_t bytes[16];
};

// The three GUIDs of a media type that acceptance looks at.
struct MediaTypeGuids {
  MediaGuid major;
  MediaGuid subtype;
  MediaGuid format;
};

// 1 for the all-zero GUID (GUID_NULL), which stands for "any".
int IsNullMediaGuid(const MediaGuid& guid);
int SameMediaGuid(const MediaGuid& a, const MediaGuid& b);
// 1 for a type a pin can be connected with: its major type, subtype and format type all
// named and its format block there. An accepted type with a field left open is a pattern
// to check offers against, not a type to offer.
int IsWholeMediaType(const MediaTypeGuids& type, uint32_t formatBytes);
// 1 when the offered type passes the accepted one: a null accepted major type takes
// anything; otherwise the major types must match, then the subtypes unless the accepted
// one is null, then the format types unless the accepted one is null.
int AcceptsMediaType(const MediaTypeGuids& accepted, const MediaTypeGuids& offered);
