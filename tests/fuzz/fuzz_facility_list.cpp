// The facility list's save-tree reader: any tree is offered to the list; a tree it
// accepts must save back to the same bytes once more, and the economy it restored must
// run, re-link and shrink without failing.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "game/model/base/day_counter.h"
#include "game/model/base/model_messages.h"
#include "game/model/economy/facility_list.h"
#include "game/model/files/chunk_node.h"
#include "game/model/tables/type_ids.h"
#include "tests/fuzz/chunk_bytes.h"
#include "tests/model/economy/economy_registries.h"

namespace {

void Quiet(const char*) {}

// Goods with a market percent of 150 and a transport factor of 0.5.
struct FuzzRegistries : EconomyRegistries {
  void AddFuzzGoods(int id, int output, int cost, int price, int inputA, int inputB, int flags) {
    CZVGoodsType* g = AddGoods(id, output, cost, price, inputA, inputB, flags);
    g->marketPercent = 150;
    g->transportFactor = 0.5;
  }

  FuzzRegistries() {
    AddFuzzGoods(101, 14, 1, 5, -1, -1, kGoodsFlagDemandA);
    AddFuzzGoods(102, 9, 2, 4, -1, -1, kGoodsFlagDemandB);
    AddFuzzGoods(111, 6, 3, 30, 101, -1, kGoodsFlagDemandB);
    AddFuzzGoods(303, 2, 9, 80, 101, 102, kGoodsFlagWeapon);
    AddFuzzGoods(402, 8, 1, 12, 101, 102, kGoodsFlagFixedDemand);
    AddType(401, kFacilityFlagPrimary, 60, 1, {101, 102});
    AddType(501, kFacilityFlagSecondary, 40, 2, {111, 303, 402});
    AddType(202, kFacilityFlagMarketA, 30, 3, {101, 102, 111, 402});
    AddType(211, kFacilityFlagMarketB, 30, 3, {111, 303});
    AddType(601, kFacilityFlagWarehouse, 50, 4, {101, 111, 303});
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetModelMessageHandler(Quiet);
  static FuzzRegistries reg;
  *GetDayCounter() = 5;

  CZVChunkNode tree;
  if (tree.Read(data, size) != 0) return 0;
  CZVFacilityList list;
  list.Bind(&reg.goods, &reg.types);
  if (list.LoadFromNode(&tree) != 0) return 0;

  const std::vector<uint8_t> first = ChunkBytes(*list.SaveToNode());
  CZVChunkNode reread;
  if (reread.Read(first.data(), first.size()) != 0) std::abort();
  CZVFacilityList again;
  again.Bind(&reg.goods, &reg.types);
  if (again.LoadFromNode(&reread) != 0) std::abort();
  if (ChunkBytes(*again.SaveToNode()) != first) std::abort();

  // Whatever was restored keeps working: days pass, links come and go, facilities go.
  for (int day = 5; day < 9; ++day) {
    *GetDayCounter() = day;
    list.SetMarketDemand(0, 0, 20, 100, day % 3 - 1);
    list.RunDay();
    list.SumTodaySales();
    list.SumTodayPurchases();
    list.EndDay();
    const int n = list.GetSlotCount();
    for (int id = 0; id < n; ++id) {
      CZVFacility* f = list.GetAt(id);
      if (!f) continue;
      for (int p = -1; p <= f->GetLinkCount(); ++p) f->GetLinkAt(p);
      f->GetSurplus();
      f->GetStockValue();
      f->GetUnitPrice();
      list.CreateLink(id, (id + day) % n, f->GetOutputGoods(), float(day));
    }
  }
  for (int id = 0; id < list.GetTradeLinks().GetSlotCount(); id += 2) list.DeleteLink(id);
  for (int id = 0; id < list.GetSlotCount(); id += 2) list.Remove(id);
  list.RunDay();
  list.SaveToNode();
  return 0;
}
