// The balance sheet and the profit-and-loss statement over the shipped layouts and a game
// of the default data: every figure and total of a week's statements, the accounts that
// count without rows, 64-bit amounts, and the week steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/model/books/period.h"
#include "game/model/files/text_table.h"
#include "game/model/tables/transaction_code.h"
#include "game/ui/dialogs/balance_sheet_dlg.h"
#include "game/ui/dialogs/profit_loss_dlg.h"
#include "game/ui/dialogs/window_controls.h"
#include "tests/ui/dialogs/window_fixture.h"

using namespace ui_test;

namespace {

// The windows with their fill open to the test, so a week's statements can be given
// directly.
class TestBSDlg : public CZVBSDlg {
 public:
  using CZVBSDlg::Fill;
};
class TestPLDlg : public CZVPLDlg {
 public:
  using CZVPLDlg::Fill;
};

// Account n holds 2^(n + 20): every total says which accounts it took and with which sign,
// and most amounts are beyond 32 bits.
int64_t Power(int account) { return int64_t(1) << (account + 20); }

class StatementWindowsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Start(MakeMap(12, 9, 101, {{2, 3, 1, 100, "a"}, {8, 6, 18, 300, "c"}}));
    bs_ = AddWindow<TestBSDlg>("bswnd", CZVBSDlg::kDialogId);
    pl_ = AddWindow<TestPLDlg>("plwnd", CZVPLDlg::kDialogId);
  }
  CZVLedger& Books() { return Model().GetFirm().GetLedger(); }
  // A period whose sets hold one line for each account of the chart (and account 3,
  // which the chart lacks), with the amounts the function gives.
  std::unique_ptr<CZVPeriod> Period(int64_t (*amount)(int)) {
    auto sheet = std::make_unique<CZVAccountSet>(Books().GetChart(), 7);
    auto income = std::make_unique<CZVAccountSet>(Books().GetChart(), 25);
    for (int id = 0; id <= 25; ++id) (id <= 7 ? sheet : income)->AddLine(id, amount(id));
    return std::make_unique<CZVPeriod>(std::move(sheet), std::move(income), 0);
  }
  void Post(int code, int64_t amount) { ASSERT_EQ(Books().PostEntry(Books().CreateEntry(code, amount)), 0); }
  void RunDays(int days) {
    for (int i = 0; i < days; ++i) Model().AdvanceDay();
  }

  TestBSDlg* bs_ = nullptr;
  TestPLDlg* pl_ = nullptr;
};

}  // namespace

TEST_F(StatementWindowsTest, TheBalanceSheetPlacesEveryAccountAndCountsTheHiddenOnes) {
  bs_->Open(&Model());
  bs_->Fill(Period(Power).get());
  EXPECT_EQ(Text(bs_, 5011), "貸借対照表");
  struct Row {
    int label, amount;
    const char* name;
    int account;
  };
  for (const Row& row : {Row{5020, 5030, "現金", 0}, Row{5021, 5031, "棚卸資産", 1}, Row{5022, 5032, "施設", 2},
                         Row{5041, 5051, "資本金", 6}, Row{5042, 5052, "利益剰余金", 7}}) {
    EXPECT_EQ(Text(bs_, row.label), row.name);
    EXPECT_EQ(Text(bs_, row.amount), MoneyText(Power(row.account))) << row.account;
  }
  EXPECT_EQ(Text(bs_, 5024), "合計");
  EXPECT_EQ(Text(bs_, 5043), "合計");
  // Assets: 0, 1, 2 and the row-less 4; account 3 not at all.
  EXPECT_EQ(Text(bs_, 5034), MoneyText(Power(0) + Power(1) + Power(2) + Power(4)));
  // Liabilities and equity: the row-less 5, then 6 and 7.
  EXPECT_EQ(Text(bs_, 5053), MoneyText(Power(5) + Power(6) + Power(7)));
  EXPECT_EQ(Text(bs_, 5053), "234,881,024");
}

TEST_F(StatementWindowsTest, TheProfitAndLossPlacesEveryAccountAndCountsTheHiddenOnes) {
  pl_->Open(&Model());
  pl_->Fill(Period(Power).get());
  EXPECT_EQ(Text(pl_, 5102), "損益計算書");
  struct Row {
    int label, amount;
    const char* name;
    int account;
  };
  for (const Row& row :
       {Row{5110, 5150, "売上高", 8}, Row{5112, 5152, "売上原価", 13}, Row{5113, 5153, "施設維持費", 14},
        Row{5120, 5160, "棚卸資産廃棄損", 19}, Row{5121, 5161, "施設除却損", 21}, Row{5122, 5162, "建設・撤去費", 22},
        Row{5124, 5164, "封印解除費", 24}}) {
    EXPECT_EQ(Text(pl_, row.label), row.name);
    EXPECT_EQ(Text(pl_, row.amount), MoneyText(Power(row.account))) << row.account;
  }
  const int64_t ordinary = Power(8) + Power(10) - Power(13) - Power(14) - Power(15) - Power(16) - Power(17) - Power(18);
  const int64_t extraordinary = Power(12) - Power(19) - Power(21) - Power(22) - Power(23) - Power(24);
  EXPECT_EQ(Text(pl_, 5118), "経常損益");
  EXPECT_EQ(Text(pl_, 5158), MoneyText(ordinary));
  EXPECT_EQ(Text(pl_, 5158), "-539,823,702,016");
  EXPECT_EQ(Text(pl_, 5125), "特別損益");
  EXPECT_EQ(Text(pl_, 5165), MoneyText(extraordinary));
  EXPECT_EQ(Text(pl_, 5165), "-33,530,809,679,872");
  EXPECT_EQ(Text(pl_, 5126), "当期純損益");
  EXPECT_EQ(Text(pl_, 5166), MoneyText(ordinary + extraordinary));
}

TEST_F(StatementWindowsTest, MissingAccountsCountAsNothing) {
  bs_->Open(&Model());
  pl_->Open(&Model());
  // Only the cash and sales lines exist.
  auto sheet = std::make_unique<CZVAccountSet>(Books().GetChart(), 7);
  sheet->AddLine(0, 5000000000);
  auto income = std::make_unique<CZVAccountSet>(Books().GetChart(), 25);
  income->AddLine(8, 700);
  const CZVPeriod period(std::move(sheet), std::move(income), 0);
  bs_->Fill(&period);
  pl_->Fill(&period);
  EXPECT_EQ(Text(bs_, 5030), "5,000,000,000");
  EXPECT_EQ(Text(bs_, 5031), "0");
  EXPECT_EQ(Text(bs_, 5034), "5,000,000,000");
  EXPECT_EQ(Text(bs_, 5053), "0");
  EXPECT_EQ(Text(pl_, 5158), "700");
  EXPECT_EQ(Text(pl_, 5165), "0");
  EXPECT_EQ(Text(pl_, 5166), "700");
  // No statements at all: every amount 0, the labels empty.
  bs_->Fill(nullptr);
  EXPECT_EQ(Text(bs_, 5030), "0");
  EXPECT_EQ(Text(bs_, 5020), "");
}

TEST_F(StatementWindowsTest, TheCurrentWeekShowsTheBooksAsTheyStand) {
  // Two sales of three billion each: the week's sales pass 32 bits.
  Post(kTransactionSales, 3000000000);
  Post(kTransactionSales, 3000000000);
  Post(kTransactionConstructionCost, 1234567);
  Model().GetFirm().SetFirmName("ベルガ商会");
  Model().GetFirm().SetPlayerName("ロラン");
  bs_->Open(&Model());
  pl_->Open(&Model());
  EXPECT_TRUE(bs_->IsVisible());
  EXPECT_TRUE(pl_->IsVisible());
  const CZVPeriod* week = Books().GetWeekStatements(1);
  ASSERT_NE(week, nullptr);
  const CZVAccountSet& sheet = *week->GetBalanceSheet();
  EXPECT_EQ(Text(bs_, 5030), MoneyText(sheet.GetAmount(0)));
  EXPECT_EQ(Text(bs_, 5030), "5,998,785,433");  // the opening 20,000 + sales - construction
  EXPECT_EQ(Text(pl_, 5150), "6,000,000,000");
  EXPECT_EQ(Text(pl_, 5162), "1,234,567");
  EXPECT_EQ(Text(pl_, 5165), "-1,234,567");
  EXPECT_EQ(Text(pl_, 5166), "5,998,765,433");
  EXPECT_EQ(Text(bs_, 5090), "商会名");
  EXPECT_EQ(Text(bs_, 5091), "ベルガ商会");
  EXPECT_EQ(Text(bs_, 5092), "会頭");
  EXPECT_EQ(Text(bs_, 5093), "ロラン");
}

TEST_F(StatementWindowsTest, TheGoodsListsKeepTheirOrderAndLines) {
  bs_->Open(&Model());
  EXPECT_EQ(Text(bs_, 5060), "販売数の累計");
  EXPECT_EQ(Text(bs_, 5061), "木の槍木の盾鉄の剣鎖かたびら銀の剣銀の鎧ミスリルの剣ミスリルの鎧戦斧鋼の鎧");
  EXPECT_EQ(Text(bs_, 5063), "小麦パン衣服酒");
  // One line a goods, the short list padded to the long one's ten.
  const CUI_Control* names = bs_->GetChildByID(5061);
  const CUI_Control* figures = bs_->GetChildByID(5062);
  const CUI_Control* shortNames = bs_->GetChildByID(5063);
  const CUI_Control* shortFigures = bs_->GetChildByID(5064);
  EXPECT_EQ(names->GetTextLines().GetLineCount(), 10);
  EXPECT_EQ(figures->GetTextLines().GetLineCount(), 10);
  EXPECT_EQ(shortNames->GetTextLines().GetLineCount(), 10);
  EXPECT_EQ(shortFigures->GetTextLines().GetLineCount(), 10);
  EXPECT_EQ(figures->GetTextLines().GetLine(0), "0");
  EXPECT_EQ(shortFigures->GetTextLines().GetLine(3), "0");
  EXPECT_EQ(shortFigures->GetTextLines().GetLine(4), "");
}

TEST_F(StatementWindowsTest, InTheFirstWeekNeitherStepMoves) {
  bs_->Open(&Model());
  EXPECT_EQ(Text(bs_, 5012), "1週目");
  // Both steps name their direction, greyed out.
  EXPECT_EQ(Text(bs_, 5013), "< 前の週");
  EXPECT_EQ(Text(bs_, 5014), "次の週 >");
  EXPECT_FALSE(bs_->GetChildByID(5013)->IsEnabled());
  EXPECT_FALSE(bs_->GetChildByID(5014)->IsEnabled());
  Click(bs_, 5013);
  Click(bs_, 5014);
  EXPECT_EQ(bs_->GetShownWeek(), 1);
  EXPECT_EQ(Text(bs_, 5012), "1週目");
  EXPECT_TRUE(bs_->IsVisible());
}

TEST_F(StatementWindowsTest, StepsBackAndForthThroughTheWeeksReached) {
  Post(kTransactionSales, 111);  // week 1's sales
  RunDays(7);
  Post(kTransactionSales, 222);  // week 2's
  RunDays(7);
  Post(kTransactionSales, 333);  // week 3's, still open
  pl_->Open(&Model());
  EXPECT_EQ(pl_->GetShownWeek(), 3);
  EXPECT_EQ(Text(pl_, 5103), "3週目");
  EXPECT_EQ(Text(pl_, 5104), "< 2週目");
  EXPECT_EQ(Text(pl_, 5105), "次の週 >");
  EXPECT_TRUE(pl_->GetChildByID(5104)->IsEnabled());
  EXPECT_FALSE(pl_->GetChildByID(5105)->IsEnabled());
  const std::string live = Text(pl_, 5150);

  Click(pl_, 5104);
  EXPECT_EQ(pl_->GetShownWeek(), 2);
  EXPECT_EQ(Text(pl_, 5103), "2週目");
  EXPECT_EQ(Text(pl_, 5104), "< 1週目");
  EXPECT_EQ(Text(pl_, 5105), "3週目 >");
  EXPECT_TRUE(pl_->GetChildByID(5105)->IsEnabled());
  EXPECT_EQ(Text(pl_, 5150), MoneyText(Books().GetWeekStatements(2)->GetIncome()->GetAmount(8)));
  Click(pl_, 5104);
  EXPECT_EQ(Text(pl_, 5103), "1週目");
  EXPECT_EQ(Text(pl_, 5104), "< 前の週");
  EXPECT_EQ(Text(pl_, 5150), MoneyText(Books().GetWeekStatements(1)->GetIncome()->GetAmount(8)));
  Click(pl_, 5104);
  EXPECT_EQ(pl_->GetShownWeek(), 1);
  Click(pl_, 5105);
  Click(pl_, 5105);
  Click(pl_, 5105);
  EXPECT_EQ(pl_->GetShownWeek(), 3);
  EXPECT_EQ(Text(pl_, 5150), live);
  // Each week's sales differ, so the three weeks were not the same figures.
  EXPECT_NE(Books().GetWeekStatements(1)->GetIncome()->GetAmount(8),
            Books().GetWeekStatements(2)->GetIncome()->GetAmount(8));

  // Opening again jumps to the current week.
  Click(pl_, 5104);
  pl_->Open(&Model());
  EXPECT_EQ(pl_->GetShownWeek(), 3);
}

// Opened at the week that closed last: the first week while none has, else the one before
// the current week, from which the next step leads on to the current one.
TEST_F(StatementWindowsTest, OpensAtTheWeekThatClosedLast) {
  struct Case {
    int days, shown;
  };
  int run = 0;
  for (const Case& c : {Case{0, 1}, Case{7, 1}, Case{10, 1}, Case{14, 2}}) {
    SCOPED_TRACE("day " + std::to_string(c.days));
    Post(kTransactionSales, 100 + c.days);
    RunDays(c.days - run);
    run = c.days;
    pl_->OpenLastClosedWeek(&Model());
    EXPECT_TRUE(pl_->IsVisible());
    EXPECT_EQ(pl_->GetShownWeek(), c.shown);
    EXPECT_EQ(Text(pl_, 5103), std::to_string(c.shown) + "週目");
    EXPECT_EQ(Text(pl_, 5150), MoneyText(Books().GetWeekStatements(c.shown)->GetIncome()->GetAmount(8)));
    EXPECT_EQ(pl_->GetChildByID(5105)->IsEnabled(), c.shown < pl_->GetCurrentWeek());
  }
  // The next step leads on to the current week.
  Click(pl_, 5105);
  EXPECT_EQ(pl_->GetShownWeek(), 3);
}

TEST_F(StatementWindowsTest, AnOpenWindowKeepsItsFiguresWhileDaysPass) {
  bs_->Open(&Model());
  const std::string cash = Text(bs_, 5030);
  Post(kTransactionSales, 5000);
  EXPECT_EQ(Text(bs_, 5030), cash);
  bs_->Open(&Model());
  EXPECT_NE(Text(bs_, 5030), cash);
}

TEST_F(StatementWindowsTest, TheCloseButtonsHideTheWindows) {
  // The two windows lie over each other: one at a time.
  for (CZVStatementDlg* window : {static_cast<CZVStatementDlg*>(bs_), static_cast<CZVStatementDlg*>(pl_)}) {
    window->Open(&Model());
    frame_.heard.clear();
    Click(window, window == bs_ ? CZVBSDlg::kClose : CZVPLDlg::kClose);
    EXPECT_FALSE(window->IsVisible());
    EXPECT_EQ(std::count(frame_.heard.begin(), frame_.heard.end(), "closed " + std::to_string(window->GetID()) + " -2"),
              1);
  }
}

TEST_F(StatementWindowsTest, TheInfoButtonsReachTheFrameOnceEach) {
  bs_->Open(&Model());
  for (int id : {4004, 4101, 4102, 4103}) {
    frame_.heard.clear();
    Click(bs_, id);
    EXPECT_EQ(frame_.ReleasesOf(id), 1) << id;
  }
  EXPECT_TRUE(bs_->IsVisible());
}

TEST_F(StatementWindowsTest, TheGoodsFiguresAreTheFirmsForTheShownWeek) {
  // A farm's wheat sold in the town's market.
  Start(NationsMap(12, 9, {TestNation{"北", {{6, 4, 1, 80, 100, "町"}, {10, 7, 18, 6, 300, "城"}}}}));
  ASSERT_EQ(Model().BuildFacilityAt(3, 4, 401), 0);
  ASSERT_EQ(Model().BuildFacilityAt(6, 4, 202), 0);
  ASSERT_EQ(Model().SetFacilityProduct(101, 0), 0);
  ASSERT_EQ(Model().SetLinkTransportCost(101, 0, 1), 0);
  RunDays(17);
  const CZVFirm& firm = Model().GetFirm();
  ASSERT_GT(firm.GetGoodsFigure(101, 2), 0);
  ASSERT_NE(firm.GetGoodsFigure(101, 2), firm.GetGoodsFigure(101, 3));
  bs_->Open(&Model());
  const CUI_TextLines& figures = bs_->GetChildByID(5064)->GetTextLines();
  EXPECT_EQ(figures.GetLine(0), std::to_string(firm.GetGoodsFigure(101, 3)));
  Click(bs_, 5013);
  EXPECT_EQ(bs_->GetChildByID(5064)->GetTextLines().GetLine(0), std::to_string(firm.GetGoodsFigure(101, 2)));
}
