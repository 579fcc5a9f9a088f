#include "game/ui/dialogs/game_over_dlg.h"

#include <string>

#include "game/model/base/day_counter.h"
#include "game/model/files/text_table.h"
#include "game/ui/dialogs/scenario_dialog_host.h"
#include "game/ui/dialogs/window_controls.h"

int CZVGameOverDlg::Open(bool heroWon, bool bankrupt, bool supplied, int64_t totalAssets) {
  const char* title = heroWon ? "hero_won_title" : bankrupt ? "bankrupt_title" : "evil_won_title";
  // The firm is credited with the hero's arms only where he carried them.
  const char* reason = heroWon    ? (supplied ? "hero_won" : "hero_won_no_supply")
                       : bankrupt ? "firm_went_bankrupt"
                                  : (supplied ? "evil_won" : "evil_won_no_supply");
  SetText(::GetText(title).c_str(), -1, -1);
  SetChildText(*this, kReason, ::GetText(reason));
  std::string labels = ::GetText("lapsed_days") + "\n";
  std::string values = MoneyText(int64_t(*GetDayCounter()) + 1) + "\n";
  if (heroWon) {
    labels += ::GetText("total_assets");
    values += MoneyText(totalAssets);
  }
  SetChildText(*this, kLabels, labels);
  SetChildText(*this, kValues, values);
  if (m_host) m_host->DisableTools();
  return SetVisible(true);
}

int CZVGameOverDlg::OnCommandHook(CUI_Control* sender, int, int, int, bool) {
  if (sender && sender->GetID() == kCloseButton) SetVisible(false);
  return -1;
}
