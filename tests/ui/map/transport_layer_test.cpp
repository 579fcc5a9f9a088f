#include "game/ui/map/transport_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>
#include "tests/ui/map_fixture.h"

namespace {

using ui_test::kCanal;
using ui_test::kFixedRoad;
using ui_test::kRoad;

// The game's three kinds: roads and the fixed road connect by bit 1, canals by bit 2; the
// crossings carry bits 3, so both roads and canals join them. Connection picture v of a
// kind lies at (32 v, y) with y 0 for roads, 32 for the fixed road, 64 for canals.
CZVTransportLayer MakeLayer(int width, int height) {
  CZVTransportLayer layer;
  for (int v = 0; v < 16; ++v) {
    layer.AddPicture(kRoad, 1, v, 32 * v, 0);
    layer.AddPicture(kFixedRoad, 1, v, 32 * v, 32);
    layer.AddPicture(kCanal, 2, v, 32 * v, 64);
  }
  layer.AddPicture(kFixedRoad, 1, 121, 512, 32);
  for (int v = 101; v <= 104; ++v) layer.AddPicture(kCanal, 2, v, 512 + 32 * (v - 101), 64);
  layer.AddPicture(kCanal, 3, 121, 640, 64);
  layer.AddPicture(kCanal, 3, 122, 672, 64);
  layer.Resize(width, height);
  return layer;
}

// A map from text: 'r' road, 'f' fixed road, 'c' canal, '.' nothing.
CZVTransportLayer TransportFrom(const std::vector<std::string>& rows) {
  CZVTransportLayer layer = MakeLayer(int(rows[0].size()), int(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      const char k = rows[r][c];
      if (k != '.') layer.SetTransport(int(c), int(r), k == 'r' ? kRoad : k == 'f' ? kFixedRoad : kCanal, false);
    }
  }
  return layer;
}

int Variant(const CZVTransportLayer& layer, int column, int row) {
  const CZVTransportPicture* picture = layer.GetPicture(column, row);
  return picture ? picture->variant : -1;
}

}  // namespace

TEST(TransportLayer, TheConnectionPictureFollowsTheConnectedNeighbours) {
  struct Case {
    std::vector<std::string> map;
    int mask;  // of the centre cell
  } cases[] = {
      {{"...", ".r.", "..."}, 0},  {{"...", "rrr", "..."}, 5}, {{".r.", "rrr", ".r."}, 15}, {{".r.", ".r.", ".r."}, 10},
      {{".r.", "rr.", "..."}, 3},  {{"...", ".r.", ".r."}, 8}, {{"...", ".rr", "..."}, 4},  {{".r.", ".rr", ".r."}, 14},
      {{"rrr", "r.r", "rrr"}, -1}, {{"...", "frr", "..."}, 5},  // the fixed road shares the road's bits
  };
  for (const Case& k : cases) {
    const CZVTransportLayer layer = TransportFrom(k.map);
    EXPECT_EQ(Variant(layer, 1, 1), k.mask) << k.map[0] << "/" << k.map[1] << "/" << k.map[2];
    if (k.mask >= 0) {
      EXPECT_EQ(layer.GetPicture(1, 1)->x, 32 * k.mask);
    }
  }
}

TEST(TransportLayer, KindsWhoseBitsDoNotMeetDoNotConnect) {
  const CZVTransportLayer layer = TransportFrom({"rcr", ".c."});
  EXPECT_EQ(Variant(layer, 1, 0), 8) << "the canal joins only the canal below";
  EXPECT_EQ(Variant(layer, 0, 0), 0);
  EXPECT_EQ(Variant(layer, 2, 0), 0);
  EXPECT_EQ(layer.GetConnectBits(1, 0), 2);
  EXPECT_EQ(layer.GetConnectBits(1, 1), 2);
  EXPECT_EQ(layer.GetConnectBits(0, 1), 0) << "no transport";
}

TEST(TransportLayer, ClearingACellRefreshesItsNeighbours) {
  CZVTransportLayer layer = TransportFrom({".r.", "rrr", ".r."});
  ASSERT_EQ(layer.SetTransport(1, 1, -1, false), 0);
  EXPECT_EQ(layer.GetKind(1, 1), -1);
  EXPECT_EQ(layer.GetPicture(1, 1), nullptr);
  EXPECT_EQ(Variant(layer, 0, 1), 0) << "lost its right bit";
  EXPECT_EQ(Variant(layer, 1, 0), 0) << "lost its lower bit";
  EXPECT_EQ(Variant(layer, 2, 1), 0);
  EXPECT_EQ(Variant(layer, 1, 2), 0);
  // And putting it back joins all four again.
  layer.SetTransport(1, 1, kRoad, false);
  EXPECT_EQ(Variant(layer, 0, 1), 4);
  EXPECT_EQ(Variant(layer, 1, 2), 2);
}

TEST(TransportLayer, ConnectionPicturesTakeTheFirstOnesBitsAndSpecialPicturesKeepTheirOwn) {
  CZVTransportPictures list(kCanal);
  EXPECT_EQ(list.GetDefaultConnectBits(), -1);
  list.Add(0, 0, 7, 200);  // a special picture first: no default yet
  EXPECT_EQ(list.GetDefaultConnectBits(), -1);
  list.Add(0, 0, 2, 0);
  list.Add(32, 0, 9, 1);
  list.Add(64, 0, 5, 121);
  EXPECT_EQ(list.GetDefaultConnectBits(), 2);
  EXPECT_EQ(list.FindVariant(1)->connectBits, 2) << "later connection bits are ignored";
  EXPECT_EQ(list.FindVariant(121)->connectBits, 5);
  EXPECT_EQ(list.FindVariant(200)->connectBits, 7);
  EXPECT_EQ(list.FindVariant(1)->slot, 2);
  EXPECT_EQ(list.FindVariant(3), nullptr);
  list.Reset();
  EXPECT_EQ(list.GetDefaultConnectBits(), -1);
  EXPECT_EQ(list.FindVariant(0), nullptr);
  EXPECT_EQ(list.FreeSlot(), 0);
}

TEST(TransportLayer, AFixedVariantOverridesTheConnectionPictureAndCarriesItsOwnBits) {
  // A canal cell between roads above and below: as a plain canal the roads do not join it.
  CZVTransportLayer layer = TransportFrom({".r.", "ccc", ".r."});
  EXPECT_EQ(Variant(layer, 1, 0), 0);
  ASSERT_EQ(layer.SetTransportVariant(1, 1, kCanal, 121), 0);
  EXPECT_EQ(Variant(layer, 1, 1), 121);
  EXPECT_EQ(layer.GetPicture(1, 1)->x, 640);
  EXPECT_EQ(layer.GetConnectBits(1, 1), 3);
  EXPECT_EQ(Variant(layer, 1, 0), 8) << "the road above now joins the crossing";
  EXPECT_EQ(Variant(layer, 1, 2), 2);
  EXPECT_EQ(Variant(layer, 0, 1), 4) << "the canals still do";
  // Setting the kind again keeps the fixed variant, which is still drawn.
  layer.SetTransport(1, 1, kCanal, false);
  EXPECT_EQ(Variant(layer, 1, 1), 121);
  EXPECT_EQ(layer.GetConnectionSlot(1, 1), layer.GetList(layer.FindKind(kCanal))->FindVariant(5)->slot);
  // Removing the transport removes the fixed variant too.
  layer.SetTransport(1, 1, -1, false);
  EXPECT_EQ(layer.GetFixedKind(1, 1), -1);
  EXPECT_EQ(layer.GetPicture(1, 1), nullptr);
}

TEST(TransportLayer, ClearingAFixedVariantRefreshesTheNeighboursItJoined) {
  CZVTransportLayer layer = TransportFrom({".r.", "ccc", ".r."});
  layer.SetTransportVariant(1, 1, kCanal, 121);
  ASSERT_EQ(Variant(layer, 1, 0), 8);
  EXPECT_EQ(layer.ClearTransportVariant(1, 1), 0);
  EXPECT_EQ(Variant(layer, 1, 1), 5);
  EXPECT_EQ(Variant(layer, 1, 0), 0) << "the road above no longer joins a plain canal";
  EXPECT_EQ(Variant(layer, 1, 2), 0);

  // A variant the kind lacks clears the fixed variant the same way.
  layer.SetTransportVariant(1, 1, kCanal, 121);
  EXPECT_EQ(layer.SetTransportVariant(1, 1, kCanal, 150), -1);
  EXPECT_EQ(layer.GetFixedKind(1, 1), -1);
  EXPECT_EQ(Variant(layer, 1, 0), 0);
  layer.SetTransportVariant(1, 1, kCanal, 121);
  EXPECT_EQ(layer.SetTransportVariant(1, 1, 299, 121), -1) << "a kind without pictures";
  EXPECT_EQ(Variant(layer, 1, 1), 5);
  EXPECT_EQ(layer.ClearTransportVariant(3, 1), -1);
}

TEST(TransportLayer, KindsWithoutConnectionPicturesAndCellsOffTheMapAreRefused) {
  CZVTransportLayer layer = MakeLayer(2, 1);
  layer.AddPicture(300, 4, 121, 0, 0);  // only a special picture
  layer.SetTransport(0, 0, kRoad, false);
  EXPECT_EQ(layer.SetTransport(0, 0, 300, false), -1);
  EXPECT_EQ(layer.SetTransport(0, 0, 299, false), -1);
  EXPECT_EQ(layer.GetKind(0, 0), kRoad) << "the cell is left as it was";
  EXPECT_EQ(layer.SetTransport(-1, 0, kRoad, false), -1);
  EXPECT_EQ(layer.SetTransport(2, 0, kRoad, false), -1);
  EXPECT_EQ(layer.SetTransport(1, 0, -1, true), -1) << "refreshing an empty cell";
  EXPECT_EQ(layer.GetKind(0, 5), -1);
  EXPECT_EQ(layer.GetPicture(7, 0), nullptr);
  layer.DestroyKinds();
  EXPECT_EQ(layer.GetWidth(), 0);
  EXPECT_EQ(layer.FindKind(kRoad), -1);
}

// A kind with very many pictures, each variant twice (the first of the two is the one
// found): adding them and finding each costs time in proportion to their number, as the
// map view adds every picture row of a kind and looks a picture up for every cell. Ten
// kinds of 10,000 pictures against one of 100,000, the least of a few rounds by clock()
// (the process's CPU time, which a busy machine's other work lengthens far less than the
// wall clock's; under Windows the wall clock's): alike when linear, ten times as long when
// quadratic, and the bound lies loosely between.
TEST(TransportLayer, ManyPicturesOfOneKindAreAddedAndFoundInTimeLinearInTheirNumber) {
  auto addAndFind = [](int count) {
    CZVTransportPictures list(kRoad);
    for (int i = 0; i < count; ++i) list.Add(i, 0, 1, 16 + i / 2);
    int found = 0;
    for (int v = 16; v < 16 + count / 2; ++v) {
      const CZVTransportPicture* picture = list.FindVariant(v);
      found += picture && picture->x == 2 * (v - 16) && picture->slot == picture->x;
    }
    return found;
  };
  EXPECT_EQ(addAndFind(1000), 500);
  auto cpuSeconds = [](auto call) {
    const std::clock_t start = std::clock();
    call();
    return double(std::clock() - start) / CLOCKS_PER_SEC;
  };
  double smallTime = 1e9, largeTime = 1e9;
  for (int round = 0; round < 3; ++round) {
    smallTime = std::min(smallTime, cpuSeconds([&] {
                           for (int i = 0; i < 10; ++i) EXPECT_EQ(addAndFind(10000), 5000);
                         }));
    largeTime = std::min(largeTime, cpuSeconds([&] { EXPECT_EQ(addAndFind(100000), 50000); }));
    if (largeTime < 4 * smallTime) break;
  }
  EXPECT_LT(largeTime, 4 * smallTime) << "10 x 10,000 pictures: " << smallTime << " s; 100,000: " << largeTime << " s";
}
