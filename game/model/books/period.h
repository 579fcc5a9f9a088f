// A week's pair of statements: the balance sheet and the profit and loss statement,
// with the day on which the week was closed (0 for the live pair of the running week).
#pragma once

#include <cstdint>
#include <memory>

#include "game/model/books/account_set.h"

class CZVAccountChart;
class CZVChunkNode;

class CZVPeriod {
 public:
  CZVPeriod(std::unique_ptr<CZVAccountSet> balanceSheet, std::unique_ptr<CZVAccountSet> income, int32_t day);

  const CZVAccountSet* GetBalanceSheet() const { return m_balanceSheet.get(); }
  const CZVAccountSet* GetIncome() const { return m_income.get(); }
  int32_t GetDay() const { return m_day; }

  // Gives the period new contents while its two sets stay the same objects, so that
  // a pointer handed out for the running week keeps pointing at a valid set.
  void ReplaceSets(CZVAccountSet&& balanceSheet, CZVAccountSet&& income);

  // Null when the tree would outgrow the 32-bit sizes of the save format.
  std::unique_ptr<CZVChunkNode> SaveToNode() const;
  // A period read from its node; its sets refer to the chart and are never balanced
  // again. Null when the node lacks a set or a set cannot be read.
  static std::unique_ptr<CZVPeriod> LoadFromNode(const CZVChunkNode* node,
                                                 const std::shared_ptr<const CZVAccountChart>& chart);

 private:
  std::unique_ptr<CZVAccountSet> m_balanceSheet;
  std::unique_ptr<CZVAccountSet> m_income;
  int32_t m_day;
};
