// The chart-of-accounts and transaction tables: the input is the "accdata" text, a zero
// byte, then the "transactiondata" text. Whatever the tables say, the start-up check of
// both reads them within bounds, every posting either keeps the books in balance or is
// refused, and tables the check passes give books the game can post to: the cash account,
// and for every transaction that posts at all a debit and a credit on accounts of the
// chart.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/model/base/day_counter.h"
#include "game/model/base/model_messages.h"
#include "game/model/base/wrapping_math.h"
#include "game/model/books/account_chart.h"
#include "game/model/books/ledger.h"
#include "game/model/files/csv_table.h"
#include "game/model/tables/account_tables_check.h"
#include "game/model/tables/table_rows.h"

namespace {

void Quiet(const char*) {}

// Debit-normal minus credit-normal balances. Only meaningful when every account belongs
// to a statement side, and, once a week has been closed, when the chart has an equity
// balancing account to take the week's profit.
bool TrialBalanceHolds(const CZVLedger& ledger) {
  if (ledger.GetPeriodCount() > 0 && ledger.GetChart()->GetEquityBalancingId() == -1) return true;
  int64_t difference = 0;
  for (const auto& item : ledger.GetBalances()) {
    const int32_t sign = item.second.GetSign();
    if (sign == 0) return true;
    difference =
        sign > 0 ? WrapAdd64(difference, item.second.GetBalance()) : WrapSub64(difference, item.second.GetBalance());
  }
  return difference == 0;
}

// What the account check vouches for when it finds nothing.
bool BooksCanPost(const CZVLedger& ledger) {
  const auto& accounts = ledger.GetChart()->GetAccounts();
  if (!accounts.count(0)) return false;
  for (int code = 0; code < int(ledger.GetTransactionTable().size()); ++code) {
    const int32_t debit = ledger.GetDebitAccount(code), credit = ledger.GetCreditAccount(code);
    if ((debit < 0) != (credit < 0)) return false;
    if (debit >= 0 && (!accounts.count(debit) || !accounts.count(credit))) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetModelMessageHandler(Quiet);
  if (!data) return 0;
  const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t accountBytes = split ? size_t(split - data) : size;
  const size_t transactionStart = split ? accountBytes + 1 : size;

  CZVCsvTable accounts, transactions;
  accounts.LoadFromMemory(reinterpret_cast<const char*>(data), accountBytes, "accdata");
  transactions.LoadFromMemory(reinterpret_cast<const char*>(data) + transactionStart, size - transactionStart,
                              "transactiondata");
  CZVAccountDefs defs;
  LoadAccountDefs(defs, accounts);
  std::vector<std::string> problems;
  CheckAccountTables(accounts, transactions, problems);

  int day = 0;
  CZVLedger ledger(&day);
  ledger.LoadTransactions(transactions);
  ledger.InitAccounts(defs);
  if (problems.empty() && !BooksCanPost(ledger)) std::abort();
  // Tables the check passes leave out of the chart no row meant as an account: the chart
  // and the check take ids in one form, digits alone.
  for (int row = 0; problems.empty() && row < accounts.GetRowCount(); ++row) {
    int id = -1;
    if (!IsIdLikeCell(accounts.GetCell(0, row))) continue;
    if (!ParseIdCell(accounts.GetCell(0, row), &id) || !ledger.GetChart()->Find(id)) std::abort();
  }
  ledger.CloseWeek(day);
  ledger.PostOpeningCapital(20000);

  const int codes = int(ledger.GetTransactionTable().size()) + 2;
  for (day = 0; day < 15; ++day) {
    for (int code = -1; code < codes && code < 64; ++code) {
      ledger.PostEntry(ledger.CreateEntry(code, int64_t(code) * 37 - 100));
      if (!TrialBalanceHolds(ledger)) std::abort();
    }
    ledger.PayConstruction(300);
    ledger.PostDemolition(100, 150);
    if (!TrialBalanceHolds(ledger)) std::abort();
    if (IsLastDayOfWeek(day)) ledger.CloseWeek(day);
    if (!TrialBalanceHolds(ledger)) std::abort();
    const CZVPeriod* live = ledger.GetWeekStatements(WeekOfDay(day));
    if (!live) std::abort();
    for (const CZVAccountSet* set : {live->GetBalanceSheet(), live->GetIncome()})
      for (int32_t id : set->ids) set->GetAccountName(id);
  }
  ledger.SumAccount8AllWeeks();
  ledger.GetAccount7Balance();
  return 0;
}
