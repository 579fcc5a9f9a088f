// The scenario result (dialog 25600, layout "scenarioresultdlg"): defeat, victory or
// perfect victory, on the day the scenario's goals are decided, with the scenario's own
// text. The game goes on afterwards.
#pragma once

#include "game/ui/toolkit/dialog_box.h"

class CZVScenarioDialogHost;
class CZVVictoryConditions;

class CZVScenarioResultDlg : public CUI_DialogBox {
 public:
  static constexpr int kDialogId = 25600;
  static constexpr int kCloseButton = 25601;
  static constexpr int kCaption = 25610;
  static constexpr int kText = 25611;
  static constexpr int kDefeat = -1;
  static constexpr int kVictory = 1;
  static constexpr int kPerfectVictory = 2;

  void Bind(CZVScenarioDialogHost* host) { m_host = host; }
  // The caption and the scenario's text of the result, the result's sound on a victory,
  // the tools disabled, the dialog shown. 0; -1 (nothing shown) for another result.
  int Open(const CZVVictoryConditions& conditions, int result);

 protected:
  // The close button hides the dialog. -1.
  int OnCommandHook(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;

 private:
  CZVScenarioDialogHost* m_host = nullptr;
};
