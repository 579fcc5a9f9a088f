#include "game/ui/dialogs/profit_loss_dlg.h"

#include "game/model/base/wrapping_math.h"
#include "game/model/books/period.h"
#include "game/model/files/text_table.h"
#include "game/ui/dialogs/window_controls.h"

namespace {

// Each line: the label's control, the amount's control and the account.
struct Line {
  int label, amount, account;
};
const Line kOrdinaryLines[] = {{5110, 5150, 8}, {5112, 5152, 13}, {5113, 5153, 14}};
const Line kExtraordinaryLines[] = {{5120, 5160, 19}, {5121, 5161, 21}, {5122, 5162, 22}, {5124, 5164, 24}};

}  // namespace

void CZVPLDlg::Fill(const CZVPeriod* period) {
  const CZVAccountSet* set = period ? period->GetIncome() : nullptr;
  auto a = [set](int account) { return Amount(set, account); };

  SetChildText(*this, kHeading, ::GetText("profit_and_loss"));
  for (const Line& line : kOrdinaryLines) {
    SetChildText(*this, line.label, AccountLabel(set, line.account));
    SetChildText(*this, line.amount, MoneyText(a(line.account)));
  }
  // Accounts 10 and 15-18 count without rows of their own.
  int64_t ordinary = WrapAdd64(a(8), a(10));
  for (int account : {13, 14, 15, 16, 17, 18}) ordinary = WrapSub64(ordinary, a(account));
  SetChildText(*this, 5118, ::GetText("ordinary_profit_and_loss"));
  SetChildText(*this, 5158, MoneyText(ordinary));

  for (const Line& line : kExtraordinaryLines) {
    SetChildText(*this, line.label, AccountLabel(set, line.account));
    SetChildText(*this, line.amount, MoneyText(a(line.account)));
  }
  // Accounts 12 and 23 count without rows of their own.
  int64_t extraordinary = a(12);
  for (int account : {19, 21, 22, 23, 24}) extraordinary = WrapSub64(extraordinary, a(account));
  SetChildText(*this, 5125, ::GetText("extraordinary_profit_and_loss"));
  SetChildText(*this, 5165, MoneyText(extraordinary));

  SetChildText(*this, 5126, ::GetText("net_income"));
  SetChildText(*this, 5166, MoneyText(WrapAdd64(ordinary, extraordinary)));
}
