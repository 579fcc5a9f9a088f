// The scenario result (dialog 25600, layout "scenarioresultdlg"): defeat, victory or
// perfect victory, on the day the scenario's goals are decided, with the scenario's own
// text; a defeat names the goals that were not met. The game goes on afterwards.
#pragma once

#include <string>

#include "game/ui/toolkit/dialog_box.h"

class CZVGameModel;
class CZVScenarioDialogHost;
struct CZVVictoryCondition;

// A goal as the player reads it ("資金 30,000 G"), from the text of "goal_<id>" with the
// goal's amount (and, for a goods figure, the goods' name); empty for a goal without a
// text.
std::string GoalText(const CZVVictoryCondition& goal);
// The goals a victory needs that the game does not meet today, as GoalText gives them,
// joined by "、"; empty when every one is met.
std::string UnmetGoalsText(CZVGameModel& model);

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
  // The caption and the scenario's text of the result (for a defeat followed by the goals
  // not met), the result's sound on a victory, the tools disabled, the dialog shown. 0;
  // -1 (nothing shown) for another result.
  int Open(CZVGameModel& model, int result);

 protected:
  // The close button hides the dialog. -1.
  int OnCommandHook(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;

 private:
  CZVScenarioDialogHost* m_host = nullptr;
};
