#include "game/model/economy/trade_link_list.h"

#include <algorithm>
#include <cstdint>

#include "game/model/base/model_messages.h"
#include "game/model/files/chunk_node.h"

namespace {

// An order below zero (only a damaged save can hold one) ships nothing, so that no
// shipment ever runs backwards and creates goods at the supplier.
int64_t OrderOf(const CZVTradeLink* link) { return link->ordered > 0 ? link->ordered : 0; }

int64_t TotalOrders(const CZVLinkVector& links, uint8_t linkClass) {
  int64_t total = 0;
  for (const CZVTradeLink* link : links)
    if (link && link->linkClass == linkClass) total += OrderOf(link);
  return total;
}

int ClampToInt(int64_t value) { return value > INT32_MAX ? INT32_MAX : int(value); }

// Serves the orders of one class in slot order while *available lasts.
void ServeClass(const CZVLinkVector& links, uint8_t linkClass, int unitPrice, int64_t* available) {
  for (CZVTradeLink* link : links) {
    if (!link || link->linkClass != linkClass) continue;
    const int64_t quantity = std::min(OrderOf(link), *available);
    link->shipped = int(quantity);
    link->unitPrice = unitPrice;
    *available -= quantity;
  }
}

}  // namespace

CZVTradeLink* CZVTradeLinkList::Find(int supplier, int buyer, int goods) const {
  for (const auto& link : m_links)
    if (link && link->supplier == supplier && link->buyer == buyer && link->goods == goods) return link.get();
  return nullptr;
}

CZVTradeLink* CZVTradeLinkList::FindOrCreate(int supplier, int buyer, int goods) {
  if (CZVTradeLink* found = Find(supplier, buyer, goods)) return found;
  size_t slot = 0;
  while (slot < m_links.size() && m_links[slot]) ++slot;
  if (slot == m_links.size()) m_links.emplace_back();
  auto link = std::make_unique<CZVTradeLink>();
  link->id = int(slot);
  link->supplier = supplier;
  link->buyer = buyer;
  link->goods = goods;
  m_links[slot] = std::move(link);
  return m_links[slot].get();
}

CZVTradeLink* CZVTradeLinkList::GetAt(int id) const {
  if (id < 0 || id >= int(m_links.size())) return nullptr;
  return m_links[size_t(id)].get();
}

int CZVTradeLinkList::Delete(int id) {
  if (!GetAt(id)) return -1;
  m_links[size_t(id)].reset();
  return 0;
}

void CZVTradeLinkList::DeleteAll() { m_links.clear(); }

int CZVTradeLinkList::FreeSlot(CZVLinkVector& links) {
  for (size_t i = 0; i < links.size(); ++i)
    if (!links[i]) return int(i);
  links.push_back(nullptr);
  return int(links.size() - 1);
}

int CZVTradeLinkList::FindById(int id, const CZVLinkVector& links) {
  for (size_t i = 0; i < links.size(); ++i)
    if (links[i] && links[i]->id == id) return int(i);
  return -1;
}

int CZVTradeLinkList::AttachToVector(CZVLinkVector& links, CZVTradeLink* link) {
  links[size_t(FreeSlot(links))] = link;
  return 0;
}

int CZVTradeLinkList::EmptySlotsOf(CZVLinkVector& links, int id) {
  int emptied = 0;
  for (CZVTradeLink*& link : links) {
    if (link && link->id == id) {
      link = nullptr;
      ++emptied;
    }
  }
  return emptied;
}

int CZVTradeLinkList::TotalFirstClassOrders(const CZVLinkVector& links) {
  return ClampToInt(TotalOrders(links, CZVTradeLink::kFirstClass));
}

int CZVTradeLinkList::TotalSecondClassOrders(const CZVLinkVector& links) {
  return ClampToInt(TotalOrders(links, CZVTradeLink::kSecondClass));
}

int CZVTradeLinkList::SetOrders(CZVLinkVector& links, int quantity, int goods, uint8_t linkClass, bool all) {
  for (CZVTradeLink* link : links) {
    if (!link || link->goods != goods) continue;
    link->ordered = quantity > 0 ? quantity : 0;
    link->shipped = 0;
    link->unitPrice = 0;
    link->linkClass = linkClass;
    if (!all) return 0;
  }
  return -1;
}

int CZVTradeLinkList::Ship(int unitPrice, const CZVLinkVector& links, int* stock) {
  const int64_t first = TotalOrders(links, CZVTradeLink::kFirstClass);
  const int64_t second = TotalOrders(links, CZVTradeLink::kSecondClass);
  const int64_t before = *stock;
  int64_t available = std::max<int64_t>(before, 0);
  int result = 0;
  if (available < first) {
    ServeClass(links, CZVTradeLink::kFirstClass, unitPrice, &available);
    for (CZVTradeLink* link : links)
      if (link && link->linkClass == CZVTradeLink::kSecondClass) link->shipped = 0;
    result = -2;
  } else {
    ServeClass(links, CZVTradeLink::kFirstClass, unitPrice, &available);
    if (available < second) result = -1;
    ServeClass(links, CZVTradeLink::kSecondClass, unitPrice, &available);
  }
  // What was shipped never exceeds what was there, so the stock never goes below 0.
  const int64_t shipped = std::max<int64_t>(before, 0) - available;
  *stock = int(before - shipped);
  return result;
}

std::unique_ptr<CZVChunkNode> CZVTradeLinkList::SaveAll() const {
  std::vector<uint8_t> stored;
  stored.reserve(m_links.size());
  for (const auto& link : m_links) stored.push_back(link ? 1 : 0);
  auto node = std::make_unique<CZVChunkNode>(4 + 4 + int(stored.size()));
  int cursor = 0;
  node->WriteInt(&cursor, kVersion);
  WriteBytesToNode(node.get(), stored, &cursor);
  for (const auto& link : m_links)
    if (link) node->AddChild(link->SaveToNode());
  return node;
}

int CZVTradeLinkList::LoadAll(const CZVChunkNode* node) {
  int cursor = 0;
  int32_t version = 0;
  node->ReadInt(&cursor, &version);
  std::vector<uint8_t> stored;
  if (version > kVersion || ReadBytesFromNode(node, &stored, &cursor) != 0) {
    ReportModelMessage("セーブデータの取引路の一覧を読めません");
    return -1;
  }
  const size_t wanted = size_t(std::count_if(stored.begin(), stored.end(), [](uint8_t b) { return b != 0; }));
  if (wanted != node->GetChildCount()) {
    ReportModelMessage("セーブデータの取引路が %d 本あるはずが %d 本です", int(wanted), int(node->GetChildCount()));
    return -1;
  }
  std::vector<std::unique_ptr<CZVTradeLink>> links(stored.size());
  size_t child = 0;
  for (size_t slot = 0; slot < stored.size(); ++slot) {
    if (!stored[slot]) continue;
    auto link = std::make_unique<CZVTradeLink>();
    link->id = int(slot);
    // A link's id is its slot: facilities find their links by it.
    if (link->LoadFromNode(node->GetChild(child++)) != 0 || link->id != int(slot)) {
      ReportModelMessage("セーブデータの取引路 %d を読めません", int(slot));
      return -1;
    }
    links[slot] = std::move(link);
  }
  m_links.swap(links);
  return 0;
}

std::unique_ptr<CZVChunkNode> CZVTradeLinkList::SaveLinkIds(const CZVLinkVector& links) {
  std::vector<int> ids;
  ids.reserve(links.size());
  for (const CZVTradeLink* link : links) ids.push_back(link ? link->id : -1);
  auto node = std::make_unique<CZVChunkNode>(4 + 4 + 4 * int(ids.size()));
  int cursor = 0;
  node->WriteInt(&cursor, kVersion);
  WriteIntVectorToNode(&cursor, node.get(), ids);
  return node;
}

int CZVTradeLinkList::LoadLinkIds(const CZVChunkNode* node, CZVLinkVector* links, const CZVTradeLinkList& list) {
  int cursor = 0;
  int32_t version = 0;
  node->ReadInt(&cursor, &version);
  std::vector<int> ids;
  if (version > kVersion || ReadIntVectorFromNode(node, &ids, &cursor) != 0) {
    ReportModelMessage("セーブデータの施設の取引路の一覧を読めません");
    return -1;
  }
  CZVLinkVector resolved;
  resolved.reserve(ids.size());
  std::vector<bool> named(size_t(list.GetSlotCount()), false);
  for (int id : ids) {
    CZVTradeLink* link = list.GetAt(id);
    if (link) {
      // A link held twice would be served twice by Ship: its order would leave the
      // stock twice while the link carries it once.
      if (named[size_t(id)]) {
        ReportModelMessage("セーブデータの施設の取引路の一覧に取引路 %d が二度あります", id);
        return -1;
      }
      named[size_t(id)] = true;
    }
    resolved.push_back(link);
  }
  links->swap(resolved);
  return 0;
}
