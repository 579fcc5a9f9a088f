#include "game/model/books/account.h"

#include <cstring>

#include "game/model/base/string_utils.h"
#include "game/model/base/wrapping_math.h"
#include "game/model/books/account_balance.h"
#include "game/model/books/journal_entry.h"

CZVAccount::CZVAccount(int32_t id, int32_t kind, int32_t group, const char* name)
    : m_kind(kind), m_group(group), m_id(id), m_sign(SignOfKind(kind)) {
  if (!name) return;
  // Copy whole characters only, so a cut name is still valid Shift-JIS.
  size_t length = 0;
  while (name[length]) {
    const size_t width = IsSjisLeadByte(static_cast<unsigned char>(name[length])) && name[length + 1] ? 2 : 1;
    if (length + width > size_t(kNameSize - 1)) break;
    length += width;
  }
  std::memcpy(m_name, name, length);
  m_name[length] = '\0';
}

int32_t CZVAccount::SignOfKind(int32_t kind) {
  switch (kind) {
    case kAccountKindAsset:
    case kAccountKindExpense:
      return 1;
    case kAccountKindLiability:
    case kAccountKindEquity:
    case kAccountKindRevenue:
      return -1;
    default:
      return 0;
  }
}

bool CZVAccount::IsBalancingGroup(int32_t group) { return group == kBalancingGroupA || group == kBalancingGroupB; }

int CZVAccount::ApplyEntry(const CZVJournalEntry& entry, CZVAccountBalance& record, int32_t journalIndex) {
  const int32_t self = record.GetAccountId();
  if (!entry.Touches(self)) return 0;

  // The steps name the counter postings: a counter account's credit is this account's
  // debit and the other way round.
  for (const CZVPosting& p : entry.GetDebits()) {
    if (p.accountId != self) record.AddStep(journalIndex, entry.GetDay(), p.accountId, p.amount, 0);
  }
  for (const CZVPosting& p : entry.GetCredits()) {
    if (p.accountId != self) record.AddStep(journalIndex, entry.GetDay(), p.accountId, 0, p.amount);
  }
  return 1;
}
