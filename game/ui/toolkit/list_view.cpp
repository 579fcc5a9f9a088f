#include "game/ui/toolkit/list_view.h"

#include <algorithm>
#include <cstring>

#include "game/ui/toolkit/column_button.h"
#include "game/ui/toolkit/library_calls.h"
#include "game/ui/toolkit/resource_manager.h"
#include "game/ui/toolkit/scroll_bar.h"
#include "game/ui/toolkit/skin_drawing.h"

namespace {

// The extras of a list view's style.
enum ListExtra {
  kHeaderStyle = 0,
  kScrollBarStyle = 1,
  kOddRowSkin = 2,
  kRowHeight = 5,
  kInsetLeft = 6,
  kInsetTop = 7,
  kInsetRight = 8,
  kInsetBottom = 9,
};

const int kOddRow = 0, kEvenRow = 1, kSelectedRow = 2;

}  // namespace

CUI_ListView::CUI_ListView() = default;
CUI_ListView::~CUI_ListView() = default;

CUI_ColumnButton* CUI_ListView::GetHeader() const {
  return dynamic_cast<CUI_ColumnButton*>(m_inner.GetControlAt(m_inner.FindIndexByHandle(m_headerHandle)));
}

CUI_ScrollBar* CUI_ListView::GetScrollBar() const {
  return dynamic_cast<CUI_ScrollBar*>(m_inner.GetControlAt(m_inner.FindIndexByHandle(m_scrollBarHandle)));
}

int CUI_ListView::Create(CUI_MessageNotify* owner, int handle, int id, int x, int y, int width, int height,
                         const CUI_ControlStyle* style, CUI_CursorTable* cursors, const char* text) {
  CUI_Control::Create(owner, handle, id, x, y, width, height, style, cursors, text);
  m_inner.ResetInner(style ? style->resources : nullptr, this, cursors);
  m_rows.clear();
  m_columnAligns.clear();
  m_selected = -1;
  m_rowHeight = style ? style->GetExtraInt(kRowHeight) : 0;
  m_insetLeft = style ? style->GetExtraInt(kInsetLeft) : 0;
  m_insetTop = style ? style->GetExtraInt(kInsetTop) : 0;
  m_insetRight = style ? style->GetExtraInt(kInsetRight) : 0;
  m_insetBottom = style ? style->GetExtraInt(kInsetBottom) : 0;

  const std::string headerStyle = style ? style->GetExtra(kHeaderStyle) : std::string();
  m_headerHandle = m_inner.CreateControl(headerStyle, kHeaderId, x + m_insetLeft, y + m_insetTop,
                                         width - m_insetLeft - m_insetRight, m_rowHeight, nullptr);
  if (CUI_ColumnButton* header = GetHeader())
    header->SetMargins(header->GetMarginLeft(), header->GetMarginRight(), 0, 0);

  const std::string barStyle = style ? style->GetExtra(kScrollBarStyle) : std::string();
  m_scrollBarHandle = m_inner.CreateControl(barStyle, kScrollBarId, x, y, width, height, nullptr);
  if (CUI_ScrollBar* bar = GetScrollBar()) {
    const int barWidth = bar->GetWidth();
    bar->SetRect(x + width - m_insetRight - barWidth, y + m_insetTop + m_rowHeight, barWidth,
                 height - m_insetTop - m_insetBottom - m_rowHeight);
    bar->SetRange(0, 1, 1, 1, 1);
  }

  const CUI_ResourceManager* resources = style ? style->resources : nullptr;
  for (int i = 0; i < 3; ++i)
    m_rowSkins[i] = resources ? resources->FindSkin(style->GetExtra(kOddRowSkin + i)) : nullptr;
  return 0;
}

int CUI_ListView::SetRect(int x, int y, int width, int height) {
  const int dx = x - m_x, dy = y - m_y;
  CUI_Control::SetRect(x, y, width, height);
  if (dx || dy) m_inner.MoveAll(dx, dy);
  return 0;
}

int CUI_ListView::OnMouseMove(CUI_Control*, int x, int y, int, bool) { return HitTest(x, y) ? 0 : -1; }

int CUI_ListView::OnLButtonDown(CUI_Control* sender, int x, int y, int, bool isDouble) {
  if (!HitTest(x, y)) return -1;
  // As the owner of its header and scroll bar the list hears their presses too: only
  // its own select.
  if (sender == this && IsInRowArea(x, y)) {
    m_selected = RowAt(x, y);
    if (m_owner) m_owner->OnListSelect(this, GetSelectedKey(), isDouble);
  }
  return 0;
}

int CUI_ListView::OnMouseWheel(CUI_Control* sender, int x, int y, int, int wheel) {
  if (!HitTest(x, y)) return -1;
  // Over the scroll bar the bar scrolls and the list once more, for its own wheel
  // event; the bar's event that reaches the list as its owner scrolls nothing.
  CUI_ScrollBar* bar = GetScrollBar();
  if (sender == this && wheel != 0 && bar) bar->SetPos(bar->GetPos() - wheel);
  return 0;
}

int CUI_ListView::OnClick(CUI_Control* sender, int index) {
  if (!sender || sender != GetHeader()) return 0;
  return m_owner ? m_owner->OnListColumnClick(this, index) : 0;
}

int CUI_ListView::OnColumnResize(CUI_Control* sender, int column, int next) {
  CUI_ColumnButton* header = GetHeader();
  if (!sender || sender != header) return 0;
  for (const auto& row : m_rows) {
    // A row added before a column was has no cell for it.
    if (column >= 0 && column < int(row->cells.size())) row->cells[column].Refit(header->GetColumnTextWidth(column));
    if (next >= 0 && next < int(row->cells.size())) row->cells[next].Refit(header->GetColumnTextWidth(next));
  }
  return 0;
}

int CUI_ListView::DispatchChildren(int x, int y, int buttons, int wheel) {
  m_inner.DispatchMouse(x, y, buttons, wheel);
  return 0;
}

int CUI_ListView::HeaderBottom() const {
  const CUI_ColumnButton* header = GetHeader();
  return header ? header->GetY() + header->GetHeight() : m_y + m_insetTop + m_rowHeight;
}

int CUI_ListView::VisibleRows() const { return m_rowHeight > 0 ? GetRowAreaHeight() / m_rowHeight : 0; }

int CUI_ListView::Draw() {
  if (!IsVisible()) return 0;
  CUI_Control::Draw();
  const CUI_ColumnButton* header = GetHeader();
  const CUI_ScrollBar* bar = GetScrollBar();
  if (header && m_rowHeight > 0) {
    const int first = bar ? std::max(0, bar->GetPos()) : 0;
    const int last = std::min(first + VisibleRows(), GetRowCount());
    const int cornerLeft = header->GetCornerLeft();
    const int spacing = GetLineSpacing();
    for (int i = first; i < last; ++i) {
      const int y = HeaderBottom() + (i - first) * m_rowHeight;
      const CUI_Skin* skin = m_rowSkins[i == m_selected ? kSelectedRow : (i % 2 == 0 ? kEvenRow : kOddRow)];
      DrawSkinBox(header->GetX(), y, GetRowWidth(), m_rowHeight, skin);
      const int color = SkinTextColor(skin);
      const CUI_ListRow& row = *m_rows[i];
      const int cells = std::min(int(row.cells.size()), header->GetColumnCount());
      for (int j = 0; j < cells; ++j) {
        const CUI_FittedText& cell = row.cells[j];
        const int room = cell.GetWidth() - cell.GetShownWidth();
        const int align = m_columnAligns[j];
        const int offset = align == kAlignCentre ? room / 2 : (align == kAlignEnd ? room : 0);
        g_UILibrary.DrawTextWithFont(header->GetColumn(j).x + cornerLeft + offset, y + (m_rowHeight - spacing) / 2,
                                     cell.GetShownText().c_str(), color, cell.GetFont(), 0, 0);
      }
    }
  }
  m_inner.DrawAll();
  return 0;
}

int CUI_ListView::AddColumn(const char* title, int width) {
  CUI_ColumnButton* header = GetHeader();
  if (!header) return -1;
  m_columnAligns.push_back(kAlignCentre);
  return header->AddColumn(title, width);
}

int CUI_ListView::SetColumnTitle(int column, const char* title) {
  CUI_ColumnButton* header = GetHeader();
  return header ? header->SetColumnTitle(column, title) : -1;
}

int CUI_ListView::AddRow(int key, const char* text) {
  auto row = std::make_unique<CUI_ListRow>();
  row->key = key;
  const CUI_ColumnButton* header = GetHeader();
  const int columns = header ? header->GetColumnCount() : 0;
  row->cells.resize(columns);
  for (int j = 0; j < columns; ++j) row->cells[j].Set(j == 0 ? text : "", header->GetColumnTextWidth(j), m_font);
  m_rows.push_back(std::move(row));
  const int visible = VisibleRows();
  if (CUI_ScrollBar* bar = GetScrollBar()) bar->SetRange(0, GetRowCount(), visible, 1, visible - 1);
  return 0;
}

int CUI_ListView::SetCellText(int key, int column, const char* text) {
  CUI_ListRow* row = GetRow(key);
  if (!row || column < 0 || column >= int(row->cells.size())) return -1;
  CUI_FittedText& cell = row->cells[column];
  return cell.Set(text, cell.GetWidth(), cell.GetFont());
}

int CUI_ListView::Clear() {
  m_rows.clear();
  if (CUI_ScrollBar* bar = GetScrollBar()) bar->SetRange(0, 1, 1, 1, 1);
  m_selected = -1;
  return 0;
}

int CUI_ListView::SetRowSortValue(int key, int value) {
  CUI_ListRow* row = GetRow(key);
  if (!row) return -1;
  row->sortValue = value;
  row->sortText.clear();
  return 0;
}

bool CUI_ListView::RowLess(const CUI_ListRow& a, const CUI_ListRow& b) {
  if (a.sortValue != b.sortValue) return a.sortValue < b.sortValue;
  return std::strcmp(a.sortText.c_str(), b.sortText.c_str()) < 0;
}

int CUI_ListView::SortRows() {
  std::stable_sort(
      m_rows.begin(), m_rows.end(),
      [](const std::unique_ptr<CUI_ListRow>& a, const std::unique_ptr<CUI_ListRow>& b) { return RowLess(*a, *b); });
  return 0;
}

int CUI_ListView::GetSelectedKey() const {
  return m_selected >= 0 && m_selected < GetRowCount() ? m_rows[m_selected]->key : -1;
}

int CUI_ListView::SelectRow(int position) {
  if (position < -1 || position >= GetRowCount()) return -1;
  m_selected = position;
  return 0;
}

int CUI_ListView::GetFirstShownRow() const {
  const CUI_ScrollBar* bar = GetScrollBar();
  return bar ? bar->GetPos() : 0;
}

int CUI_ListView::ScrollToRow(int position) {
  if (CUI_ScrollBar* bar = GetScrollBar()) bar->SetPos(position);
  return 0;
}

CUI_ListRow* CUI_ListView::GetRow(int key) const {
  const int position = FindRow(key);
  return position < 0 ? nullptr : m_rows[position].get();
}

int CUI_ListView::FindRow(int key) const {
  for (int i = 0; i < GetRowCount(); ++i)
    if (m_rows[i]->key == key) return i;
  return -1;
}

bool CUI_ListView::IsInRowArea(int x, int y) const {
  const CUI_ColumnButton* header = GetHeader();
  const CUI_ScrollBar* bar = GetScrollBar();
  const int left = header ? header->GetX() : m_x + m_insetLeft;
  const int right = bar ? bar->GetX() : m_x + m_width - m_insetRight;
  return left <= x && x < right && HeaderBottom() <= y && y < m_y + m_height - m_insetBottom;
}

int CUI_ListView::RowAt(int x, int y) const {
  if (!IsInRowArea(x, y) || m_rowHeight <= 0) return -1;
  const CUI_ScrollBar* bar = GetScrollBar();
  const int position = (y - HeaderBottom()) / m_rowHeight + (bar ? bar->GetPos() : 0);
  return position >= 0 && position < GetRowCount() ? position : -1;
}

int CUI_ListView::GetRowWidth() const {
  const CUI_ScrollBar* bar = GetScrollBar();
  const int right = bar ? bar->GetX() : m_x + m_width - m_insetRight;
  return right - m_insetLeft - m_x;
}

int CUI_ListView::GetRowAreaHeight() const {
  const CUI_ColumnButton* header = GetHeader();
  return m_height - m_insetBottom - m_insetTop - (header ? header->GetHeight() : m_rowHeight);
}
