#include "game/model/books/ledger.h"

#include "game/model/base/string_utils.h"
#include "game/model/base/wrapping_math.h"
#include "game/model/files/chunk_node.h"
#include "game/model/files/csv_table.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/transaction_code.h"

CZVLedger::CZVLedger(int* dayCounter)
    : m_day(dayCounter ? dayCounter : GetDayCounter()), m_chart(std::make_shared<CZVAccountChart>()) {}

int CZVLedger::LoadTransactions(const CZVCsvTable& table) {
  m_transactions.clear();
  // The first row that is not empty is the heading; each later one that is not empty is
  // the next transaction code, so an empty line never shifts the codes after it.
  const int heading = table.NextFilledRow(0);
  const int rows = heading < 0 ? 0 : table.GetRowCount();
  for (int row = heading + 1; row < rows; ++row) {
    if (table.IsRowEmpty(row)) continue;
    std::vector<int32_t> cells;
    const int columns = table.GetColumnCount(row);
    for (int column = 1; column < columns; ++column) cells.push_back(TextToInt(table.GetCell(column, row)));
    m_transactions.push_back(std::move(cells));
  }
  return 0;
}

int32_t CZVLedger::GetDebitAccount(int code) const {
  if (code < 0 || size_t(code) >= m_transactions.size()) return -1;
  const std::vector<int32_t>& row = m_transactions[size_t(code)];
  for (size_t j = 0; j < row.size(); ++j)
    if (row[j] > 0) return int32_t(j);
  return -1;
}

int32_t CZVLedger::GetCreditAccount(int code) const {
  if (code < 0 || size_t(code) >= m_transactions.size()) return -1;
  const std::vector<int32_t>& row = m_transactions[size_t(code)];
  for (size_t j = 0; j < row.size(); ++j)
    if (row[j] < 0) return int32_t(j);
  return -1;
}

int CZVLedger::InitAccounts(const CZVAccountDefs& defs) {
  // A fresh chart object: sets of an earlier game keep the chart they were built with.
  m_chart = std::make_shared<CZVAccountChart>();
  m_journal.clear();
  m_pastJournals.clear();
  m_balances.clear();
  m_periods.clear();
  m_livePair.reset();
  m_chart->AddDefinitions(defs);
  return 0;
}

void CZVLedger::AddAccount(int32_t id, int32_t kind, int32_t group, const char* name, bool balancing) {
  m_chart->AddAccount(id, kind, group, name, balancing);
}

const CZVAccountBalance* CZVLedger::FindAccount(int32_t id) const {
  auto it = m_balances.find(id);
  return it == m_balances.end() ? nullptr : &it->second;
}

void CZVLedger::ResetBalances(bool first) {
  const CZVAccountSet* closed = m_periods.empty() ? nullptr : m_periods.back()->GetBalanceSheet();
  for (const auto& item : m_chart->GetAccounts()) {
    const CZVAccount& account = item.second;
    int64_t opening = 0;
    const bool restarts = account.GetKind() == kAccountKindRevenue || account.GetKind() == kAccountKindExpense;
    if (!first && !restarts && closed) opening = closed->GetAmount(account.GetId());
    // The record of the week before is reopened in place: its steps keep their room, so
    // that a steady week posts without growing them again.
    m_balances[account.GetId()].Reopen(account.GetId(), account.GetSign(), opening);
  }
}

std::unique_ptr<CZVJournalEntry> CZVLedger::CreateEntry(int code, int64_t amount) const {
  auto entry = std::make_unique<CZVJournalEntry>(*m_day);
  entry->AddCredit(GetCreditAccount(code), amount);
  entry->AddDebit(GetDebitAccount(code), amount);
  return entry;
}

bool CZVLedger::CanPost(const CZVJournalEntry& entry) const {
  // An unbalanced entry, or one with a side on no account (a code without a row, or
  // a row without a debit or credit cell), would move one side of the books only.
  if (!entry.IsBalanced()) return false;
  for (const CZVPosting& p : entry.GetDebits())
    if (!FindAccount(p.accountId)) return false;
  for (const CZVPosting& p : entry.GetCredits())
    if (!FindAccount(p.accountId)) return false;
  return true;
}

int CZVLedger::PostEntry(std::unique_ptr<CZVJournalEntry> entry) {
  if (!entry || !CanPost(*entry)) return -1;
  const int32_t index = int32_t(m_journal.size());
  for (auto& item : m_balances) CZVAccount::ApplyEntry(*entry, item.second, index);
  m_journal.push_back(std::move(entry));
  return 0;
}

// The statement sides of the running week, built from the balance records.
std::unique_ptr<CZVAccountSet> CZVLedger::BuildSet(int32_t firstKind, int32_t lastKind, int32_t balancingId) const {
  auto set = std::make_unique<CZVAccountSet>(m_chart, balancingId);
  // Counted first, so that the lines are allocated once at their size: closed weeks
  // keep their sets for the rest of the game.
  const auto shown = [&](const CZVAccount& account) {
    return account.GetKind() >= firstKind && account.GetKind() <= lastKind && FindAccount(account.GetId());
  };
  size_t lines = 0;
  for (const auto& item : m_chart->GetAccounts()) lines += shown(item.second) ? 1 : 0;
  set->ids.reserve(lines);
  set->balances.reserve(lines);
  for (const auto& item : m_chart->GetAccounts()) {
    const CZVAccount& account = item.second;
    if (shown(account)) set->AddLine(account.GetId(), FindAccount(account.GetId())->GetBalance());
  }
  set->Balance();
  return set;
}

std::unique_ptr<CZVAccountSet> CZVLedger::BuildBalanceSheetSet() const {
  return BuildSet(kAccountKindAsset, kAccountKindEquity, m_chart->GetEquityBalancingId());
}

std::unique_ptr<CZVAccountSet> CZVLedger::BuildIncomeSet() const {
  return BuildSet(kAccountKindRevenue, kAccountKindExpense, m_chart->GetIncomeBalancingId());
}

void CZVLedger::CloseWeek(int32_t day) {
  if (m_balances.empty()) {
    m_journal.clear();
    ResetBalances(true);
    return;
  }
  m_periods.push_back(std::make_unique<CZVPeriod>(BuildBalanceSheetSet(), BuildIncomeSet(), day));
  m_pastJournals.push_back(std::move(m_journal));
  // The new week's journal starts with the room of the week before, so that it grows
  // only when a week books more entries than the last.
  m_journal.clear();
  m_journal.reserve(m_pastJournals.back().size());
  ResetBalances(false);
}

void CZVLedger::RefreshLivePair() {
  std::unique_ptr<CZVAccountSet> balanceSheet = BuildBalanceSheetSet();
  std::unique_ptr<CZVAccountSet> income = BuildIncomeSet();
  if (m_livePair)
    m_livePair->ReplaceSets(std::move(*balanceSheet), std::move(*income));
  else
    m_livePair = std::make_unique<CZVPeriod>(std::move(balanceSheet), std::move(income), 0);
}

const CZVPeriod* CZVLedger::GetPeriod(int n) {
  if (n == 0) {
    RefreshLivePair();
    return m_livePair.get();
  }
  const int64_t count = int64_t(m_periods.size());
  const int64_t index = n < 0 ? count + n : int64_t(n) - 1;
  if (index < 0 || index >= count) return nullptr;
  return m_periods[size_t(index)].get();
}

const CZVPeriod* CZVLedger::GetWeekStatements(int week) {
  const int current = GetCurrentWeek();
  if (week <= 0 || week > current) return nullptr;
  if (week == current) return GetPeriod(0);
  return GetPeriod(week);
}

bool CZVLedger::CanAfford(int64_t amount) const {
  const CZVAccountBalance* cash = FindAccount(kCashAccountId);
  return cash && cash->GetBalance() >= amount;
}

int CZVLedger::PostCode(int code, int64_t amount) { return PostEntry(CreateEntry(code, amount)); }

int CZVLedger::PostOpeningCapital(int64_t amount) {
  const CZVAccountBalance* capital = FindAccount(kCapitalAccountId);
  if (!capital || capital->GetBalance() != 0) return -1;
  return PostCode(kTransactionOpeningCapital, amount);
}

int CZVLedger::PayConstruction(int64_t amount) {
  if (!CanAfford(amount)) return -1;
  return PostCode(kTransactionFacilityPurchase, amount);
}

int CZVLedger::PostDemolition(int64_t bookValue, int64_t cost) {
  if (cost > bookValue && !CanAfford(WrapSub64(cost, bookValue))) return -1;
  std::unique_ptr<CZVJournalEntry> writeOff = CreateEntry(kTransactionFacilityBookValue, bookValue);
  std::unique_ptr<CZVJournalEntry> demolition = CreateEntry(kTransactionConstructionCost, cost);
  // Both entries or neither: half a demolition would leave the books out of step.
  if (!CanPost(*writeOff) || !CanPost(*demolition)) return -1;
  PostEntry(std::move(writeOff));
  PostEntry(std::move(demolition));
  return 0;
}

int32_t CZVLedger::SumAccount8AllWeeks() {
  RefreshLivePair();
  int32_t total = 0;
  for (const auto& period : m_periods)
    total = WrapAdd32(total, Low32(period->GetIncome()->GetAmount(kVictorySalesAccountId)));
  return WrapAdd32(total, Low32(m_livePair->GetIncome()->GetAmount(kVictorySalesAccountId)));
}

int32_t CZVLedger::GetAccount7Balance() {
  RefreshLivePair();
  return Low32(m_livePair->GetBalanceSheet()->GetAmount(kVictoryEquityAccountId));
}

// The books in the save tree:
//   ledger node: version; one child, the books node
//   books node:  past-journal count P, period count K, balance-record count A and the A
//                account ids in ascending order; children: the running journal, the P
//                past journals (oldest first), the A balance records, the K periods
// The live pair of the running week is rebuilt on request and not saved.
std::unique_ptr<CZVChunkNode> CZVLedger::SaveToNode() const {
  auto books = std::make_unique<CZVChunkNode>(int(12 + 4 * m_balances.size()));
  int cursor = 0;
  books->WriteInt(&cursor, int32_t(m_pastJournals.size()));
  books->WriteInt(&cursor, int32_t(m_periods.size()));
  books->WriteInt(&cursor, int32_t(m_balances.size()));
  for (const auto& item : m_balances) books->WriteInt(&cursor, item.first);

  if (books->AddChild(SaveJournalToNode(m_journal)) != 0) return nullptr;
  for (const CZVJournal& journal : m_pastJournals)
    if (books->AddChild(SaveJournalToNode(journal)) != 0) return nullptr;
  for (const auto& item : m_balances)
    if (books->AddChild(item.second.SaveToNode()) != 0) return nullptr;
  for (const auto& period : m_periods)
    if (books->AddChild(period->SaveToNode()) != 0) return nullptr;

  auto ledger = std::make_unique<CZVChunkNode>(4);
  cursor = 0;
  ledger->WriteInt(&cursor, kVersion);
  if (ledger->AddChild(std::move(books)) != 0) return nullptr;
  return ledger;
}

int CZVLedger::LoadFromNode(const CZVChunkNode* node, const CZVAccountDefs& defs) {
  static const CZVCsvTable empty;
  const CZVCsvTable* table = FindDataTable("transactiondata");
  return LoadFromNode(node, defs, table ? *table : empty);
}

int CZVLedger::LoadFromNode(const CZVChunkNode* node, const CZVAccountDefs& defs, const CZVCsvTable& transactions) {
  if (!node) return -1;
  int cursor = 0;
  int32_t version = 0;
  node->ReadInt(&cursor, &version);
  if (version > kVersion) return -1;
  const CZVChunkNode* books = node->GetChild(0);
  if (!books) return -1;

  // Everything is read into fresh books, which replace these only when complete.
  CZVLedger loaded(m_day);
  loaded.LoadTransactions(transactions);
  loaded.InitAccounts(defs);

  cursor = 0;
  int32_t pastCount = 0, periodCount = 0, accountCount = 0;
  books->ReadInt(&cursor, &pastCount);
  books->ReadInt(&cursor, &periodCount);
  books->ReadInt(&cursor, &accountCount);
  if (pastCount < 0 || periodCount < 0 || accountCount < 0) return -1;
  if (int64_t(accountCount) > (int64_t(books->GetDataLength()) - cursor) / 4) return -1;
  const int64_t children = 1 + int64_t(pastCount) + accountCount + periodCount;
  if (children != int64_t(books->GetChildCount())) return -1;

  size_t child = 0;
  if (LoadJournalFromNode(books->GetChild(child++), &loaded.m_journal) != 0) return -1;
  loaded.m_pastJournals.resize(size_t(pastCount));
  for (CZVJournal& journal : loaded.m_pastJournals)
    if (LoadJournalFromNode(books->GetChild(child++), &journal) != 0) return -1;

  for (int32_t i = 0; i < accountCount; ++i) {
    int32_t id = 0;
    books->ReadInt(&cursor, &id);
    CZVAccountBalance record;
    if (record.LoadFromNode(books->GetChild(child++)) != 0) return -1;
    // A record filed under another account's id, or a second record for an account,
    // would post to the wrong balance.
    if (record.GetAccountId() != id) return -1;
    if (!loaded.m_balances.emplace(id, std::move(record)).second) return -1;
  }

  // Started books hold one record for every account of the chart, with the chart's
  // sign: a missing cash record would make every posting fail, a wrong sign would
  // turn the balances over.
  if (!loaded.m_balances.empty()) {
    if (loaded.m_balances.size() != loaded.m_chart->GetAccounts().size()) return -1;
    for (const auto& item : loaded.m_balances) {
      const CZVAccount* account = loaded.m_chart->Find(item.first);
      if (!account || account->GetSign() != item.second.GetSign()) return -1;
    }
  }

  for (int32_t i = 0; i < periodCount; ++i) {
    std::unique_ptr<CZVPeriod> period = CZVPeriod::LoadFromNode(books->GetChild(child++), loaded.m_chart);
    if (!period) return -1;
    loaded.m_periods.push_back(std::move(period));
  }

  *this = std::move(loaded);
  return 0;
}
