// The balance sheet of one week (dialog 5000, layout "bswnd"): cash, stock and facilities
// with the total assets, capital and retained earnings with the total of liabilities and
// equity, the units of the fourteen tracked goods sold that week, and the firm's and the
// player's names.
#pragma once

#include "game/ui/dialogs/statement_dlg.h"

class CZVBSDlg : public CZVStatementDlg {
 public:
  static constexpr int kDialogId = 5000;
  static constexpr int kClose = 5001;
  static constexpr int kHeading = 5011;
  static constexpr int kWeekLabel = 5012;
  static constexpr int kPreviousWeek = 5013;
  static constexpr int kNextWeek = 5014;

  // The tracked goods in the order of the two lists; the second list is padded to the
  // first one's ten lines.
  static constexpr int kWeaponGoods[10] = {301, 351, 302, 352, 304, 354, 305, 355, 303, 353};
  static constexpr int kDailyGoods[4] = {101, 402, 403, 111};

  CZVBSDlg() : CZVStatementDlg({kClose, kWeekLabel, kPreviousWeek, kNextWeek}) {}

 protected:
  void Fill(const CZVPeriod* period) override;
};
