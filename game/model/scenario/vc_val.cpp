#include "game/model/scenario/vc_val.h"

#include <cstdint>

#include "game/model/books/account_set.h"
#include "game/model/economy/firm.h"
#include "game/model/files/chunk_node.h"

void CZVVCVal::Bind(CZVFirm* firm, int targetWeek, int limitWeek, int outcome) {
  m_firm = firm;
  m_targetWeek = targetWeek;
  m_limitWeek = limitWeek;
  m_outcome = outcome;
}

bool CZVVCVal::Evaluate(int /*week*/, int conditionId, int value, int extra) {
  if (conditionId == kHeroWins) return m_outcome == 1;
  if (!m_firm) return false;
  switch (conditionId) {
    case kCash:
      return m_firm->GetCash() >= int64_t(value);
    case kCapitalAndEarnings: {
      const CZVAccountSet* sheet = m_firm->RefreshBalanceSheet();
      const int64_t sum = sheet ? sheet->GetAmount(6) + sheet->GetAmount(7) : 0;
      return sum >= int64_t(value);
    }
    case kTotalSales:
      return m_firm->GetLedger().SumAccount8AllWeeks() >= value;
    case kRetainedEarnings:
      m_firm->RefreshBalanceSheet();
      return m_firm->GetLedger().GetAccount7Balance() >= value;
    case kWeaponArmourSales:
      return m_firm->SumWeaponArmourSales() >= value;
    case kClass10Sales:
      return m_firm->SumClass10Sales() >= value;
    case kClass20Sales:
      return m_firm->SumClass20Sales() >= value;
    case kGoodsFigure:
      return m_firm->GetGoodsFigure(extra, -1) >= value;
    default:
      return false;
  }
}

std::unique_ptr<CZVChunkNode> CZVVCVal::SaveToNode() const {
  auto node = std::make_unique<CZVChunkNode>(kNodeSize);
  int cursor = 0;
  node->WriteInt(&cursor, kVersion);
  node->WriteInt(&cursor, m_outcome);
  node->WriteInt(&cursor, m_targetWeek);
  node->WriteInt(&cursor, m_limitWeek);
  return node;
}

int CZVVCVal::LoadFromNode(const CZVChunkNode* node, CZVFirm* firm) {
  if (!node || node->GetDataLength() < kNodeSize) return -1;
  int cursor = 0;
  int32_t version = 0, outcome = 0, target = 0, limit = 0;
  node->ReadInt(&cursor, &version);
  if (version > kVersion) return -1;
  node->ReadInt(&cursor, &outcome);
  node->ReadInt(&cursor, &target);
  node->ReadInt(&cursor, &limit);
  Bind(firm, target, limit, outcome);
  return 0;
}
