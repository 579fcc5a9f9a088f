// The list view (type 7): rows of cells under a column header, with a vertical scroll
// bar at the right; the header (id 101) and the bar (id 100) live in the list's own
// control manager. Each row carries a key of the caller's choosing (keys need not be
// unique: look-ups take the first row), a sort value and a sort text. A press in the row
// area selects the row under it (none below the last row) and tells the owner the
// selected key (OnListSelect, -1 for none); a click on the header tells the owner the
// column (OnListColumnClick). Cells are one line each, cut to their column's text width.
//
// The selection is a position in the row list: sorting keeps the position, so after a
// sort it marks whatever row now stands there.
//
// The style's extras give the header and scroll-bar styles, the skins of odd, even and
// selected rows, the row height (also the header's height) and the insets left, top,
// right and bottom. Rows count from 0, so the first row uses the skin of even rows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ui/toolkit/control.h"
#include "game/ui/toolkit/control_manager.h"
#include "game/ui/toolkit/fitted_text.h"

class CUI_ColumnButton;
class CUI_ScrollBar;

struct CUI_ListRow {
  std::vector<CUI_FittedText> cells;
  std::string sortText;
  int sortValue = 0;
  int key = 0;
};

class CUI_ListView : public CUI_Control {
 public:
  static constexpr int kHeaderId = 101;
  static constexpr int kScrollBarId = 100;

  CUI_ListView();
  ~CUI_ListView() override;

  // 0 over the list and -1 elsewhere, without a hover look.
  int OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) override;
  // In the row area: selects the row under the pointer and tells the owner. 0 over the
  // list, else -1.
  int OnLButtonDown(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  // Scrolls by the notches. 0 over the list, else -1.
  int OnMouseWheel(CUI_Control* sender, int x, int y, int buttons, int wheel) override;
  // From the header: the owner's OnListColumnClick with the column, and its answer.
  int OnClick(CUI_Control* sender, int index) override;
  // From the header: the cells of the resized columns are fitted to their new widths. 0.
  int OnColumnResize(CUI_Control* sender, int column, int next) override;

  // Builds the header and the scroll bar from the style's extras; no rows, no selection.
  int Create(CUI_MessageNotify* owner, int handle, int id, int x, int y, int width, int height,
             const CUI_ControlStyle* style, CUI_CursorTable* cursors, const char* text) override;
  // Moves the header and the scroll bar with the list, so that a list inside a dialog
  // that is dragged keeps its parts together.
  int SetRect(int x, int y, int width, int height) override;
  int DispatchChildren(int x, int y, int buttons, int wheel) override;
  // The frame, the visible rows with their cells, then the header and the scroll bar.
  int Draw() override;
  bool IsContainer() const override { return true; }

  // A header column (text centred in its cells). Rows added earlier get no cell for it.
  // The column's index, or -1 when the list has no header.
  int AddColumn(const char* title, int width);
  int SetColumnTitle(int column, const char* title);
  // A row at the end: the text in its first cell, the other cells empty; the list
  // scrolls back to the first row. 0.
  int AddRow(int key, const char* text);
  // The cell's text, fitted to the cell's width. -1 when no row has the key or the row
  // has no such cell.
  int SetCellText(int key, int column, const char* text);
  // No rows, no selection. 0.
  int Clear();
  // The row's sort value; its sort text becomes empty. -1 when no row has the key.
  int SetRowSortValue(int key, int value);
  // The smaller sort value first, then the smaller sort text (bytes compared). The
  // selected position is kept. 0.
  int SortRows();
  static bool RowLess(const CUI_ListRow& a, const CUI_ListRow& b);

  // The key of the selected row, or -1.
  int GetSelectedKey() const;
  int GetSelected() const { return m_selected; }
  // Selects the row at the position (-1: none), as a press on it would but without
  // telling the owner. 0; -1 (the selection unchanged) for a position outside the rows.
  int SelectRow(int position);
  // The position of the first row in view, and a scroll that puts a position there (as
  // near as the scroll range allows). 0.
  int GetFirstShownRow() const;
  int ScrollToRow(int position);
  // The first row with the key, or null / its position or -1.
  CUI_ListRow* GetRow(int key) const;
  int FindRow(int key) const;
  int GetRowCount() const { return int(m_rows.size()); }
  const CUI_ListRow& GetRowAt(int position) const { return *m_rows[position]; }

  // Right of the header's left edge and left of the scroll bar, below the header and
  // above the bottom inset.
  bool IsInRowArea(int x, int y) const;
  // The row position under the point, or -1 (outside the row area or below the last row).
  int RowAt(int x, int y) const;
  int GetRowWidth() const;
  int GetRowAreaHeight() const;
  int GetRowHeight() const { return m_rowHeight; }

  // The parts in the list's own manager (null when the style's parts could not be made).
  CUI_ColumnButton* GetHeader() const;
  CUI_ScrollBar* GetScrollBar() const;
  CUI_ControlManager& GetInnerManager() { return m_inner; }

 private:
  // How many rows the row area shows.
  int VisibleRows() const;
  int HeaderBottom() const;

  CUI_ControlManager m_inner;
  std::vector<std::unique_ptr<CUI_ListRow>> m_rows;
  const CUI_Skin* m_rowSkins[3] = {};
  std::vector<int> m_columnAligns;
  int m_headerHandle = -1;
  int m_scrollBarHandle = -1;
  int m_rowHeight = 0;
  int m_selected = -1;
  int m_insetLeft = 0, m_insetRight = 0, m_insetTop = 0, m_insetBottom = 0;
};
