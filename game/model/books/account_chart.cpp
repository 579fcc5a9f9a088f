#include "game/model/books/account_chart.h"

#include "game/model/base/string_utils.h"
#include "game/model/files/csv_table.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/table_rows.h"

void CZVAccountDefs::Clear() {
  ids.clear();
  kinds.clear();
  groups.clear();
  names.clear();
}

int LoadAccountDefs(CZVAccountDefs& defs, const CZVCsvTable& table) {
  defs.Clear();
  const int rows = table.GetRowCount();
  for (int row = 0; row < rows; ++row) {
    // An account is a row whose id is written as every table writes ids; the start's
    // check refuses any other row meant as one, so none is left out unsaid.
    int id = 0;
    if (!ParseIdCell(table.GetCell(0, row), &id)) continue;
    if (table.GetColumnCount(row) < 4) continue;
    defs.ids.push_back(id);
    defs.kinds.push_back(TextToInt(table.GetCell(1, row)));
    defs.groups.push_back(TextToInt(table.GetCell(2, row)));
    defs.names.push_back(table.GetCell(3, row));
  }
  return 0;
}

int LoadAccountDefs(CZVAccountDefs& defs) {
  const CZVCsvTable* table = FindDataTable("accdata");
  if (!table) {
    defs.Clear();
    return 0;
  }
  return LoadAccountDefs(defs, *table);
}

void CZVAccountChart::AddAccount(int32_t id, int32_t kind, int32_t group, const char* name, bool balancing) {
  if (m_accounts.count(id)) return;
  m_accounts.emplace(id, CZVAccount(id, kind, group, name));
  if (!balancing) return;
  if (kind == kAccountKindEquity) m_equityBalancingId = id;
  if (kind == kAccountKindExpense) m_incomeBalancingId = id;
}

void CZVAccountChart::AddDefinitions(const CZVAccountDefs& defs) {
  const size_t n = defs.Size();
  for (size_t i = 0; i < n && i < defs.kinds.size() && i < defs.groups.size() && i < defs.names.size(); ++i)
    AddAccount(defs.ids[i], defs.kinds[i], defs.groups[i], defs.names[i].c_str(),
               CZVAccount::IsBalancingGroup(defs.groups[i]));
}

const CZVAccount* CZVAccountChart::Find(int32_t id) const {
  auto it = m_accounts.find(id);
  return it == m_accounts.end() ? nullptr : &it->second;
}
