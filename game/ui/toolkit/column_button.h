// The column header (type 6): a row of titled columns and, right of the last one, a
// trailing area. The separators between them can be dragged to resize the columns; the
// header reports every resize (OnColumnResize) and a click on a column or the trailing
// area (OnClick with the column, -1 for the trailing area, -2 for neither) to its owner.
//
// A separator's zone reaches R pixels left and L pixels right of its edge, where L and R
// are the corner widths (w[0], w[2]) of the header's normal skin; every column keeps at
// least L + R pixels, and so does the trailing area. The header's left edge is no
// separator. Over a separator the pointer shows the horizontal resize cursor.
#pragma once

#include <vector>

#include "game/ui/toolkit/control.h"
#include "game/ui/toolkit/fitted_text.h"

struct CUI_Column {
  int x = 0, y = 0, width = 0, height = 0;
  int state = kVisualNormal;
  int align = kAlignCentre;
};

class CUI_ColumnButton : public CUI_Control {
 public:
  // The separator that ends the last column (the trailing area's left edge).
  static constexpr int kLastSeparator = -1;

  // Where a point of the header lies: a column index, -1 the trailing area or -2
  // neither, and whether it is on the separator at that column's left edge.
  struct Hit {
    int index = -2;
    bool onSeparator = false;
  };

  // While a separator is dragged it follows the pointer, within the limits, over the
  // header or not. Otherwise, over the header: the resize cursor on a separator, the
  // arrow elsewhere, and the column or trailing area under the pointer lit. -1 when
  // neither.
  int OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) override;
  // A press on a separator starts dragging it (0); -1 elsewhere.
  int OnLButtonDown(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  // Ends a drag (the arrow comes back). Over the header but not on a separator, the
  // owner hears OnClick with the index; 0 over the header, else -1.
  int OnLButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  // No columns; the whole rectangle is the trailing area.
  int Create(CUI_MessageNotify* owner, int handle, int id, int x, int y, int width, int height,
             const CUI_ControlStyle* style, CUI_CursorTable* cursors, const char* text) override;
  // Moves the columns and the trailing area with the header, so that a header inside a
  // dialog that is dragged keeps its columns under it.
  int SetRect(int x, int y, int width, int height) override;
  // Each column a skin box of its state with its title; the trailing area a box of its
  // own state. Disabled: boxes of the disabled skin without titles.
  int Draw() override;

  // A new column at the right of the last, taken from the trailing area, its title
  // fitted to its width. Its index.
  int AddColumn(const char* title, int width);
  // No columns (the trailing area stays as it is). 0.
  int ClearColumns();
  // A new title for a column, fitted to its width. 0, or -1 for no such column.
  int SetColumnTitle(int column, const char* title);
  // The room for text in a column: its width less L and R; 0 for no such column.
  int GetColumnTextWidth(int column) const;
  Hit HitTestColumn(int x, int y) const;
  // Moves a separator by delta within the limits (-1: the last column's right edge;
  // i > 0: between columns i - 1 and i; 0, the header's left edge, does nothing), refits
  // the titles and tells the owner. 0.
  int ResizeColumn(int delta, int separator);

  int GetColumnCount() const { return int(m_columns.size()); }
  const CUI_Column& GetColumn(int column) const { return m_columns[column]; }
  const CUI_FittedText& GetTitle(int column) const { return m_titles[column]; }
  const CUI_Column& GetTrailingArea() const { return m_trailing; }
  bool IsDragging() const { return m_pressX != -1; }
  // The corner widths of the normal skin that make the separator zones.
  int GetCornerLeft() const;
  int GetCornerRight() const;

 private:
  // Where a separator stands now.
  int SeparatorX(int separator) const;
  void PutCursor(int index);

  std::vector<CUI_Column> m_columns;
  std::vector<CUI_FittedText> m_titles;
  CUI_Column m_trailing;
  int m_pressX = -1;
  int m_dragged = -1;
  int m_separatorXAtPress = 0;
};
