// Random game-like sequences of postings and week closes: the books must stay in
// balance whatever is posted, and each week's profit must be exactly what the equity
// balancing line gains over the week.
#include "game/model/books/ledger.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "game/model/base/wrapping_math.h"
#include "game/model/tables/transaction_code.h"
#include "tests/model/books/books_fixture.h"

using namespace books;

namespace {

const int kPostedCodes[] = {
    kTransactionFacilityPurchase, kTransactionFacilityBookValue, kTransactionConstructionCost, kTransactionSales,
    kTransactionCostOfSales,      kTransactionPurchases,         kTransactionOtherCost,        kTransactionUpkeep,
    kTransactionBreakSeal,
};

// Debit-normal balances minus credit-normal balances over every balance record.
int64_t TrialBalance(const CZVLedger& ledger) {
  int64_t difference = 0;
  for (const auto& item : ledger.GetBalances()) {
    const int64_t balance = item.second.GetBalance();
    if (item.second.GetSign() > 0) difference = WrapAdd64(difference, balance);
    if (item.second.GetSign() < 0) difference = WrapSub64(difference, balance);
  }
  return difference;
}

}  // namespace

class BooksProperty : public DefaultBooks, public ::testing::WithParamInterface<unsigned> {
 protected:
  int64_t RandomAmount() {
    switch (random() % 8) {
      case 0:
        return 0;
      case 1:
        return -int64_t(random() % 5000);  // the economy's daily sums may be negative
      case 2:
        return int64_t(random());  // far beyond the 32-bit range
      default:
        return int64_t(random() % 5000);
    }
  }

  // An entry over several ordinary accounts of the chart (never a balancing account,
  // whose line a statement overwrites).
  std::unique_ptr<CZVJournalEntry> RandomCompoundEntry(bool balanced) {
    std::vector<int32_t> ids;
    for (const auto& item : ledger->GetChart()->GetAccounts())
      if (item.first != kRetainedEarnings && item.first != kNetIncome) ids.push_back(item.first);
    auto entry = std::make_unique<CZVJournalEntry>(day);
    int64_t debit = 0;
    const int debits = 1 + int(random() % 3);
    for (int i = 0; i < debits; ++i) {
      const int64_t amount = RandomAmount();
      entry->AddDebit(ids[random() % ids.size()], amount);
      debit = WrapAdd64(debit, amount);
    }
    const int64_t first = RandomAmount();
    entry->AddCredit(ids[random() % ids.size()], first);
    entry->AddCredit(ids[random() % ids.size()], WrapAdd64(WrapSub64(debit, first), balanced ? 0 : 1));
    return entry;
  }

  std::mt19937_64 random;
};

TEST_P(BooksProperty, BooksStayInBalanceAndProfitIsTheChangeInEquity) {
  random.seed(GetParam());
  ASSERT_EQ(ledger->PostOpeningCapital(20000), 0);
  int64_t equityAtWeekStart = 0;  // the books start every account at 0

  for (int step = 0; step < 600; ++step) {
    const unsigned choice = unsigned(random() % 20);
    if (choice < 12) {
      Post(kPostedCodes[random() % (sizeof kPostedCodes / sizeof kPostedCodes[0])], RandomAmount());
    } else if (choice < 15) {
      EXPECT_EQ(ledger->PostEntry(RandomCompoundEntry(true)), 0);
    } else if (choice < 16) {
      const size_t before = ledger->GetJournal().size();
      EXPECT_EQ(ledger->PostEntry(RandomCompoundEntry(false)), -1);
      EXPECT_EQ(ledger->GetJournal().size(), before);
    } else if (choice < 17) {
      // Codes without a row, and rows without accounts, are refused.
      const int unusable[] = {1, 2, 7, 34, 99, -3};
      EXPECT_EQ(Post(unusable[random() % 6], RandomAmount()), -1);
    } else {
      const bool closes = IsLastDayOfWeek(day);
      if (closes) {
        ledger->CloseWeek(day);
        const CZVPeriod* closed = ledger->GetPeriod(-1);
        ASSERT_NE(closed, nullptr);
        const int64_t equity = closed->GetBalanceSheet()->GetAmount(kRetainedEarnings);
        EXPECT_EQ(closed->GetIncome()->GetAmount(kNetIncome), WrapSub64(equity, equityAtWeekStart))
            << "week closed on day " << day;
        equityAtWeekStart = equity;
        // The new week opens the equity balancing account at that amount.
        EXPECT_EQ(ledger->FindAccount(kRetainedEarnings)->GetBalance(), equity);
      }
      ++day;
    }

    ASSERT_EQ(TrialBalance(*ledger), 0) << "after step " << step;
    const CZVPeriod* live = ledger->GetPeriod(0);
    ASSERT_NE(live, nullptr);
    ASSERT_EQ(live->GetIncome()->GetAmount(kNetIncome),
              WrapSub64(live->GetBalanceSheet()->GetAmount(kRetainedEarnings), equityAtWeekStart))
        << "after step " << step;
  }

  ASSERT_GE(ledger->GetPeriodCount(), 2u);
  for (const CZVJournal& journal : ledger->GetPastJournals())
    for (const auto& entry : journal) EXPECT_TRUE(entry->IsBalanced());
  for (const auto& entry : ledger->GetJournal()) EXPECT_TRUE(entry->IsBalanced());
}

INSTANTIATE_TEST_SUITE_P(Seeds, BooksProperty, ::testing::Values(1u, 2u, 3u, 17u, 2024u, 99991u));
