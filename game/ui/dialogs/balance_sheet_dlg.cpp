#include "game/ui/dialogs/balance_sheet_dlg.h"

#include "game/model/base/wrapping_math.h"
#include "game/model/books/period.h"
#include "game/model/files/text_table.h"
#include "game/model/game_model.h"
#include "game/model/tables/goods_type.h"
#include "game/ui/dialogs/window_controls.h"

namespace {

// The goods' names and their figures for the week, one per line. A goods the registry
// lacks keeps its line, empty, so that names and figures stay side by side.
void GoodsLines(const CZVGameModel* model, const int* goods, int count, int week, std::string& names,
                std::string& figures) {
  for (int i = 0; i < count; ++i) {
    if (i) {
      names += "\n";
      figures += "\n";
    }
    const CZVGoodsType* record = CZVGoodsType::Find(goods[i]);
    if (record) names += NameText(record->name);
    figures += std::to_string(model ? model->GetFirm().GetGoodsFigure(goods[i], week) : 0);
  }
}

}  // namespace

void CZVBSDlg::Fill(const CZVPeriod* period) {
  const CZVAccountSet* set = period ? period->GetBalanceSheet() : nullptr;
  auto a = [set](int account) { return Amount(set, account); };

  SetChildText(*this, kHeading, ::GetText("balance_sheet"));
  // Assets; account 4 has no row but counts in the total.
  for (int i = 0; i < 3; ++i) {
    SetChildText(*this, 5020 + i, AccountLabel(set, i));
    SetChildText(*this, 5030 + i, MoneyText(a(i)));
  }
  SetChildText(*this, 5024, ::GetText("sum"));
  SetChildText(*this, 5034, MoneyText(WrapAdd64(WrapAdd64(a(0), a(1)), WrapAdd64(a(2), a(4)))));
  // Liabilities and equity; account 5 has no row but counts in the total.
  for (int i = 0; i < 2; ++i) {
    SetChildText(*this, 5041 + i, AccountLabel(set, 6 + i));
    SetChildText(*this, 5051 + i, MoneyText(a(6 + i)));
  }
  SetChildText(*this, 5043, ::GetText("sum"));
  SetChildText(*this, 5053, MoneyText(WrapAdd64(a(5), WrapAdd64(a(6), a(7)))));

  SetChildText(*this, 5060, ::GetText("total_sales"));
  std::string names, figures;
  GoodsLines(m_model, kWeaponGoods, 10, m_week, names, figures);
  SetChildText(*this, 5061, names);
  SetChildText(*this, 5062, figures);
  names.clear();
  figures.clear();
  GoodsLines(m_model, kDailyGoods, 4, m_week, names, figures);
  SetChildText(*this, 5063, names + "\n\n\n\n\n\n");
  SetChildText(*this, 5064, figures + "\n\n\n\n\n\n");

  SetChildText(*this, 5090, ::GetText("firm_name"));
  SetChildText(*this, 5091, m_model ? m_model->GetFirm().GetFirmName() : std::string());
  SetChildText(*this, 5092, ::GetText("player_name"));
  SetChildText(*this, 5093, m_model ? m_model->GetFirm().GetPlayerName() : std::string());
}
