#include "game/ui/dialogs/dialog_texts.h"

#include "game/model/files/text_table.h"
#include "game/ui/dialogs/window_controls.h"
#include "game/ui/toolkit/dialog_box.h"

int SetChildTextKeys(CUI_DialogBox& dialog, const CZVChildTextKey* keys, size_t count) {
  for (size_t i = 0; i < count; ++i) SetChildText(dialog, keys[i].id, GetText(keys[i].key));
  return 0;
}

int EnableChild(CUI_DialogBox& dialog, int id) {
  CUI_Control* child = dialog.GetChildByID(id);
  return child ? child->SetEnabled(true) : -1;
}
