#include "game/model/books/ledger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/model/base/wrapping_math.h"
#include "game/model/files/text_table.h"
#include "game/model/tables/transaction_code.h"
#include "tests/model/books/books_fixture.h"

using namespace books;

TEST(LedgerTransactions, FirstPositiveCellDebitsAndFirstNegativeCellCredits) {
  CZVCsvTable table;
  const std::string text =
      "code,a0,a1,a2,a3,a4\n"
      "opening,0,3,-2,5,-7\n"
      "only debit,0,0,1\n"
      "label only\n"
      "numbers as text,x,-0,+2,-1\n";
  table.LoadFromMemory(text.data(), text.size(), "transactiondata.csv");
  int day = 0;
  CZVLedger ledger(&day);
  ASSERT_EQ(ledger.LoadTransactions(table), 0);
  const struct {
    int code;
    int32_t debit, credit;
  } cases[] = {{0, 1, 2}, {1, 2, -1}, {2, -1, -1}, {3, 2, 3}, {4, -1, -1}, {-1, -1, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(ledger.GetDebitAccount(c.code), c.debit) << "code " << c.code;
    EXPECT_EQ(ledger.GetCreditAccount(c.code), c.credit) << "code " << c.code;
  }
}

// Empty lines (and rows of commas only, as a spreadsheet saves an empty row) before the
// heading, between the codes and at the end take no code: each code keeps its postings.
TEST(LedgerTransactions, EmptyRowsTakeNoCode) {
  CZVCsvTable table;
  const std::string text = "\r\ncode,a0,a1,a2\r\nfirst,0,1,-1\r\n\r\n,,,\r\nsecond,-1,0,1\r\nthird,1,-1\r\n\r\n";
  table.LoadFromMemory(text.data(), text.size(), "transactiondata.csv");
  int day = 0;
  CZVLedger ledger(&day);
  ASSERT_EQ(ledger.LoadTransactions(table), 0);
  const struct {
    int code;
    int32_t debit, credit;
  } cases[] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {3, -1, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(ledger.GetDebitAccount(c.code), c.debit) << "code " << c.code;
    EXPECT_EQ(ledger.GetCreditAccount(c.code), c.credit) << "code " << c.code;
  }
}

TEST_F(DefaultBooks, EveryPostedCodeMovesItsTwoAccounts) {
  // What an entry of 100 does in the default chart: the debited account rises when it
  // is debit-normal, the credited account rises when it is credit-normal.
  const struct {
    int code;
    int32_t debit, credit;
    int64_t debitChange, creditChange;
  } cases[] = {
      {kTransactionOpeningCapital, kCash, kCapital, 100, 100},
      {kTransactionFacilityPurchase, kFacilities, kCash, 100, -100},
      {kTransactionFacilityBookValue, kDisposalLoss, kFacilities, 100, -100},
      {kTransactionConstructionCost, kConstruction, kCash, 100, -100},
      {kTransactionSales, kCash, kSales, 100, 100},
      {kTransactionCostOfSales, kCostOfSales, kStock, 100, -100},
      {kTransactionPurchases, kStock, kCash, 100, -100},
      {kTransactionOtherCost, kStockWriteOff, kStock, 100, -100},
      {kTransactionUpkeep, kUpkeep, kCash, 100, -100},
      {kTransactionBreakSeal, kSealBreaking, kCash, 100, -100},
  };
  for (const auto& c : cases) {
    ledger = MakeLedger();
    EXPECT_EQ(ledger->GetDebitAccount(c.code), c.debit) << "code " << c.code;
    EXPECT_EQ(ledger->GetCreditAccount(c.code), c.credit) << "code " << c.code;
    ASSERT_EQ(Post(c.code, 100), 0) << "code " << c.code;
    EXPECT_EQ(Balance(c.debit), c.debitChange) << "code " << c.code;
    EXPECT_EQ(Balance(c.credit), c.creditChange) << "code " << c.code;
    int64_t others = 0;
    for (const auto& item : ledger->GetBalances())
      if (item.first != c.debit && item.first != c.credit) others |= item.second.GetBalance();
    EXPECT_EQ(others, 0) << "code " << c.code;
    ASSERT_EQ(ledger->GetJournal().size(), 1u);
  }
}

TEST_F(DefaultBooks, TheDefaultChartHasItsBalancingAccountsAndNamedLines) {
  const CZVAccountChart& chart = *ledger->GetChart();
  EXPECT_EQ(chart.GetEquityBalancingId(), kRetainedEarnings);
  EXPECT_EQ(chart.GetIncomeBalancingId(), kNetIncome);
  // Every line the statements show has a name key; kinds put them on their side.
  const struct {
    int32_t id, kind;
  } lines[] = {{0, 1},  {1, 1},  {2, 1},  {6, 3},  {7, 3},  {8, 4}, {13, 5},
               {14, 5}, {19, 5}, {21, 5}, {22, 5}, {24, 5}, {25, 5}};
  for (const auto& l : lines) {
    const CZVAccount* account = chart.Find(l.id);
    ASSERT_NE(account, nullptr) << l.id;
    EXPECT_EQ(account->GetKind(), l.kind) << l.id;
    EXPECT_EQ(std::string(account->GetName()).rfind("account_", 0), 0u) << l.id;
  }
  // Every account is a column of the transaction table's rows.
  for (const auto& row : ledger->GetTransactionTable())
    EXPECT_GT(row.size(), size_t(chart.GetAccounts().rbegin()->first));
}

TEST_F(DefaultBooks, EveryAccountNameKeyHasAText) {
  ASSERT_EQ(LoadTextTable(std::string(ZV_TEST_SOURCE_DIR) + "/../data/text.ini"), 0);
  for (const auto& item : ledger->GetChart()->GetAccounts()) {
    const std::string key = item.second.GetName();
    EXPECT_NE(GetText(key), key) << key;
  }
  EXPECT_EQ(GetText("account_cash"), "現金");  // Shift-JIS on both sides
}

TEST_F(DefaultBooks, EntriesAreDatedWithTheDayCounter) {
  day = 12;
  auto entry = ledger->CreateEntry(kTransactionSales, 40);
  EXPECT_EQ(entry->GetDay(), 12);
  ASSERT_EQ(entry->GetDebits().size(), 1u);
  ASSERT_EQ(entry->GetCredits().size(), 1u);
  EXPECT_EQ(entry->GetDebits()[0].amount, 40);
  EXPECT_EQ(entry->GetCredits()[0].amount, 40);
}

TEST_F(DefaultBooks, EntriesThatWouldUnbalanceTheBooksAreRefusedAndChangeNothing) {
  ASSERT_EQ(ledger->PostOpeningCapital(1000), 0);
  auto unbalanced = std::make_unique<CZVJournalEntry>(0);
  unbalanced->AddDebit(kCash, 100);
  unbalanced->AddCredit(kSales, 90);
  auto unknownAccount = std::make_unique<CZVJournalEntry>(0);
  unknownAccount->AddDebit(kCash, 100);
  unknownAccount->AddCredit(3, 100);  // no such account in the chart

  EXPECT_EQ(ledger->PostEntry(std::move(unbalanced)), -1);
  EXPECT_EQ(ledger->PostEntry(std::move(unknownAccount)), -1);
  EXPECT_EQ(ledger->PostEntry(nullptr), -1);
  EXPECT_EQ(Post(99, 100), -1);  // no row for the code
  EXPECT_EQ(Post(-1, 100), -1);
  EXPECT_EQ(Post(1, 100), -1);  // a row without a debit or credit cell

  EXPECT_EQ(ledger->GetJournal().size(), 1u);
  EXPECT_EQ(Balance(kCash), 1000);
  EXPECT_EQ(Balance(kSales), 0);
  for (const auto& item : ledger->GetBalances()) EXPECT_LE(item.second.GetSteps().size(), 2u) << item.first;

  // Books that have not been started take nothing.
  CZVLedger fresh(&day);
  fresh.LoadTransactions(transactions);
  fresh.InitAccounts(defs);
  EXPECT_EQ(fresh.PostEntry(fresh.CreateEntry(kTransactionSales, 5)), -1);
  EXPECT_TRUE(fresh.GetJournal().empty());
}

TEST_F(DefaultBooks, OpeningCapitalOnlyWhileTheCapitalAccountIsZero) {
  EXPECT_EQ(ledger->PostOpeningCapital(20000), 0);
  EXPECT_EQ(Balance(kCash), 20000);
  EXPECT_EQ(Balance(kCapital), 20000);
  EXPECT_EQ(ledger->PostOpeningCapital(500), -1);
  EXPECT_EQ(Balance(kCash), 20000);
  EXPECT_EQ(ledger->GetJournal().size(), 1u);

  // Once the capital is paid back to 0, capital may be posted again.
  auto payback = std::make_unique<CZVJournalEntry>(day);
  payback->AddDebit(kCapital, 20000);
  payback->AddCredit(kCash, 20000);
  ASSERT_EQ(ledger->PostEntry(std::move(payback)), 0);
  EXPECT_EQ(ledger->PostOpeningCapital(300), 0);
  EXPECT_EQ(Balance(kCapital), 300);
}

TEST_F(DefaultBooks, CanAffordUpToTheCashBalance) {
  ASSERT_EQ(ledger->PostOpeningCapital(20000), 0);
  const struct {
    int64_t amount;
    bool affordable;
  } cases[] = {{20000, true}, {20001, false}, {0, true}, {-5, true}, {INT64_MAX, false}};
  for (const auto& c : cases) EXPECT_EQ(ledger->CanAfford(c.amount), c.affordable) << c.amount;

  ASSERT_EQ(Post(kTransactionUpkeep, 20010), 0);  // cash -10
  EXPECT_FALSE(ledger->CanAfford(0));
  EXPECT_TRUE(ledger->CanAfford(-10));
  EXPECT_FALSE(ledger->CanAfford(-9));
}

TEST_F(DefaultBooks, FacilityPurchaseNeedsTheCash) {
  ASSERT_EQ(ledger->PostOpeningCapital(1000), 0);
  EXPECT_EQ(ledger->PayConstruction(1001), -1);
  EXPECT_EQ(ledger->GetJournal().size(), 1u);
  EXPECT_EQ(ledger->PayConstruction(1000), 0);
  EXPECT_EQ(Balance(kCash), 0);
  EXPECT_EQ(Balance(kFacilities), 1000);
}

TEST_F(DefaultBooks, DemolitionIsRefusedOnlyWhenTheCashCannotCoverCostBeyondBookValue) {
  const struct {
    const char* what;
    int64_t cash, bookValue, cost;
    int result;
  } cases[] = {
      {"cost below book value with negative cash", -500, 1000, 200, 0},
      {"cost equal to book value with negative cash", -500, 1000, 1000, 0},
      {"difference exactly covered", 300, 1000, 1300, 0},
      {"difference not covered", 299, 1000, 1300, -1},
  };
  for (const auto& c : cases) {
    ledger = MakeLedger();
    ASSERT_EQ(ledger->PostOpeningCapital(5000), 0);
    ASSERT_EQ(ledger->PayConstruction(c.bookValue), 0);
    ASSERT_EQ(Post(kTransactionUpkeep, 5000 - c.bookValue - c.cash), 0);
    ASSERT_EQ(Balance(kCash), c.cash);
    const size_t before = ledger->GetJournal().size();

    EXPECT_EQ(ledger->PostDemolition(c.bookValue, c.cost), c.result) << c.what;
    if (c.result != 0) {
      EXPECT_EQ(ledger->GetJournal().size(), before) << c.what;
      EXPECT_EQ(Balance(kFacilities), c.bookValue) << c.what;
      continue;
    }
    ASSERT_EQ(ledger->GetJournal().size(), before + 2) << c.what;
    // The book value first (code 12), then the cost (code 13).
    EXPECT_EQ(ledger->GetJournal()[before]->GetDebits()[0].accountId, kDisposalLoss);
    EXPECT_EQ(ledger->GetJournal()[before + 1]->GetDebits()[0].accountId, kConstruction);
    EXPECT_EQ(Balance(kFacilities), 0) << c.what;
    EXPECT_EQ(Balance(kDisposalLoss), c.bookValue) << c.what;
    EXPECT_EQ(Balance(kCash), c.cash - c.cost) << c.what;
  }
}

TEST_F(DefaultBooks, DemolitionIsPostedWholeOrNotAtAll) {
  // A table in which the cost code has no accounts: the book value is not posted alone.
  CZVCsvTable partial;
  const std::string text =
      "code,cash,stock,facilities,x,x,x,capital,x,x,x,x,x,x,x,x,x,x,x,x,x,x,loss\n"
      "0,1,0,0,0,0,0,-1\n"
      "1\n2\n3\n4\n5\n6\n7\n"
      "8,-1,0,1\n"
      "9\n10\n11\n"
      "12,0,0,-1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\n";
  partial.LoadFromMemory(text.data(), text.size(), "transactiondata.csv");
  ledger->LoadTransactions(partial);
  ASSERT_EQ(ledger->PostOpeningCapital(100), 0);
  ASSERT_EQ(ledger->PayConstruction(60), 0);
  EXPECT_EQ(ledger->PostDemolition(60, 10), -1);
  EXPECT_EQ(Balance(kFacilities), 60);
  EXPECT_EQ(ledger->GetJournal().size(), 2u);
}

TEST_F(DefaultBooks, ClosingAWeekRestartsRevenueAndExpenseAndCarriesTheBalanceSheet) {
  ASSERT_EQ(ledger->PostOpeningCapital(20000), 0);
  ASSERT_EQ(ledger->PayConstruction(3000), 0);
  ASSERT_EQ(Post(kTransactionPurchases, 400), 0);
  ASSERT_EQ(Post(kTransactionSales, 900), 0);
  ASSERT_EQ(Post(kTransactionCostOfSales, 300), 0);
  ASSERT_EQ(Post(kTransactionUpkeep, 50), 0);
  day = 6;
  ledger->CloseWeek(day);
  ASSERT_EQ(ledger->GetPeriodCount(), 1u);
  ASSERT_EQ(ledger->GetPastJournals().size(), 1u);
  EXPECT_EQ(ledger->GetPastJournals()[0].size(), 6u);
  EXPECT_TRUE(ledger->GetJournal().empty());

  // Profit 900 - 300 - 50 = 550 goes to the equity balancing line.
  EXPECT_EQ(Balance(kCash), 20000 - 3000 - 400 + 900 - 50);
  EXPECT_EQ(Balance(kStock), 100);
  EXPECT_EQ(Balance(kFacilities), 3000);
  EXPECT_EQ(Balance(kCapital), 20000);
  EXPECT_EQ(Balance(kRetainedEarnings), 550);
  for (int32_t id : {kSales, kCostOfSales, kUpkeep, kNetIncome}) EXPECT_EQ(Balance(id), 0) << id;
  for (const auto& item : ledger->GetBalances()) EXPECT_EQ(item.second.GetSteps().size(), 1u) << item.first;

  const CZVPeriod* closed = ledger->GetPeriod(-1);
  ASSERT_NE(closed, nullptr);
  EXPECT_EQ(closed->GetDay(), 6);
  EXPECT_EQ(closed->GetIncome()->GetAmount(kNetIncome), 550);
  EXPECT_EQ(closed->GetBalanceSheet()->GetAmount(kRetainedEarnings), 550);
  EXPECT_EQ(closed->GetBalanceSheet()->IndexOfAccount(kSales), -1);
  EXPECT_EQ(closed->GetIncome()->IndexOfAccount(kCash), -1);

  // Right after the close the live statements show an empty week.
  const CZVPeriod* live = ledger->GetPeriod(0);
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(live->GetDay(), 0);
  for (int64_t amount : live->GetIncome()->balances) EXPECT_EQ(amount, 0);
  EXPECT_EQ(live->GetBalanceSheet()->GetAmount(kRetainedEarnings), 550);
}

TEST_F(DefaultBooks, WeekStatementsAroundTheFirstClose) {
  ASSERT_EQ(ledger->PostOpeningCapital(20000), 0);
  day = 6;
  ASSERT_EQ(Post(kTransactionSales, 70), 0);

  enum Answer { kNull, kLive, kClosed };
  const struct {
    const char* moment;
    int week;
    Answer answer;
  } cases[] = {
      {"day 6 before the close", 1, kLive},
      {"day 6 before the close", 2, kNull},
      {"day 6 after the close", 0, kNull},
      {"day 6 after the close", 1, kLive},
      {"day 6 after the close", 2, kNull},
      {"day 7", -1, kNull},
      {"day 7", 0, kNull},
      {"day 7", 1, kClosed},
      {"day 7", 2, kLive},
      {"day 7", 3, kNull},
  };
  for (const auto& c : cases) {
    const std::string moment = c.moment;
    if (moment == "day 6 after the close" && ledger->GetPeriodCount() == 0) ledger->CloseWeek(6);
    if (moment == "day 7") day = 7;
    const CZVPeriod* p = ledger->GetWeekStatements(c.week);
    const std::string label = moment + ", week " + std::to_string(c.week);
    switch (c.answer) {
      case kNull:
        EXPECT_EQ(p, nullptr) << label;
        break;
      case kClosed:
        ASSERT_NE(p, nullptr) << label;
        EXPECT_EQ(p, ledger->GetPeriod(1)) << label;
        EXPECT_EQ(p->GetDay(), 6) << label;
        EXPECT_EQ(p->GetIncome()->GetAmount(kSales), 70) << label;
        break;
      case kLive:
        ASSERT_NE(p, nullptr) << label;
        EXPECT_EQ(p->GetDay(), 0) << label;
        // Before the close the week's sales show; after it the balances were reset.
        EXPECT_EQ(p->GetIncome()->GetAmount(kSales), ledger->GetPeriodCount() == 0 ? 70 : 0) << label;
        break;
    }
  }
}

TEST_F(DefaultBooks, TheLivePairIsRefilledInPlace) {
  ASSERT_EQ(ledger->PostOpeningCapital(20000), 0);
  const CZVPeriod* first = ledger->GetWeekStatements(1);
  ASSERT_NE(first, nullptr);
  const CZVAccountSet* income = first->GetIncome();
  ASSERT_EQ(Post(kTransactionSales, 25), 0);
  const CZVPeriod* second = ledger->GetWeekStatements(1);
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->GetIncome(), income);
  EXPECT_EQ(income->GetAmount(kSales), 25);
  EXPECT_EQ(income->GetAmount(kNetIncome), 25);
}

TEST_F(DefaultBooks, PeriodsCountBackFromTheLatest) {
  ASSERT_EQ(ledger->PostOpeningCapital(20000), 0);
  for (int week = 1; week <= 3; ++week) {
    ASSERT_EQ(Post(kTransactionSales, 100 * week), 0);
    day = LastDayOfWeek(week);
    ledger->CloseWeek(day);
  }
  day = 21;
  const struct {
    int n;
    int64_t sales;  // -1: none
  } cases[] = {{1, 100}, {2, 200}, {3, 300}, {4, -1}, {-1, 300}, {-3, 100}, {-4, -1}};
  for (const auto& c : cases) {
    const CZVPeriod* p = ledger->GetPeriod(c.n);
    if (c.sales < 0) {
      EXPECT_EQ(p, nullptr) << c.n;
    } else {
      ASSERT_NE(p, nullptr) << c.n;
      EXPECT_EQ(p->GetIncome()->GetAmount(kSales), c.sales) << c.n;
    }
  }
}

TEST_F(DefaultBooks, VictoryTotalsAddEveryWeekAndTheRunningOne) {
  ASSERT_EQ(ledger->PostOpeningCapital(20000), 0);
  for (int week = 1; week <= 3; ++week) {
    ASSERT_EQ(Post(kTransactionSales, 1000 * week), 0);
    ASSERT_EQ(Post(kTransactionUpkeep, 100), 0);
    day = LastDayOfWeek(week);
    ledger->CloseWeek(day);
  }
  day = 21;
  ASSERT_EQ(Post(kTransactionSales, 7), 0);
  EXPECT_EQ(ledger->SumAccount8AllWeeks(), 1000 + 2000 + 3000 + 7);
  // Retained earnings: the three closed weeks' profits; the running week's profit
  // shows on the balancing line of the running week's sheet.
  EXPECT_EQ(ledger->GetAccount7Balance(), 900 + 1900 + 2900 + 7);
}

TEST_F(DefaultBooks, VictoryTotalsTakeTheLow32BitsOfEachWeek) {
  ASSERT_EQ(ledger->PostOpeningCapital(1), 0);
  ASSERT_EQ(Post(kTransactionSales, (int64_t(1) << 32) + 5), 0);
  day = 6;
  ledger->CloseWeek(day);
  day = 7;
  ASSERT_EQ(Post(kTransactionSales, INT32_MAX), 0);
  // 5 + INT32_MAX wraps in 32 bits.
  EXPECT_EQ(ledger->SumAccount8AllWeeks(), Low32(int64_t(INT32_MAX) + 5));
  EXPECT_EQ(ledger->GetAccount7Balance(), Low32((int64_t(1) << 32) + 5 + INT32_MAX));
}

TEST_F(DefaultBooks, HugeAmountsWrapInsteadOfOverflowing) {
  ASSERT_EQ(ledger->PostOpeningCapital(INT64_MAX), 0);
  ASSERT_EQ(Post(kTransactionSales, INT64_MAX), 0);
  EXPECT_EQ(Balance(kCash), WrapAdd64(INT64_MAX, INT64_MAX));
  const CZVPeriod* live = ledger->GetPeriod(0);
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(live->GetIncome()->GetAmount(kNetIncome), INT64_MAX);
  EXPECT_TRUE(ledger->CanAfford(INT64_MIN));
  EXPECT_EQ(ledger->PostDemolition(INT64_MIN, INT64_MAX), -1);
}
