#pragma once
// How the type registries read their data tables. Every registry walks its table the
// same way: pick the record rows, check each, read it into a new record and append it.
// What differs between the tables is a handful of parameters (ZVTypeTableRule) and the
// reading of the cells.
#include <climits>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game/model/files/csv_table.h"
#include "game/model/tables/data_tables.h"

// The name a message gives a table: its path, or its key when it has none.
const char* TableDisplayName(const CZVCsvTable& table, const char* key);
// The same for the program-wide table of a key (the key itself for an unknown key).
const char* DataTableDisplayName(const char* key);

// Helpers of the data checks: a formatted problem line appended to the list; a decimal
// integer with an optional minus sign; a table's row count (0 for a table without rows).
void AddProblem(std::vector<std::string>& problems, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
bool IsSignedNumber(const char* text);
int RowCount(const CZVCsvTable& table);

// Ids. Every table writes an id, and every cell that names one (a facility's building and
// goods, a goods' inputs, the land classes a kind or a building takes), in digits alone:
// no blank, no sign, no point. So the shipped tables write them, and so the chart of
// accounts and the buildings have always taken them, a cell of anything else being a
// heading or a note there; the goods, facility, land and transport readers took " 301" and
// "+301" too, so that one data set had a building written so left out as a note and a
// goods written so read. An id in another form is refused naming its file, row and column,
// by the readers and the data checks alike, through these two and the kId forms below.
//
// The id a cell of digits alone gives (one that fits an int): true and the id; anything
// else, an empty or missing cell included, is false and leaves the id alone.
bool ParseIdCell(const char* text, int* id);
// Whether a cell is meant as an id: a digit begins it once blanks and a sign are passed
// over. " 301", "+301", "-3", "12.5" and "301x" are ids written wrongly, to be refused; an
// empty cell, a heading or a note is no id.
bool IsIdLikeCell(const char* text);

// How the cells of a numeric column are written.
enum class ZVCellForm {
  kWhole,     // a whole number, blanks around it and a sign allowed (ParseIntCell)
  kReal,      // a decimal as GetDouble reads it (an exponent, a sign and text after it too)
  kId,        // an id or a cell naming ids: digits alone (ParseIdCell)
  kIdOrNone,  // the same, or -1 written so for none
};

// The range of a numeric column, or of a run of them (first to last): numbers of the
// column's form from low to high. Every number a reader takes from a table is checked
// against its column's range, and a value outside it, or written in another form, is
// refused naming the file, the row and the column.
struct ZVColumnRange {
  int first;
  int last;
  double low;
  double high;
  ZVCellForm form = ZVCellForm::kWhole;
};

// Bounds the tables share. An id of a kind of land, transport, building, goods, facility
// or account; a place on a picture sheet; an amount of money or goods, a cost of a tile,
// a strength: far beyond anything the game shows, yet nowhere near overflowing what is
// summed from them.
constexpr int kMaxTypeId = 65535;
constexpr int kMaxColour = 255;
constexpr int kMaxSheetExtent = 16384;
constexpr int kMaxTableMoney = 100000000;
constexpr int kMaxTableQuantity = 1000000;
constexpr int kMaxTileCost = 100000;
constexpr int kMaxStrength = 1000000;

// One row of a data table as a reader sees it: its cells by the "C" number rules, and
// the one place where a message names the table and the row. Its problems are model
// messages, or with a list given lines of that list (the data checks' own).
class CZVTableRow {
 public:
  CZVTableRow(const CZVCsvTable& table, const char* key, int row, std::vector<std::string>* problems = nullptr)
      : m_table(table), m_key(key), m_row(row), m_problems(problems) {}

  int GetRow() const { return m_row; }
  // Number of cells, -1 for a row without any.
  int GetColumnCount() const { return m_table.GetColumnCount(m_row); }
  // Text of a cell, null when the row has no such cell.
  const char* GetText(int column) const { return m_table.GetCell(column, m_row); }
  bool IsEmpty(int column) const { return m_table.IsCellEmpty(column, m_row) != 0; }
  // The cell as an int / a double; 0 for a missing cell or one that is no number.
  int GetInt(int column) const;
  double GetDouble(int column) const;

  // Reports a problem of the row: the table's name and the row's 1-based line, then
  // the formatted text.
  void Report(const char* format, ...) const
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  // True when the row has at least the given number of cells; otherwise reports it
  // (what names the kind of row) and answers false.
  bool HasColumns(int needed, const char* what) const;
  // True when every cell of the ranges holds a number inside its column's range;
  // otherwise reports each cell that does not (what names the kind of row) and answers
  // false.
  bool InRanges(const ZVColumnRange* ranges, size_t count, const char* what) const;
  template <size_t N>
  bool InRanges(const ZVColumnRange (&ranges)[N], const char* what) const {
    return InRanges(ranges, N, what);
  }

 private:
  const CZVCsvTable& m_table;
  const char* m_key;
  int m_row;
  std::vector<std::string>* m_problems;
};

// Which rows of a table are records.
enum class ZVRecordRows {
  kBlocks,     // cell 0 text that is no number opens a record; the rows after it whose
               // cell 0 is a number are its member rows, empty rows among them passed over
  kIdLike,     // cell 0 is meant as an id (IsIdLikeCell); the reader holds it to the id form
  kNonEmpty,   // cell 0 holds anything
  kNonZeroId,  // cell 0 reads as a non-zero integer
};

// What a refused record row costs.
enum class ZVRowRefusal {
  kSkipRow,  // that row (with its member rows) is left out, the others are loaded
  kFailAll,  // the registry is left empty; so it is for a table without rows
};

struct ZVTypeTableRule {
  const char* key;   // data-table key; the table's name in messages when it has no path
  const char* what;  // the record's name in messages
  ZVRecordRows rows;
  ZVRowRefusal refusal;
  int columns;                       // cells a record row needs
  bool filled = false;               // cells 0 to columns - 1, but the name in cell 1, hold text
  const char* memberWhat = nullptr;  // block tables: the member rows' name in messages
  int memberColumns = 0;             // block tables: cells a member row needs
};

// The record rows of a table by the rule, each with its member rows. False (with a
// message) when a table that fails whole has no rows.
bool FindRecordRows(const CZVCsvTable& table, const ZVTypeTableRule& rule, std::vector<CZVCsvBlock>& records);
// The rule's check of a record row: its cell count and, when asked, the filled cells.
bool CheckRecordRow(const ZVTypeTableRule& rule, const CZVTableRow& row);

// Empties the registry and loads it from the program-wide table of the rule's key. read
// fills a record from its row and may refuse the row (false, with a message);
// readMember takes a member row of a block table and may refuse it alike. Each record
// gets its registry index and its row. 0, or -1 when a row was refused.
template <class T, class Registry>
int LoadTypeTable(Registry& registry, const ZVTypeTableRule& rule, bool (*read)(T& record, const CZVTableRow& row),
                  bool (*readMember)(T& record, const CZVTableRow& row) = nullptr) {
  registry.Clear();
  const CZVCsvTable& table = *FindDataTable(rule.key);
  std::vector<CZVCsvBlock> records;
  if (!FindRecordRows(table, rule, records)) return -1;
  int result = 0;
  for (const CZVCsvBlock& block : records) {
    const CZVTableRow head(table, rule.key, block.headRow);
    auto record = std::make_unique<T>();
    if (!CheckRecordRow(rule, head) || !read(*record, head)) {
      if (rule.refusal == ZVRowRefusal::kFailAll) {
        registry.Clear();
        return -1;
      }
      result = -1;
      continue;
    }
    for (int member : block.memberRows) {
      const CZVTableRow row(table, rule.key, member);
      if (!row.HasColumns(rule.memberColumns, rule.memberWhat) || !readMember(*record, row)) result = -1;
    }
    record->sourceRow = block.headRow;
    record->index = registry.GetCount();
    registry.Append(std::move(record));
  }
  return result;
}

// Land and transport rows share cells 1-7: the id, the minimap colour, the class mask and
// what it costs an army and goods to enter a tile of the kind (a negative cost: the kind
// cannot be entered).
constexpr ZVColumnRange kTileKindRanges[] = {
    {1, 1, 1, kMaxTypeId, ZVCellForm::kId},
    {2, 4, 0, kMaxColour},
    {5, 5, 0, INT_MAX, ZVCellForm::kId},
    {6, 7, -1, kMaxTileCost, ZVCellForm::kReal},
};

template <class T>
void ReadTileKindCells(T& kind, const CZVTableRow& row) {
  kind.id = row.GetInt(1);
  kind.red = row.GetInt(2);
  kind.green = row.GetInt(3);
  kind.blue = row.GetInt(4);
  kind.classMask = row.GetInt(5);
  kind.armyCost = row.GetDouble(6);
  kind.goodsCost = row.GetDouble(7);
}
