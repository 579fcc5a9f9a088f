// The map view's region images (map_layer_cache.h) over a fake raster: a frame from the
// images shows what the frame drawn cell by cell shows, on every pixel, and the images
// follow the map (a road built, a facility removed), the zoom, the scroll and a lost device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/tables/settings.h"
#include "game/model/tables/type_ids.h"
#include "game/ui/map/map_view.h"
#include "game/ui/map/minimap_image.h"
#include "tests/ui/map/map_raster_fake.h"
#include "tests/ui/map_fixture.h"
#include "tests/ui/stress_map.h"

using namespace ui_test;

namespace {

const int kScreenWidth = 1024, kScreenHeight = 768;

struct GameScreen : CZVMapViewHost {
  bool IsTitleMode() const override { return false; }
  bool IsTitleTickerRunning() const override { return false; }
};

class MapLayerCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    BindFakeRaster(kScreenWidth, kScreenHeight);
    LoadDefaultData(session_);
    ASSERT_EQ(view_.Create(session_.GetSettings().GetFiles(), &minimap_, nullptr, &screen_, nullptr, &session_), 0);
  }
  void Start(const CZVMapFile& map) {
    ASSERT_EQ(session_.GetModel().NewGame(map), 0);
    view_.ResizeLayers(map.GetWidth(), map.GetHeight());
    minimap_.ResizeSoftImage(map.GetWidth(), map.GetHeight());
    ASSERT_EQ(view_.Rebuild(), 0);
  }
  // A 60 x 50 map of plain with a road, a lake and a colony: several regions each way.
  void StartSmall() {
    CZVMapFile map = MakeMap(60, 50, 101, {{20, 20, 1, 100, "a"}});
    for (int c = 0; c < 60; ++c) map.TransportGrid()[size_t(c + 10 * 60)] = kRoadTransportId;
    for (int r = 30; r < 40; ++r)
      for (int c = 5; c < 25; ++c) map.TerrainGrid()[size_t(c + r * 60)] = 106;
    Start(map);
  }
  void ViewAt(int zoom, int column, int row) {
    while (view_.GetZoom() < zoom) view_.Zoom(1, 0, 0);
    while (view_.GetZoom() > zoom) view_.Zoom(-1, 0, 0);
    view_.Scroll(column - view_.GetScrollColumn(), row - view_.GetScrollRow(), true);
  }
  // The screen after a frame, from the region images or drawn cell by cell.
  std::vector<uint64_t> Frame(bool cached) {
    view_.SetLayerCacheEnabled(cached);
    g_UILibrary.ClearRenderScreen(nullptr);
    view_.Draw();
    EXPECT_EQ(Raster().current, FakeRaster::kScreen) << "the frame's render screen is put back";
    return ScreenValues();
  }
  // A frame from the images must equal the frame drawn directly; the cache is left on.
  void ExpectSameFrame(const std::string& what) {
    const std::vector<uint64_t> direct = Frame(false);
    const std::vector<uint64_t> cached = Frame(true);
    int differing = 0;
    for (size_t i = 0; i < direct.size(); ++i) differing += direct[i] != cached[i];
    EXPECT_EQ(differing, 0) << what;
  }
  // The part draws a frame issues onto the screen itself.
  int ScreenPartDraws() {
    ClearCalls();
    g_UILibrary.ClearRenderScreen(nullptr);
    view_.Draw();
    int screen = FakeRaster::kScreen, draws = 0;
    for (const Call& call : Fake().calls) {
      if (call.name == "SetRenderScreen") screen = call.args[0];
      draws += call.name == "DrawImagePartStretched" && screen == FakeRaster::kScreen;
    }
    return draws;
  }
  int RegionDraws() const { return view_.GetLayerCache().GetRegionDraws(); }
  // The regions that hold the cells in view.
  int RegionsInView() const {
    const int span = view_.GetLayerCache().GetRegionCells();
    const int tw = ZoomTileWidth[view_.GetZoom()], th = ZoomTileHeight[view_.GetZoom()];
    const int w = session_.GetModel().GetTileMap().GetWidth(), h = session_.GetModel().GetTileMap().GetHeight();
    const int c0 = std::max(view_.GetScrollColumn(), 0), r0 = std::max(view_.GetScrollRow(), 0);
    const int c1 = std::min(view_.GetScrollColumn() + kScreenWidth / tw, w - 1);
    const int r1 = std::min(view_.GetScrollRow() + kScreenHeight / th, h - 1);
    return (c1 / span - c0 / span + 1) * (r1 / span - r0 / span + 1);
  }
  uint64_t PixelAtCell(const std::vector<uint64_t>& screen, int column, int row) const {
    const int tw = ZoomTileWidth[view_.GetZoom()], th = ZoomTileHeight[view_.GetZoom()];
    const int x = (column - view_.GetScrollColumn()) * tw + tw / 2, y = (row - view_.GetScrollRow()) * th + th / 2;
    return screen[size_t(x + y * kScreenWidth)];
  }

  CZVGameSession session_;
  GameScreen screen_;
  CZVMiniMapImage minimap_;
  CZVMapView view_;
};

}  // namespace

TEST_F(MapLayerCacheTest, TheStressMapFromRegionImagesMatchesTheCellsOnEveryPixelAtEveryZoom) {
  CZVMapFile map;
  ASSERT_TRUE(MakeStressMap(&map));
  Start(map);
  AddStressFarms(session_.GetModel());
  ASSERT_EQ(view_.Rebuild(), 0);
  AddStressOverlay(view_);
  view_.SetHover(kStressSize / 2, kStressSize / 2, 1);
  for (int zoom = 0; zoom <= CZVMapView::kMaxZoom; ++zoom) {
    // The middle, a corner beyond the map's edge, and the far corner: regions cut by the
    // screen and by the map.
    for (const auto& at : {std::pair<int, int>{100, 100}, {-5, -5}, {200, 220}}) {
      ViewAt(zoom, at.first, at.second);
      ExpectSameFrame("zoom " + std::to_string(zoom) + " at " + std::to_string(view_.GetScrollColumn()) + "," +
                      std::to_string(view_.GetScrollRow()));
    }
  }
  // At the smallest tiles the screen gets the pictograms and the hover mark as part draws,
  // not the thousands of quarters, roads and buildings.
  ViewAt(3, 60, 60);
  Frame(true);
  std::vector<CZVMapDraw> all;
  view_.BuildDrawList(all, CZVMapView::kLayerByLayer);
  const int onScreen = ScreenPartDraws();
  EXPECT_LT(onScreen * 5, int(all.size())) << onScreen << " of " << all.size();
  EXPECT_GT(onScreen, 200) << "the pictograms stay per frame";
}

TEST_F(MapLayerCacheTest, AFrameWithNothingChangedDrawsNoRegionAgain) {
  StartSmall();
  ViewAt(1, 0, 0);
  Frame(true);
  EXPECT_EQ(RegionDraws(), RegionsInView());
  const int images = view_.GetLayerCache().GetImageCount();
  EXPECT_EQ(images, RegionsInView());
  const int before = RegionDraws();
  view_.SetOverlayCell(3, 3, 1);
  view_.SetHover(4, 4, 2);
  ExpectSameFrame("pictograms change without the regions");
  EXPECT_EQ(RegionDraws(), before);
  EXPECT_EQ(view_.GetLayerCache().GetImageCount(), images);
}

TEST_F(MapLayerCacheTest, ABuiltRoadAppearsAndOnlyItsRegionsAreDrawnAgain) {
  StartSmall();
  ViewAt(0, 0, 4);  // rows 4-15 of the first regions (16 cells a side at 64-point tiles)
  const std::vector<uint64_t> before = Frame(true);
  const int draws = RegionDraws();
  // A road south from the east-west road: its cells and the road cell it joins (a new
  // connection picture) all lie in the first region.
  for (int r = 11; r < 14; ++r) ASSERT_EQ(session_.GetModel().GetTileMap().SetTransport(kRoadTransportId, 3, r), 0);
  ASSERT_EQ(view_.Rebuild(), 0);
  const std::vector<uint64_t> after = Frame(true);
  EXPECT_EQ(RegionDraws(), draws + 1);
  EXPECT_NE(PixelAtCell(before, 3, 12), PixelAtCell(after, 3, 12)) << "the road shows";
  EXPECT_NE(PixelAtCell(before, 3, 10), PixelAtCell(after, 3, 10)) << "the old road joins it";
  ExpectSameFrame("after the road");
  // A road across a region's border draws both regions again.
  const int drawsThen = RegionDraws();
  for (int c = 14; c < 18; ++c) ASSERT_EQ(session_.GetModel().GetTileMap().SetTransport(kRoadTransportId, c, 5), 0);
  ASSERT_EQ(view_.Rebuild(), 0);
  Frame(true);
  EXPECT_EQ(RegionDraws(), drawsThen + 2);
  ExpectSameFrame("after the road across the border");
}

TEST_F(MapLayerCacheTest, ARemovedFacilityDisappears) {
  StartSmall();
  ASSERT_EQ(session_.GetModel().GetTileMap().SetBuilding(kFarmFacilityTypeId, 40, 20), 0);
  ASSERT_EQ(view_.Rebuild(), 0);
  ViewAt(1, 30, 10);
  const std::vector<uint64_t> farm = Frame(true);
  ASSERT_EQ(session_.GetModel().GetTileMap().SetBuilding(-1, 40, 20), 0);
  ASSERT_EQ(view_.Rebuild(), 0);
  const std::vector<uint64_t> gone = Frame(true);
  EXPECT_NE(PixelAtCell(farm, 40, 20), PixelAtCell(gone, 40, 20));
  EXPECT_EQ(PixelAtCell(gone, 40, 20), PixelAtCell(gone, 41, 21)) << "plain again, as its neighbour";
  ExpectSameFrame("after the removal");
}

TEST_F(MapLayerCacheTest, ScrollingDrawsOnlyTheRegionsComingIntoViewAndZoomDrawsAllAtTheNewSize) {
  CZVMapFile map;
  ASSERT_TRUE(MakeStressMap(&map));
  Start(map);
  ViewAt(2, 20, 20);
  Frame(true);
  const int first = RegionDraws();
  EXPECT_EQ(first, RegionsInView());
  // A region's side on: one column of regions more comes into view, the rest are kept.
  const int span = view_.GetLayerCache().GetRegionCells();
  view_.Scroll(span, 0, true);
  Frame(true);
  const int top = std::max(view_.GetScrollRow(), 0) / span;
  const int bottom = std::min(view_.GetScrollRow() + kScreenHeight / ZoomTileHeight[2], kStressSize - 1) / span;
  EXPECT_EQ(RegionDraws(), first + (bottom - top + 1));
  ExpectSameFrame("after the scroll");
  // A zoom step makes every region again at the new tile size.
  const int beforeZoom = RegionDraws();
  ClearCalls();
  view_.Zoom(1, 512, 384);
  Frame(true);
  EXPECT_EQ(RegionDraws(), beforeZoom + RegionsInView());
  const std::vector<Call> made = CallsNamed("CreateBlankImage");
  ASSERT_FALSE(made.empty());
  // Regions of about the same points at every zoom: 32 cells of 16 points here.
  const int cells = view_.GetLayerCache().GetRegionCells();
  EXPECT_EQ(cells, CZVMapLayerCache::kRegionPoints / ZoomTileWidth[3]);
  EXPECT_EQ(made[0].args, (std::vector<int>{cells * ZoomTileWidth[3], cells * ZoomTileHeight[3], 0}));
  EXPECT_EQ(view_.GetLayerCache().GetImageCount(), RegionsInView()) << "the old size's images are let go";
  ExpectSameFrame("after the zoom");
}

TEST_F(MapLayerCacheTest, ImagesFarFromTheViewAreLetGo) {
  CZVMapFile map;
  ASSERT_TRUE(MakeStressMap(&map));
  Start(map);
  ViewAt(0, 0, 0);
  Frame(true);
  // Across the map at the largest tiles: never more than twice the view's regions held.
  for (int step = 0; step < 12; ++step) {
    view_.Scroll(16, 16, true);
    Frame(true);
    EXPECT_LE(view_.GetLayerCache().GetImageCount(), 2 * RegionsInView()) << step;
  }
  EXPECT_EQ(int(Raster().surfaces.size()) - 1, view_.GetLayerCache().GetImageCount()) << "deleted, not dropped";
}

TEST_F(MapLayerCacheTest, ALostDeviceRefillsTheRegionImagesThroughTheRestoreCallback) {
  StartSmall();
  ViewAt(1, 0, 0);
  Frame(true);
  const int draws = RegionDraws();
  ASSERT_NE(Raster().restoreCallback, nullptr) << "the view hands the library its restore";
  LoseDevice();
  EXPECT_EQ(Raster().reloads, 1) << "the images from files are loaded again";
  Frame(true);
  EXPECT_EQ(RegionDraws(), draws + RegionsInView());
  ExpectSameFrame("after the lost device");
}

TEST_F(MapLayerCacheTest, WithoutRenderTargetsEveryCellIsDrawnAsBefore) {
  Raster().refuseBlank = true;
  StartSmall();
  ViewAt(2, 0, 0);
  std::vector<CZVMapDraw> all;
  view_.BuildDrawList(all, CZVMapView::kLayerByLayer);
  EXPECT_EQ(ScreenPartDraws(), int(all.size()));
  ExpectSameFrame("without render targets");
  EXPECT_EQ(view_.GetLayerCache().GetImageCount(), 0);
}

// Each region copied is a change of the device's texture, dear under Wine: at the smallest
// tiles a whole screen of the stress map takes a few copies, not one for every 16 cells.
TEST_F(MapLayerCacheTest, TheSmallestTilesFillTheScreenWithAFewLargeRegions) {
  CZVMapFile map;
  ASSERT_TRUE(MakeStressMap(&map));
  Start(map);
  ViewAt(3, 40, 40);
  Frame(true);
  ClearCalls();
  Frame(true);
  const int copies = int(CallsNamed("DrawImage").size());
  EXPECT_GT(copies, 0);
  // A screen of 1024 x 768 points in regions of at least 512 points: at most 3 x 3.
  EXPECT_LE(copies, 9);
  EXPECT_EQ(copies, RegionsInView());
  ExpectSameFrame("at the smallest tiles");
}
