// The running balance of one account during a week: an opening step and one step per
// counter posting of every entry that touched the account.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CZVChunkNode;

struct CZVBalanceStep {
  int32_t journalIndex = 0;     // 0 for the opening step
  int32_t day = 0;              // 0 for the opening step
  int32_t counterAccount = -1;  // -1 for the opening step
  int32_t reserved = 0;
  int64_t debit = 0;  // the opening amount for the opening step
  int64_t credit = 0;
  int64_t balance = 0;  // after this step
};

class CZVAccountBalance {
 public:
  static constexpr int kStepBytes = 40;

  CZVAccountBalance() = default;
  // A record whose only step is the week's opening step.
  CZVAccountBalance(int32_t accountId, int32_t sign, int64_t opening);

  int32_t GetAccountId() const { return m_accountId; }
  int32_t GetSign() const { return m_sign; }
  const std::vector<CZVBalanceStep>& GetSteps() const { return m_steps; }
  // The balance of the last step (0 without steps), in the account's normal orientation.
  int64_t GetBalance() const;

  // Makes the record the opening step of a new week alone, keeping the room of its
  // steps for the week's postings.
  void Reopen(int32_t accountId, int32_t sign, int64_t opening);

  // balance := previous balance + (credit - debit) x sign.
  void AddStep(int32_t journalIndex, int32_t day, int32_t counterAccount, int64_t debit, int64_t credit);

  std::unique_ptr<CZVChunkNode> SaveToNode() const;
  // -1 when the sign is not -1, 0 or +1, or the step count is negative or needs more
  // bytes than the node holds (the record is left as it was).
  int LoadFromNode(const CZVChunkNode* node);

 private:
  int32_t m_accountId = 0;
  int32_t m_sign = 0;
  std::vector<CZVBalanceStep> m_steps;
};
