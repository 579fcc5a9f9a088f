#include "game/model/books/account_balance.h"

#include "game/model/base/wrapping_math.h"
#include "game/model/files/chunk_node.h"

CZVAccountBalance::CZVAccountBalance(int32_t accountId, int32_t sign, int64_t opening) {
  Reopen(accountId, sign, opening);
}

void CZVAccountBalance::Reopen(int32_t accountId, int32_t sign, int64_t opening) {
  m_accountId = accountId;
  m_sign = sign;
  CZVBalanceStep step;
  step.debit = opening;
  step.balance = opening;
  m_steps.clear();
  m_steps.push_back(step);
}

int64_t CZVAccountBalance::GetBalance() const { return m_steps.empty() ? 0 : m_steps.back().balance; }

void CZVAccountBalance::AddStep(int32_t journalIndex, int32_t day, int32_t counterAccount, int64_t debit,
                                int64_t credit) {
  CZVBalanceStep step;
  step.journalIndex = journalIndex;
  step.day = day;
  step.counterAccount = counterAccount;
  step.debit = debit;
  step.credit = credit;
  step.balance = WrapAdd64(GetBalance(), WrapMul64(WrapSub64(credit, debit), m_sign));
  m_steps.push_back(step);
}

std::unique_ptr<CZVChunkNode> CZVAccountBalance::SaveToNode() const {
  auto node = std::make_unique<CZVChunkNode>(int(12 + kStepBytes * m_steps.size()));
  int cursor = 0;
  node->WriteInt(&cursor, m_accountId);
  node->WriteInt(&cursor, m_sign);
  node->WriteInt(&cursor, int32_t(m_steps.size()));
  for (const CZVBalanceStep& s : m_steps) {
    node->WriteInt(&cursor, s.journalIndex);
    node->WriteInt(&cursor, s.day);
    node->WriteInt(&cursor, s.counterAccount);
    node->WriteInt(&cursor, 0);
    node->WriteInt64(&cursor, s.debit);
    node->WriteInt64(&cursor, s.credit);
    node->WriteInt64(&cursor, s.balance);
  }
  return node;
}

int CZVAccountBalance::LoadFromNode(const CZVChunkNode* node) {
  int cursor = 0;
  int32_t accountId = 0, sign = 0, count = 0;
  node->ReadInt(&cursor, &accountId);
  node->ReadInt(&cursor, &sign);
  node->ReadInt(&cursor, &count);
  if (count < 0 || sign < -1 || sign > 1) return -1;
  if (int64_t(count) > (int64_t(node->GetDataLength()) - cursor) / kStepBytes) return -1;

  std::vector<CZVBalanceStep> steps;
  steps.resize(size_t(count));
  for (CZVBalanceStep& s : steps) {
    int32_t reserved = 0;
    node->ReadInt(&cursor, &s.journalIndex);
    node->ReadInt(&cursor, &s.day);
    node->ReadInt(&cursor, &s.counterAccount);
    node->ReadInt(&cursor, &reserved);
    node->ReadInt64(&cursor, &s.debit);
    node->ReadInt64(&cursor, &s.credit);
    node->ReadInt64(&cursor, &s.balance);
  }
  m_accountId = accountId;
  m_sign = sign;
  m_steps.swap(steps);
  return 0;
}
