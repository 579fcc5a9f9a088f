#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <vector>

#include "game/model/economy/trade_link_list.h"
#include "game/model/files/chunk_node.h"

namespace {

constexpr uint8_t kFirst = CZVTradeLink::kFirstClass;
constexpr uint8_t kSecond = CZVTradeLink::kSecondClass;

struct Order {
  int ordered;
  uint8_t linkClass;
};

struct ShipCase {
  const char* name;
  int stock;
  std::vector<Order> orders;
  std::vector<int> shipped;
  int stockAfter;
  int result;
};

void PrintTo(const ShipCase& c, std::ostream* os) { *os << c.name; }

class ShipTable : public ::testing::TestWithParam<ShipCase> {};

TEST_P(ShipTable, ShipsInClassAndSlotOrder) {
  const ShipCase& c = GetParam();
  std::vector<CZVTradeLink> links(c.orders.size());
  CZVLinkVector vector;
  for (size_t i = 0; i < links.size(); ++i) {
    links[i].id = int(i);
    links[i].ordered = c.orders[i].ordered;
    links[i].linkClass = c.orders[i].linkClass;
    links[i].unitPrice = -99;  // must be replaced for every link that ships
    vector.push_back(&links[i]);
  }
  int stock = c.stock;
  EXPECT_EQ(CZVTradeLinkList::Ship(7, vector, &stock), c.result);
  EXPECT_EQ(stock, c.stockAfter);
  for (size_t i = 0; i < links.size(); ++i) {
    EXPECT_EQ(links[i].shipped, c.shipped[i]) << "link " << i;
    if (links[i].linkClass == kFirst || c.result != -2) {
      EXPECT_EQ(links[i].unitPrice, 7) << "link " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shipments, ShipTable,
    ::testing::Values(ShipCase{"short_of_first_class", 10, {{6, kFirst}, {8, kFirst}, {5, kSecond}}, {6, 4, 0}, 0, -2},
                      ShipCase{
                          "short_of_second_class", 20, {{6, kFirst}, {10, kSecond}, {8, kFirst}}, {6, 6, 8}, 0, -1},
                      ShipCase{"everything_met", 30, {{6, kFirst}, {8, kFirst}, {10, kSecond}}, {6, 8, 10}, 6, 0},
                      // Second-class orders wait for every first-class one, whatever their slot.
                      ShipCase{"second_class_in_front", 9, {{5, kSecond}, {9, kFirst}}, {0, 9}, 0, -1},
                      ShipCase{"exact_stock", 14, {{6, kFirst}, {8, kFirst}}, {6, 8}, 0, 0},
                      ShipCase{"nothing_ordered", 5, {{0, kFirst}}, {0}, 5, 0},
                      // An order below zero (a damaged save) ships nothing and creates no stock.
                      ShipCase{"negative_order", 5, {{-4, kFirst}, {3, kFirst}}, {0, 3}, 2, 0}),
    [](const ::testing::TestParamInfo<ShipCase>& info) { return std::string(info.param.name); });

TEST(TradeLinkShip, SkipsEmptySlots) {
  CZVTradeLink a, b;
  a.ordered = 4;
  b.ordered = 3;
  CZVLinkVector vector{nullptr, &a, nullptr, &b};
  int stock = 5;
  EXPECT_EQ(CZVTradeLinkList::Ship(2, vector, &stock), -2);
  EXPECT_EQ(a.shipped, 4);
  EXPECT_EQ(b.shipped, 1);
  EXPECT_EQ(stock, 0);
}

TEST(TradeLinkList, NewLinksTakeTheFirstEmptySlot) {
  CZVTradeLinkList list;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list.FindOrCreate(i, 10 + i, 100)->id, i);
  ASSERT_EQ(list.Delete(2), 0);
  EXPECT_EQ(list.GetAt(2), nullptr);
  EXPECT_EQ(list.Delete(2), -1);
  CZVTradeLink* again = list.FindOrCreate(7, 8, 100);
  EXPECT_EQ(again->id, 2);
  EXPECT_EQ(list.GetSlotCount(), 5);
  EXPECT_EQ(list.FindOrCreate(9, 9, 101)->id, 5);
  // An existing link is found, not duplicated.
  EXPECT_EQ(list.FindOrCreate(7, 8, 100), again);
  EXPECT_EQ(list.Find(7, 8, 101), nullptr);
}

TEST(TradeLinkList, NewLinkStartsEmptyAndFirstClass) {
  CZVTradeLinkList list;
  const CZVTradeLink* link = list.FindOrCreate(3, 4, 101);
  EXPECT_EQ(link->supplier, 3);
  EXPECT_EQ(link->buyer, 4);
  EXPECT_EQ(link->goods, 101);
  EXPECT_EQ(link->ordered, 0);
  EXPECT_EQ(link->shipped, 0);
  EXPECT_EQ(link->unitPrice, 0);
  EXPECT_EQ(link->transportCost, 0);
  EXPECT_EQ(link->linkClass, kFirst);
}

TEST(TradeLinkVector, KeepsPositionsWhenALinkIsDetached) {
  CZVTradeLink a, b, c;
  a.id = 0;
  b.id = 1;
  c.id = 2;
  CZVLinkVector vector;
  CZVTradeLinkList::AttachToVector(vector, &a);
  CZVTradeLinkList::AttachToVector(vector, &b);
  EXPECT_EQ(CZVTradeLinkList::EmptySlotsOf(vector, 0), 1);
  EXPECT_EQ(CZVTradeLinkList::FindById(1, vector), 1);
  CZVTradeLinkList::AttachToVector(vector, &c);
  EXPECT_EQ(vector, (CZVLinkVector{&c, &b}));
  EXPECT_EQ(CZVTradeLinkList::FindById(5, vector), -1);
}

TEST(TradeLinkVector, SetOrdersFirstMatchOrAll) {
  CZVTradeLink a, b, c;
  a.goods = 101;
  b.goods = 102;
  c.goods = 101;
  for (CZVTradeLink* l : {&a, &b, &c}) {
    l->shipped = 9;
    l->unitPrice = 9;
  }
  CZVLinkVector vector{&a, &b, &c};
  EXPECT_EQ(CZVTradeLinkList::SetOrders(vector, 5, 101, kSecond, false), 0);
  EXPECT_EQ(a.ordered, 5);
  EXPECT_EQ(a.shipped, 0);
  EXPECT_EQ(a.unitPrice, 0);
  EXPECT_EQ(a.linkClass, kSecond);
  EXPECT_EQ(c.ordered, 0);
  EXPECT_EQ(c.shipped, 9);

  EXPECT_EQ(CZVTradeLinkList::SetOrders(vector, 6, 101, kFirst, true), -1);
  EXPECT_EQ(a.ordered, 6);
  EXPECT_EQ(c.ordered, 6);
  EXPECT_EQ(b.ordered, 0);
  EXPECT_EQ(CZVTradeLinkList::TotalFirstClassOrders(vector), 12);
  EXPECT_EQ(CZVTradeLinkList::TotalSecondClassOrders(vector), 0);

  EXPECT_EQ(CZVTradeLinkList::SetOrders(vector, 1, 999, kFirst, false), -1);
  // A negative quantity orders nothing.
  CZVTradeLinkList::SetOrders(vector, -3, 102, kFirst, false);
  EXPECT_EQ(b.ordered, 0);
}

std::vector<uint8_t> Bytes(const CZVChunkNode& node) {
  std::vector<uint8_t> out(size_t(node.GetTotalSize()));
  EXPECT_EQ(node.Write(out.data(), out.size()), 0);
  return out;
}

int32_t IntAt(const CZVChunkNode& node, int offset) {
  int32_t v;
  std::memcpy(&v, node.GetData() + offset, 4);
  return v;
}

TEST(TradeLinkSave, LinkNodeLayout) {
  CZVTradeLink link;
  link.id = 3;
  link.supplier = 4;
  link.buyer = 5;
  link.goods = 101;
  link.ordered = 6;
  link.shipped = 7;
  link.unitPrice = 8;
  link.transportCost = 9;
  link.linkClass = kSecond;
  auto node = link.SaveToNode();
  ASSERT_EQ(node->GetDataLength(), 37);
  EXPECT_EQ(node->GetChildCount(), 0u);
  const int expected[] = {10000, 3, 4, 5, 101, 6, 7, 8, 9};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(IntAt(*node, 4 * i), expected[i]) << i;
  EXPECT_EQ(node->GetData()[36], 1);

  // Any non-zero class byte reads as second class.
  node->GetData()[36] = 7;
  CZVTradeLink read;
  ASSERT_EQ(read.LoadFromNode(node.get()), 0);
  EXPECT_EQ(read.linkClass, kSecond);
  EXPECT_EQ(read.transportCost, 9);
  EXPECT_EQ(read.goods, 101);
}

TEST(TradeLinkSave, RefusesANewerVersionOrANegativeCost) {
  CZVTradeLink link;
  link.transportCost = -2;
  auto node = link.SaveToNode();
  CZVTradeLink read;
  read.goods = 55;
  EXPECT_EQ(read.LoadFromNode(node.get()), -1);
  EXPECT_EQ(read.goods, 55);
  link.transportCost = 1;
  node = link.SaveToNode();
  int cursor = 0;
  node->WriteInt(&cursor, 10001);
  EXPECT_EQ(read.LoadFromNode(node.get()), -1);
  EXPECT_EQ(read.goods, 55);
}

TEST(TradeLinkSave, ListWithAnEmptySlotLoadsIntoTheSameSlots) {
  CZVTradeLinkList list;
  list.FindOrCreate(1, 2, 101);
  list.FindOrCreate(2, 3, 102)->ordered = 4;
  list.FindOrCreate(3, 4, 103)->transportCost = 6;
  list.Delete(1);
  auto node = list.SaveAll();
  ASSERT_EQ(node->GetChildCount(), 2u);
  EXPECT_EQ(IntAt(*node, 0), 10000);
  EXPECT_EQ(IntAt(*node, 4), 3);
  EXPECT_EQ(node->GetData()[8], 1);
  EXPECT_EQ(node->GetData()[9], 0);
  EXPECT_EQ(node->GetData()[10], 1);

  CZVTradeLinkList read;
  read.FindOrCreate(9, 9, 9);
  ASSERT_EQ(read.LoadAll(node.get()), 0);
  ASSERT_EQ(read.GetSlotCount(), 3);
  EXPECT_EQ(read.GetAt(0)->goods, 101);
  EXPECT_EQ(read.GetAt(1), nullptr);
  EXPECT_EQ(read.GetAt(2)->goods, 103);
  EXPECT_EQ(read.GetAt(2)->transportCost, 6);
  EXPECT_EQ(Bytes(*read.SaveAll()), Bytes(*node));
  // The freed slot is the next one taken.
  EXPECT_EQ(read.FindOrCreate(5, 6, 104)->id, 1);
}

TEST(TradeLinkSave, RefusesAListWhoseChildrenDoNotMatchItsSlots) {
  CZVTradeLinkList list;
  list.FindOrCreate(1, 2, 101);
  list.FindOrCreate(2, 3, 102);
  CZVTradeLinkList read;
  read.FindOrCreate(7, 8, 9);

  // Three slots, all stored, two children.
  CZVChunkNode three(4 + 4 + 3);
  int cursor = 0;
  three.WriteInt(&cursor, 10000);
  WriteBytesToNode(&three, {1, 1, 1}, &cursor);
  three.AddChild(list.GetAt(0)->SaveToNode());
  three.AddChild(list.GetAt(1)->SaveToNode());
  EXPECT_EQ(read.LoadAll(&three), -1);
  EXPECT_EQ(read.GetAt(0)->goods, 9);

  // A link that does not carry its own slot as its id.
  CZVChunkNode swapped(4 + 4 + 2);
  cursor = 0;
  swapped.WriteInt(&cursor, 10000);
  WriteBytesToNode(&swapped, {1, 1}, &cursor);
  swapped.AddChild(list.GetAt(1)->SaveToNode());
  swapped.AddChild(list.GetAt(0)->SaveToNode());
  EXPECT_EQ(read.LoadAll(&swapped), -1);
  EXPECT_EQ(read.GetAt(0)->goods, 9);
}

TEST(TradeLinkSave, LinkIdListResolvesThroughTheList) {
  CZVTradeLinkList list;
  CZVTradeLink* a = list.FindOrCreate(1, 2, 101);
  CZVTradeLink* b = list.FindOrCreate(1, 3, 101);
  CZVLinkVector vector{b, nullptr, a};
  auto node = CZVTradeLinkList::SaveLinkIds(vector);
  EXPECT_EQ(node->GetDataLength(), 4 + 4 + 12);
  EXPECT_EQ(IntAt(*node, 4), 3);
  EXPECT_EQ(IntAt(*node, 8), 1);
  EXPECT_EQ(IntAt(*node, 12), -1);
  EXPECT_EQ(IntAt(*node, 16), 0);

  CZVLinkVector read{a};
  ASSERT_EQ(CZVTradeLinkList::LoadLinkIds(node.get(), &read, list), 0);
  EXPECT_EQ(read, vector);

  // Ids outside the list read as empty slots.
  CZVChunkNode outside(4 + 4 + 8);
  int cursor = 0;
  outside.WriteInt(&cursor, 10000);
  WriteIntVectorToNode(&cursor, &outside, {7, 1});
  ASSERT_EQ(CZVTradeLinkList::LoadLinkIds(&outside, &read, list), 0);
  EXPECT_EQ(read, (CZVLinkVector{nullptr, b}));

  cursor = 0;
  outside.WriteInt(&cursor, 10001);
  EXPECT_EQ(CZVTradeLinkList::LoadLinkIds(&outside, &read, list), -1);
  EXPECT_EQ(read, (CZVLinkVector{nullptr, b}));
}

// Ship would serve a link named twice twice from one stock.
TEST(TradeLinkSave, ALinkNamedTwiceInALinkIdListIsRefused) {
  CZVTradeLinkList list;
  CZVTradeLink* a = list.FindOrCreate(1, 2, 101);
  CZVTradeLink* b = list.FindOrCreate(1, 3, 101);
  struct Case {
    std::vector<int> ids;
    int result;
  };
  const Case cases[] = {
      {{0, 1, 0}, -1},
      {{1, -1, 1}, -1},
      {{-1, 1, -1, 0, -1}, 0},  // empty slots may repeat
      {{7, 7, 0}, 0},           // so may ids naming no link: they read as empty slots
  };
  for (const Case& c : cases) {
    CZVChunkNode node(4 + 4 + 4 * int(c.ids.size()));
    int cursor = 0;
    node.WriteInt(&cursor, 10000);
    WriteIntVectorToNode(&cursor, &node, c.ids);
    CZVLinkVector read{b, a};
    EXPECT_EQ(CZVTradeLinkList::LoadLinkIds(&node, &read, list), c.result) << c.ids.size();
    if (c.result != 0) {
      EXPECT_EQ(read, (CZVLinkVector{b, a}));
    }
  }
}

}  // namespace
