// The end of the game (dialog 25500, layout "gameoverwnd"): why the game has ended (the
// hero has won, the firm went bankrupt, the evil army has won), whether the firm's arms
// had reached the hero, the days played and, when the hero has won, the firm's total
// assets.
#pragma once

#include <cstdint>

#include "game/ui/toolkit/dialog_box.h"

class CZVScenarioDialogHost;

class CZVGameOverDlg : public CUI_DialogBox {
 public:
  static constexpr int kDialogId = 25500;
  static constexpr int kCloseButton = 25501;
  static constexpr int kReason = 25511;
  static constexpr int kLabels = 25512;
  static constexpr int kValues = 25513;

  void Bind(CZVScenarioDialogHost* host) { m_host = host; }
  // The title and reason of the ending: a war's end credits the firm with the hero's
  // arms only when it supplied them ("hero_won", "evil_won"), and says the war went on
  // without them otherwise ("hero_won_no_supply", "evil_won_no_supply"); a bankruptcy is
  // told alike either way. The days played (the game day counter + 1) and, when the hero
  // has won, the total assets; the tools disabled, the dialog shown. 0.
  int Open(bool heroWon, bool bankrupt, bool supplied, int64_t totalAssets);

 protected:
  // The close button hides the dialog. -1.
  int OnCommandHook(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;

 private:
  CZVScenarioDialogHost* m_host = nullptr;
};
