// Dialog layouts: the "dialogs" table, read whole or not at all. A layout is a header
// row (name, x, y, width, height, title, flags) followed by its children, one row each
// (id, style, x and y from the dialog's top-left corner, width, height, horizontal
// alignment, text). The children of a layout are the control rows after its header
// (game/model/tables/layout_rows.h: a first cell meant as an id); the next row that names
// a layout ends it. Titles and texts are shown as they stand.
//
// Before anything is taken, every layout is checked: the header needs its position and
// size as whole numbers (width and height above 0), every child an id in digits alone,
// its cells 1 to 6 as whole numbers, a style the resources know, an id no other child of
// the layout has and a rectangle inside its dialog; a control row above every header
// belongs to no layout, and a layout of a name another has would be unused: both are
// refused. One fault refuses the whole table, with the table,
// the row and the id named, and the layouts loaded before stay as they were.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class CUI_DialogBox;
class CUI_ResourceManager;

struct CUI_DialogLayoutItem {
  std::string style;
  std::string text;
  int x = 0, y = 0;  // from the dialog's top-left corner
  int width = 0, height = 0;
  int hAlign = 0;
  int id = 0;
};

struct CUI_DialogLayout {
  std::vector<CUI_DialogLayoutItem> items;
  std::string name;
  std::string title;
  int x = -1, y = -1;  // negative: the dialog keeps its coordinate
  int width = 0, height = 0;
  int flags = 0;  // bit 0 visible after applying, bit 1 draggable
  int row = 0;    // the header's row in the table, for messages
};

class CUI_DialogLayoutTable {
 public:
  CUI_DialogLayoutTable() = default;
  CUI_DialogLayoutTable(const CUI_DialogLayoutTable&) = delete;
  CUI_DialogLayoutTable& operator=(const CUI_DialogLayoutTable&) = delete;

  // Reads the program-wide "dialogs" table, checking the children's styles against the
  // resources. 0, or -1 (with a message for every fault found) when a layout is refused:
  // the table then keeps its previous layouts.
  int Load(const CUI_ResourceManager& resources);
  // The layout of the name, or null.
  const CUI_DialogLayout* Find(const std::string& name) const;
  void Clear() { m_layouts.clear(); }
  int GetCount() const { return int(m_layouts.size()); }
  const std::map<std::string, std::unique_ptr<CUI_DialogLayout>>& GetLayouts() const { return m_layouts; }

 private:
  std::map<std::string, std::unique_ptr<CUI_DialogLayout>> m_layouts;
};

// Gives the dialog the layout of the name from the table. 0, or -1 (with a message naming
// the "dialogs" table and the layout; the dialog unchanged) when the table has none: a
// dialog without its layout is an empty box the player cannot use.
int ApplyNamedLayout(CUI_DialogBox& dialog, const CUI_DialogLayoutTable& layouts, const std::string& name);
