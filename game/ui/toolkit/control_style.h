// A control style: one row of the "controls" table. It names the control type, the font
// and the four skins of the visual states (0 normal, 1 hover, 2 pressed, 3 disabled),
// and carries the type's extra texts.
#pragma once

#include <string>
#include <vector>

#include "game/ui/toolkit/skin.h"

class CUI_ResourceManager;

// The control a style makes (column 1 of "controls").
enum CUI_ControlType {
  kControlStatic = 0,
  kControlButton = 1,
  kControlHScrollBar = 2,
  kControlVScrollBar = 3,
  kControlEdit = 4,
  kControlOnOffButton = 5,
  kControlColumnButton = 6,
  kControlListView = 7,
  kControlDialogBox = 8,
};

const int kControlTypeCount = 9;
// Longest style name and font face, in bytes.
const int kStyleNameMax = 63;

struct CUI_ControlStyle {
  CUI_ResourceManager* resources = nullptr;
  // By visual state. A style that the reader accepted has all four.
  const CUI_Skin* skins[4] = {};
  // Columns 10 onward, by type: an on/off button's four "on" skins; a list view's header
  // and scroll-bar styles, row skins, row height and insets; a dialog box's title height
  // and close button.
  std::vector<std::string> extras;
  std::string name;
  int type = kControlStatic;
  int font = -1;

  // Extra text i; empty when the row has no such column.
  std::string GetExtra(int index) const;
  // Extra i as a whole number; 0 when it is missing or no number (the reader refuses
  // such a row for the types that need the number).
  int GetExtraInt(int index) const;
};
