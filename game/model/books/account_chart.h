// The chart of accounts: the account definitions read from the "accdata" table and the
// accounts built from them, with the two balancing accounts of the statements.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/model/books/account.h"

class CZVCsvTable;

// Four parallel lists, one entry per accepted table row, in table order.
struct CZVAccountDefs {
  std::vector<int32_t> ids;
  std::vector<int32_t> kinds;
  std::vector<int32_t> groups;
  std::vector<std::string> names;

  void Clear();
  size_t Size() const { return ids.size(); }
};

// Empties the definitions and reads a table of rows "id,kind,group,name key". Rows whose
// first cell is no id of digits alone (ParseIdCell: headings, comments, "12.5", "-3",
// " 3") and rows with fewer than four cells are skipped. 0.
int LoadAccountDefs(CZVAccountDefs& defs, const CZVCsvTable& table);
// The same from the program-wide "accdata" table.
int LoadAccountDefs(CZVAccountDefs& defs);

class CZVAccountChart {
 public:
  // Creates the account unless its id is already in the chart (the first definition
  // stays; a repeated one is ignored altogether). With the balancing flag a kind-3
  // account becomes the equity balancing account and a kind-5 account the income
  // balancing account, replacing an earlier one.
  void AddAccount(int32_t id, int32_t kind, int32_t group, const char* name, bool balancing);
  // AddAccount for every definition, in order; the flag is set for the balancing groups.
  void AddDefinitions(const CZVAccountDefs& defs);

  const CZVAccount* Find(int32_t id) const;
  const std::map<int32_t, CZVAccount>& GetAccounts() const { return m_accounts; }
  // -1 while the chart has no such account.
  int32_t GetEquityBalancingId() const { return m_equityBalancingId; }
  int32_t GetIncomeBalancingId() const { return m_incomeBalancingId; }

 private:
  std::map<int32_t, CZVAccount> m_accounts;
  int32_t m_equityBalancingId = -1;
  int32_t m_incomeBalancingId = -1;
};
