#include "game/model/economy/secondary_sector_facility.h"

#include <algorithm>

#include "game/model/base/economy_math.h"
#include "game/model/base/model_messages.h"
#include "game/model/files/chunk_node.h"

void CZVSecondarySectorFacility::ResetState() {
  m_product = nullptr;
  m_inputALink = nullptr;
  m_inputBLink = nullptr;
  m_stock = 0;
  m_stockValue = 0;
  m_otherCost = 0;
  m_inputA = 0;
  m_inputB = 0;
  m_inputAValue = 0;
  m_inputBValue = 0;
  m_operatingRate = 100;
}

int CZVSecondarySectorFacility::FindInputLink(const CZVTradeLink* link) const {
  if (!link || !m_product) return -1;
  if (link->goods == m_product->inputA) return m_inputALink ? m_inputALink->id : -1;
  if (HasInputB() && link->goods == m_product->inputB) return m_inputBLink ? m_inputBLink->id : -1;
  return -1;
}

int CZVSecondarySectorFacility::AttachLink(CZVTradeLink* link) {
  if (!link) return -1;
  if (link->supplier == m_id) return CZVTradeLinkList::AttachToVector(m_outgoing, link);
  if (link->buyer != m_id || !m_product) return -1;
  if (link->goods == m_product->inputA) {
    m_inputALink = link;
    return 0;
  }
  if (HasInputB() && link->goods == m_product->inputB) {
    m_inputBLink = link;
    return 0;
  }
  return -1;
}

int CZVSecondarySectorFacility::DetachLink(int linkId) {
  if (m_inputALink && m_inputALink->id == linkId) m_inputALink = nullptr;
  if (m_inputBLink && m_inputBLink->id == linkId) m_inputBLink = nullptr;
  CZVTradeLinkList::EmptySlotsOf(m_outgoing, linkId);
  return 0;
}

int CZVSecondarySectorFacility::GetLinkCount() const { return int(m_outgoing.size()) + 2; }

CZVTradeLink* CZVSecondarySectorFacility::GetLinkAt(int position) const {
  const int outgoing = int(m_outgoing.size());
  if (position == outgoing) return m_inputALink;
  if (position == outgoing + 1) return m_inputBLink;
  if (position < 0 || position > outgoing) return nullptr;
  return m_outgoing[size_t(position)];
}

int CZVSecondarySectorFacility::GetLinkIdAt(int position) const {
  const CZVTradeLink* link = GetLinkAt(position);
  return link ? link->id : -1;
}

CZVTradeLink* CZVSecondarySectorFacility::FindLink(int linkId) const {
  if (m_inputALink && m_inputALink->id == linkId) return m_inputALink;
  if (m_inputBLink && m_inputBLink->id == linkId) return m_inputBLink;
  const int position = CZVTradeLinkList::FindById(linkId, m_outgoing);
  return position < 0 ? nullptr : m_outgoing[size_t(position)];
}

int CZVSecondarySectorFacility::GetStockValue() const {
  return EconAdd(EconAdd(m_inputBValue, m_inputAValue), EconAdd(m_otherCost, m_stockValue));
}

int CZVSecondarySectorFacility::SelectProduct(int goodsId, int operatingRate) {
  const CZVGoodsType* goods = FindGoods(goodsId);
  if (!goods) return -1;
  m_operatingRate = operatingRate;
  if (goods == m_product) return 0;
  // The inputs belong to the old product; the game model detaches them first.
  if (m_inputALink || m_inputBLink) return -1;
  m_daysProducing = 0;
  m_otherCost = EconAdd(m_otherCost, EconAdd(EconAdd(m_inputBValue, m_stockValue), m_inputAValue));
  m_inputA = 0;
  m_inputB = 0;
  m_inputAValue = 0;
  m_inputBValue = 0;
  m_stock = 0;
  m_stockValue = 0;
  m_product = goods;
  m_unitPrice = goods->GetBasePrice();
  return 0;
}

int CZVSecondarySectorFacility::BeginDay() {
  if (!m_product) return -1;
  auto order = [](CZVTradeLink* link, int quantity) {
    link->ordered = std::max(0, quantity);
    link->shipped = 0;
    link->unitPrice = 0;
    link->linkClass = CZVTradeLink::kFirstClass;
  };
  if (m_inputALink) order(m_inputALink, GetInputAShortfall());
  if (HasInputB() && m_inputBLink) order(m_inputBLink, GetInputBShortfall());
  return 0;
}

int CZVSecondarySectorFacility::SellToLinks() {
  if (!m_product) return -1;
  const int before = m_stock;
  const int averageCost = AverageCost(m_stockValue, m_stock);
  m_ordersMet = m_stock >= CZVTradeLinkList::TotalFirstClassOrders(m_outgoing);
  CZVTradeLinkList::Ship(m_unitPrice, m_outgoing, &m_stock);
  const int shipped = before - m_stock;
  const int sales = EconMul(shipped, m_unitPrice);
  const int costOfSales = EconMul(shipped, averageCost);
  const int upkeep = TypeUpkeep();
  m_stockValue = EconSub(m_stockValue, costOfSales);
  Today(kSeriesQuantity) = shipped;
  Today(kSeriesSales) = sales;
  Today(kSeriesCostOfSales) = costOfSales;
  Today(kSeriesOtherCost) = m_otherCost;
  m_otherCost = 0;
  Today(kSeriesUpkeep) = upkeep;
  // The written-off stock is booked as other cost but not counted in the profit.
  Today(kSeriesProfit) = EconSub(EconSub(sales, upkeep), costOfSales);
  return 0;
}

int CZVSecondarySectorFacility::BuyFromLinks() {
  if (!m_product) return -1;
  int amountA = 0, amountB = 0;
  if (m_inputALink) {
    m_inputA = EconAdd(m_inputA, m_inputALink->shipped);
    amountA = EconMul(m_inputALink->shipped, EconAdd(m_inputALink->transportCost, m_inputALink->unitPrice));
    m_inputAValue = EconAdd(m_inputAValue, amountA);
  }
  if (HasInputB() && m_inputBLink) {
    m_inputB = EconAdd(m_inputB, m_inputBLink->shipped);
    amountB = EconMul(m_inputBLink->shipped, EconAdd(m_inputBLink->transportCost, m_inputBLink->unitPrice));
    m_inputBValue = EconAdd(m_inputBValue, amountB);
  }
  Today(kSeriesPurchases) = EconAdd(amountA, amountB);
  return 0;
}

int CZVSecondarySectorFacility::Produce() {
  if (!m_product) return -1;
  int made = std::min({GetDailyOutput(), GetFreeCapacity(), m_inputA});
  if (HasInputB()) made = std::min(made, m_inputB);
  made = std::max(0, made);
  const int costA = AverageCost(m_inputAValue, m_inputA);
  const int costB = AverageCost(m_inputBValue, m_inputB);
  m_stock = EconAdd(m_stock, made);
  m_inputAValue = EconSub(m_inputAValue, EconMul(made, costA));
  m_stockValue = EconAdd(m_stockValue, EconMul(made, EconAdd(EconAdd(costA, costB), m_product->unitCost)));
  m_inputA = EconSub(m_inputA, made);
  if (HasInputB()) {
    m_inputBValue = EconSub(m_inputBValue, EconMul(made, costB));
    m_inputB = EconSub(m_inputB, made);
  }
  Today(kSeriesPurchases) = EconAdd(Today(kSeriesPurchases), EconMul(made, m_product->unitCost));
  m_daysProducing = EconAdd(m_daysProducing, 1);
  return 0;
}

int CZVSecondarySectorFacility::EndDay() { return EndSeriesDay(); }

int CZVSecondarySectorFacility::GetSurplus() const {
  return std::max(0, EconSub(m_stock, m_series[kSeriesQuantity].GetLastValue()));
}

int CZVSecondarySectorFacility::GetFreeCapacity() const { return EconSub(TypeCapacity(), m_stock); }

int CZVSecondarySectorFacility::GetInputANeeded() const { return GetDailyOutput(); }

int CZVSecondarySectorFacility::GetInputAShortfall() const { return EconSub(GetInputANeeded(), GetInputABought()); }

int CZVSecondarySectorFacility::GetInputBBought() const { return HasInputB() ? m_inputB : 0; }

int CZVSecondarySectorFacility::GetInputBNeeded() const { return HasInputB() ? GetDailyOutput() : 0; }

int CZVSecondarySectorFacility::GetInputBShortfall() const {
  return HasInputB() ? EconSub(GetInputBNeeded(), GetInputBBought()) : 0;
}

int CZVSecondarySectorFacility::GetOutputFor(const CZVGoodsType* goods) const {
  if (!goods) return 0;
  return EconMul(m_operatingRate, goods->baseOutput) / 100;
}

int CZVSecondarySectorFacility::GetDailyOutput() const { return GetOutputFor(m_product); }

int CZVSecondarySectorFacility::GetOutputGoods() const { return m_product ? m_product->id : -1; }

std::unique_ptr<CZVChunkNode> CZVSecondarySectorFacility::SaveToNode() const {
  auto node = std::make_unique<CZVChunkNode>(kNodeSize);
  int cursor = 0;
  const int output = GetOutputGoods();
  WriteRecordHead(node.get(), &cursor, kVersion, &output);
  node->WriteInt(&cursor, m_stock);
  node->WriteInt(&cursor, m_stockValue);
  node->WriteInt(&cursor, m_otherCost);
  node->WriteInt(&cursor, m_inputA);
  node->WriteInt(&cursor, m_inputB);
  node->WriteInt(&cursor, m_inputAValue);
  node->WriteInt(&cursor, m_inputBValue);
  node->WriteInt(&cursor, m_reserved);
  node->WriteInt(&cursor, m_daysProducing);
  node->WriteInt(&cursor, m_operatingRate);
  node->WriteInt(&cursor, m_unitPrice);
  node->WriteInt(&cursor, m_inputALink ? m_inputALink->id : -1);
  node->WriteInt(&cursor, m_inputBLink ? m_inputBLink->id : -1);
  node->AddChild(CZVTradeLinkList::SaveLinkIds(m_outgoing));
  SaveSeries(node.get());
  return node;
}

int CZVSecondarySectorFacility::LoadFromNode(const CZVChunkNode* node, const CZVGoodsRegistry* goods,
                                             const CZVFacilityTypeRegistry* types, const CZVTradeLinkList& links) {
  int cursor = 0;
  int32_t typeId = -1, productId = -1, linkA = -1, linkB = -1;
  if (ReadRecordHead(node, &cursor, kVersion, "加工施設", &typeId, &productId) != 0) return -1;
  node->ReadInt(&cursor, &m_stock);
  node->ReadInt(&cursor, &m_stockValue);
  node->ReadInt(&cursor, &m_otherCost);
  node->ReadInt(&cursor, &m_inputA);
  node->ReadInt(&cursor, &m_inputB);
  node->ReadInt(&cursor, &m_inputAValue);
  node->ReadInt(&cursor, &m_inputBValue);
  node->ReadInt(&cursor, &m_reserved);
  node->ReadInt(&cursor, &m_daysProducing);
  node->ReadInt(&cursor, &m_operatingRate);
  node->ReadInt(&cursor, &m_unitPrice);
  node->ReadInt(&cursor, &linkA);
  node->ReadInt(&cursor, &linkB);
  if (LoadType(typeId, goods, types) != 0 || LoadGoods(productId, &m_product) != 0) return -1;
  if (m_stock < 0 || m_inputA < 0 || m_inputB < 0) {
    ReportModelMessage("セーブデータの施設 %d の在庫が負です", m_id);
    return -1;
  }
  m_inputALink = links.GetAt(linkA);
  m_inputBLink = links.GetAt(linkB);
  // An input link carries that input of the product to this facility, or it would
  // turn one goods into another.
  auto fits = [this](const CZVTradeLink* link, int goodsId) {
    return !link ||
           (m_product && goodsId != -1 && link->goods == goodsId && link->buyer == m_id && link->supplier != m_id);
  };
  if (!fits(m_inputALink, m_product ? m_product->inputA : -1) ||
      !fits(m_inputBLink, m_product ? m_product->inputB : -1)) {
    ReportModelMessage("セーブデータの施設 %d の原料の取引路が合いません", m_id);
    return -1;
  }
  if (node->GetChildCount() < 1 || CZVTradeLinkList::LoadLinkIds(node->GetChild(0), &m_outgoing, links) != 0 ||
      !LinksSuppliedBy(m_outgoing) || LoadSeries(node, 1) != 0)
    return -1;
  m_ordersMet = true;
  return 0;
}
