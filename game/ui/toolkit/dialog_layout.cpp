#include "game/ui/toolkit/dialog_layout.h"

#include <set>

#include "game/model/base/model_messages.h"
#include "game/model/files/csv_table.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/layout_rows.h"
#include "game/model/tables/table_rows.h"
#include "game/ui/toolkit/dialog_box.h"
#include "game/ui/toolkit/resource_manager.h"
#include "game/ui/toolkit/table_cells.h"

namespace {

const char kTable[] = "dialogs";

enum HeaderColumn { kHeaderX = 1, kHeaderY = 2, kHeaderWidth = 3, kHeaderHeight = 4, kTitle = 5, kFlags = 6 };
enum ChildColumn { kStyle = 1, kChildX = 2, kChildY = 3, kChildWidth = 4, kChildHeight = 5, kAlign = 6, kText = 7 };
// The flags' bits: visible and draggable. An alignment is left, centre or right, or -1
// to keep the control's own.
constexpr ZVColumnRange kFlagsRange[] = {{kFlags, kFlags, 0, 3}};
constexpr ZVColumnRange kAlignRange[] = {{kAlign, kAlign, -1, 2}};

// Reads and checks one layout (the header row and its children); false after reporting
// every fault it found.
class LayoutReader {
 public:
  LayoutReader(const CZVCsvTable& table, const CUI_ResourceManager& resources)
      : m_table(table), m_resources(resources) {}

  // The layout whose header is at row; *next is the row after its last child.
  bool Read(int row, CUI_DialogLayout& layout, int* next);

 private:
  bool ReadInt(const CZVTableRow& row, int column, const char* what, const std::string& who, int* value) const;
  bool ReadHeader(const CZVTableRow& row, CUI_DialogLayout& layout) const;
  bool ReadChild(const CZVTableRow& row, const CUI_DialogLayout& layout, std::set<int>& ids,
                 CUI_DialogLayoutItem& item) const;

  const CZVCsvTable& m_table;
  const CUI_ResourceManager& m_resources;
};

bool LayoutReader::ReadInt(const CZVTableRow& row, int column, const char* what, const std::string& who,
                           int* value) const {
  if (ParseIntCell(row.GetText(column), value)) return true;
  const char* cell = row.GetText(column);
  row.Report("%sの%s (%d列目) が整数ではありません: \"%s\"", who.c_str(), what, column + 1, cell ? cell : "");
  return false;
}

bool LayoutReader::ReadHeader(const CZVTableRow& row, CUI_DialogLayout& layout) const {
  const std::string who = "レイアウト「" + layout.name + "」";
  bool ok = row.HasColumns(kHeaderHeight + 1, who.c_str());
  if (!ok) return false;
  ok &= ReadInt(row, kHeaderX, "x", who, &layout.x);
  ok &= ReadInt(row, kHeaderY, "y", who, &layout.y);
  ok &= ReadInt(row, kHeaderWidth, "幅", who, &layout.width);
  ok &= ReadInt(row, kHeaderHeight, "高さ", who, &layout.height);
  if (ok && (layout.width <= 0 || layout.height <= 0 || layout.width > kMaxLayoutExtent ||
             layout.height > kMaxLayoutExtent)) {
    row.Report("%sの大きさ %d x %d は1から%dの範囲になければなりません", who.c_str(), layout.width, layout.height,
               kMaxLayoutExtent);
    ok = false;
  }
  if (ok && (layout.x > kMaxLayoutExtent || layout.y > kMaxLayoutExtent)) {
    row.Report("%sの位置 (%d, %d) が%dを超えています", who.c_str(), layout.x, layout.y, kMaxLayoutExtent);
    ok = false;
  }
  const char* title = row.GetText(kTitle);
  layout.title = title ? title : "";
  layout.flags = 0;
  if (!row.IsEmpty(kFlags)) {
    ok &= row.InRanges(kFlagsRange, who.c_str());
    layout.flags = row.GetInt(kFlags);
  }
  return ok;
}

bool LayoutReader::ReadChild(const CZVTableRow& row, const CUI_DialogLayout& layout, std::set<int>& ids,
                             CUI_DialogLayoutItem& item) const {
  const char* idCell = row.GetText(0);
  const std::string who = "レイアウト「" + layout.name + "」の子 (id " + idCell + ")";
  // The id first: a row whose id is written wrongly is named by it, whatever else it lacks.
  const bool idOk = ReadLayoutControlId(row, who.c_str(), &item.id);
  if (!row.HasColumns(kAlign + 1, who.c_str())) return false;
  bool ok = idOk;
  for (int column = kStyle; column <= kAlign; ++column) {
    if (row.IsEmpty(column)) {
      row.Report("%sの%d列目が空です", who.c_str(), column + 1);
      ok = false;
    }
  }
  if (!ok) return false;
  ok &= ReadInt(row, kChildX, "x", who, &item.x);
  ok &= ReadInt(row, kChildY, "y", who, &item.y);
  ok &= ReadInt(row, kChildWidth, "幅", who, &item.width);
  ok &= ReadInt(row, kChildHeight, "高さ", who, &item.height);
  ok &= row.InRanges(kAlignRange, who.c_str());
  item.hAlign = row.GetInt(kAlign);
  item.style = row.GetText(kStyle);
  const char* text = row.GetText(kText);
  item.text = text ? text : "";
  if (!m_resources.FindStyle(item.style)) {
    row.Report("%sのスタイル「%s」は「controls」にありません", who.c_str(), item.style.c_str());
    ok = false;
  }
  if (!ok) return false;
  if (!ids.insert(item.id).second) {
    row.Report("%sの id はこのレイアウトの別の子と同じです", who.c_str());
    ok = false;
  }
  // A layout whose own size was refused has no room to check its children against (the
  // header's message says what is wrong).
  if (layout.width <= 0 || layout.height <= 0) return ok;
  // In 64 bits: a huge size must not wrap round into the dialog.
  const long long right = static_cast<long long>(item.x) + item.width;
  const long long bottom = static_cast<long long>(item.y) + item.height;
  if (item.width < 0 || item.height < 0 || item.x < 0 || item.y < 0 || right > layout.width || bottom > layout.height) {
    row.Report("%sの矩形 (%d, %d, %d x %d) がダイアログ (%d x %d) の外にはみ出しています", who.c_str(), item.x, item.y,
               item.width, item.height, layout.width, layout.height);
    ok = false;
  }
  return ok;
}

bool LayoutReader::Read(int row, CUI_DialogLayout& layout, int* next) {
  const CZVTableRow header(m_table, kTable, row);
  layout.name = header.GetText(0);
  layout.row = row;
  bool ok = ReadHeader(header, layout);
  std::set<int> ids;
  int child = row + 1;
  for (; child < m_table.GetRowCount(); ++child) {
    // An empty line among the child rows says nothing: the controls after it are
    // still this layout's, not rows that belong to none and vanish unread.
    const ZVLayoutRow kind = ClassifyLayoutRow(m_table, child);
    if (kind == ZVLayoutRow::kEmpty) continue;
    if (kind == ZVLayoutRow::kName) break;
    CUI_DialogLayoutItem item;
    if (ReadChild(CZVTableRow(m_table, kTable, child), layout, ids, item))
      layout.items.push_back(item);
    else
      ok = false;
  }
  *next = child;
  return ok;
}

}  // namespace

int CUI_DialogLayoutTable::Load(const CUI_ResourceManager& resources) {
  const CZVCsvTable& table = *FindDataTable(kTable);
  LayoutReader reader(table, resources);
  std::map<std::string, std::unique_ptr<CUI_DialogLayout>> layouts;
  bool ok = true;
  bool strayTold = false;
  for (int row = 0; row < table.GetRowCount();) {
    const ZVLayoutRow kind = ClassifyLayoutRow(table, row);
    if (kind == ZVLayoutRow::kControl && !strayTold) {
      // Only controls above every layout's header get here (the others are their
      // layout's), or a header whose name reads as an id: no dialog would show them, and
      // a tutorial step could wait for one. The first of them is told.
      CZVTableRow(table, kTable, row)
          .Report("コントロール (id %s) はどのレイアウトにも属しません (レイアウトの名前は数字や符号で始められません)",
                  table.GetCell(0, row));
      strayTold = true;
      ok = false;
    }
    if (kind != ZVLayoutRow::kName) {
      ++row;
      continue;
    }
    auto layout = std::make_unique<CUI_DialogLayout>();
    int next = row + 1;
    if (!reader.Read(row, *layout, &next)) ok = false;
    // A layout of a name taken would leave one of the two unused, its controls never made
    // (while a tutorial step could wait for one).
    const auto known = layouts.find(layout->name);
    if (known != layouts.end()) {
      CZVTableRow(table, kTable, row)
          .Report("レイアウト「%s」は %d 行目にもあります (一つの名前のレイアウトは一つだけです)", layout->name.c_str(),
                  known->second->row + 1);
      ok = false;
    } else {
      layouts[layout->name] = std::move(layout);
    }
    row = next;
  }
  if (!ok) return -1;
  m_layouts.swap(layouts);
  return 0;
}

const CUI_DialogLayout* CUI_DialogLayoutTable::Find(const std::string& name) const {
  auto found = m_layouts.find(name);
  return found == m_layouts.end() ? nullptr : found->second.get();
}

int ApplyNamedLayout(CUI_DialogBox& dialog, const CUI_DialogLayoutTable& layouts, const std::string& name) {
  const CUI_DialogLayout* layout = layouts.Find(name);
  if (!layout) {
    ReportModelMessage("%s: レイアウト「%s」がありません", DataTableDisplayName(kTable), name.c_str());
    return -1;
  }
  return dialog.ApplyLayout(layout);
}
