// The facility dialogs' settings (product, trade links) and the figures the user
// interface reads from the model.
#include "game/model/base/nan_safe.h"
#include "game/model/books/account_set.h"
#include "game/model/game_model.h"
#include "game/model/tables/goods_type.h"

int CZVGameModel::SetFacilityProduct(int goodsId, int facilityId) {
  return m_facilities.ChangeProduct(goodsId, facilityId);
}

int CZVGameModel::SetLinkTransportCost(int goodsId, int supplierId, int buyerId) {
  const CZVFacility* supplier = m_facilities.GetAt(supplierId);
  const CZVFacility* buyer = m_facilities.GetAt(buyerId);
  if (!supplier || !buyer) return 0;
  const CZVPathTree* tree = m_tileMap.GetTransportPathTree(supplier->GetColumn(), supplier->GetRow());
  if (!tree || !m_tileMap.IsInside(buyer->GetColumn(), buyer->GetRow())) return 0;
  const float pathCost = tree->GetDistance(buyer->GetColumn() + buyer->GetRow() * m_tileMap.GetWidth());
  const int linkId = m_facilities.CreateLink(supplierId, buyerId, goodsId, pathCost);
  CZVTradeLink* link = m_facilities.GetTradeLinks().GetAt(linkId);
  if (link) {
    const int cost = GetTransportCost(supplierId, buyerId, goodsId);
    if (cost >= 0) link->transportCost = cost;
  }
  return 0;
}

int CZVGameModel::GetTransportCost(int supplierId, int buyerId, int goodsId) {
  const CZVFacility* supplier = m_facilities.GetAt(supplierId);
  const CZVFacility* buyer = m_facilities.GetAt(buyerId);
  const CZVGoodsType* goods = CZVGoodsType::Find(goodsId, m_facilities.GetGoodsRegistry());
  if (!supplier || !buyer || !goods) return 0;
  const CZVPathTree* tree = m_tileMap.GetTransportPathTree(supplier->GetColumn(), supplier->GetRow());
  if (!tree || !m_tileMap.IsInside(buyer->GetColumn(), buyer->GetRow())) return 0;
  const float cost = tree->GetDistance(buyer->GetColumn() + buyer->GetRow() * m_tileMap.GetWidth());
  return TruncToInt(goods->transportFactor * double(cost));
}

int CZVGameModel::GetGoodsBaseOutput(int goodsId, int column, int row) const {
  if (IsOffMap(column, row)) return 0;
  const CZVGoodsType* goods = CZVGoodsType::Find(goodsId, m_facilities.GetGoodsRegistry());
  return goods ? goods->baseOutput : 0;
}

int CZVGameModel::GetNationState(int nationIndex) const { return m_colonies.GetNationState(nationIndex); }

int64_t CZVGameModel::GetCash() const { return m_firm.GetCash(); }

int64_t CZVGameModel::GetTotalAssets() {
  const CZVAccountSet* sheet = m_firm.RefreshBalanceSheet();
  if (!sheet) return 0;
  return sheet->GetAmount(5) + sheet->GetAmount(6) + sheet->GetAmount(7);
}
