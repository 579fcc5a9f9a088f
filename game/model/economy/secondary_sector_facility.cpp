#include "game/model/economy/secondary_sector_facility.h"

#include <algorithm>

#include "game/model/base/model_messages.h"
#include "game/model/files/chunk_node.h"

void CZVSecondarySectorFacility::ResetState() {
  CZVProducingFacility::ResetState();
  for (CZVFacilityInput& input : m_inputs) input = CZVFacilityInput();
}

bool CZVSecondarySectorFacility::UsesInput(int input) const {
  return input == kInputA || (m_product && m_product->inputB != -1);
}

int CZVSecondarySectorFacility::InputCarriedBy(const CZVTradeLink* link) const {
  if (!m_product) return -1;
  if (link->goods == m_product->inputA) return kInputA;
  if (UsesInput(kInputB) && link->goods == m_product->inputB) return kInputB;
  return -1;
}

int CZVSecondarySectorFacility::FindInputLink(const CZVTradeLink* link) const {
  const int input = link ? InputCarriedBy(link) : -1;
  if (input < 0) return -1;
  const CZVTradeLink* held = m_inputs[input].link;
  return held ? held->id : -1;
}

int CZVSecondarySectorFacility::AttachLink(CZVTradeLink* link) {
  if (!link) return -1;
  if (link->supplier == m_id) return CZVTradeLinkList::AttachToVector(m_outgoing, link);
  const int input = link->buyer == m_id ? InputCarriedBy(link) : -1;
  if (input < 0) return -1;
  m_inputs[input].link = link;
  return 0;
}

int CZVSecondarySectorFacility::DetachLink(int linkId) {
  for (CZVFacilityInput& input : m_inputs)
    if (input.link && input.link->id == linkId) input.link = nullptr;
  return CZVProducingFacility::DetachLink(linkId);
}

int CZVSecondarySectorFacility::GetLinkCount() const { return CZVProducingFacility::GetLinkCount() + kInputCount; }

CZVTradeLink* CZVSecondarySectorFacility::GetLinkAt(int position) const {
  const int input = position - CZVProducingFacility::GetLinkCount();
  if (input >= 0 && input < kInputCount) return m_inputs[input].link;
  return CZVProducingFacility::GetLinkAt(position);
}

CZVTradeLink* CZVSecondarySectorFacility::FindLink(int linkId) const {
  for (const CZVFacilityInput& input : m_inputs)
    if (input.link && input.link->id == linkId) return input.link;
  return CZVProducingFacility::FindLink(linkId);
}

int CZVSecondarySectorFacility::GetStockValue() const {
  int total = EconAdd(m_otherCost, m_stock.value);
  for (const CZVFacilityInput& input : m_inputs) total = EconAdd(total, input.stock.value);
  return total;
}

int CZVSecondarySectorFacility::SelectProduct(int goodsId, int operatingRate) {
  const CZVGoodsType* goods = FindGoods(goodsId);
  if (!goods) return -1;
  m_operatingRate = operatingRate;
  if (goods == m_product) return 0;
  // The inputs belong to the old product; the game model detaches them first.
  for (const CZVFacilityInput& input : m_inputs)
    if (input.link) return -1;
  for (CZVFacilityInput& input : m_inputs) WriteOff(&input.stock);
  StartProduct(goods);
  return 0;
}

int CZVSecondarySectorFacility::InputBought(int input) const {
  return UsesInput(input) ? m_inputs[input].stock.units : 0;
}

int CZVSecondarySectorFacility::InputNeeded(int input) const { return UsesInput(input) ? GetDailyOutput() : 0; }

int CZVSecondarySectorFacility::InputShortfall(int input) const {
  return UsesInput(input) ? EconSub(InputNeeded(input), InputBought(input)) : 0;
}

int CZVSecondarySectorFacility::BeginDay() {
  if (!m_product) return -1;
  for (int input = 0; input < kInputCount; ++input) {
    CZVTradeLink* link = m_inputs[input].link;
    if (!link || !UsesInput(input)) continue;
    link->ordered = std::max(0, InputShortfall(input));
    link->shipped = 0;
    link->unitPrice = 0;
    link->linkClass = CZVTradeLink::kFirstClass;
  }
  return 0;
}

int CZVSecondarySectorFacility::SellToLinks() {
  if (!m_product) return -1;
  // The written-off stock is booked as other cost but not counted in the profit.
  SellProduct(m_stock.AverageCost());
  return 0;
}

int CZVSecondarySectorFacility::BuyFromLinks() {
  if (!m_product) return -1;
  int purchases = 0;
  for (int input = 0; input < kInputCount; ++input) {
    CZVFacilityInput& in = m_inputs[input];
    if (in.link && UsesInput(input)) purchases = EconAdd(purchases, in.stock.Receive(*in.link));
  }
  Today(kSeriesPurchases) = purchases;
  return 0;
}

int CZVSecondarySectorFacility::Produce() {
  if (!m_product) return -1;
  int made = std::min(GetDailyOutput(), GetFreeCapacity());
  for (int input = 0; input < kInputCount; ++input)
    if (UsesInput(input)) made = std::min(made, m_inputs[input].stock.units);
  made = std::max(0, made);
  // Each unit made takes one of each input at its average cost before the change.
  int inputCost = 0;
  for (int input = 0; input < kInputCount; ++input) {
    CZVStock& stock = m_inputs[input].stock;
    const int cost = stock.AverageCost();
    inputCost = EconAdd(inputCost, cost);
    if (UsesInput(input)) stock.Take(made, cost);
  }
  AddMade(made, inputCost);
  return 0;
}

int CZVSecondarySectorFacility::GetOutputFor(const CZVGoodsType* goods) const { return OutputOf(goods); }

std::unique_ptr<CZVChunkNode> CZVSecondarySectorFacility::SaveToNode() const {
  auto node = std::make_unique<CZVChunkNode>(kNodeSize);
  int cursor = 0;
  WriteStockedHead(node.get(), &cursor, kVersion);
  for (const CZVFacilityInput& input : m_inputs) node->WriteInt(&cursor, input.stock.units);
  for (const CZVFacilityInput& input : m_inputs) node->WriteInt(&cursor, input.stock.value);
  WriteProduction(node.get(), &cursor);
  for (const CZVFacilityInput& input : m_inputs) node->WriteInt(&cursor, input.link ? input.link->id : -1);
  SaveLinksAndSeries(node.get());
  return node;
}

int CZVSecondarySectorFacility::LoadFromNode(const CZVChunkNode* node, const CZVGoodsRegistry* goods,
                                             const CZVFacilityTypeRegistry* types, const CZVTradeLinkList& links) {
  int cursor = 0;
  int32_t typeId = -1, productId = -1, linkIds[kInputCount] = {-1, -1};
  if (ReadStockedHead(node, &cursor, kVersion, "加工施設", &typeId, &productId) != 0) return -1;
  for (CZVFacilityInput& input : m_inputs) node->ReadInt(&cursor, &input.stock.units);
  for (CZVFacilityInput& input : m_inputs) node->ReadInt(&cursor, &input.stock.value);
  ReadProduction(node, &cursor);
  for (int32_t& linkId : linkIds) node->ReadInt(&cursor, &linkId);
  if (ResolveStocked(typeId, productId, goods, types) != 0) return -1;
  for (const CZVFacilityInput& input : m_inputs)
    if (input.stock.units < 0) return RefuseNegativeStock();
  // An input link carries that input of the product to this facility, or it would
  // turn one goods into another.
  for (int input = 0; input < kInputCount; ++input) {
    const CZVTradeLink* link = m_inputs[input].link = links.GetAt(linkIds[input]);
    const int goodsId = !m_product ? -1 : input == kInputA ? m_product->inputA : m_product->inputB;
    if (link && (goodsId == -1 || link->goods != goodsId || link->buyer != m_id || link->supplier == m_id)) {
      ReportModelMessage("セーブデータの施設 %d の原料の取引路が合いません", m_id);
      return -1;
    }
  }
  if (LoadLinksAndSeries(node, links) != 0) return -1;
  m_ordersMet = true;
  return 0;
}
