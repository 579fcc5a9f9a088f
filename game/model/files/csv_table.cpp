#include "game/model/files/csv_table.h"

#include <algorithm>

#include "game/model/base/atomic_file.h"
#include "game/model/base/model_messages.h"
#include "game/model/base/string_utils.h"
#include "game/model/base/text_encoding.h"

const char kCsvEscapeLetters[] = "cn";

namespace {

// A cell holds no zero byte (the reader refuses a file with one), so its text is all of it.
bool HasText(const std::string& cell) { return !cell.empty(); }

bool IsHeadCell(const std::string& cell) { return HasText(cell) && IsNumberString(cell.c_str()) == -1; }

bool IsMemberCell(const std::string& cell) { return HasText(cell) && IsNumberString(cell.c_str()) != -1; }

}  // namespace

int CZVCsvTable::Load(const std::string& path) {
  std::string bytes;
  if (ReadWholeFile(path, bytes) != 0) {
    ReportModelMessage("%s: データテーブルを読み込めません", path.c_str());
    m_path.clear();
    m_refusal.clear();
    return -1;
  }
  return LoadFromMemory(bytes.data(), bytes.size(), path);
}

int CZVCsvTable::LoadFromMemory(const char* data, size_t size, const std::string& name) {
  m_refusal.clear();
  std::string reason;
  if (!TakeTextBytes(data, size, &reason)) return Refuse(name + "(1): " + reason);
  std::vector<std::vector<std::string>> rows;
  size_t position = 0;
  std::string line;
  while (NextLine(data, size, &position, line)) {
    rows.emplace_back();
    SplitLine(line, rows.back());
    const size_t zero = line.find('\0');
    if (zero == std::string::npos) continue;
    // The cell it stands in: one more than the commas before it.
    const size_t column = 1 + size_t(std::count(line.begin(), line.begin() + zero, ','));
    return Refuse(name + "(" + std::to_string(rows.size()) + "): " + ZeroByteRefusal(std::to_string(column) + "列目"));
  }
  m_rows.swap(rows);
  UnescapeCells();
  m_path = name;
  return 0;
}

int CZVCsvTable::Refuse(const std::string& refusal) {
  // Nothing of the file is read, nor kept of the one before it.
  Clear();
  m_refusal = refusal;
  ReportModelMessage("%s", m_refusal.c_str());
  return -1;
}

void CZVCsvTable::SplitLine(const std::string& line, std::vector<std::string>& row) {
  row.clear();
  size_t start = 0;
  for (;;) {
    size_t comma = line.find(',', start);
    if (comma == std::string::npos) {
      row.push_back(line.substr(start));
      return;
    }
    row.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

void CZVCsvTable::UnescapeCells() {
  for (auto& row : m_rows) {
    for (auto& cell : row) {
      if (cell.find('\\') == std::string::npos) continue;
      ReplaceAll(cell, "\\c", ",");
      ReplaceAll(cell, "\\n", "\n");
    }
  }
}

const char* CZVCsvTable::GetCell(int column, int row) const {
  if (row < 0 || column < 0 || row >= static_cast<int>(m_rows.size())) return nullptr;
  const auto& cells = m_rows[static_cast<size_t>(row)];
  if (column >= static_cast<int>(cells.size())) return nullptr;
  return cells[static_cast<size_t>(column)].c_str();
}

int CZVCsvTable::GetRowCount() const { return m_rows.empty() ? -1 : static_cast<int>(m_rows.size()); }

int CZVCsvTable::GetColumnCount(int row) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return -1;
  const auto& cells = m_rows[static_cast<size_t>(row)];
  return cells.empty() ? -1 : static_cast<int>(cells.size());
}

int CZVCsvTable::IsCellEmpty(int column, int row) const {
  const char* cell = GetCell(column, row);
  return !cell || !*cell ? 1 : 0;
}

int CZVCsvTable::IsOutOfRange(int row, int column) const { return GetCell(column, row) ? 0 : 1; }

bool CZVCsvTable::IsRowEmpty(int row) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return false;
  for (const std::string& cell : m_rows[static_cast<size_t>(row)])
    if (HasText(cell)) return false;
  return true;
}

int CZVCsvTable::NextFilledRow(int from) const {
  for (int row = from < 0 ? 0 : from; row < static_cast<int>(m_rows.size()); ++row)
    if (!IsRowEmpty(row)) return row;
  return -1;
}

void CZVCsvTable::ScanBlocks(std::vector<CZVCsvBlock>& blocks) const {
  blocks.clear();
  const int count = static_cast<int>(m_rows.size());
  int row = 0;
  while (row < count) {
    const auto& cells = m_rows[static_cast<size_t>(row)];
    if (cells.empty()) return;  // a row without cells ends the scan
    if (!IsHeadCell(cells[0])) {
      ++row;  // follows no head: skipped
      continue;
    }
    CZVCsvBlock block{row, row + 1, 0, {}};
    ++row;
    while (row < count) {
      // An empty line inside a record says nothing: the picture rows after it are
      // still the record's, not rows that follow no head and vanish unread.
      const int next = NextFilledRow(row);
      if (next < 0) {
        row = count;
        break;
      }
      const auto& member = m_rows[static_cast<size_t>(next)];
      if (member.empty() || !IsMemberCell(member[0])) {
        row = next;
        break;
      }
      if (block.memberRows.empty()) block.firstMemberRow = next;
      block.memberRows.push_back(next);
      ++block.memberCount;
      row = next + 1;
    }
    blocks.push_back(block);
    // The row that ended the block is examined as a possible head.
  }
}

void CZVCsvTable::Clear() {
  m_rows.clear();
  m_path.clear();
  m_refusal.clear();
}
