#include "tools/artgen/data_files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace art {

namespace {

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

CsvRows ParseCsv(const std::string& text) {
  CsvRows rows;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> cells;
    std::stringstream split(line);
    std::string cell;
    while (std::getline(split, cell, ',')) cells.push_back(cell);
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    rows.push_back(cells);
  }
  return rows;
}

bool ReadCsv(const std::string& path, CsvRows& rows) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  rows = ParseCsv(buffer.str());
  return true;
}

int CellInt(const CsvRows& rows, size_t row, size_t column) {
  if (row >= rows.size() || column >= rows[row].size()) return 0;
  return std::atoi(rows[row][column].c_str());
}

bool IsNumberCell(const std::string& cell) {
  if (cell.empty()) return false;
  int points = 0;
  for (size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] == '.' && i > 0 && i + 1 < cell.size())
      ++points;
    else if (cell[i] < '0' || cell[i] > '9')
      return false;
  }
  return points <= 1;
}

bool ReadIni(const std::string& path, IniSections& sections) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  sections.clear();
  std::string line, section;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      sections[section];
    } else if (size_t eq = line.find('='); eq != std::string::npos) {
      sections[section][Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
    }
  }
  return true;
}

namespace {

// Calls picture(id, row) for every picture row of a block table: a row whose
// first cell is a name opens a block (its id in cell 1), the numeric rows
// after it are the block's pictures.
template <class F>
void ForEachPictureRow(const CsvRows& table, F picture) {
  int id = -1;
  for (size_t r = 0; r < table.size(); ++r) {
    if (table[r].empty()) break;
    const std::string& first = table[r][0];
    if (!first.empty() && !IsNumberCell(first))
      id = CellInt(table, r, 1);
    else if (IsNumberCell(first) && id != -1)
      picture(id, r);
    else
      id = -1;
  }
}

}  // namespace

std::vector<LandPicture> LandPictures(const CsvRows& land) {
  std::vector<LandPicture> pictures;
  ForEachPictureRow(land, [&](int id, size_t r) {
    pictures.push_back({id, CellInt(land, r, 0), CellInt(land, r, 1), CellInt(land, r, 2)});
  });
  return pictures;
}

std::vector<TransportPicture> TransportPictures(const CsvRows& transport) {
  std::vector<TransportPicture> pictures;
  ForEachPictureRow(transport, [&](int id, size_t r) {
    pictures.push_back(
        {id, CellInt(transport, r, 0), CellInt(transport, r, 1), CellInt(transport, r, 2), CellInt(transport, r, 3)});
  });
  return pictures;
}

}  // namespace art
