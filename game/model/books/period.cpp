#include "game/model/books/period.h"

#include "game/model/files/chunk_node.h"

CZVPeriod::CZVPeriod(std::unique_ptr<CZVAccountSet> balanceSheet, std::unique_ptr<CZVAccountSet> income, int32_t day)
    : m_balanceSheet(std::move(balanceSheet)), m_income(std::move(income)), m_day(day) {}

void CZVPeriod::ReplaceSets(CZVAccountSet&& balanceSheet, CZVAccountSet&& income) {
  *m_balanceSheet = std::move(balanceSheet);
  *m_income = std::move(income);
}

std::unique_ptr<CZVChunkNode> CZVPeriod::SaveToNode() const {
  auto node = std::make_unique<CZVChunkNode>(4);
  int cursor = 0;
  node->WriteInt(&cursor, m_day);
  if (node->AddChild(m_balanceSheet->SaveToNode()) != 0) return nullptr;
  if (node->AddChild(m_income->SaveToNode()) != 0) return nullptr;
  return node;
}

std::unique_ptr<CZVPeriod> CZVPeriod::LoadFromNode(const CZVChunkNode* node,
                                                   const std::shared_ptr<const CZVAccountChart>& chart) {
  if (node->GetChildCount() < 2) return nullptr;
  int cursor = 0;
  int32_t day = 0;
  node->ReadInt(&cursor, &day);
  auto balanceSheet = std::make_unique<CZVAccountSet>(chart, 0);
  auto income = std::make_unique<CZVAccountSet>(chart, 0);
  if (balanceSheet->LoadFromNode(node->GetChild(0)) != 0) return nullptr;
  if (income->LoadFromNode(node->GetChild(1)) != 0) return nullptr;
  return std::make_unique<CZVPeriod>(std::move(balanceSheet), std::move(income), day);
}
