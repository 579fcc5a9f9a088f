// The start menu of the title screen (dialog 7100, layout "gamestartmenubox"): new game,
// load and the game's web site. Its buttons only show; the dispatcher acts on them.
#pragma once

#include "game/ui/toolkit/dialog_box.h"

class CZVGameStartMenuBoxDlg : public CUI_DialogBox {
 public:
  static constexpr int kDialogId = 7100;
  static constexpr int kNewGame = 7101;
  static constexpr int kLoad = 7102;
  static constexpr int kWebSite = 7104;

  // The texts, new game and load enabled, the menu shown. 0.
  int Open();
};
