#include "game/ui/dialogs/window_controls.h"

#include <cstdio>

#include "game/model/base/string_utils.h"
#include "game/model/files/text_table.h"
#include "game/ui/toolkit/dialog_box.h"
#include "game/ui/toolkit/list_view.h"
#include "game/ui/toolkit/on_off_button.h"

int SetChildText(CUI_DialogBox& dialog, int id, const std::string& text) {
  CUI_Control* child = dialog.GetChildByID(id);
  if (!child) return -1;
  return child->SetText(text.c_str(), -1, -1);
}

int ShowChild(CUI_DialogBox& dialog, int id, bool visible) {
  CUI_Control* child = dialog.GetChildByID(id);
  if (!child) return -1;
  return child->SetVisible(visible);
}

CUI_ListView* FindChildList(const CUI_DialogBox& dialog, int id) {
  return dynamic_cast<CUI_ListView*>(dialog.GetChildByID(id));
}

CUI_OnOffButton* FindChildOnOff(const CUI_DialogBox& dialog, int id) {
  return dynamic_cast<CUI_OnOffButton*>(dialog.GetChildByID(id));
}

CZVListPlace ListPlaceOf(const CUI_ListView* list) {
  return list ? CZVListPlace{list->GetFirstShownRow(), list->GetSelectedKey()} : CZVListPlace{};
}

void ReturnListTo(CUI_ListView* list, const CZVListPlace& place) {
  if (!list) return;
  list->ScrollToRow(place.firstShown);
  list->SelectRow(place.chosenKey < 0 ? -1 : list->FindRow(place.chosenKey));
}

std::string MoneyText(int64_t value) {
  std::string text;
  FormatMoney(text, value);
  return text;
}

std::string NameText(const std::string& name) { return GetText(name); }

std::string FormatTilePosition(int column, int row) {
  char text[128];
  std::snprintf(text, sizeof text, "(%d,%d)", column, row);
  return text;
}
