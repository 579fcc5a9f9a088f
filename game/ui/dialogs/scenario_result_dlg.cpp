#include "game/ui/dialogs/scenario_result_dlg.h"

#include "game/model/files/text_table.h"
#include "game/model/scenario/victory_conditions.h"
#include "game/ui/dialogs/scenario_dialog_host.h"
#include "game/ui/dialogs/window_controls.h"

int CZVScenarioResultDlg::Open(const CZVVictoryConditions& conditions, int result) {
  const char* caption = nullptr;
  int text = 0;
  switch (result) {
    case kDefeat:
      caption = "lose";
      text = CZVVictoryConditions::kFailureText;
      break;
    case kVictory:
      caption = "victory";
      text = CZVVictoryConditions::kVictoryText;
      break;
    case kPerfectVictory:
      caption = "perfect_victory";
      text = CZVVictoryConditions::kPerfectText;
      break;
    default:
      return -1;
  }
  if (result != kDefeat && m_host) m_host->PlayResultSe();
  SetChildText(*this, kCaption, ::GetText(caption));
  const char* scenarioText = conditions.GetText(text);
  SetChildText(*this, kText, scenarioText ? scenarioText : "");
  if (m_host) m_host->DisableTools();
  return SetVisible(true);
}

int CZVScenarioResultDlg::OnCommandHook(CUI_Control* sender, int, int, int, bool) {
  if (sender && sender->GetID() == kCloseButton) SetVisible(false);
  return -1;
}
