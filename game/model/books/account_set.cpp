#include "game/model/books/account_set.h"

#include "game/model/base/wrapping_math.h"
#include "game/model/books/account_chart.h"
#include "game/model/files/chunk_node.h"

namespace {

constexpr int kLineBytes = 12;

}  // namespace

CZVAccountSet::CZVAccountSet(std::shared_ptr<const CZVAccountChart> chart, int32_t balancingAccount)
    : m_chart(std::move(chart)), m_balancingAccount(balancingAccount) {}

void CZVAccountSet::AddLine(int32_t id, int64_t balance) {
  ids.push_back(id);
  balances.push_back(balance);
}

int CZVAccountSet::IndexOfAccount(int32_t id) const {
  for (size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == id) return int(i);
  return -1;
}

int64_t CZVAccountSet::GetAmount(int32_t id) const {
  const int i = IndexOfAccount(id);
  return i < 0 || size_t(i) >= balances.size() ? 0 : balances[size_t(i)];
}

const char* CZVAccountSet::GetAccountName(int32_t id) const {
  const CZVAccount* account = m_chart ? m_chart->Find(id) : nullptr;
  return account ? account->GetName() : nullptr;
}

void CZVAccountSet::Balance() {
  const int line = IndexOfAccount(m_balancingAccount);
  const CZVAccount* balancing = m_chart ? m_chart->Find(m_balancingAccount) : nullptr;
  if (line < 0 || !balancing) return;

  int64_t creditTotal = 0;
  int64_t debitTotal = 0;
  for (size_t i = 0; i < ids.size() && i < balances.size(); ++i) {
    const CZVAccount* account = m_chart->Find(ids[i]);
    if (account && account->GetSign() == -1)
      creditTotal = WrapAdd64(creditTotal, balances[i]);
    else
      debitTotal = WrapAdd64(debitTotal, balances[i]);
  }
  const int64_t adjustment = WrapMul64(balancing->GetSign(), WrapSub64(creditTotal, debitTotal));
  balances[size_t(line)] = WrapAdd64(balances[size_t(line)], adjustment);
}

std::unique_ptr<CZVChunkNode> CZVAccountSet::SaveToNode() const {
  const size_t lines = ids.size() < balances.size() ? ids.size() : balances.size();
  auto node = std::make_unique<CZVChunkNode>(int(4 + kLineBytes * lines));
  int cursor = 0;
  node->WriteInt(&cursor, int32_t(lines));
  for (size_t i = 0; i < lines; ++i) {
    node->WriteInt(&cursor, ids[i]);
    node->WriteInt64(&cursor, balances[i]);
  }
  return node;
}

int CZVAccountSet::LoadFromNode(const CZVChunkNode* node) {
  int cursor = 0;
  int32_t count = 0;
  node->ReadInt(&cursor, &count);
  if (count < 0 || int64_t(count) > (int64_t(node->GetDataLength()) - cursor) / kLineBytes) return -1;

  std::vector<int32_t> newIds(size_t(count), 0);
  std::vector<int64_t> newBalances(size_t(count), 0);
  for (int32_t i = 0; i < count; ++i) {
    node->ReadInt(&cursor, &newIds[size_t(i)]);
    node->ReadInt64(&cursor, &newBalances[size_t(i)]);
  }
  ids.swap(newIds);
  balances.swap(newBalances);
  m_balancingAccount = 0;
  return 0;
}
