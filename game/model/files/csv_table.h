#pragma once
// A data table of text cells read from a comma-separated file: every comma
// ends a cell (no quoting), "\c" in a cell stands for a comma and "\n" for a
// line break. One row per line; CR LF and LF line ends give the same cells.
// A file is Shift-JIS, taken as text_encoding.h says: UTF-8's byte order mark is passed
// over before ASCII alone, and a file of UTF-8 text after it, one saved as UTF-16 or one
// with a zero byte in a cell is refused.
#include <cstddef>
#include <string>
#include <vector>

// One record of the block convention: a head row and the rows after it whose
// first cell is a number. Empty rows between them are passed over, so the member
// rows need not follow each other: memberRows holds each of them in order,
// firstMemberRow the first (the row after the head when there is none).
// The letters that a backslash makes an escape of in a cell: "\c" a comma, "\n" a line
// break. UnescapeCells replaces them wherever they stand, so a double-byte character whose
// second byte is a backslash (0x5C) right before one of them is corrupted: the data check
// names such a character in a table's file.
extern const char kCsvEscapeLetters[];

struct CZVCsvBlock {
  int headRow;
  int firstMemberRow;
  int memberCount;
  std::vector<int> memberRows;
};

class CZVCsvTable {
 public:
  CZVCsvTable() = default;
  CZVCsvTable(const CZVCsvTable& other) = default;
  CZVCsvTable& operator=(const CZVCsvTable& other) = default;

  // 0, or -1 (with a message) when the file cannot be read: the path is
  // then cleared and the rows keep what they held. A file that is read but refused
  // (UTF-8 text after a byte order mark, UTF-16, a zero byte in a cell, named with its
  // row and column) clears the path and the rows, and its reason stays in GetRefusal.
  int Load(const std::string& path);
  // The same over bytes already in memory; name stands in for the path.
  int LoadFromMemory(const char* data, size_t size, const std::string& name);
  // Why the last load refused the file's bytes, as its message said it (the file's name
  // and line first); empty after a load that read them or found no file.
  const std::string& GetRefusal() const { return m_refusal; }

  // Zero-terminated text of a cell, or null when there is no such cell.
  // Valid until the table is loaded again.
  const char* GetCell(int column, int row) const;
  // Number of rows, -1 when there are none.
  int GetRowCount() const;
  // Number of cells of a row, -1 when the row does not exist or has none.
  int GetColumnCount(int row) const;
  // 1 when the cell is missing or empty, else 0.
  int IsCellEmpty(int column, int row) const;
  // 1 when GetCell would answer null, else 0.
  int IsOutOfRange(int row, int column) const;
  // True when the row exists and none of its cells holds text: an empty line (a row of
  // one empty cell), or one of commas only as a spreadsheet saves an empty row. Such a
  // row says nothing, and every reader passes over it as if it were not there, inside a
  // block too; only where an empty row is a separator (the groups of "controlgroup")
  // does it mean something.
  bool IsRowEmpty(int row) const;
  // The first row at or after from that is not empty, or -1 when there is none.
  int NextFilledRow(int from) const;

  static void SplitLine(const std::string& line, std::vector<std::string>& row);
  void UnescapeCells();

  // The block convention used by the land and transport readers; an empty row
  // inside a record neither ends it nor belongs to it.
  void ScanBlocks(std::vector<CZVCsvBlock>& blocks) const;

  const std::string& GetPath() const { return m_path; }
  // Empties the rows, the path and the refusal.
  void Clear();

 private:
  // Refuses the bytes being read for the reason given (the file's name and line first).
  int Refuse(const std::string& refusal);

  std::vector<std::vector<std::string>> m_rows;
  std::string m_path;
  std::string m_refusal;
};
