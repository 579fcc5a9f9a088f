// The media-type acceptance of the sample grabber: null fields of the accepted type take
// anything, checked in order major type, subtype, format type.
#include "engine/media/dshow/media_type_rules.h"

#include <gtest/gtest.h>

namespace {

MediaGuid G(uint8_t tag) {
  MediaGuid g{};
  if (tag != 0) {
    g.bytes[0] = tag;
    g.bytes[15] = 0x5A;
  }
  return g;
}

MediaTypeGuids T(uint8_t major, uint8_t subtype, uint8_t format) {
  return MediaTypeGuids{G(major), G(subtype), G(format)};
}

TEST(MediaTypeRules, NullFieldsOfTheAcceptedTypeTakeAnything) {
  struct Case {
    MediaTypeGuids accepted;
    MediaTypeGuids offered;
    int expected;
  };
  const Case cases[] = {
      {T(0, 0, 0), T(1, 2, 3), 1},  // any
      {T(0, 9, 9), T(1, 2, 3), 1},  // a null major type takes anything, whatever follows it
      {T(1, 0, 0), T(1, 2, 3), 1},  // major type only
      {T(1, 0, 0), T(4, 2, 3), 0}, {T(1, 2, 0), T(1, 2, 3), 1},  // major and subtype
      {T(1, 2, 0), T(1, 5, 3), 0}, {T(1, 0, 3), T(1, 7, 3), 1},  // any subtype, this format
      {T(1, 0, 3), T(1, 7, 6), 0}, {T(1, 2, 3), T(1, 2, 3), 1},
      {T(1, 2, 3), T(1, 2, 0), 0},  // an offered null is not a match for a set field
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, AcceptsMediaType(c.accepted, c.offered))
        << int(c.accepted.major.bytes[0]) << int(c.accepted.subtype.bytes[0]) << int(c.accepted.format.bytes[0])
        << " / " << int(c.offered.major.bytes[0]) << int(c.offered.subtype.bytes[0]) << int(c.offered.format.bytes[0]);
  }
}

// Only a type with every GUID named and its format block is one to offer a pin; a pattern
// such as "PCM audio, any format" is not.
TEST(MediaTypeRules, AWholeTypeNamesEveryFieldAndCarriesItsFormat) {
  struct Case {
    MediaTypeGuids type;
    uint32_t formatBytes;
    int expected;
  };
  const Case cases[] = {
      {T(1, 2, 3), 18, 1}, {T(1, 2, 3), 0, 0},  {T(1, 2, 0), 18, 0},
      {T(1, 0, 3), 18, 0}, {T(0, 2, 3), 18, 0}, {T(1, 2, 0), 0, 0},  // the sound conversion's wanted type
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, IsWholeMediaType(c.type, c.formatBytes))
        << int(c.type.major.bytes[0]) << int(c.type.subtype.bytes[0]) << int(c.type.format.bytes[0]) << " "
        << c.formatBytes;
  }
}

TEST(MediaTypeRules, OnlyTheAllZeroGuidIsNull) {
  MediaGuid g{};
  EXPECT_EQ(1, IsNullMediaGuid(g));
  g.bytes[15] = 1;
  EXPECT_EQ(0, IsNullMediaGuid(g));
  EXPECT_EQ(0, SameMediaGuid(g, MediaGuid{}));
  EXPECT_EQ(1, SameMediaGuid(g, g));
}

}  // namespace
