// An account of the chart: what kind of account it is, which statement it belongs to
// and on which side its balance normally stands.
#pragma once

#include <cstdint>

class CZVAccountBalance;
class CZVJournalEntry;

enum CZVAccountKind : int32_t {
  kAccountKindAsset = 1,
  kAccountKindLiability = 2,
  kAccountKindEquity = 3,
  kAccountKindRevenue = 4,
  kAccountKindExpense = 5,
};

// Groups that mark a definition as one of the two balancing accounts.
constexpr int32_t kBalancingGroupA = 999;
constexpr int32_t kBalancingGroupB = 261;

// Accounts the game itself relies on; the rest are the data set's business.
constexpr int32_t kCashAccountId = 0;
constexpr int32_t kCapitalAccountId = 6;  // a non-zero balance blocks a second opening capital
constexpr int32_t kVictoryEquityAccountId = 7;
constexpr int32_t kVictorySalesAccountId = 8;

class CZVAccount {
 public:
  static constexpr int kNameSize = 64;

  CZVAccount() = default;
  // The name is cut to 63 bytes, never inside a double-byte character.
  CZVAccount(int32_t id, int32_t kind, int32_t group, const char* name);

  int32_t GetId() const { return m_id; }
  int32_t GetKind() const { return m_kind; }
  int32_t GetGroup() const { return m_group; }
  int32_t GetSign() const { return m_sign; }
  const char* GetName() const { return m_name; }

  // +1 for debit-normal kinds (asset, expense), -1 for credit-normal ones (liability,
  // equity, revenue), 0 for a kind that belongs to no statement.
  static int32_t SignOfKind(int32_t kind);
  static bool IsBalancingGroup(int32_t group);

  // Adds to the balance record the steps the entry makes on its account: one step per
  // posting of the other accounts. 1 when the entry names the account, else 0 (the
  // record is untouched).
  static int ApplyEntry(const CZVJournalEntry& entry, CZVAccountBalance& record, int32_t journalIndex);

 private:
  int32_t m_kind = 0;
  int32_t m_group = 0;
  int32_t m_id = 0;
  int32_t m_sign = 0;
  char m_name[kNameSize] = {};
};
