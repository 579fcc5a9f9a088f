#include "game/ui/map/map_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "game/model/files/ini_file.h"
#include "game/model/files/text_table.h"
#include "game/model/tables/settings.h"
#include "game/model/tables/transaction_code.h"
#include "game/ui/map/army_markers.h"
#include "game/ui/map/map_pictures.h"
#include "game/ui/map/minimap_image.h"
#include "game/ui/toolkit/control_manager.h"
#include "game/ui/toolkit/fitted_text.h"
#include "game/ui/toolkit/message_notify.h"
#include "game/ui/toolkit/resource_manager.h"
#include "tests/ui/map_fake_images.h"
#include "tests/ui/map_fixture.h"
#include "tests/ui/one_line_check.h"

using namespace ui_test;

namespace {

using ui_test::kPlain;
using ui_test::kWater;
const int kUnknown = 999;
using ui_test::kCanal;
using ui_test::kFixedRoad;
using ui_test::kRoad;

struct FrameState : CZVMapViewHost {
  bool title = false;
  bool ticker = false;
  bool IsTitleMode() const override { return title; }
  bool IsTitleTickerRunning() const override { return ticker; }
};

// A map from text, one character a cell: 'p' plain, 'w' water, 'x' a terrain the land
// table lacks; then transport from a second picture: 'r' road, 'f' fixed road, 'c' canal.
CZVMapFile TextMap(const std::vector<std::string>& terrain, const std::vector<std::string>& transport,
                   const std::vector<MapColony>& colonies = {}) {
  const int width = int(terrain[0].size()), height = int(terrain.size());
  CZVMapFile map = MakeMap(width, height, kPlain, colonies);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const size_t i = size_t(c + r * width);
      const char t = terrain[size_t(r)][size_t(c)];
      map.TerrainGrid()[i] = t == 'w' ? kWater : t == 'x' ? kUnknown : kPlain;
      const char k = transport.empty() ? '.' : transport[size_t(r)][size_t(c)];
      map.TransportGrid()[i] = k == 'r' ? kRoad : k == 'f' ? kFixedRoad : k == 'c' ? kCanal : -1;
    }
  }
  return map;
}

std::vector<std::string> Plain(int width, int height) {
  return std::vector<std::string>(size_t(height), std::string(size_t(width), 'p'));
}

class MapViewTest : public testing::Test {
 protected:
  void SetUp() override {
    BindFakeImages();
    LoadDefaultData(session_);
    ASSERT_EQ(resources_.Load(1), 0);
    controls_.Bind(&resources_, &owner_, nullptr);
    for (int id : {1101, 1102, 1103, 1104, 1201, 1202, 2000, 3000, 4000, 6000, 15000})
      ASSERT_GE(controls_.CreateControl("label", id, 0, 0, 400, 20, nullptr), 0);
    ASSERT_EQ(view_.Create(session_.GetSettings().GetFiles(), &minimap_, &markers_, &frame_, &controls_, &session_), 0);
    markers_.Bind(&view_);
  }
  // A new game as the program starts one: the layers and the minimap sized, the view
  // rebuilt, the markers rebuilt.
  void Start(const CZVMapFile& map) {
    ASSERT_EQ(Model().NewGame(map), 0);
    view_.ResizeLayers(map.GetWidth(), map.GetHeight());
    minimap_.ResizeSoftImage(map.GetWidth(), map.GetHeight());
    ASSERT_EQ(view_.Rebuild(), 0);
    markers_.Rebuild(Model());
  }
  CZVGameModel& Model() { return session_.GetModel(); }
  std::string Line(int id) { return controls_.GetControlByID(id)->GetText(); }
  // Zoom index and top-left cell, set directly through the view's own operations.
  void ViewAt(int zoom, int column, int row) {
    while (view_.GetZoom() < zoom) view_.Zoom(1, 0, 0);
    while (view_.GetZoom() > zoom) view_.Zoom(-1, 0, 0);
    view_.Scroll(column - view_.GetScrollColumn(), row - view_.GetScrollRow(), true);
  }
  int VariantAt(int column, int row) {
    const CZVTransportPicture* picture = view_.GetTransportLayer().GetPicture(column, row);
    return picture ? picture->variant : -1;
  }

  CZVGameSession session_;
  CUI_ResourceManager resources_;
  CUI_MessageNotify owner_;
  CUI_ControlManager controls_;
  FrameState frame_;
  CZVMiniMapImage minimap_;
  CZVArmyMarkers markers_;
  CZVMapView view_;
};

}  // namespace

TEST_F(MapViewTest, CreationLoadsThePicturesAndBuildsThePictureSetsFromTheRegistries) {
  std::vector<std::string> loaded;
  for (const Call& call : CallsNamed("LoadImageFile")) loaded.push_back(call.text);
  EXPECT_EQ(loaded,
            (std::vector<std::string>{"land.png", "title.png", "transport.png", "buildings.png", "pictgraph.png",
                                      "town_peace.png", "town_held.png", "capital_peace.png", "capital_held.png",
                                      "tower_peace.png", "tower_held.png", "castle_peace.png", "castle_held.png"}));
  EXPECT_EQ(MapPictures[kPicLand], ImageOf("land.png"));
  EXPECT_EQ(MapPictures[kPicCastleHeld], ImageOf("castle_held.png"));
  EXPECT_EQ(MapPictures[kPicGraphbox], -1) << "the main frame's";
  EXPECT_EQ(GetArmySpriteTable().sheet, ImageOf("pictgraph.png"));
  EXPECT_EQ(view_.GetTileLayer().GetSetCount(), 12);
  const CZVPictureSet* water = view_.GetTileLayer().GetSet(view_.GetTileLayer().FindSet(kWater));
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->GetGroup(), 96);
  // The sheet tile is 64 points: a quarter lies 32 points into its picture.
  EXPECT_EQ(water->GetQuarter(CZVPictureSet::kDownRight, 3)->x, 192 + 32);
  const CZVTransportPictures* canal = view_.GetTransportLayer().GetList(view_.GetTransportLayer().FindKind(kCanal));
  ASSERT_NE(canal, nullptr);
  EXPECT_EQ(canal->GetDefaultConnectBits(), 2);
  EXPECT_EQ(canal->FindVariant(121)->connectBits, 3);
  EXPECT_EQ(view_.GetZoom(), 2);
  EXPECT_EQ(view_.GetEdgeRepeat().GetDelay(), 30);
  EXPECT_EQ(view_.GetEdgeRepeat().GetInterval(), 30);
  EXPECT_EQ(view_.GetHoverCode(), -1);
}

TEST_F(MapViewTest, MinimapPixelsShowBuildingThenTransportThenLand) {
  Start(TextMap({"ppwwpx", "pppppp", "pppppp", "pppppp"}, {"......", ".r....", "......", "......"},
                {{3, 2, 1, 100, "a"}}));
  // 6 x 4 in a 6 x 6 picture: the map starts at picture row 1.
  const int soft = minimap_.GetSoftImage();
  struct Case {
    int x, y, rgba;
  } cases[] = {
      {0, 1, Rgba(150, 200, 90)},   // plain
      {2, 1, Rgba(50, 100, 200)},   // water
      {5, 1, Rgba(0, 0, 0)},        // a terrain the land table lacks stays black
      {1, 2, Rgba(200, 180, 120)},  // the road
      {3, 3, Rgba(240, 220, 120)},  // the town
      {0, 0, Rgba(0, 0, 0)},        // the margins
      {5, 5, Rgba(0, 0, 0)},
  };
  for (const Case& k : cases) EXPECT_EQ(SoftPixel(soft, k.x, k.y), k.rgba) << k.x << "," << k.y;
  EXPECT_NE(minimap_.GetImage(), -1) << "the picture was made from the pixels";
  EXPECT_EQ(view_.GetBuildingGrid().Get(3, 2), 0) << "the town's registry index";
  EXPECT_EQ(view_.GetBuildingGrid().Get(2, 2), -1);
  // The unknown terrain keeps its id and draws nothing.
  EXPECT_EQ(view_.GetTileLayer().GetKind(5, 0), kUnknown);
  EXPECT_EQ(view_.GetTileLayer().QuarterUpLeft(5, 0), nullptr);
}

TEST_F(MapViewTest, RebuildClearsTheOverlayAndDoesNothingWithoutAMinimap) {
  Start(TextMap(Plain(5, 4), {}));
  view_.SetOverlayCell(1, 1, 3);
  EXPECT_EQ(view_.GetOverlayGrid().Get(1, 1), 3);
  view_.Rebuild();
  EXPECT_EQ(view_.GetOverlayGrid().Get(1, 1), -1);
  view_.SetOverlayCell(1, 1, 3);
  view_.BindMiniMap(nullptr);
  Model().GetTileMap().SetTransport(kRoad, 2, 2);
  ClearCalls();
  EXPECT_EQ(view_.Rebuild(), 0);
  EXPECT_EQ(view_.GetOverlayGrid().Get(1, 1), 3);
  EXPECT_EQ(view_.GetTransportLayer().GetKind(2, 2), -1);
}

TEST_F(MapViewTest, AWaterCellCarriesACanalExactlyWhenALandNeighbourDoes) {
  Start(TextMap({"pppppp", "pcwwpp", "pppwpp", "pppppp"}, {"......", ".c....", "......", "......"}));
  EXPECT_EQ(view_.GetTransportLayer().GetKind(2, 1), kCanal);
  EXPECT_EQ(VariantAt(2, 1), 1) << "joined to the canal on its left";
  EXPECT_EQ(VariantAt(1, 1), 4) << "and the land canal to it";
  EXPECT_EQ(view_.GetTransportLayer().GetKind(3, 1), -1) << "water beside water only";
  EXPECT_EQ(view_.GetTransportLayer().GetKind(3, 2), -1);
  // The canal removed: the water cell loses it on the next rebuild.
  Model().GetTileMap().SetTransport(-1, 1, 1);
  view_.Rebuild();
  EXPECT_EQ(view_.GetTransportLayer().GetKind(2, 1), -1);
}

TEST_F(MapViewTest, TheLastCellOfTheMapIsLinkedToo) {
  // Water in the bottom-right corner beside a land canal, the one cell no later
  // neighbour links.
  Start(TextMap({"pppp", "pppp", "ppcw"}, {"....", "....", "..c."}));
  EXPECT_EQ(view_.GetTransportLayer().GetKind(3, 2), kCanal);
  EXPECT_EQ(VariantAt(3, 2), 1);
  EXPECT_EQ(VariantAt(2, 2), 4);
}

TEST_F(MapViewTest, ACanalOrFixedRoadBetweenRoadsShowsACrossing) {
  struct Case {
    std::vector<std::string> transport;
    int kind, variant;  // at the centre (2, 2)
  } cases[] = {
      {{".....", "..r..", ".ccc.", "..r..", "....."}, kCanal, 121},
      {{".....", "..c..", ".rcr.", "..c..", "....."}, kCanal, 122},
      {{".....", "..r..", ".fff.", "..r..", "....."}, kFixedRoad, 121},
      {{".....", "..f..", ".rfr.", "..f..", "....."}, kFixedRoad, 122},
      {{".....", "..r..", ".crc.", "..r..", "....."}, kRoad, 10},  // the middle a road: no crossing
      {{".....", "..r..", ".ccc.", ".....", "....."}, kCanal, 5},  // a road on one side only
  };
  for (const Case& k : cases) {
    Start(TextMap(Plain(5, 5), k.transport));
    EXPECT_EQ(VariantAt(2, 2), k.variant) << k.transport[1] << "/" << k.transport[2] << "/" << k.transport[3];
    const CZVTransportPicture* picture = view_.GetTransportLayer().GetPicture(2, 2);
    EXPECT_EQ(view_.GetTransportLayer().GetList(view_.GetTransportLayer().FindKind(k.kind))->GetAt(picture->slot),
              picture);
  }
}

TEST_F(MapViewTest, ARoadThatLeavesACrossingNoLongerJoinsIt) {
  Start(TextMap(Plain(5, 5), {".....", "..r..", ".ccc.", "..r..", "....."}));
  ASSERT_EQ(VariantAt(2, 2), 121);
  ASSERT_EQ(VariantAt(2, 3), 2) << "the road below joins the crossing";
  Model().GetTileMap().SetTransport(-1, 2, 1);
  view_.Rebuild();
  EXPECT_EQ(VariantAt(2, 2), 5);
  EXPECT_EQ(VariantAt(2, 3), 0) << "a plain canal does not join a road";
}

TEST_F(MapViewTest, WaterBesideTheFixedRoadShowsItsLanding) {
  struct Case {
    std::vector<std::string> terrain, transport;
    int variant;
  } cases[] = {
      {{"ppp", "pwp", "ppp"}, {"...", "f..", "..."}, 101}, {{"ppp", "pwp", "ppp"}, {"...", "..f", "..."}, 103},
      {{"ppp", "pwp", "ppp"}, {".f.", "...", "..."}, 102}, {{"ppp", "pwp", "ppp"}, {"...", "...", ".f."}, 104},
      {{"ppp", "pwp", "ppp"}, {"...", "f..", ".f."}, 104},  // the later side wins
      {{"ppp", "wwp", "ppp"}, {"...", "f..", "..."}, -1},   // water under the fixed road does not count
  };
  for (const Case& k : cases) {
    CZVMapFile map = TextMap(k.terrain, k.transport);
    Start(map);
    EXPECT_EQ(VariantAt(1, 1), k.variant) << k.transport[0] << "/" << k.transport[1] << "/" << k.transport[2];
  }
}

TEST_F(MapViewTest, ScrollingStaysWithinFiveCellsOfTheMapOrCentresASmallMap) {
  Start(TextMap(Plain(100, 80), {}));
  struct Case {
    int zoom, a, b;
    bool relative;
    int column, row;
  } cases[] = {
      // Zoom 0 (64-point tiles): 16 x 12 cells on the screen; columns -5 to 89, rows -5 to 73.
      {0, 50, 40, false, 50 - 8, 40 - 6},
      {0, 0, 0, false, -5, -5},
      {0, 99, 79, false, 89, 73},
      {0, -1000, 1000, true, -5, 73},
      // Zoom 3: 64 x 48 cells.
      {3, 50, 40, false, 50 - 32, 40 - 24},
      // Zoom 2: 32 x 24 cells.
      {2, 0, 0, false, -5, -5},
      {2, 99, 79, false, 100 - 32 + 5, 80 - 24 + 5},
  };
  for (const Case& k : cases) {
    ViewAt(k.zoom, 10, 10);
    view_.Scroll(k.a, k.b, k.relative);
    EXPECT_EQ(view_.GetScrollColumn(), k.column) << "zoom " << k.zoom << " " << k.a << "," << k.b;
    EXPECT_EQ(view_.GetScrollRow(), k.row) << "zoom " << k.zoom << " " << k.a << "," << k.b;
  }
  // A 20 x 20 map on a screen 32 cells wide (zoom 2) stays at (20 - 32) / 2 = -6 whatever
  // is asked; its rows (24 on the screen) still scroll from -5 to 1.
  Start(TextMap(Plain(20, 20), {}));
  ViewAt(2, 0, 0);
  const int rows[] = {-5, -5, -5, 1};
  int k = 0;
  for (int a : {-100, 0, 7, 100}) {
    view_.Scroll(a, a, false);
    EXPECT_EQ(view_.GetScrollColumn(), -6) << a;
    EXPECT_EQ(view_.GetScrollRow(), rows[k++]) << a;
  }
}

TEST_F(MapViewTest, ZoomKeepsTheCellUnderTheCursor) {
  Start(TextMap(Plain(200, 150), {}));
  // Cursor points in the middle of the screen and near its corners, every step from every
  // zoom; the view starts well inside the map, so no clamp moves it.
  const int points[][2] = {{512, 384}, {300, 200}, {5, 7}, {1000, 750}, {17, 600}};
  for (int from = 0; from <= 3; ++from) {
    for (int step : {-1, 1}) {
      for (const auto& p : points) {
        ViewAt(from, 60, 50);
        const int tw = ZoomTileWidth[from], th = ZoomTileHeight[from];
        const int column = p[0] / tw + view_.GetScrollColumn(), row = p[1] / th + view_.GetScrollRow();
        view_.Zoom(step, p[0], p[1]);
        const int to = std::min(std::max(from + step, 0), 3);
        ASSERT_EQ(view_.GetZoom(), to);
        EXPECT_EQ(p[0] / ZoomTileWidth[to] + view_.GetScrollColumn(), column)
            << "zoom " << from << " step " << step << " at " << p[0] << "," << p[1];
        EXPECT_EQ(p[1] / ZoomTileHeight[to] + view_.GetScrollRow(), row)
            << "zoom " << from << " step " << step << " at " << p[0] << "," << p[1];
      }
    }
  }
  // Near the map's corner the clamp wins: zooming out there would show more than five
  // cells beyond the edge, so the view stays at -5 and the cell under the cursor moves.
  ViewAt(0, -5, -5);
  view_.Zoom(1, 1000, 700);
  EXPECT_EQ(view_.GetScrollColumn(), -5);
  EXPECT_EQ(view_.GetScrollRow(), -5);
  EXPECT_NE(1000 / ZoomTileWidth[1] - 5, 1000 / ZoomTileWidth[0] - 5);
}

TEST_F(MapViewTest, TheScreenEdgeScrollsAtOnceAndThenEveryRepeatInterval) {
  Start(TextMap(Plain(230, 230), {}));
  struct Case {
    int zoom, x, y, dx, dy;
  } cases[] = {
      {0, 0, 300, -1, 0}, {3, 0, 300, -4, 0},  {2, 1023, 300, 3, 0},
      {1, 500, 0, 0, -2}, {2, 500, 767, 0, 3}, {0, 0, 767, -1, 1},
  };
  for (const Case& k : cases) {
    ViewAt(k.zoom, 100, 100);
    view_.UpdateMouse(500, 300, false);  // away from the edge: the repeat is idle
    std::vector<int> moved;
    for (int frame = 1; frame <= 61; ++frame) {
      const int column = view_.GetScrollColumn(), row = view_.GetScrollRow();
      view_.UpdateMouse(k.x, k.y, false);
      if (view_.GetScrollColumn() != column || view_.GetScrollRow() != row) {
        EXPECT_EQ(view_.GetScrollColumn() - column, k.dx) << "frame " << frame;
        EXPECT_EQ(view_.GetScrollRow() - row, k.dy) << "frame " << frame;
        moved.push_back(frame);
      }
      EXPECT_EQ(Line(CZVMapView::kPositionLine), "");
    }
    EXPECT_EQ(moved, (std::vector<int>{1, 31, 61})) << "zoom " << k.zoom << " at " << k.x << "," << k.y;
  }
}

// In a window the pointer can be beyond the client area, to any side: that is no edge
// of the screen, and the view stays however long it is there.
TEST_F(MapViewTest, APointerOutsideTheWindowDoesNotScroll) {
  Start(TextMap(Plain(230, 230), {}));
  const int points[][2] = {{-1, 300}, {-200, 300}, {1024, 300}, {1500, 300}, {500, -1}, {500, 768}, {2000, 2000}};
  for (const auto& p : points) {
    ViewAt(2, 100, 100);
    for (int frame = 0; frame < 61; ++frame) view_.UpdateMouse(p[0], p[1], false);
    EXPECT_EQ(view_.GetScrollColumn(), 100) << p[0] << "," << p[1];
    EXPECT_EQ(view_.GetScrollRow(), 100) << p[0] << "," << p[1];
    EXPECT_EQ(Line(CZVMapView::kPositionLine), "");
  }
}

TEST_F(MapViewTest, EdgeScrollingWaitsWhileBlockedAndStartsOverAfterLeavingTheEdge) {
  Start(TextMap(Plain(230, 230), {}));
  ViewAt(2, 100, 100);
  view_.UpdateMouse(0, 300, true);
  EXPECT_EQ(view_.GetScrollColumn(), 100) << "blocked";
  view_.UpdateMouse(0, 300, false);
  EXPECT_EQ(view_.GetScrollColumn(), 97);
  view_.UpdateMouse(0, 300, false);
  EXPECT_EQ(view_.GetScrollColumn(), 97);
  view_.UpdateMouse(400, 300, false);
  view_.UpdateMouse(0, 300, false);
  EXPECT_EQ(view_.GetScrollColumn(), 94) << "back at the edge: at once again";
}

TEST_F(MapViewTest, ThePositionLineNamesTheCellUnderTheCursor) {
  Start(TextMap(Plain(40, 30), {}));
  ViewAt(2, 2, 3);  // 32-point tiles
  view_.SetSubGuideText("something");
  view_.UpdateMouse(100, 70, false);
  EXPECT_EQ(Line(CZVMapView::kPositionLine), "(  5,  5)");
  EXPECT_EQ(Line(CZVMapView::kSubGuideLine), "something");
  ViewAt(2, 20, 20);
  view_.UpdateMouse(1000, 700, false);  // the view clamped to (13, 11): cell (44, 32), off the map
  EXPECT_EQ(Line(CZVMapView::kPositionLine), "");
  EXPECT_EQ(Line(CZVMapView::kSubGuideLine), "");
}

// The guide and sub-guide lines stand one above the other: each keeps to one line, a
// longer text cut and marked with "."; a message naming a file cuts the name and keeps
// its own words whole.
TEST_F(MapViewTest, TheGuideLinesKeepToOneLine) {
  std::string longText;
  for (int i = 0; i < 60; ++i) longText += "海";
  const std::string shortText = "港町";
  for (int id : {CZVMapView::kGuideLine, CZVMapView::kSubGuideLine}) {
    SCOPED_TRACE(id);
    const CUI_Control* line = controls_.GetControlByID(id);
    ASSERT_GT(OneLineWidth(longText.c_str(), line->GetFont()), line->GetClientWidth());
    for (const std::string& text : {shortText, longText}) {
      if (id == CZVMapView::kGuideLine)
        view_.SetGuideText(text.c_str());
      else
        view_.SetSubGuideText(text.c_str());
      if (text == shortText) {
        EXPECT_EQ(Line(id), shortText);
        ExpectOneLine(*line);
      } else {
        ExpectNameCut(*line, "", text, "");
      }
    }
  }
  const CUI_Control* guide = controls_.GetControlByID(CZVMapView::kGuideLine);
  const std::string head = "「", tail = "」に保存しました";
  view_.ShowGuideMessage(head + "%s" + tail, "short.zvs");
  EXPECT_EQ(Line(CZVMapView::kGuideLine), head + "short.zvs" + tail);
  view_.ShowGuideMessage(head + "%s" + tail, longText + ".zvs");
  ExpectNameCut(*guide, head, longText, tail);
}

namespace {

// The draws of a list whose destination starts at (x, y).
std::vector<CZVMapDraw> DrawsAt(const std::vector<CZVMapDraw>& list, int x, int y) {
  std::vector<CZVMapDraw> found;
  for (const CZVMapDraw& d : list)
    if (d.x1 == x && d.y1 == y) found.push_back(d);
  return found;
}

std::vector<int> Fields(const CZVMapDraw& d) {
  return {d.x1, d.y1, d.x2, d.y2, d.sourceX, d.sourceY, d.sourceWidth, d.sourceHeight, d.image, d.transparent};
}

std::vector<std::vector<int>> Sorted(const std::vector<CZVMapDraw>& list) {
  std::vector<std::vector<int>> all;
  for (const CZVMapDraw& d : list) all.push_back(Fields(d));
  std::sort(all.begin(), all.end());
  return all;
}

int Switches(const std::vector<CZVMapDraw>& list) {
  int switches = 0;
  for (size_t i = 1; i < list.size(); ++i) switches += list[i].image != list[i - 1].image;
  return switches;
}

}  // namespace

TEST_F(MapViewTest, ACellDrawsItsQuartersTransportBuildingAndOverlayInThatOrder) {
  Start(TextMap(Plain(40, 30), {}, {{2, 1, 1, 100, "a"}}));
  Model().GetTileMap().SetTransport(kRoad, 1, 1);
  view_.Rebuild();
  view_.SetOverlayCell(3, 1, 1);
  view_.SetHover(5, 5, 2);
  ViewAt(2, 0, 0);  // 32-point cells from 64-point sheet tiles
  std::vector<CZVMapDraw> list;
  view_.BuildDrawList(list, CZVMapView::kCellByCell);
  const int land = ImageOf("land.png"), transport = ImageOf("transport.png");
  const int buildings = ImageOf("buildings.png"), pictgraph = ImageOf("pictgraph.png");
  // The road cell (1, 1) at (32, 32): four quarters of the interior plain picture (code 4
  // at (256, 0) in the land sheet), then the lone road (variant 0 at (0, 0)).
  const std::vector<CZVMapDraw> road = DrawsAt(list, 32, 32);
  ASSERT_EQ(road.size(), 2u);
  EXPECT_EQ(Fields(road[0]), (std::vector<int>{32, 32, 48, 48, 256, 0, 32, 32, land, 0}));
  EXPECT_EQ(Fields(road[1]), (std::vector<int>{32, 32, 64, 64, 0, 0, 64, 64, transport, 1}));
  EXPECT_EQ(Fields(DrawsAt(list, 48, 32)[0]), (std::vector<int>{48, 32, 64, 48, 288, 0, 32, 32, land, 0}));
  EXPECT_EQ(Fields(DrawsAt(list, 32, 48)[0]), (std::vector<int>{32, 48, 48, 64, 256, 32, 32, 32, land, 0}));
  EXPECT_EQ(Fields(DrawsAt(list, 48, 48)[0]), (std::vector<int>{48, 48, 64, 64, 288, 32, 32, 32, land, 0}));
  // The town at (2, 1) and the overlay mark 1 on (3, 1).
  EXPECT_EQ(Fields(DrawsAt(list, 64, 32).back()), (std::vector<int>{64, 32, 96, 64, 0, 0, 64, 64, buildings, 1}));
  EXPECT_EQ(Fields(DrawsAt(list, 96, 32).back()), (std::vector<int>{96, 32, 128, 64, 64, 0, 64, 64, pictgraph, 1}));
  // The hover mark 2 on (5, 5), after every cell.
  EXPECT_EQ(Fields(list.back()), (std::vector<int>{160, 160, 192, 192, 128, 0, 64, 64, pictgraph, 1}));
  // Order within the road cell: its four quarters, then the road.
  std::vector<int> images;
  for (const CZVMapDraw& d : list)
    if (d.x1 >= 32 && d.x2 <= 64 && d.y1 >= 32 && d.y2 <= 64) images.push_back(d.image);
  EXPECT_EQ(images, (std::vector<int>{land, land, land, land, transport}));
}

TEST_F(MapViewTest, TheVisibleCellsAreDrawnWithOneMoreColumnAndRowClippedToTheMap) {
  Start(TextMap(Plain(40, 30), {}));
  struct Case {
    int zoom, column, row, cells;
  } cases[] = {
      {2, 0, 0, 33 * 25}, {2, -5, -5, 28 * 20}, {2, 13, 11, 27 * 19},  // the map's last columns and rows
      {3, 0, 0, 40 * 30},                                              // all of a map smaller than the screen
      {1, 2, 2, 22 * 17}, {0, 3, 4, 17 * 13},
  };
  for (const Case& k : cases) {
    ViewAt(k.zoom, k.column, k.row);
    if (k.zoom == 3) view_.Scroll(0, 0, false);  // the clamp centres this map: draw from its centre
    std::vector<CZVMapDraw> list;
    view_.BuildDrawList(list, CZVMapView::kCellByCell);
    EXPECT_EQ(list.size(), size_t(4 * k.cells)) << "zoom " << k.zoom << " at " << k.column << "," << k.row;
  }
}

namespace {

// What a list of part draws stacks on every pixel of the screen: for each part over the
// pixel, in the order drawn, its image and the source texel at the pixel's centre, folded
// into one value. Two lists with the same stacks draw the same picture whatever the
// pictures hold.
std::vector<uint64_t> PixelStacks(const std::vector<CZVMapDraw>& list) {
  std::vector<uint64_t> stacks(size_t(1024 * 768), 0);
  for (const CZVMapDraw& d : list) {
    const int w = d.x2 - d.x1, h = d.y2 - d.y1;
    for (int y = std::max(d.y1, 0); y < std::min(d.y2, 768); ++y) {
      for (int x = std::max(d.x1, 0); x < std::min(d.x2, 1024); ++x) {
        const int sx = d.sourceX + (2 * (x - d.x1) + 1) * d.sourceWidth / (2 * w);
        const int sy = d.sourceY + (2 * (y - d.y1) + 1) * d.sourceHeight / (2 * h);
        uint64_t& stack = stacks[size_t(x + y * 1024)];
        stack = stack * 1000003u + uint64_t(d.image) * 1000000u + uint64_t(sx) * 1000u + uint64_t(sy) +
                uint64_t(d.transparent) * 7u;
      }
    }
  }
  return stacks;
}

}  // namespace

TEST_F(MapViewTest, LayerByLayerStacksTheSamePicturesOnEveryPixelWithFarFewerSheetChanges) {
  std::vector<std::string> terrain = Plain(40, 30), transport(30, std::string(40, '.'));
  for (int r = 8; r < 13; ++r) terrain[size_t(r)].replace(8, 10, std::string(10, 'w'));  // a lake with a shore
  for (int c = 0; c < 40; ++c) transport[5][size_t(c)] = 'r';
  for (int r = 0; r < 30; ++r) transport[size_t(r)][9] = 'c';
  Start(TextMap(terrain, transport, {{3, 3, 1, 100, "a"}, {20, 12, 1, 200, "b"}, {30, 20, 18, 300, "c"}}));
  for (int c = 0; c < 30; c += 3) view_.SetOverlayCell(c, 7, 4);
  view_.SetHover(2, 2, 1);
  EXPECT_EQ(view_.GetDrawOrder(), CZVMapView::kLayerByLayer) << "the order a frame is drawn in";
  for (int zoom = 0; zoom <= CZVMapView::kMaxZoom; ++zoom) {
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    ViewAt(zoom, 2, 1);
    std::vector<CZVMapDraw> cells, layers;
    view_.BuildDrawList(cells, CZVMapView::kCellByCell);
    view_.BuildDrawList(layers, CZVMapView::kLayerByLayer);
    EXPECT_TRUE(PixelStacks(cells) == PixelStacks(layers));
    EXPECT_EQ(Switches(layers), 3) << "land, transport, buildings, then the pictograms and the hover mark";
    EXPECT_GT(Switches(cells), 50);
    EXPECT_EQ(Fields(layers.back()), Fields(cells.back())) << "the hover mark comes last either way";
    // A cell inside the plain is one draw of the interior picture (code 4 at (256, 0)); a
    // cell on the lake's shore keeps its four quarters.
    const int land = ImageOf("land.png");
    const int tw = ZoomTileWidth[zoom], th = ZoomTileHeight[zoom];
    const int x = (14 - view_.GetScrollColumn()) * tw, y = (3 - view_.GetScrollRow()) * th;
    EXPECT_EQ(Fields(DrawsAt(layers, x, y).at(0)), (std::vector<int>{x, y, x + tw, y + th, 256, 0, 64, 64, land, 0}));
    int shoreQuarters = 0;
    const int sx = (8 - view_.GetScrollColumn()) * tw, sy = (8 - view_.GetScrollRow()) * th;
    for (const CZVMapDraw& d : layers)
      shoreQuarters += d.image == land && d.x1 >= sx && d.x2 <= sx + tw && d.y1 >= sy && d.y2 <= sy + th;
    EXPECT_EQ(shoreQuarters, 4);
    EXPECT_LT(layers.size() * 2, cells.size());
  }
  // A tile size that does not halve evenly scales the quarters and the whole tile apart:
  // every quarter keeps a draw of its own.
  const int width = ZoomTileWidth[1];
  ZoomTileWidth[1] = 25;
  ViewAt(1, 2, 1);
  std::vector<CZVMapDraw> cells, layers;
  view_.BuildDrawList(cells, CZVMapView::kCellByCell);
  view_.BuildDrawList(layers, CZVMapView::kLayerByLayer);
  ZoomTileWidth[1] = width;
  EXPECT_EQ(Sorted(cells), Sorted(layers));
}

TEST_F(MapViewTest, AFrameIssuesTheListThenTheArmies) {
  Start(TextMap(Plain(40, 30), {}, {{3, 3, 1, 100, "a"}, {20, 3, 1, 200, "b"}, {30, 20, 18, 300, "c"}}));
  ViewAt(1, 0, 0);
  std::vector<CZVMapDraw> list;
  view_.BuildDrawList(list, view_.GetDrawOrder());
  ClearCalls();
  view_.Draw();
  const auto parts = CallsNamed("DrawImagePartStretched");
  ASSERT_EQ(parts.size(), list.size());
  for (size_t i = 0; i < list.size(); ++i) ASSERT_EQ(parts[i].args, Fields(list[i])) << i;
  const auto sprites = CallsNamed("DrawImagePart");
  ASSERT_EQ(sprites.size(), 1u) << "the hero; the evil army waits sealed";
  EXPECT_EQ(Fake().calls.back().name, "DrawImagePart");
}

TEST_F(MapViewTest, TheTitleScreenShowsTheTitlePictureCentredAndTheTickerNothing) {
  Start(TextMap(Plain(40, 30), {}));
  frame_.title = true;
  ClearCalls();
  view_.Draw();
  ASSERT_EQ(Fake().calls.size(), 1u);
  EXPECT_EQ(Fake().calls[0].name, "DrawImage");
  EXPECT_EQ(Fake().calls[0].args, (std::vector<int>{(1024 - 64) / 2, (768 - 48) / 2, ImageOf("title.png"), 1}));
  frame_.ticker = true;
  ClearCalls();
  view_.Draw();
  EXPECT_TRUE(Fake().calls.empty());
}

TEST_F(MapViewTest, ArmiesHideAtTheSmallestZoomAndStandSideBySideWhenTheyMeet) {
  Start(TextMap(Plain(40, 30), {}, {{3, 3, 1, 100, "a"}, {20, 3, 1, 200, "b"}, {30, 20, 18, 300, "c"}}));
  ViewAt(2, 0, 0);
  view_.UpdateArmyMarkers();
  const CZVArmySpritePlayer& player = markers_.GetPlayer();
  const int left = view_.GetScrollColumn(), top = view_.GetScrollRow();
  // The hero at its first stop (3, 3), facing down, centred in the 32-point tile.
  ASSERT_TRUE(player.GetAt(1)->visible);
  EXPECT_EQ(player.GetAt(1)->x, (3 - left) * 32);
  EXPECT_EQ(player.GetAt(1)->y, (3 - top) * 32);
  view_.Zoom(1, 0, 0);
  for (int slot = 0; slot < 8; ++slot) EXPECT_FALSE(player.GetAt(slot)->visible) << slot;
  view_.Zoom(-1, 0, 0);
  EXPECT_TRUE(player.GetAt(1)->visible);
  ViewAt(2, 0, 0);  // where the zoom round trip's clamps began

  CZVInvasion& war = Model().GetInvasion();
  war.SetSealed(false);
  war.SetHeroStop(1, 0.0);
  war.SetEvilStop(1, 1.0);  // back at stop 0 after its whole leg
  ASSERT_TRUE(war.ArmiesMeet(0));
  view_.UpdateArmyMarkers();
  view_.UpdateArmyMarkers();  // placements take effect at the next update
  // The hero on its stop (20, 3) shifted half a sprite left, facing right; the evil army
  // on (3, 3) shifted half a sprite right, facing left.
  ASSERT_TRUE(player.GetAt(CZVArmyMarkers::kRight)->visible);
  EXPECT_EQ(player.GetAt(CZVArmyMarkers::kRight)->x, (20 - left) * 32 - 16);
  EXPECT_EQ(player.GetAt(CZVArmyMarkers::kRight)->y, (3 - top) * 32);
  ASSERT_TRUE(player.GetAt(4 + CZVArmyMarkers::kLeft)->visible);
  EXPECT_EQ(player.GetAt(4 + CZVArmyMarkers::kLeft)->x, (3 - left) * 32 + 16);
}

TEST_F(MapViewTest, TheExcerptDrawsSevenByFiveCellsAndLeavesCellsOffTheMapUndrawn) {
  std::vector<std::string> roads(10, std::string(10, '.'));
  roads[0] = "rr........";
  Start(TextMap(Plain(10, 10), roads));
  // Zoom 3 tiles are 16 x 16. Centred on (5, 5): the lower halves of row 3 at y = 100, rows
  // 4-6 whole from y = 108, the upper halves of row 7 at y = 156.
  ClearCalls();
  view_.DrawExcerpt(200, 100, 5, 5);
  auto draws = CallsNamed("DrawImagePartStretched");
  EXPECT_EQ(draws.size(), size_t(7 * (2 + 4 * 3 + 2)));
  const int land = ImageOf("land.png");
  auto at = [&](int x, int y) {
    std::vector<std::vector<int>> found;
    for (const Call& c : draws)
      if (c.args[0] == x && c.args[1] == y) found.push_back(c.args);
    return found;
  };
  // Cell (2, 3), lower half: the lower quarters into a half-height cell.
  EXPECT_EQ(at(200, 100), (std::vector<std::vector<int>>{{200, 100, 208, 108, 256, 32, 32, 32, land, 0}}));
  EXPECT_EQ(at(208, 100), (std::vector<std::vector<int>>{{208, 100, 216, 108, 288, 32, 32, 32, land, 0}}));
  // Cell (2, 4) whole.
  EXPECT_EQ(at(200, 108)[0], (std::vector<int>{200, 108, 208, 116, 256, 0, 32, 32, land, 0}));
  EXPECT_EQ(at(208, 116)[0], (std::vector<int>{208, 116, 216, 124, 288, 32, 32, 32, land, 0}));
  // Cell (2, 7), upper half.
  EXPECT_EQ(at(200, 156), (std::vector<std::vector<int>>{{200, 156, 208, 164, 256, 0, 32, 32, land, 0}}));

  // At the map's corner only the cells on the map: columns 0-3 of rows 0-2, the centre
  // row 0 at y = 8 + 16.
  ClearCalls();
  view_.DrawExcerpt(0, 0, 0, 0);
  draws = CallsNamed("DrawImagePartStretched");
  // Rows 0 and 1 whole, row 2 as its upper half; the road on (0, 0) and (1, 0) whole.
  EXPECT_EQ(draws.size(), size_t(4 * (4 + 4 + 2) + 2));
  for (const Call& c : draws) EXPECT_GE(c.args[0], 3 * 16) << "nothing left of column 0";
  const int transport = ImageOf("transport.png");
  // The road (0, 0) joins its right neighbour: variant 4 at (256, 0).
  ASSERT_EQ(at(48, 24).size(), 2u);
  EXPECT_EQ(at(48, 24).back(), (std::vector<int>{48, 24, 64, 40, 256, 0, 64, 64, transport, 1}));
}

TEST_F(MapViewTest, TheCashLineShowsTheBalanceOutsideTheTitleScreen) {
  Start(TextMap(Plain(10, 10), {}));
  EXPECT_EQ(view_.RefreshCash(), 0);
  EXPECT_EQ(Line(CZVMapView::kCashLine), "20,000 G");
  CZVLedger& ledger = Model().GetFirm().GetLedger();
  ledger.PostEntry(ledger.CreateEntry(kTransactionConstructionCost, 1234567));
  view_.RefreshCash();
  EXPECT_EQ(Line(CZVMapView::kCashLine), "-1,214,567 G");
  frame_.title = true;
  ledger.PostEntry(ledger.CreateEntry(kTransactionConstructionCost, 1));
  EXPECT_EQ(view_.RefreshCash(), -1);
  EXPECT_EQ(Line(CZVMapView::kCashLine), "-1,214,567 G");
}

TEST_F(MapViewTest, TileTextsNameWhatStandsThere) {
  std::vector<std::string> transport(6, std::string(8, '.'));
  transport[1][1] = transport[1][2] = 'r';
  transport[3][2] = 'c';
  Start(TextMap({"pppppppp", "pppppppp", "pppppppp", "ppcwpppp", "pppppppp", "pppppppp"}, transport,
                {{5, 4, 1, 100, "港町"}}));
  view_.ShowTileContents(1, 1);
  EXPECT_EQ(Line(CZVMapView::kSubGuideLine), "草原, 道路");
  view_.ShowTileContents(3, 3);
  EXPECT_EQ(Line(CZVMapView::kSubGuideLine), "水域, 運河") << "the canal the water shows";
  view_.ShowTileContents(5, 4);
  EXPECT_EQ(Line(CZVMapView::kSubGuideLine), "草原, 町(港町)");
  EXPECT_EQ(view_.ShowTileContents(8, 0), -1);
  EXPECT_EQ(Line(CZVMapView::kSubGuideLine), "");

  EXPECT_EQ(view_.ShowTileGuide(5, 4), 0);
  EXPECT_EQ(Line(CZVMapView::kGuideLine), "ダブルクリックで詳しい情報を表示します");
  EXPECT_EQ(view_.ShowTileGuide(0, 0), -1);
  EXPECT_EQ(Line(CZVMapView::kGuideLine), "north");
  view_.SetSubGuideText("x");
  EXPECT_EQ(view_.ShowTileGuide(0, 6), -1);
  EXPECT_EQ(Line(CZVMapView::kSubGuideLine), "");
}

TEST_F(MapViewTest, CostsAreShownWithTheirFormatAndANegativeOneEmptiesTheGuide) {
  Start(TextMap(Plain(10, 10), {}));
  EXPECT_EQ(view_.ShowConstructionCost(0), 0);
  EXPECT_EQ(Line(CZVMapView::kGuideLine), "建設費用 0 G");
  view_.ShowDemolitionCost(1234);
  EXPECT_EQ(Line(CZVMapView::kGuideLine), "撤去費用 1,234 G");
  view_.ShowConstructionCost(-1);
  EXPECT_EQ(Line(CZVMapView::kGuideLine), "");
  // A text whose format holds more than its one string: written as it stands, not read as
  // arguments that are not there.
  CZVIniFile text;
  const std::string document = "[translation]\nmg_construction_cost=%d%% of %s, %s%n\n";
  text.LoadFromMemory(document.data(), document.size());
  FillTextTable(text);
  view_.ShowConstructionCost(5000);
  EXPECT_EQ(Line(CZVMapView::kGuideLine), "%d% of 5,000, %s%n");
}

TEST_F(MapViewTest, GameModeShowsTheGameScreensControlsAndHidesTheTitles) {
  view_.SetGameMode(false);
  EXPECT_TRUE(controls_.GetControlByID(1201)->IsVisible());
  EXPECT_FALSE(controls_.GetControlByID(2000)->IsVisible());
  EXPECT_FALSE(controls_.GetControlByID(1103)->IsVisible());
  view_.SetGameMode(true);
  EXPECT_FALSE(controls_.GetControlByID(1202)->IsVisible());
  for (int id : {2000, 3000, 4000, 6000, 15000, 1101, 1102, 1103, 1104})
    EXPECT_TRUE(controls_.GetControlByID(id)->IsVisible()) << id;
  // A missing line is refused.
  CZVMapView bare;
  EXPECT_EQ(bare.SetGuideText("x"), -1);
  EXPECT_EQ(bare.SetGameMode(true), 0);
}
