#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "game/model/base/model_messages.h"
#include "game/model/files/chunk_node.h"
#include "game/model/tables/type_ids.h"
#include "tests/model/economy/economy_fixture.h"

namespace {

std::vector<uint8_t> Bytes(const CZVChunkNode& node) {
  std::vector<uint8_t> out(size_t(node.GetTotalSize()));
  EXPECT_EQ(node.Write(out.data(), out.size()), 0);
  return out;
}

std::unique_ptr<CZVChunkNode> Clone(const CZVChunkNode& node) {
  std::vector<uint8_t> bytes = Bytes(node);
  auto copy = std::make_unique<CZVChunkNode>();
  EXPECT_EQ(copy->Read(bytes.data(), bytes.size()), 0);
  return copy;
}

// The node with the same data and all children but one.
std::unique_ptr<CZVChunkNode> Without(const CZVChunkNode& node, size_t dropped) {
  auto copy = std::make_unique<CZVChunkNode>(node.GetDataLength());
  std::memcpy(copy->GetData(), node.GetData(), size_t(node.GetDataLength()));
  for (size_t i = 0; i < node.GetChildCount(); ++i)
    if (i != dropped) copy->AddChild(Clone(*node.GetChild(i)));
  return copy;
}

// The node with the same data and children, one of them replaced.
std::unique_ptr<CZVChunkNode> WithChild(const CZVChunkNode& node, size_t index,
                                        std::unique_ptr<CZVChunkNode> replacement) {
  auto copy = std::make_unique<CZVChunkNode>(node.GetDataLength());
  std::memcpy(copy->GetData(), node.GetData(), size_t(node.GetDataLength()));
  for (size_t i = 0; i < node.GetChildCount(); ++i)
    copy->AddChild(i == index ? std::move(replacement) : Clone(*node.GetChild(i)));
  return copy;
}

// A facility's link-id list node naming the ids as they stand.
std::unique_ptr<CZVChunkNode> LinkIdList(const std::vector<int>& ids) {
  auto node = std::make_unique<CZVChunkNode>(4 + 4 + 4 * int(ids.size()));
  int cursor = 0;
  node->WriteInt(&cursor, CZVTradeLinkList::kVersion);
  WriteIntVectorToNode(&cursor, node.get(), ids);
  return node;
}

void PutInt(CZVChunkNode* node, int offset, int32_t value) {
  int cursor = offset;
  ASSERT_EQ(node->WriteInt(&cursor, value), 0);
}

int32_t IntAt(const CZVChunkNode& node, int offset) {
  int32_t v;
  std::memcpy(&v, node.GetData() + offset, 4);
  return v;
}

// The readers' messages of the running test.
std::string g_messages;
void Collect(const char* message) {
  g_messages += message;
  g_messages += "\n";
}

// A game's worth of facilities: a market (0), an empty slot (1), two farms (2, 3), a mill
// (4) and a warehouse (5), linked and run for ten days so that every figure is in use.
class SaveTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    previousHandler = SetModelMessageHandler(Collect);
    g_messages.clear();
    reg.AddGoods(kGrain, 12, 1, 5, -1, -1, kGoodsFlagDemandA);
    reg.AddGoods(kFibre, 9, 1, 3);
    reg.AddGoods(kCake, 6, 2, 30, kGrain, kFibre, kGoodsFlagDemandA);
    reg.AddType(kFarmType, kFacilityFlagPrimary, 60, 1, {kGrain, kFibre});
    reg.AddType(kMillType, kFacilityFlagSecondary, 40, 2, {kCake});
    reg.AddType(kMarketType, kFacilityFlagMarketA, 30, 3, {kGrain, kCake});
    reg.AddType(kStoreType, kFacilityFlagWarehouse, 50, 4, {kGrain, kCake});
    market = Build(kMarketType, -1, 5, 6);
    const int gap = Build(kFarmType);
    grain = Build(kFarmType, kGrain, 1, 2);
    fibre = Build(kFarmType, kFibre, 3, 4);
    mill = Build(kMillType, kCake, 7, 8);
    store = Build(kStoreType, kGrain, 9, 9);
    list.Remove(gap);
    Link(grain, mill, kGrain, 2);
    Link(fibre, mill, kFibre, 1);
    Link(mill, market, kCake, 3);
    Link(grain, store, kGrain, 0);
    Link(store, market, kGrain, 4);
    list.SetMarketDemand(5, 6, 7, 0, 0);
    for (int day = 0; day < 10; ++day) {
      SetDay(day);
      list.RunDay();
      list.EndDay();
    }
    SetDay(10);
    list.RunDay();  // today's slots are filled, the day is not closed
  }

  void TearDown() override { SetModelMessageHandler(previousHandler); }

  // Loading `node` must fail, say why, and leave the list `target` as it was.
  void ExpectRefused(const CZVChunkNode& node, const char* what, const char* reason = "") {
    g_messages.clear();
    CZVFacilityList target;
    target.Bind(&reg.goods, &reg.types);
    target.Insert(kFarmType, 1, 1, 5);
    const std::vector<uint8_t> before = Bytes(*target.SaveToNode());
    EXPECT_EQ(target.LoadFromNode(&node), -1) << what;
    EXPECT_EQ(Bytes(*target.SaveToNode()), before) << what;
    EXPECT_NE(g_messages.find(reason), std::string::npos) << what << ": " << g_messages;
  }

  // A copy of the saved list with one facility node changed.
  std::unique_ptr<CZVChunkNode> WithFacilityNode(int slot, const std::function<void(CZVChunkNode*)>& change,
                                                 int dropChild) {
    auto saved = list.SaveToNode();
    // Children: the link list, then one node per live slot in slot order.
    size_t target = 1;
    for (int s = 0; s < slot; ++s)
      if (list.GetAt(s)) ++target;
    auto copy = std::make_unique<CZVChunkNode>(saved->GetDataLength());
    std::memcpy(copy->GetData(), saved->GetData(), size_t(saved->GetDataLength()));
    for (size_t i = 0; i < saved->GetChildCount(); ++i) {
      auto child = Clone(*saved->GetChild(i));
      if (i == target) {
        change(child.get());
        if (dropChild >= 0) child = Without(*child, size_t(dropChild));
      }
      copy->AddChild(std::move(child));
    }
    return copy;
  }

  ZVModelMessageHandler previousHandler = nullptr;
  int market = -1, grain = -1, fibre = -1, mill = -1, store = -1;
};

TEST_F(SaveTest, TheEconomyIsInUse) {
  EXPECT_GT(Market(market)->GetSoldOf(kCake), 0);
  EXPECT_GT(Market(market)->GetSoldOf(kGrain), 0);
  EXPECT_GT(Secondary(mill)->GetStock() + Secondary(mill)->GetSeries(0).GetHistory()[0], 0);
  EXPECT_GT(Warehouse(store)->GetSeries(CZVFacility::kSeriesQuantity).GetHistory()[0], 0);
  EXPECT_EQ(list.GetAt(1), nullptr);
}

TEST_F(SaveTest, SaveLoadAndSaveAgainIsByteIdentical) {
  auto saved = list.SaveToNode();
  const std::vector<uint8_t> first = Bytes(*saved);
  CZVChunkNode read;
  ASSERT_EQ(read.Read(first.data(), first.size()), 0);
  CZVFacilityList loaded;
  loaded.Bind(&reg.goods, &reg.types);
  ASSERT_EQ(loaded.LoadFromNode(&read), 0);
  EXPECT_EQ(Bytes(*loaded.SaveToNode()), first);
  // Every class on its own as well.
  for (int id : {market, grain, mill, store}) {
    ASSERT_NE(loaded.GetAt(id), nullptr);
    EXPECT_EQ(Bytes(*loaded.GetAt(id)->SaveToNode()), Bytes(*list.GetAt(id)->SaveToNode()))
        << "sector " << list.GetAt(id)->GetSector();
  }
  EXPECT_EQ(loaded.GetAt(1), nullptr);
  // The loaded facilities point at the loaded links, not at the old ones.
  const CZVTradeLink* input = static_cast<const CZVSecondarySectorFacility*>(loaded.GetAt(mill))->GetInputALink();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input, loaded.GetTradeLinks().GetAt(input->id));
  EXPECT_NE(input, list.GetTradeLinks().GetAt(input->id));

  // And the loaded economy goes on exactly like the original.
  for (int day = 10; day < 13; ++day) {
    list.EndDay();
    loaded.EndDay();
    SetDay(day + 1);
    list.RunDay();
    loaded.RunDay();
  }
  EXPECT_EQ(Bytes(*loaded.SaveToNode()), Bytes(*list.SaveToNode()));
}

TEST_F(SaveTest, NodeLayoutsOfTheFourClasses) {
  struct Case {
    int id;
    int dataLength;
    size_t children;
  };
  const CZVTertiarySectorFacility* m = Market(market);
  const int marketLength = 72 + 4 * 7 * int(m->GetGoodsList().size());
  for (const Case& c : {Case{grain, 56, 8}, Case{mill, 80, 8}, Case{market, marketLength, 8}, Case{store, 44, 9}}) {
    auto node = list.GetAt(c.id)->SaveToNode();
    EXPECT_EQ(node->GetDataLength(), c.dataLength) << c.id;
    EXPECT_EQ(node->GetChildCount(), c.children) << c.id;
    EXPECT_EQ(IntAt(*node, 0), 10000) << c.id;
  }
  auto farm = list.GetAt(grain)->SaveToNode();
  EXPECT_EQ(IntAt(*farm, 4), kFarmType);
  EXPECT_EQ(IntAt(*farm, 8), kGrain);
  EXPECT_EQ(IntAt(*farm, 12), grain);
  EXPECT_EQ(IntAt(*farm, 16), 1);
  EXPECT_EQ(IntAt(*farm, 20), 2);
  EXPECT_EQ(IntAt(*farm, 28), Primary(grain)->GetStock());
  EXPECT_EQ(IntAt(*farm, 48), 100);
  EXPECT_EQ(IntAt(*farm, 52), 5);
  auto mil = list.GetAt(mill)->SaveToNode();
  EXPECT_EQ(IntAt(*mil, 72), Secondary(mill)->GetInputALink()->id);
  EXPECT_EQ(IntAt(*mil, 76), Secondary(mill)->GetInputBLink()->id);
  auto mk = list.GetAt(market)->SaveToNode();
  EXPECT_EQ(IntAt(*mk, 8), market);
  EXPECT_EQ(IntAt(*mk, 40), 2);  // goods ids: count, then the ids
  EXPECT_EQ(IntAt(*mk, 44), kGrain);
  EXPECT_EQ(IntAt(*mk, 48), kCake);
  EXPECT_EQ(IntAt(*mk, marketLength - 4), 0);
  auto st = list.GetAt(store)->SaveToNode();
  EXPECT_EQ(IntAt(*st, 8), kGrain);
  EXPECT_EQ(IntAt(*st, 40), 50);

  auto root = list.SaveToNode();
  EXPECT_EQ(IntAt(*root, 0), 10001);
  EXPECT_EQ(IntAt(*root, 4), 1);
  EXPECT_EQ(IntAt(*root, 12), 6);
  const int sectors[] = {2, -1, 0, 0, 1, 3};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(IntAt(*root, 16 + 4 * i), sectors[i]) << i;
  EXPECT_EQ(root->GetChildCount(), 6u);
}

TEST_F(SaveTest, SectorsZeroGapThreeLoadAPrimaryAnEmptySlotAndAWarehouse) {
  CZVChunkNode node(4 + 4 + 4 + 4 + 12);
  int cursor = 0;
  node.WriteInt(&cursor, 10001);
  node.WriteInt(&cursor, 4);
  node.WriteInt(&cursor, 2);
  WriteIntVectorToNode(&cursor, &node, {0, -1, 3});
  CZVTradeLinkList noLinks;
  node.AddChild(noLinks.SaveAll());
  // The grain farm moved to slot 0, without its links (there are none in this list).
  auto farm = list.GetAt(grain)->SaveToNode();
  auto farmNode = std::make_unique<CZVChunkNode>(farm->GetDataLength());
  std::memcpy(farmNode->GetData(), farm->GetData(), size_t(farm->GetDataLength()));
  PutInt(farmNode.get(), 12, 0);
  farmNode->AddChild(CZVTradeLinkList::SaveLinkIds({}));
  for (size_t i = 1; i < farm->GetChildCount(); ++i) farmNode->AddChild(Clone(*farm->GetChild(i)));
  node.AddChild(std::move(farmNode));
  // A fresh warehouse of slot 2.
  CZVFacilityList other;
  other.Bind(&reg.goods, &reg.types);
  other.Insert(kFarmType, 0, 0, 0);
  other.Insert(kFarmType, 0, 0, 0);
  other.Insert(kStoreType, 0, 0, 0);
  node.AddChild(other.GetAt(2)->SaveToNode());

  CZVFacilityList loaded;
  loaded.Bind(&reg.goods, &reg.types);
  ASSERT_EQ(loaded.LoadFromNode(&node), 0);
  ASSERT_EQ(loaded.GetSlotCount(), 3);
  EXPECT_EQ(loaded.GetAt(0)->GetSector(), CZVFacility::kPrimary);
  EXPECT_EQ(loaded.GetAt(0)->GetOutputGoods(), kGrain);
  EXPECT_EQ(loaded.GetAt(1), nullptr);
  EXPECT_EQ(loaded.GetAt(2)->GetSector(), CZVFacility::kWarehouse);
  EXPECT_EQ(loaded.GetSealCounter(), 4);
  EXPECT_EQ(loaded.GetMarketFlags(), 2);
  EXPECT_TRUE(loaded.GetAt(0)->CanMeetOrders());
  EXPECT_EQ(loaded.Insert(kStoreType, 0, 0, 0), 1);
}

TEST_F(SaveTest, AnOlderListHasNoSealCounterOrFlags) {
  auto saved = list.SaveToNode();
  const std::vector<int> sectors = {2, -1, 0, 0, 1, 3};
  CZVChunkNode old(4 + 4 + 4 * int(sectors.size()));
  int cursor = 0;
  old.WriteInt(&cursor, 10000);
  WriteIntVectorToNode(&cursor, &old, sectors);
  for (size_t i = 0; i < saved->GetChildCount(); ++i) old.AddChild(Clone(*saved->GetChild(i)));
  CZVFacilityList loaded;
  loaded.Bind(&reg.goods, &reg.types);
  ASSERT_EQ(loaded.LoadFromNode(&old), 0);
  EXPECT_EQ(loaded.GetSealCounter(), 1);
  EXPECT_EQ(loaded.GetMarketFlags(), 0);
  EXPECT_EQ(loaded.GetAt(mill)->GetOutputGoods(), kCake);
}

TEST_F(SaveTest, BadListsAreRefusedWithoutChangingAnything) {
  auto saved = list.SaveToNode();
  struct Case {
    const char* what;
    std::function<void(CZVChunkNode*)> change;
    const char* reason;
  };
  const Case cases[] = {
      {"newer version", [](CZVChunkNode* n) { PutInt(n, 0, 10002); }, "版 10002"},
      {"sector 4", [](CZVChunkNode* n) { PutInt(n, 16 + 4 * 5, 4); }, "種類 4"},
      {"sector -2", [](CZVChunkNode* n) { PutInt(n, 16 + 4 * 1, -2); }, "種類 -2"},
      {"sector count past the data", [](CZVChunkNode* n) { PutInt(n, 12, 7); }, "施設一覧を読めません"},
      {"an empty slot that claims a facility", [](CZVChunkNode* n) { PutInt(n, 16 + 4 * 1, 0); }, "子ノード"},
      {"a facility slot that claims to be empty", [](CZVChunkNode* n) { PutInt(n, 16 + 4 * 5, -1); }, "子ノード"},
      {"a facility of another class", [](CZVChunkNode* n) { PutInt(n, 16 + 4 * 2, 3); }, "施設 2 を読めません"},
      {"seal counter 0", [](CZVChunkNode* n) { PutInt(n, 4, 0); }, "封印の段階 0 "},
      {"seal counter -7", [](CZVChunkNode* n) { PutInt(n, 4, -7); }, "封印の段階 -7 "},
      {"seal counter past its cap", [](CZVChunkNode* n) { PutInt(n, 4, CZVFacilityList::kMaxSealCounter + 1); },
       "封印の段階 31 "},
      {"flag word bit 2", [](CZVChunkNode* n) { PutInt(n, 8, 4); }, "フラグ 0x4 "},
      {"flag word sign bit", [](CZVChunkNode* n) { PutInt(n, 8, INT32_MIN | 1); }, "フラグ 0x80000001 "},
  };
  for (const Case& c : cases) {
    auto copy = Clone(*saved);
    c.change(copy.get());
    ExpectRefused(*copy, c.what, c.reason);
  }

  // A missing and an extra child.
  for (int extra : {-1, 1}) {
    auto copy = std::make_unique<CZVChunkNode>(saved->GetDataLength());
    std::memcpy(copy->GetData(), saved->GetData(), size_t(saved->GetDataLength()));
    const size_t keep = saved->GetChildCount() + (extra < 0 ? -1 : 0);
    for (size_t i = 0; i < keep; ++i) copy->AddChild(Clone(*saved->GetChild(i)));
    if (extra > 0) copy->AddChild(Clone(*saved->GetChild(1)));
    ExpectRefused(*copy, extra < 0 ? "missing child" : "extra child", "子ノード");
  }
}

TEST_F(SaveTest, TheSealCounterAndFlagWordLoadAcrossTheirRange) {
  auto saved = list.SaveToNode();
  struct Case {
    int sealCounter;
    int flags;
  };
  for (const Case& c : {Case{1, 0}, Case{CZVFacilityList::kMaxSealCounter, 3}, Case{2, 1}, Case{17, 2}}) {
    auto copy = Clone(*saved);
    PutInt(copy.get(), 4, c.sealCounter);
    PutInt(copy.get(), 8, c.flags);
    CZVFacilityList loaded;
    loaded.Bind(&reg.goods, &reg.types);
    ASSERT_EQ(loaded.LoadFromNode(copy.get()), 0) << c.sealCounter << " " << c.flags;
    EXPECT_EQ(loaded.GetSealCounter(), c.sealCounter);
    EXPECT_EQ(loaded.GetMarketFlags(), c.flags);
  }
}

TEST_F(SaveTest, BadFacilitiesAreRefused) {
  struct Case {
    const char* what;
    int slot;
    std::function<void(CZVChunkNode*)> change;
    int dropChild;
    const char* reason;
  };
  auto none = [](CZVChunkNode*) {};
  const Case cases[] = {
      {"primary of a newer version", grain, [](CZVChunkNode* n) { PutInt(n, 0, 10001); }, -1, "版 10001"},
      {"unknown facility type", grain, [](CZVChunkNode* n) { PutInt(n, 4, 999); }, -1, "種類 999"},
      {"unknown product", grain, [](CZVChunkNode* n) { PutInt(n, 8, 999); }, -1, "物資 999"},
      {"id other than the slot", grain, [this](CZVChunkNode* n) { PutInt(n, 12, fibre); }, -1, "施設 2 を読めません"},
      {"negative stock", grain, [](CZVChunkNode* n) { PutInt(n, 28, -5); }, -1, "在庫が負"},
      {"missing series", grain, none, 7, "子ノード"},
      {"outgoing link of another supplier", grain,
       [this](CZVChunkNode* n) {
         // The mill's cake link, supplied by the mill, in the farm's outgoing list.
         PutInt(n->GetChild(0), 8, list.GetTradeLinks().Find(mill, market, kCake)->id);
       },
       -1, "出荷先"},
      {"input link of the wrong goods", mill, [](CZVChunkNode* n) { PutInt(n, 72, IntAt(*n, 76)); }, -1, "原料"},
      {"unknown product of a mill", mill, [](CZVChunkNode* n) { PutInt(n, 8, 998); }, -1, "物資 998"},
      {"negative input on hand", mill, [](CZVChunkNode* n) { PutInt(n, 40, -1); }, -1, "在庫が負"},
      {"market vectors of unequal length", market, [](CZVChunkNode* n) { PutInt(n, 40 + 4 + 8, 1); }, -1,
       "揃っていません"},
      {"market goods unknown", market, [](CZVChunkNode* n) { PutInt(n, 44, 997); }, -1, "物資 997"},
      {"market of a newer version", market, [](CZVChunkNode* n) { PutInt(n, 0, 10001); }, -1, "版 10001"},
      {"warehouse goods unknown", store, [](CZVChunkNode* n) { PutInt(n, 8, 996); }, -1, "物資 996"},
      {"warehouse missing its last series", store, none, 8, "子ノード"},
  };
  for (const Case& c : cases) {
    auto node = WithFacilityNode(c.slot, c.change, c.dropChild);
    ExpectRefused(*node, c.what, c.reason);
  }
}

// Links and the facilities holding them must agree, or a link ships to nobody or is
// served twice from one stock.
TEST_F(SaveTest, LinksTheirFacilitiesDoNotHoldAlikeAreRefused) {
  const CZVTradeLinkList& links = list.GetTradeLinks();
  const int grainToMill = links.Find(grain, mill, kGrain)->id;
  const int grainToStore = links.Find(grain, store, kGrain)->id;
  const int millToMarket = links.Find(mill, market, kCake)->id;
  const int storeToMarket = links.Find(store, market, kGrain)->id;
  ASSERT_EQ(Primary(grain)->GetOutgoingLinks().size(), 2u);
  ASSERT_EQ(Primary(grain)->GetOutgoingLinks()[0]->id, grainToMill);
  ASSERT_EQ(Primary(grain)->GetOutgoingLinks()[1]->id, grainToStore);
  ASSERT_EQ(Secondary(mill)->GetInputALink()->id, grainToMill);

  auto saved = list.SaveToNode();
  // Where the nodes are: the link list first, then one node per live slot.
  auto facilityChild = [&](int slot) {
    size_t child = 1;
    for (int s = 0; s < slot; ++s)
      if (list.GetAt(s)) ++child;
    return child;
  };
  auto linkNode = [&](CZVChunkNode* root, int linkId) {
    size_t child = 0;
    for (int s = 0; s < linkId; ++s)
      if (links.GetAt(s)) ++child;
    return root->GetChild(0)->GetChild(child);
  };
  // Replaces link-id list `which` of the facility in `slot`.
  auto setLinkIds = [&](std::unique_ptr<CZVChunkNode>* root, int slot, size_t which, std::vector<int> ids) {
    const size_t child = facilityChild(slot);
    auto facility = WithChild(*(*root)->GetChild(child), which, LinkIdList(ids));
    *root = WithChild(**root, child, std::move(facility));
  };
  constexpr int kSupplier = 8, kBuyer = 12, kOrdered = 20, kShipped = 24;
  constexpr int kMillInputA = 72;
  constexpr size_t kStoreIncoming = 0, kOwnList = 0;

  struct Case {
    const char* what;
    std::function<void(std::unique_ptr<CZVChunkNode>*)> change;
    const char* reason;
  };
  const Case cases[] = {
      {"a link twice in a farm's list",
       [&](std::unique_ptr<CZVChunkNode>* root) {
         setLinkIds(root, grain, kOwnList, {grainToMill, grainToStore, grainToMill});
       },
       "二度あります"},
      {"a link twice in a market's list",
       [&](std::unique_ptr<CZVChunkNode>* root) {
         setLinkIds(root, market, kOwnList, {millToMarket, storeToMarket, -1, storeToMarket});
       },
       "二度あります"},
      {"a link held by its supplier only, with an order",
       [&](std::unique_ptr<CZVChunkNode>* root) {
         setLinkIds(root, store, kStoreIncoming, {-1});
         PutInt(linkNode(root->get(), grainToStore), kOrdered, 5);
       },
       "注文があります"},
      {"a link held by its supplier only, with a shipment",
       [&](std::unique_ptr<CZVChunkNode>* root) {
         setLinkIds(root, store, kStoreIncoming, {-1});
         PutInt(linkNode(root->get(), grainToStore), kOrdered, 0);
         PutInt(linkNode(root->get(), grainToStore), kShipped, 3);
       },
       "注文があります"},
      {"a link held by its buyer only",
       [&](std::unique_ptr<CZVChunkNode>* root) {
         setLinkIds(root, grain, kOwnList, {grainToMill, -1});
       },
       "出荷元の施設 2 が持っていません"},
      {"a link held by no facility",
       [&](std::unique_ptr<CZVChunkNode>* root) {
         setLinkIds(root, grain, kOwnList, {grainToMill, -1});
         setLinkIds(root, store, kStoreIncoming, {-1});
       },
       "出荷元の施設 2 が持っていません"},
      {"a link naming as supplier a facility that does not hold it",
       [&](std::unique_ptr<CZVChunkNode>* root) {
         setLinkIds(root, mill, kOwnList, {-1});
         PutInt(linkNode(root->get(), millToMarket), kSupplier, fibre);
       },
       "出荷元の施設 3 が持っていません"},
      {"a link naming an empty slot as supplier",
       [&](std::unique_ptr<CZVChunkNode>* root) {
         setLinkIds(root, mill, kOwnList, {-1});
         PutInt(linkNode(root->get(), millToMarket), kSupplier, 1);
       },
       "出荷元の施設 1 が持っていません"},
      {"a link naming as buyer a facility that does not hold it, with an order",
       [&](std::unique_ptr<CZVChunkNode>* root) {
         PutInt((*root)->GetChild(facilityChild(mill)), kMillInputA, -1);
         PutInt(linkNode(root->get(), grainToMill), kBuyer, market);
         PutInt(linkNode(root->get(), grainToMill), kOrdered, 4);
       },
       "買い手の施設 0 が持たない"},
  };
  for (const Case& c : cases) {
    auto copy = Clone(*saved);
    c.change(&copy);
    ExpectRefused(*copy, c.what, c.reason);
  }
}

// A buyer may refuse a link; the list keeps it with nothing ordered (and keeps it when
// the buyer goes). Such games must load as they were saved.
TEST_F(SaveTest, ALinkItsBuyerRefusedLoadsAsSaved) {
  const CZVTradeLink* refused = Link(fibre, market, kFibre);  // the market does not deal in fibre
  ASSERT_NE(refused, nullptr);
  const int refusedId = refused->id;
  EXPECT_NE(list.GetAt(fibre)->FindLink(refusedId), nullptr);
  EXPECT_EQ(list.GetAt(market)->FindLink(refusedId), nullptr);
  auto roundTrip = [&](const char* when) {
    const std::vector<uint8_t> first = Bytes(*list.SaveToNode());
    CZVChunkNode read;
    ASSERT_EQ(read.Read(first.data(), first.size()), 0) << when;
    CZVFacilityList loaded;
    loaded.Bind(&reg.goods, &reg.types);
    ASSERT_EQ(loaded.LoadFromNode(&read), 0) << when << ": " << g_messages;
    EXPECT_EQ(Bytes(*loaded.SaveToNode()), first) << when;
  };
  list.EndDay();
  SetDay(11);
  list.RunDay();
  EXPECT_EQ(list.GetTradeLinks().GetAt(refusedId)->shipped, 0);
  roundTrip("the buyer refused it");
  ASSERT_EQ(list.Remove(market), 0);
  roundTrip("the buyer is gone");
  ASSERT_EQ(Build(kStoreType, kCake), market);  // another facility in the buyer's slot
  roundTrip("another facility stands in the buyer's slot");
}

TEST_F(SaveTest, ABadLinkIsRefused) {
  auto saved = list.SaveToNode();
  auto copy = Clone(*saved);
  PutInt(copy->GetChild(0)->GetChild(0), 32, -3);  // transport cost
  ExpectRefused(*Clone(*copy), "negative transport cost", "輸送費が負");
}

}  // namespace
