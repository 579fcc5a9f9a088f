#include "game/ui/dialogs/scenario_result_dlg.h"

#include "game/model/base/day_counter.h"
#include "game/model/files/text_table.h"
#include "game/model/game_model.h"
#include "game/model/scenario/vc_val.h"
#include "game/model/scenario/victory_conditions.h"
#include "game/model/tables/goods_type.h"
#include "game/ui/dialogs/scenario_dialog_host.h"
#include "game/ui/dialogs/text_format.h"
#include "game/ui/dialogs/window_controls.h"

std::string GoalText(const CZVVictoryCondition& goal) {
  const std::string key = "goal_" + std::to_string(goal.id);
  const std::string format = ::GetText(key);
  if (format == key) return std::string();
  std::string text;
  if (goal.id == CZVVCVal::kGoodsFigure) {
    const CZVGoodsType* goods = CZVGoodsType::Find(goal.extra);
    FormatTableText(text, 1024, format.c_str(), "ss", goods ? NameText(goods->name).c_str() : "",
                    MoneyText(goal.value).c_str());
  } else {
    FormatTableText(text, 1024, format.c_str(), "s", MoneyText(goal.value).c_str());
  }
  return text;
}

std::string UnmetGoalsText(CZVGameModel& model) {
  const CZVVictoryConditions& conditions = model.GetVictoryConditions();
  const int week = WeekOfDay(model.GetDay());
  std::string text;
  for (int i = 0; i < conditions.GetConditionCount(); ++i) {
    const CZVVictoryCondition* goal = conditions.GetCondition(i);
    if (!goal || goal->onlyForPerfect) continue;
    if (model.GetEvaluator().Evaluate(week, goal->id, goal->value, goal->extra)) continue;
    const std::string part = GoalText(*goal);
    if (part.empty()) continue;
    if (!text.empty()) text += "、";
    text += part;
  }
  return text;
}

int CZVScenarioResultDlg::Open(CZVGameModel& model, int result) {
  const CZVVictoryConditions& conditions = model.GetVictoryConditions();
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
  std::string shown = scenarioText ? scenarioText : "";
  // The scenario's text may blame one cause for any defeat; the goals missed say which.
  if (result == kDefeat) {
    const std::string unmet = UnmetGoalsText(model);
    if (!unmet.empty()) {
      std::string line;
      FormatTableText(line, 1024, ::GetText("unmet_goals").c_str(), "s", unmet.c_str());
      shown += "\n\n" + line;
    }
  }
  SetChildText(*this, kText, shown);
  if (m_host) m_host->DisableTools();
  return SetVisible(true);
}

int CZVScenarioResultDlg::OnCommandHook(CUI_Control* sender, int, int, int, bool) {
  if (sender && sender->GetID() == kCloseButton) SetVisible(false);
  return -1;
}
