// A plain-text description of a map file, for writing maps by hand and for reading what a
// map holds. Lines, with texts taken byte for byte (Shift-JIS) and "\n" / "\\" escaped:
//
//   zvmap 1
//   version 10001
//   title <text>
//   position <list position>
//   size <width> <height>
//   weeks <limit week> <target week>
//   released <0 or 1>
//   text <0-4> <text>
//   condition <slot 0-15> <id> <only for perfect> <value> <extra>
//   nation <name>
//   nation-bytes <offset> <hex>        uninterpreted bytes of the nation record
//   colony <column> <row> <population> <flags> <level value> <name>
//   colony-bytes <offset> <hex>        uninterpreted bytes of the colony record
//   terrain | transport | nations      followed by <height> lines of <width> numbers
//
// Conditions not listed stay empty (-1); a colony belongs to the nation above it.
#pragma once

#include <string>

class CZVMapFile;

// The description of a map; every field of the record appears in it.
std::string DescribeMap(const CZVMapFile& map);
// Fills a reset map from a description. 0, or -1 with the line and the reason in error.
int ParseMapDescription(const std::string& text, CZVMapFile* map, std::string* error);
