#include "game/ui/dialogs/tutorial_gate.h"

#include "game/ui/toolkit/control_manager.h"
#include "game/ui/toolkit/dialog_box.h"
#include "game/ui/toolkit/list_view.h"

CZVTutorialGate* FindTutorialGate(const CUI_DialogBox& dialog) {
  const CUI_ControlManager* holder = dialog.GetInnerManager().GetParent();
  return holder ? dynamic_cast<CZVTutorialGate*>(holder->GetControlByID(CZVTutorialGate::kDialogId)) : nullptr;
}

bool PassTutorialGate(const CUI_DialogBox& dialog, CUI_Control* sender, int x, int y, bool isDouble) {
  CZVTutorialGate* tutorial = FindTutorialGate(dialog);
  if (!tutorial || !tutorial->IsTutorialRunning() || !sender) return true;
  int a = x, b = y;
  if (const auto* list = dynamic_cast<const CUI_ListView*>(sender)) {
    a = list->GetSelectedKey();
    b = -1;
  }
  if (!tutorial->MatchesStep(CZVTutorialGate::kLeftButton, sender->GetID(), a, b, isDouble)) return false;
  tutorial->AdvanceStep();
  return true;
}
