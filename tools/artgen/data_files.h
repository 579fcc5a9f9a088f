#pragma once
// The few data files the generator reads: "files.ini" for where each picture
// goes, and the map tables for where each picture row points. The tables are
// read cell by cell as the game reads them (comma-separated, no quoting).
#include <map>
#include <string>
#include <vector>

namespace art {

using CsvRows = std::vector<std::vector<std::string>>;

bool ReadCsv(const std::string& path, CsvRows& rows);
// Splits text into rows (line breaks, with or without CR) and cells (commas).
CsvRows ParseCsv(const std::string& text);
int CellInt(const CsvRows& rows, size_t row, size_t column);
bool IsNumberCell(const std::string& cell);

// Section -> key -> value of an INI file.
using IniSections = std::map<std::string, std::map<std::string, std::string>>;
bool ReadIni(const std::string& path, IniSections& sections);

// One picture row of the land table: the land id, its corner code and where
// its tile lies in the land sheet.
struct LandPicture {
  int landId, code, x, y;
};
std::vector<LandPicture> LandPictures(const CsvRows& land);

// One picture row of the transport table.
struct TransportPicture {
  int transportId, connect, variant, x, y;
};
std::vector<TransportPicture> TransportPictures(const CsvRows& transport);

}  // namespace art
