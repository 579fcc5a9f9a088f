#pragma once
// Books over the default data set's chart of accounts and transaction table, dated by a
// day counter of the test's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "game/model/base/day_counter.h"
#include "game/model/books/account_chart.h"
#include "game/model/books/ledger.h"
#include "game/model/files/csv_table.h"

// Account ids of the default chart that the tests name.
namespace books {
constexpr int32_t kCash = 0;
constexpr int32_t kStock = 1;
constexpr int32_t kFacilities = 2;
constexpr int32_t kCapital = 6;
constexpr int32_t kRetainedEarnings = 7;  // the equity balancing account
constexpr int32_t kSales = 8;
constexpr int32_t kCostOfSales = 13;
constexpr int32_t kUpkeep = 14;
constexpr int32_t kStockWriteOff = 19;
constexpr int32_t kDisposalLoss = 21;
constexpr int32_t kConstruction = 22;
constexpr int32_t kSealBreaking = 24;
constexpr int32_t kNetIncome = 25;  // the income balancing account
}  // namespace books

inline std::string DefaultTablePath(const char* file) {
  return std::string(ZV_TEST_SOURCE_DIR) + "/../data/table/" + file;
}

class DefaultBooks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(accdata.Load(DefaultTablePath("accdata.csv")), 0);
    ASSERT_EQ(transactions.Load(DefaultTablePath("transactiondata.csv")), 0);
    ASSERT_EQ(LoadAccountDefs(defs, accdata), 0);
    ledger = MakeLedger();
  }

  // Books as a new game starts them: table, chart, the first close that only creates
  // the balance records. No opening capital yet.
  std::unique_ptr<CZVLedger> MakeLedger() {
    auto l = std::make_unique<CZVLedger>(&day);
    l->LoadTransactions(transactions);
    l->InitAccounts(defs);
    l->CloseWeek(day);
    return l;
  }

  int64_t Balance(int32_t id) const {
    const CZVAccountBalance* record = ledger->FindAccount(id);
    EXPECT_NE(record, nullptr) << "account " << id;
    return record ? record->GetBalance() : 0;
  }

  int Post(int code, int64_t amount) { return ledger->PostEntry(ledger->CreateEntry(code, amount)); }

  // One game day as the firm ends it: the week closes on its seventh day, then the
  // counter moves on.
  void EndDay() {
    if (IsLastDayOfWeek(day)) ledger->CloseWeek(day);
    ++day;
  }

  int day = 0;
  CZVCsvTable accdata;
  CZVCsvTable transactions;
  CZVAccountDefs defs;
  std::unique_ptr<CZVLedger> ledger;
};
