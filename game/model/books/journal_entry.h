// One journal entry of the books: the day it was made and its debit and credit postings.
// An entry built from a transaction code has one posting on each side.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CZVChunkNode;

struct CZVPosting {
  int32_t accountId = -1;  // -1 when the transaction code names no account on that side
  int32_t reserved = 0;
  int64_t amount = 0;
};

class CZVJournalEntry {
 public:
  static constexpr int kPostingBytes = 16;

  CZVJournalEntry() = default;
  explicit CZVJournalEntry(int32_t day) : m_day(day) {}

  int32_t GetDay() const { return m_day; }
  const std::vector<CZVPosting>& GetDebits() const { return m_debits; }
  const std::vector<CZVPosting>& GetCredits() const { return m_credits; }

  void AddDebit(int32_t accountId, int64_t amount);
  void AddCredit(int32_t accountId, int64_t amount);

  // The sum of the debit postings equals the sum of the credit postings.
  bool IsBalanced() const;
  // True when some posting on either side names the account.
  bool Touches(int32_t accountId) const;

  std::unique_ptr<CZVChunkNode> SaveToNode() const;
  // -1 when the posting counts are negative or need more bytes than the node holds
  // (the entry is left as it was).
  int LoadFromNode(const CZVChunkNode* node);

 private:
  int32_t m_day = 0;
  std::vector<CZVPosting> m_debits;
  std::vector<CZVPosting> m_credits;
};

// The entries of one week in posting order.
using CZVJournal = std::vector<std::unique_ptr<CZVJournalEntry>>;

// Null when the tree would outgrow the 32-bit sizes of the save format.
std::unique_ptr<CZVChunkNode> SaveJournalToNode(const CZVJournal& journal);
// -1 when the node does not name exactly as many entries as it has children, or an entry
// cannot be read; the journal is then left as it was.
int LoadJournalFromNode(const CZVChunkNode* node, CZVJournal* journal);
