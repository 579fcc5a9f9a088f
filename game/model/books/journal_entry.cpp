#include "game/model/books/journal_entry.h"

#include "game/model/base/wrapping_math.h"
#include "game/model/files/chunk_node.h"

void CZVJournalEntry::AddDebit(int32_t accountId, int64_t amount) {
  m_debits.push_back(CZVPosting{accountId, 0, amount});
}

void CZVJournalEntry::AddCredit(int32_t accountId, int64_t amount) {
  m_credits.push_back(CZVPosting{accountId, 0, amount});
}

bool CZVJournalEntry::IsBalanced() const {
  int64_t debit = 0;
  int64_t credit = 0;
  for (const CZVPosting& p : m_debits) debit = WrapAdd64(debit, p.amount);
  for (const CZVPosting& p : m_credits) credit = WrapAdd64(credit, p.amount);
  return debit == credit;
}

bool CZVJournalEntry::Touches(int32_t accountId) const {
  for (const CZVPosting& p : m_debits)
    if (p.accountId == accountId) return true;
  for (const CZVPosting& p : m_credits)
    if (p.accountId == accountId) return true;
  return false;
}

std::unique_ptr<CZVChunkNode> CZVJournalEntry::SaveToNode() const {
  const size_t postings = m_debits.size() + m_credits.size();
  auto node = std::make_unique<CZVChunkNode>(int(12 + kPostingBytes * postings));
  int cursor = 0;
  node->WriteInt(&cursor, m_day);
  node->WriteInt(&cursor, int32_t(m_debits.size()));
  node->WriteInt(&cursor, int32_t(m_credits.size()));
  for (const std::vector<CZVPosting>* side : {&m_debits, &m_credits}) {
    for (const CZVPosting& p : *side) {
      node->WriteInt(&cursor, p.accountId);
      node->WriteInt(&cursor, 0);
      node->WriteInt64(&cursor, p.amount);
    }
  }
  return node;
}

int CZVJournalEntry::LoadFromNode(const CZVChunkNode* node) {
  int cursor = 0;
  int32_t day = 0, debitCount = 0, creditCount = 0;
  node->ReadInt(&cursor, &day);
  node->ReadInt(&cursor, &debitCount);
  node->ReadInt(&cursor, &creditCount);
  if (debitCount < 0 || creditCount < 0) return -1;
  // The counts come from the file: postings the data cannot hold are not made up.
  const int64_t room = (int64_t(node->GetDataLength()) - cursor) / kPostingBytes;
  if (int64_t(debitCount) + creditCount > room) return -1;

  std::vector<CZVPosting> debits, credits;
  debits.resize(size_t(debitCount));
  credits.resize(size_t(creditCount));
  for (std::vector<CZVPosting>* side : {&debits, &credits}) {
    for (CZVPosting& p : *side) {
      node->ReadInt(&cursor, &p.accountId);
      int32_t reserved = 0;
      node->ReadInt(&cursor, &reserved);
      node->ReadInt64(&cursor, &p.amount);
    }
  }
  m_day = day;
  m_debits.swap(debits);
  m_credits.swap(credits);
  return 0;
}

std::unique_ptr<CZVChunkNode> SaveJournalToNode(const CZVJournal& journal) {
  auto node = std::make_unique<CZVChunkNode>(4);
  int cursor = 0;
  node->WriteInt(&cursor, int32_t(journal.size()));
  for (const auto& entry : journal)
    if (node->AddChild(entry->SaveToNode()) != 0) return nullptr;
  return node;
}

int LoadJournalFromNode(const CZVChunkNode* node, CZVJournal* journal) {
  int cursor = 0;
  int32_t count = 0;
  node->ReadInt(&cursor, &count);
  if (count < 0 || size_t(count) != node->GetChildCount()) return -1;
  CZVJournal loaded;
  loaded.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    auto entry = std::make_unique<CZVJournalEntry>();
    if (entry->LoadFromNode(node->GetChild(size_t(i))) != 0) return -1;
    loaded.push_back(std::move(entry));
  }
  journal->swap(loaded);
  return 0;
}
