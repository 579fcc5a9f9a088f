#include "game/ui/toolkit/column_button.h"

#include <algorithm>

#include "game/ui/toolkit/cursor_table.h"
#include "game/ui/toolkit/library_calls.h"
#include "game/ui/toolkit/skin_drawing.h"

namespace {

bool InHalfOpen(int value, int start, int end) { return start <= value && value < end; }

}  // namespace

int CUI_ColumnButton::GetCornerLeft() const {
  const CUI_Skin* normal = GetSkin(kVisualNormal);
  return normal ? normal->w[0] : 0;
}

int CUI_ColumnButton::GetCornerRight() const {
  const CUI_Skin* normal = GetSkin(kVisualNormal);
  return normal ? normal->w[2] : 0;
}

int CUI_ColumnButton::Create(CUI_MessageNotify* owner, int handle, int id, int x, int y, int width, int height,
                             const CUI_ControlStyle* style, CUI_CursorTable* cursors, const char* text) {
  ClearColumns();
  CUI_Control::Create(owner, handle, id, x, y, width, height, style, cursors, text);
  m_trailing = CUI_Column{x, y, width, height, kVisualNormal, kAlignCentre};
  m_pressX = m_dragged = -1;
  return 0;
}

int CUI_ColumnButton::SetRect(int x, int y, int width, int height) {
  const int dx = x - m_x, dy = y - m_y;
  for (CUI_Column& column : m_columns) {
    column.x += dx;
    column.y += dy;
  }
  m_trailing.x += dx;
  m_trailing.y += dy;
  m_separatorXAtPress += dx;
  return CUI_Control::SetRect(x, y, width, height);
}

int CUI_ColumnButton::AddColumn(const char* title, int width) {
  CUI_Column column;
  column.x = m_columns.empty() ? m_x : m_columns.back().x + m_columns.back().width;
  column.y = m_trailing.y;
  column.width = width;
  column.height = m_trailing.height;
  m_columns.push_back(column);
  m_titles.emplace_back();
  m_titles.back().Set(title, width, m_font);
  m_trailing.x += width;
  m_trailing.width -= width;
  return int(m_columns.size()) - 1;
}

int CUI_ColumnButton::ClearColumns() {
  m_columns.clear();
  m_titles.clear();
  return 0;
}

int CUI_ColumnButton::SetColumnTitle(int column, const char* title) {
  if (column < 0 || column >= GetColumnCount()) return -1;
  m_titles[column].Set(title, m_columns[column].width, m_font);
  return 0;
}

int CUI_ColumnButton::GetColumnTextWidth(int column) const {
  if (column < 0 || column >= GetColumnCount()) return 0;
  return m_columns[column].width - GetCornerLeft() - GetCornerRight();
}

CUI_ColumnButton::Hit CUI_ColumnButton::HitTestColumn(int x, int y) const {
  const int left = GetCornerLeft(), right = GetCornerRight();
  Hit hit;
  if (InHalfOpen(y, m_trailing.y, m_trailing.y + m_trailing.height)) {
    const int t = m_trailing.x;
    if (InHalfOpen(x, t + left, t + m_trailing.width - right)) return {-1, false};
    if (InHalfOpen(x, t - right, t + left)) return {-1, true};
  }
  for (int i = 0; i < GetColumnCount(); ++i) {
    const CUI_Column& column = m_columns[i];
    if (!InHalfOpen(y, column.y, column.y + column.height)) continue;
    if (InHalfOpen(x, column.x + left, column.x + column.width - right)) return {i, false};
    if (InHalfOpen(x, column.x - right, column.x + left)) return {i, true};
  }
  return hit;
}

int CUI_ColumnButton::ResizeColumn(int delta, int separator) {
  const int minimum = GetCornerLeft() + GetCornerRight();
  if (separator == kLastSeparator) {
    if (m_columns.empty()) return 0;
    CUI_Column& last = m_columns.back();
    delta = std::min(delta, m_trailing.width - minimum);
    delta = std::max(delta, minimum - last.width);
    last.width += delta;
    m_titles.back().Refit(last.width);
    m_trailing.x += delta;
    m_trailing.width -= delta;
    if (m_owner) m_owner->OnColumnResize(this, GetColumnCount() - 1, -1);
    return 0;
  }
  if (separator <= 0 || separator >= GetColumnCount()) return 0;
  CUI_Column& before = m_columns[separator - 1];
  CUI_Column& after = m_columns[separator];
  delta = std::min(delta, after.width - minimum);
  delta = std::max(delta, minimum - before.width);
  before.width += delta;
  after.width -= delta;
  after.x += delta;
  m_titles[separator - 1].Refit(before.width);
  m_titles[separator].Refit(after.width);
  if (m_owner) m_owner->OnColumnResize(this, separator - 1, separator);
  return 0;
}

int CUI_ColumnButton::SeparatorX(int separator) const {
  if (separator == kLastSeparator) return m_trailing.x;
  return separator >= 0 && separator < GetColumnCount() ? m_columns[separator].x : m_x;
}

void CUI_ColumnButton::PutCursor(int index) {
  if (m_cursors) m_cursors->Put(index);
}

int CUI_ColumnButton::OnMouseMove(CUI_Control*, int x, int y, int buttons, bool) {
  if (m_pressX != -1) {
    // Back to where the separator stood at the press, then by the whole way the
    // pointer went since: the separator follows the pointer within its limits.
    ResizeColumn(m_separatorXAtPress - SeparatorX(m_dragged), m_dragged);
    ResizeColumn(x - m_pressX, m_dragged);
    return 0;
  }
  if (!HitTest(x, y)) return -1;
  const Hit hit = HitTestColumn(x, y);
  if (hit.onSeparator && hit.index != 0) {
    PutCursor(kCursorSizeWe);
    return 0;
  }
  PutCursor(kCursorArrow);
  if (!hit.onSeparator && hit.index >= -1) {
    CUI_Column& area = hit.index == -1 ? m_trailing : m_columns[hit.index];
    area.state = (buttons & 1) ? kVisualPressed : kVisualHover;
  }
  return 0;
}

int CUI_ColumnButton::OnLButtonDown(CUI_Control*, int x, int y, int, bool) {
  if (!HitTest(x, y)) return -1;
  const Hit hit = HitTestColumn(x, y);
  if (!hit.onSeparator) return -1;
  m_pressX = x;
  m_dragged = hit.index;
  m_separatorXAtPress = SeparatorX(hit.index);
  return 0;
}

int CUI_ColumnButton::OnLButtonUp(CUI_Control*, int x, int y, int, bool) {
  if (m_pressX != -1) {
    PutCursor(kCursorArrow);
    m_pressX = m_dragged = -1;
  }
  if (!HitTest(x, y)) return -1;
  const Hit hit = HitTestColumn(x, y);
  if (!hit.onSeparator && m_owner) m_owner->OnClick(this, hit.index);
  return 0;
}

int CUI_ColumnButton::Draw() {
  if (!IsVisible()) return 0;
  if (IsEnabled()) {
    const CUI_Skin* colours = GetSkin(m_visualState);
    const int textColor = SkinTextColor(colours);
    const int edgeColor = SkinEdgeColor(colours);
    const int textY = GetClientY() + (GetClientHeight() - GetLineSpacing()) / 2;
    for (int i = 0; i < GetColumnCount(); ++i) {
      CUI_Column& column = m_columns[i];
      DrawSkinBox(column.x, column.y, column.width, column.height, GetSkin(column.state));
      const CUI_FittedText& title = m_titles[i];
      const int room = title.GetWidth() - title.GetShownWidth();
      const int offset = column.align == kAlignCentre ? room / 2 : (column.align == kAlignEnd ? room : 0);
      g_UILibrary.DrawTextWithFont(column.x + offset, textY, title.GetShownText().c_str(), textColor, title.GetFont(),
                                   edgeColor, 0);
      column.state = kVisualNormal;
    }
    DrawSkinBox(m_trailing.x, m_trailing.y, m_trailing.width, m_trailing.height, GetSkin(m_trailing.state));
  } else {
    const CUI_Skin* disabled = GetSkin(kVisualDisabled);
    for (const CUI_Column& column : m_columns) DrawSkinBox(column.x, column.y, column.width, column.height, disabled);
    DrawSkinBox(m_trailing.x, m_trailing.y, m_trailing.width, m_trailing.height, disabled);
  }
  m_trailing.state = kVisualNormal;
  return 0;
}
