#include "game/model/books/account_chart.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/model/books/account_balance.h"
#include "game/model/books/account_set.h"
#include "game/model/books/journal_entry.h"
#include "game/model/files/csv_table.h"

namespace {

CZVCsvTable FromText(const std::string& text) {
  CZVCsvTable table;
  table.LoadFromMemory(text.data(), text.size(), "accdata.csv");
  return table;
}

}  // namespace

TEST(AccountDefs, OnlyRowsWithAPlainDecimalIdAndFourCellsAreTaken) {
  const CZVCsvTable table = FromText(
      "ID,kind,group,name\n"
      "0,1,100,account_cash\n"
      "12.5,1,100,point\n"
      "-3,1,100,signed\n"
      "+4,1,100,plus\n"
      " 5,1,100,blank\n"
      ",1,100,empty\n"
      "7,3,999\n"
      "8,4,400,account_sales,extra cell\n"
      "0,5,500,repeated\n");
  CZVAccountDefs defs;
  defs.ids.push_back(77);  // stale content goes
  ASSERT_EQ(LoadAccountDefs(defs, table), 0);
  EXPECT_EQ(defs.ids, (std::vector<int32_t>{0, 8, 0}));
  EXPECT_EQ(defs.kinds, (std::vector<int32_t>{1, 4, 5}));
  EXPECT_EQ(defs.groups, (std::vector<int32_t>{100, 400, 500}));
  EXPECT_EQ(defs.names, (std::vector<std::string>{"account_cash", "account_sales", "repeated"}));
}

TEST(AccountChart, SignsFollowTheKind) {
  const struct {
    int32_t kind;
    int32_t sign;
  } cases[] = {{1, 1}, {2, -1}, {3, -1}, {4, -1}, {5, 1}, {0, 0}, {6, 0}, {-1, 0}};
  for (const auto& c : cases) {
    CZVAccount account(1, c.kind, 0, "a");
    EXPECT_EQ(account.GetSign(), c.sign) << "kind " << c.kind;
  }
}

TEST(AccountChart, LastBalancingDefinitionOfAKindWinsAndRepeatedIdsKeepTheFirst) {
  CZVAccountDefs defs;
  auto add = [&](int32_t id, int32_t kind, int32_t group, const char* name) {
    defs.ids.push_back(id);
    defs.kinds.push_back(kind);
    defs.groups.push_back(group);
    defs.names.push_back(name);
  };
  add(3, 3, 999, "first equity");
  add(4, 5, 261, "first income");
  add(5, 3, 261, "second equity");
  add(6, 1, 999, "asset in a balancing group");  // no balancing kind: ignored as such
  add(5, 5, 999, "repeated id");                 // keeps "second equity", balances nothing
  add(9, 5, 998, "plain expense");
  CZVAccountChart chart;
  chart.AddDefinitions(defs);

  EXPECT_EQ(chart.GetEquityBalancingId(), 5);
  EXPECT_EQ(chart.GetIncomeBalancingId(), 4);
  ASSERT_NE(chart.Find(5), nullptr);
  EXPECT_STREQ(chart.Find(5)->GetName(), "second equity");
  EXPECT_EQ(chart.Find(5)->GetKind(), 3);
  EXPECT_EQ(chart.GetAccounts().size(), 5u);
  EXPECT_EQ(chart.Find(7), nullptr);

  CZVAccountChart empty;
  EXPECT_EQ(empty.GetEquityBalancingId(), -1);
  EXPECT_EQ(empty.GetIncomeBalancingId(), -1);
}

TEST(AccountChart, LongNamesAreCutToWholeCharactersWithin63Bytes) {
  const std::string ascii(70, 'a');
  EXPECT_EQ(std::strlen(CZVAccount(0, 1, 0, ascii.c_str()).GetName()), 63u);

  // 62 single bytes and then a double-byte character: the character would end at byte
  // 64, so it is left out instead of being split.
  const std::string mixed = std::string(62, 'b') + "\x8c\xbb" + "c";
  const CZVAccount account(0, 1, 0, mixed.c_str());
  EXPECT_EQ(std::string(account.GetName()), std::string(62, 'b'));

  const std::string fits = std::string(61, 'b') + "\x8c\xbb";
  EXPECT_EQ(std::string(CZVAccount(0, 1, 0, fits.c_str()).GetName()), fits);
}

TEST(AccountBalance, EntryStepsFollowTheNormalSideOfEachAccount) {
  // Cash (debit-normal) is debited and sales (credit-normal) credited by 100: both rise.
  CZVJournalEntry entry(4);
  entry.AddDebit(0, 100);
  entry.AddCredit(8, 100);
  CZVAccountBalance cash(0, 1, 50), sales(8, -1, 0), other(2, 1, 30);

  EXPECT_EQ(CZVAccount::ApplyEntry(entry, cash, 3), 1);
  EXPECT_EQ(CZVAccount::ApplyEntry(entry, sales, 3), 1);
  EXPECT_EQ(CZVAccount::ApplyEntry(entry, other, 3), 0);
  EXPECT_EQ(cash.GetBalance(), 150);
  EXPECT_EQ(sales.GetBalance(), 100);
  EXPECT_EQ(other.GetSteps().size(), 1u);
  EXPECT_EQ(other.GetBalance(), 30);

  // The step names the counter posting: cash's step shows the credit to sales.
  ASSERT_EQ(cash.GetSteps().size(), 2u);
  const CZVBalanceStep& step = cash.GetSteps()[1];
  EXPECT_EQ(step.journalIndex, 3);
  EXPECT_EQ(step.day, 4);
  EXPECT_EQ(step.counterAccount, 8);
  EXPECT_EQ(step.debit, 0);
  EXPECT_EQ(step.credit, 100);
  const CZVBalanceStep& opening = cash.GetSteps()[0];
  EXPECT_EQ(opening.counterAccount, -1);
  EXPECT_EQ(opening.debit, 50);
  EXPECT_EQ(opening.balance, 50);

  // The opposite entry lowers both again.
  CZVJournalEntry back(5);
  back.AddDebit(8, 100);
  back.AddCredit(0, 100);
  CZVAccount::ApplyEntry(back, cash, 4);
  CZVAccount::ApplyEntry(back, sales, 4);
  EXPECT_EQ(cash.GetBalance(), 50);
  EXPECT_EQ(sales.GetBalance(), 0);
}

TEST(AccountBalance, AnAccountOnBothSidesOfAnEntryMovesByItsOwnNet) {
  // Debit cash 70 and stock 30, credit cash 20 and sales 80: cash nets +50.
  CZVJournalEntry entry(0);
  entry.AddDebit(0, 70);
  entry.AddDebit(1, 30);
  entry.AddCredit(0, 20);
  entry.AddCredit(8, 80);
  ASSERT_TRUE(entry.IsBalanced());
  CZVAccountBalance cash(0, 1, 0), sales(8, -1, 0);
  CZVAccount::ApplyEntry(entry, cash, 0);
  CZVAccount::ApplyEntry(entry, sales, 0);
  EXPECT_EQ(cash.GetBalance(), 50);
  EXPECT_EQ(cash.GetSteps().size(), 3u);  // opening, counter debit of stock, counter credit of sales
  EXPECT_EQ(sales.GetBalance(), 80);
}

TEST(AccountBalance, AmountsAtTheEndOfTheRangeWrap) {
  CZVAccountBalance cash(0, 1, INT64_MAX);
  cash.AddStep(0, 0, 8, 0, 1);  // counter credit 1: cash + 1
  EXPECT_EQ(cash.GetBalance(), INT64_MIN);
  CZVAccountBalance sales(8, -1, 0);
  sales.AddStep(0, 0, 0, INT64_MIN, 0);  // (0 - INT64_MIN) x -1
  EXPECT_EQ(sales.GetBalance(), INT64_MIN);
}

namespace {

std::shared_ptr<CZVAccountChart> StatementChart() {
  auto chart = std::make_shared<CZVAccountChart>();
  chart->AddAccount(0, 1, 0, "cash", false);
  chart->AddAccount(1, 1, 0, "stock", false);
  chart->AddAccount(5, 2, 0, "payables", false);
  chart->AddAccount(6, 3, 0, "capital", false);
  chart->AddAccount(7, 3, 999, "retained", true);
  chart->AddAccount(8, 4, 0, "sales", false);
  chart->AddAccount(13, 5, 0, "cost", false);
  chart->AddAccount(25, 5, 261, "net", true);
  return chart;
}

}  // namespace

TEST(AccountSet, BalancingLineTakesWhatEvensBothSides) {
  const auto chart = StatementChart();
  const struct {
    const char* what;
    int64_t asset1, asset2, liability, equity, balancingBefore, balancingAfter;
  } sheets[] = {
      {"assets 500, liabilities 200, other equity 250", 300, 200, 200, 250, 0, 50},
      {"a running balance on the balancing line is replaced", 300, 200, 200, 250, 35, 50},
      {"negative equity", 100, 0, 400, 0, 0, -300},
  };
  for (const auto& c : sheets) {
    CZVAccountSet set(chart, chart->GetEquityBalancingId());
    set.AddLine(0, c.asset1);
    set.AddLine(1, c.asset2);
    set.AddLine(5, c.liability);
    set.AddLine(6, c.equity);
    set.AddLine(7, c.balancingBefore);
    set.Balance();
    EXPECT_EQ(set.GetAmount(7), c.balancingAfter) << c.what;
    EXPECT_EQ(set.balances[0], c.asset1) << c.what;
  }

  const struct { int64_t revenue, expense, profit; } statements[] = {{300, 260, 40}, {100, 260, -160}, {0, 0, 0}};
  for (const auto& c : statements) {
    CZVAccountSet set(chart, chart->GetIncomeBalancingId());
    set.AddLine(8, c.revenue);
    set.AddLine(13, c.expense);
    set.AddLine(25, 0);
    set.Balance();
    EXPECT_EQ(set.GetAmount(25), c.profit) << c.revenue << " - " << c.expense;
  }
}

TEST(AccountSet, WithoutItsBalancingLineNothingIsAdjusted) {
  const auto chart = StatementChart();
  CZVAccountSet set(chart, -1);
  set.AddLine(0, 500);
  set.AddLine(5, 200);
  set.Balance();
  EXPECT_EQ(set.balances, (std::vector<int64_t>{500, 200}));
}

TEST(AccountSet, LookupsByAccountId) {
  const auto chart = StatementChart();
  CZVAccountSet income(chart, 25);
  income.AddLine(8, 300);
  income.AddLine(13, 260);
  EXPECT_EQ(income.IndexOfAccount(13), 1);
  EXPECT_EQ(income.IndexOfAccount(0), -1);  // an account of the other side
  EXPECT_EQ(income.GetAmount(0), 0);
  EXPECT_STREQ(income.GetAccountName(0), "cash");  // names come from the whole chart
  EXPECT_EQ(income.GetAccountName(99), nullptr);
}
