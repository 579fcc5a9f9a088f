#include "game/ui/dialogs/start_menu_dlg.h"

#include "game/ui/dialogs/dialog_texts.h"

namespace {

const CZVChildTextKey kStartMenuTexts[] = {
    {CZVGameStartMenuBoxDlg::kNewGame, "newgame"},
    {CZVGameStartMenuBoxDlg::kLoad, "load"},
    {CZVGameStartMenuBoxDlg::kWebSite, "website"},
};

}  // namespace

int CZVGameStartMenuBoxDlg::Open() {
  SetChildTextKeys(*this, kStartMenuTexts);
  EnableChild(*this, kNewGame);
  EnableChild(*this, kLoad);
  return SetVisible(true);
}
