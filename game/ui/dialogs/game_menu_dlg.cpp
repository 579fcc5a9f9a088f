#include "game/ui/dialogs/game_menu_dlg.h"

#include "game/ui/dialogs/dialog_texts.h"

namespace {

const CZVChildTextKey kTexts[] = {
    {CZVGameMenuBoxDlg::kBriefing, "briefing"}, {CZVGameMenuBoxDlg::kNewGame, "newgame"},
    {CZVGameMenuBoxDlg::kSave, "save"},         {CZVGameMenuBoxDlg::kLoad, "load"},
    {CZVGameMenuBoxDlg::kHelp, "help"},         {CZVGameMenuBoxDlg::kClose, "cancel"},
    {CZVGameMenuBoxDlg::kMusicCaption, "bgm"},  {CZVGameMenuBoxDlg::kEffectCaption, "se"},
};

}  // namespace

int CZVGameMenuBoxDlg::Open() {
  SetChildTextKeys(*this, kTexts);
  EnableChild(*this, kSave);
  EnableChild(*this, kLoad);
  return SetVisible(true);
}

int CZVGameMenuBoxDlg::OnScroll(CUI_Control* sender, int unused, int position) {
  CUI_ControlManager* holder = GetHoldingManager();
  if (holder && holder->GetOwner()) holder->GetOwner()->OnScroll(sender, unused, position);
  return 0;
}
