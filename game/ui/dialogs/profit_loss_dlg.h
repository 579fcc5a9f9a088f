// The profit-and-loss statement of one week (dialog 5100, layout "plwnd"): sales, cost
// of sales and upkeep with the ordinary result, the extraordinary losses with the
// extraordinary result, and the net income.
#pragma once

#include "game/ui/dialogs/statement_dlg.h"

class CZVPLDlg : public CZVStatementDlg {
 public:
  static constexpr int kDialogId = 5100;
  static constexpr int kClose = 5101;
  static constexpr int kHeading = 5102;
  static constexpr int kWeekLabel = 5103;
  static constexpr int kPreviousWeek = 5104;
  static constexpr int kNextWeek = 5105;

  CZVPLDlg() : CZVStatementDlg({kClose, kWeekLabel, kPreviousWeek, kNextWeek}) {}

 protected:
  void Fill(const CZVPeriod* period) override;
};
