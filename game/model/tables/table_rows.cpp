#include "game/model/tables/table_rows.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/model/base/model_messages.h"
#include "game/model/base/string_utils.h"

const char* TableDisplayName(const CZVCsvTable& table, const char* key) {
  return table.GetPath().empty() ? key : table.GetPath().c_str();
}

const char* DataTableDisplayName(const char* key) {
  const CZVCsvTable* table = FindDataTable(key);
  return table ? TableDisplayName(*table, key) : key;
}

void AddProblem(std::vector<std::string>& problems, const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  problems.push_back(buffer);
}

bool IsSignedNumber(const char* text) {
  if (!text) return false;
  if (*text == '-') ++text;
  return IsNumberString(text) == 0;
}

int RowCount(const CZVCsvTable& table) { return table.GetRowCount() > 0 ? table.GetRowCount() : 0; }

bool ParseIdCell(const char* text, int* id) {
  // Digits alone, so ParseIntCell only bounds them to an int.
  return IsNumberString(text) == 0 && ParseIntCell(text, id);
}

bool IsIdLikeCell(const char* text) {
  if (!text) return false;
  while (*text == ' ' || *text == '\t') ++text;
  if (*text == '+' || *text == '-') ++text;
  return *text >= '0' && *text <= '9';
}

int CZVTableRow::GetInt(int column) const { return TextToInt(GetText(column)); }

double CZVTableRow::GetDouble(int column) const { return TextToDouble(GetText(column)); }

void CZVTableRow::Report(const char* format, ...) const {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (m_problems)
    AddProblem(*m_problems, "%s(%d): %s", TableDisplayName(m_table, m_key), m_row + 1, text);
  else
    ReportModelMessage("%s(%d): %s", TableDisplayName(m_table, m_key), m_row + 1, text);
}

bool CZVTableRow::HasColumns(int needed, const char* what) const {
  int have = GetColumnCount();
  if (have >= needed) return true;
  Report("%sの行の列が足りません (%d列必要、%d列しかありません)", what, needed, have < 0 ? 0 : have);
  return false;
}

bool CZVTableRow::InRanges(const ZVColumnRange* ranges, size_t count, const char* what) const {
  bool ok = true;
  for (size_t i = 0; i < count; ++i) {
    const ZVColumnRange& range = ranges[i];
    const bool real = range.form == ZVCellForm::kReal;
    const bool id = range.form == ZVCellForm::kId || range.form == ZVCellForm::kIdOrNone;
    for (int column = range.first; column <= range.last; ++column) {
      const char* cell = GetText(column);
      int whole = 0;
      double value = 0.0;
      // A decimal is taken as the reader takes it (GetDouble): what it reads is what is
      // held against the range, and only a text from which it reads no number is refused.
      bool number = false;
      if (real) {
        number = ReadLeadingDouble(cell, &value);
      } else if (range.form == ZVCellForm::kIdOrNone && cell && std::strcmp(cell, "-1") == 0) {
        number = true;
        whole = -1;
      } else if (id) {
        number = ParseIdCell(cell, &whole);
        // Digits alone that no int holds are written as an id is, and are told as a number
        // outside the range below.
        if (!number && IsNumberString(cell) != 0) {
          Report("%sの%d列目 \"%s\" が数字だけで書かれていません (%s空白も符号も付けられません)", what, column + 1,
                 cell ? cell : "", range.form == ZVCellForm::kIdOrNone ? "なしは -1、ほかは" : "");
          ok = false;
          continue;
        }
      } else {
        number = ParseIntCell(cell, &whole);
      }
      if (!real) value = whole;
      if (number && value >= range.low && value <= range.high) continue;
      char low[32], high[32];
      std::snprintf(low, sizeof low, real ? "%g" : "%.0f", range.low);
      std::snprintf(high, sizeof high, real ? "%g" : "%.0f", range.high);
      Report("%sの%d列目 \"%s\" は %s から %s の%sではありません", what, column + 1, cell ? cell : "", low, high,
             real ? "数" : "整数");
      ok = false;
    }
  }
  return ok;
}

namespace {

bool IsRecordRow(const CZVCsvTable& table, ZVRecordRows rows, int row) {
  switch (rows) {
    case ZVRecordRows::kIdLike:
      // Headings and notes are not records; an id written with a blank, a sign or a point
      // is one, refused by its reader naming its row rather than passed over unsaid.
      return IsIdLikeCell(table.GetCell(0, row));
    case ZVRecordRows::kNonEmpty:
      return !table.IsCellEmpty(0, row);
    case ZVRecordRows::kNonZeroId:
      return !table.IsCellEmpty(0, row) && TextToInt(table.GetCell(0, row)) != 0;
    case ZVRecordRows::kBlocks:
      break;
  }
  return false;
}

}  // namespace

bool FindRecordRows(const CZVCsvTable& table, const ZVTypeTableRule& rule, std::vector<CZVCsvBlock>& records) {
  records.clear();
  if (rule.refusal == ZVRowRefusal::kFailAll && table.GetRowCount() < 0) {
    ReportModelMessage("%s: %sテーブルに行がありません", TableDisplayName(table, rule.key), rule.what);
    return false;
  }
  if (rule.rows == ZVRecordRows::kBlocks) {
    table.ScanBlocks(records);
    return true;
  }
  for (int row = 0; row < table.GetRowCount(); ++row)
    if (IsRecordRow(table, rule.rows, row)) records.push_back({row, row + 1, 0, {}});
  return true;
}

bool CheckRecordRow(const ZVTypeTableRule& rule, const CZVTableRow& row) {
  if (!row.HasColumns(rule.columns, rule.what)) return false;
  if (!rule.filled) return true;
  for (int column = 0; column < rule.columns; ++column) {
    if (column != 1 && row.IsEmpty(column)) {  // the name may be empty
      row.Report("%sの%d列目が空です", rule.what, column + 1);
      return false;
    }
  }
  return true;
}
