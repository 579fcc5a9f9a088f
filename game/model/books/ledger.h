// The firm's double-entry books: the transaction table that turns a transaction code
// into a debit and a credit account, the week's journal and running balances, and one
// closed period (balance sheet and profit and loss statement) per finished week.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "game/model/base/day_counter.h"
#include "game/model/books/account_balance.h"
#include "game/model/books/account_chart.h"
#include "game/model/books/account_set.h"
#include "game/model/books/journal_entry.h"
#include "game/model/books/period.h"

class CZVChunkNode;
class CZVCsvTable;

class CZVLedger {
 public:
  static constexpr int kVersion = 10000;

  // Empty books dated by the given day counter (the game's own by default or for null).
  explicit CZVLedger(int* dayCounter = GetDayCounter());
  CZVLedger(CZVLedger&&) = default;
  CZVLedger& operator=(CZVLedger&&) = default;

  void BindDayCounter(int* dayCounter) {
    if (dayCounter) m_day = dayCounter;
  }

  // Transaction code k is table row k + 1; account j is column j + 1 (the first row is
  // a heading and the first column a label). 0.
  int LoadTransactions(const CZVCsvTable& table);
  // The first account whose cell in the code's row is positive (negative); -1 when the
  // code has no row or the row no such cell.
  int32_t GetDebitAccount(int code) const;
  int32_t GetCreditAccount(int code) const;

  // Empties the chart and the whole books, then builds the chart from the definitions. 0.
  int InitAccounts(const CZVAccountDefs& defs);
  void AddAccount(int32_t id, int32_t kind, int32_t group, const char* name, bool balancing);
  // The running balance record of an account, or null when it has none.
  const CZVAccountBalance* FindAccount(int32_t id) const;
  // Creates the week's balance records: each chart account opens with 0 when the books
  // are being started or it is a revenue or expense account, else with its line in the
  // balance sheet of the week just closed.
  void ResetBalances(bool first);

  // An entry dated today, debiting the code's debit account and crediting its credit
  // account by the amount. The caller hands it to PostEntry.
  std::unique_ptr<CZVJournalEntry> CreateEntry(int code, int64_t amount) const;
  // True when the entry balances and every posting names an account with a balance
  // record, so that posting it keeps the books in balance.
  bool CanPost(const CZVJournalEntry& entry) const;
  // Takes the entry into the week's journal and applies it to every balance record.
  // -1 when it cannot be posted (see CanPost): the entry is dropped, nothing changes.
  int PostEntry(std::unique_ptr<CZVJournalEntry> entry);

  // Starts the books (when no balance records exist yet), else closes the running
  // week: its statements become a period closed on the given day and the new week's
  // balance records carry the balance-sheet accounts over.
  void CloseWeek(int32_t day);

  // n < 0: counted back from the latest closed week (-1 the latest); n = 0: the running
  // week's live pair; n > 0: the n-th closed week. Null when there is no such week.
  // The ledger keeps ownership. The live pair is refilled on every request and stays
  // the same object (until InitAccounts or LoadFromNode replaces the books), so an
  // earlier pointer to it shows the latest figures.
  const CZVPeriod* GetPeriod(int n);
  // The statements of a week number (1 = the first week): a closed period, the live
  // pair for the running week (WeekOfDay of the day counter), null for any other number.
  const CZVPeriod* GetWeekStatements(int week);

  std::unique_ptr<CZVAccountSet> BuildBalanceSheetSet() const;
  std::unique_ptr<CZVAccountSet> BuildIncomeSet() const;

  // The cash balance is at least the amount.
  bool CanAfford(int64_t amount) const;
  // Posts the opening capital; -1 while the capital account's balance is not 0.
  int PostOpeningCapital(int64_t amount);
  // Posts a facility purchase; -1 when the cash does not cover it.
  int PayConstruction(int64_t amount);
  // Posts a removed facility's book value and its demolition cost; -1 when the cost
  // exceeds the book value and the cash does not cover the difference.
  int PostDemolition(int64_t bookValue, int64_t cost);

  // The victory conditions' totals: account 8 summed (as 32-bit figures) over the
  // profit and loss statements of every closed week and the running one, and account 7
  // of the running week's balance sheet.
  int32_t SumAccount8AllWeeks();
  int32_t GetAccount7Balance();

  // Null when the books would outgrow the 32-bit sizes of the save format.
  std::unique_ptr<CZVChunkNode> SaveToNode() const;
  // Restores the books saved by SaveToNode, with the program-wide "transactiondata"
  // table and the chart built from the definitions. -1 for a newer version or a tree
  // that does not hold the books (the ledger is then left as it was).
  int LoadFromNode(const CZVChunkNode* node, const CZVAccountDefs& defs);
  int LoadFromNode(const CZVChunkNode* node, const CZVAccountDefs& defs, const CZVCsvTable& transactions);

  int GetCurrentWeek() const { return WeekOfDay(*m_day); }
  const std::shared_ptr<CZVAccountChart>& GetChart() const { return m_chart; }
  const CZVJournal& GetJournal() const { return m_journal; }
  const std::vector<CZVJournal>& GetPastJournals() const { return m_pastJournals; }
  const std::map<int32_t, CZVAccountBalance>& GetBalances() const { return m_balances; }
  size_t GetPeriodCount() const { return m_periods.size(); }
  const std::vector<std::vector<int32_t>>& GetTransactionTable() const { return m_transactions; }

 private:
  std::unique_ptr<CZVAccountSet> BuildSet(int32_t firstKind, int32_t lastKind, int32_t balancingId) const;
  void RefreshLivePair();
  int PostCode(int code, int64_t amount);
  int64_t CashBalance(bool* present) const;

  int* m_day;
  std::vector<std::vector<int32_t>> m_transactions;
  CZVJournal m_journal;
  std::vector<CZVJournal> m_pastJournals;
  std::map<int32_t, CZVAccountBalance> m_balances;
  std::vector<std::unique_ptr<CZVPeriod>> m_periods;
  std::shared_ptr<CZVAccountChart> m_chart;
  std::unique_ptr<CZVPeriod> m_livePair;
};
