#include "game/ui/dialogs/statement_dlg.h"

#include <algorithm>

#include "game/model/base/day_counter.h"
#include "game/model/books/account_set.h"
#include "game/model/books/period.h"
#include "game/model/files/text_table.h"
#include "game/model/game_model.h"
#include "game/ui/dialogs/window_controls.h"
#include "game/ui/toolkit/control.h"

int CZVStatementDlg::GetCurrentWeek() const { return m_model ? WeekOfDay(m_model->GetDay()) : 1; }

int CZVStatementDlg::Open(CZVGameModel* model) { return OpenWeeksBack(model, 0); }

int CZVStatementDlg::OpenLastClosedWeek(CZVGameModel* model) { return OpenWeeksBack(model, 1); }

int CZVStatementDlg::OpenWeeksBack(CZVGameModel* model, int weeksBack) {
  m_model = model;
  m_week = std::max(1, GetCurrentWeek() - weeksBack);
  Refill();
  SetVisible(true);
  return 0;
}

void CZVStatementDlg::Refill() {
  const CZVPeriod* period = m_model ? m_model->GetFirm().GetLedger().GetWeekStatements(m_week) : nullptr;
  FillWeekTexts();
  Fill(period);
}

void CZVStatementDlg::FillWeekTexts() {
  const std::string week = ::GetText("week");
  SetChildText(*this, m_controls.weekLabel, std::to_string(m_week) + week);
  // A step that cannot be taken keeps its direction's name, greyed out.
  const bool earlier = m_week > 1, later = m_week < GetCurrentWeek();
  SetChildText(*this, m_controls.previous,
               "< " + (earlier ? std::to_string(m_week - 1) + week : ::GetText("previous_week")));
  SetChildText(*this, m_controls.next, (later ? std::to_string(m_week + 1) + week : ::GetText("next_week")) + " >");
  if (CUI_Control* previous = GetChildByID(m_controls.previous)) previous->SetEnabled(earlier);
  if (CUI_Control* next = GetChildByID(m_controls.next)) next->SetEnabled(later);
}

int CZVStatementDlg::OnCommandHook(CUI_Control* sender, int, int, int, bool) {
  if (!sender || sender == this) return -1;
  const int id = sender->GetID();
  if (id == m_controls.close) {
    SetVisible(false);
  } else if (id == m_controls.previous) {
    if (m_week > 1) {
      --m_week;
      Refill();
    }
  } else if (id == m_controls.next) {
    if (m_week < GetCurrentWeek()) {
      ++m_week;
      Refill();
    }
  }
  return -1;
}

std::string CZVStatementDlg::AccountLabel(const CZVAccountSet* set, int account) {
  const char* name = set ? set->GetAccountName(account) : nullptr;
  return name ? ::GetText(name) : std::string();
}

int64_t CZVStatementDlg::Amount(const CZVAccountSet* set, int account) { return set ? set->GetAmount(account) : 0; }
