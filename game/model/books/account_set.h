// One side of one week's statements (the balance sheet or the profit and loss
// statement): a line per account, in ascending account id, with its balance.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CZVAccountChart;
class CZVChunkNode;

class CZVAccountSet {
 public:
  CZVAccountSet(std::shared_ptr<const CZVAccountChart> chart, int32_t balancingAccount);

  // Read by line index; ids[i] is the account shown with balances[i].
  std::vector<int64_t> balances;
  std::vector<int32_t> ids;

  int32_t GetBalancingAccount() const { return m_balancingAccount; }
  const CZVAccountChart* GetChart() const { return m_chart.get(); }

  void AddLine(int32_t id, int64_t balance);
  // First line showing the account, or -1.
  int IndexOfAccount(int32_t id) const;
  // The balance of the account's line, 0 when the set has none.
  int64_t GetAmount(int32_t id) const;
  // The chart account's name, or null when the chart has no such account.
  const char* GetAccountName(int32_t id) const;

  // Adds to the balancing account's line what makes the credit-normal lines add up to
  // the others. Nothing happens when the set has no line for that account.
  void Balance();

  std::unique_ptr<CZVChunkNode> SaveToNode() const;
  // Replaces the lines with those of the node; the balancing account becomes 0. -1 when
  // the line count is negative or needs more bytes than the node holds (nothing changes).
  int LoadFromNode(const CZVChunkNode* node);

 private:
  std::shared_ptr<const CZVAccountChart> m_chart;
  int32_t m_balancingAccount;
};
