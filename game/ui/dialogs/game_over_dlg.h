// The end of the game (dialog 25500, layout "gameoverwnd"): why the game has ended (the
// hero has won, the firm went bankrupt, the evil army has won), the days played and,
// when the hero has won, the firm's total assets.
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
  // The title and reason of the ending; the days played (the game day counter + 1) and,
  // when the hero has won, the total assets; the tools disabled, the dialog shown. 0.
  int Open(bool heroWon, bool bankrupt, int64_t totalAssets);

 protected:
  // The close button hides the dialog. -1.
  int OnCommandHook(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;

 private:
  CZVScenarioDialogHost* m_host = nullptr;
};
