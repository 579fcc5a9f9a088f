// The statement sides of the running week, built from the balance records.
#include "game/model/books/ledger.h"

std::unique_ptr<CZVAccountSet> CZVLedger::BuildSet(int32_t firstKind, int32_t lastKind, int32_t balancingId) const {
  auto set = std::make_unique<CZVAccountSet>(m_chart, balancingId);
  for (const auto& item : m_chart->GetAccounts()) {
    const CZVAccount& account = item.second;
    if (account.GetKind() < firstKind || account.GetKind() > lastKind) continue;
    const CZVAccountBalance* record = FindAccount(account.GetId());
    if (record) set->AddLine(account.GetId(), record->GetBalance());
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
