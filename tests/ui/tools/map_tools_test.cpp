// The build and remove tools on a fixture map, driven through the frame with the mouse:
// the previews (the overlay and the hover mark, the possible/impossible line, the cost),
// what a click or a drag builds or removes, the cash it costs and the effect it plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/base/string_utils.h"
#include "game/model/files/text_table.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/land_type.h"
#include "game/ui/tools/facility_tools.h"
#include "game/ui/tools/tool_line.h"
#include "game/ui/tools/transport_tools.h"
#include "tests/ui/frame_fixture.h"

using namespace ui_test;

namespace {

using ui_test::kCanal;
using ui_test::kForest;
using ui_test::kPlain;
using ui_test::kRoad;
using ui_test::kWater;
const int kFarmBuilding = 401;

// 40 x 30 of plain with a forest at (22, 4), a lake over columns 24-26 of rows 2-8, and
// two towns on the invasion route.
CZVMapFile ToolMap() {
  CZVMapFile map = MakeMap(40, 30, kPlain, {{10, 10, 1, 100, "west"}, {30, 10, 1, 200, "east"}});
  for (int row = 2; row <= 8; ++row)
    for (int column = 24; column <= 26; ++column) map.TerrainGrid()[size_t(column + row * 40)] = kWater;
  map.TerrainGrid()[size_t(22 + 4 * 40)] = kForest;
  return map;
}

std::string Cost(const char* key, int64_t amount) {
  std::string money, text = GetText(key);
  FormatMoney(money, amount);
  return text.replace(text.find("%s"), 2, money);
}

class MapToolsTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    StartGame(ToolMap());
    ClearCalls();
  }
  void Select(int state) {
    Release(CZVState::kToolButtons[state]);
    ASSERT_EQ(frame_->GetCurrentStateIndex(), state);
    ClearCalls();
  }
  // The pointer over a cell (a frame), held or not.
  void Over(int column, int row, int buttons = 0) {
    int x = 0, y = 0;
    CellPoint(column, row, &x, &y);
    Frame(x, y, buttons);
  }
  void ClickCell(int column, int row) {
    Over(column, row);
    Over(column, row, 1);
    Over(column, row);
    Wait();
  }
  // Pressed on one cell, dragged to another (with a frame on each cell between), released.
  void DragCells(int c0, int r0, int c1, int r1, bool release = true) {
    Over(c0, r0);
    Over(c0, r0, 1);
    Over((c0 + c1) / 2, (r0 + r1) / 2, 1);
    Over(c1, r1, 1);
    if (release) {
      Over(c1, r1);
      Wait();
    }
  }
  std::vector<int> OverlayCells(int value) {
    std::vector<int> cells;
    const CZVCellGrid& overlay = View().GetOverlayGrid();
    for (int row = 0; row < overlay.GetHeight(); ++row)
      for (int column = 0; column < overlay.GetWidth(); ++column)
        if (overlay.Get(column, row) == value) cells.push_back(column + row * 100);
    return cells;
  }
  std::string CashLine() {
    std::string money;
    FormatMoney(money, Model().GetCash());
    return money + " G";
  }
};

TEST_F(MapToolsTest, TheRoadToolPreviewsOneTile) {
  Select(CZVState::kRoad);
  Over(12, 4);
  EXPECT_EQ(View().GetHoverColumn(), 12);
  EXPECT_EQ(View().GetHoverRow(), 4);
  EXPECT_EQ(View().GetHoverCode(), 0);
  EXPECT_EQ(LineText(1104), GetText("possible_to_build"));
  EXPECT_EQ(LineText(1101), Cost("mg_construction_cost", Model().GetTileMap().GetRoadCostAt(12, 4)));
  // Water takes no road, and has no cost to show.
  Over(25, 4);
  EXPECT_EQ(View().GetHoverCode(), 3);
  EXPECT_EQ(LineText(1104), GetText("impossible_to_build"));
  EXPECT_EQ(LineText(1101), "");
  // Off the map (the view shows cells beyond its edge): no mark and no text.
  Over(-1, 14);
  EXPECT_EQ(View().GetHoverCode(), -1);
  EXPECT_EQ(LineText(1104), "");
  EXPECT_EQ(LineText(1101), "");
  // Nothing was built.
  EXPECT_EQ(Model().GetTileMap().GetTransportAt(12, 4), -1);
}

TEST_F(MapToolsTest, ADragPreviewsTheLineAndItsCostThenBuildsIt) {
  Select(CZVState::kRoad);
  const int64_t cash = Model().GetCash();
  DragCells(12, 3, 14, 5, false);
  CZVTilePath path;
  BuildToolLine(path, 12, 3, 14, 5);
  ASSERT_EQ(path.GetCount(), 5);
  std::vector<int> expected;
  for (int i = 0; i < path.GetCount(); ++i) expected.push_back(path.columns[size_t(i)] + path.rows[size_t(i)] * 100);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(OverlayCells(0), expected);
  EXPECT_EQ(View().GetHoverCode(), -1);
  EXPECT_EQ(LineText(1104), GetText("possible_to_build"));
  const int cost = Model().GetTileMap().GetRoadPathCost(path);
  EXPECT_EQ(LineText(1101), Cost("mg_construction_cost", cost));
  // The release builds the line, books its cost and plays the build effect.
  Over(14, 5);
  for (int i = 0; i < path.GetCount(); ++i) {
    EXPECT_EQ(Model().GetTileMap().GetTransportAt(path.columns[size_t(i)], path.rows[size_t(i)]), kRoad);
    EXPECT_EQ(View().GetTransportLayer().GetKind(path.columns[size_t(i)], path.rows[size_t(i)]), kRoad);
  }
  EXPECT_EQ(Model().GetCash(), cash - cost);
  EXPECT_EQ(LineText(1103), CashLine());
  EXPECT_EQ(EffectsPlayed(), std::vector<int>{CMainFrame::kEffectBuild});
  EXPECT_TRUE(OverlayCells(0).empty());
}

TEST_F(MapToolsTest, ALineThatCrossesWaterIsRefusedWhole) {
  Select(CZVState::kRoad);
  View().Scroll(25, 10, false);  // the whole line on the screen
  const int64_t cash = Model().GetCash();
  DragCells(22, 6, 28, 6, false);
  EXPECT_EQ(OverlayCells(3).size(), 7u);
  EXPECT_EQ(LineText(1104), GetText("impossible_to_build"));
  Over(28, 6);
  for (int column = 22; column <= 28; ++column) EXPECT_EQ(Model().GetTileMap().GetTransportAt(column, 6), -1);
  EXPECT_EQ(Model().GetCash(), cash);
  EXPECT_EQ(EffectsPlayed(), std::vector<int>{CMainFrame::kEffectError});
}

TEST_F(MapToolsTest, AShapeWithoutALineIsImpossibleAndRefused) {
  Select(CZVState::kRoad);
  DragCells(12, 3, 16, 4, false);
  EXPECT_TRUE(OverlayCells(0).empty());
  EXPECT_TRUE(OverlayCells(3).empty());
  EXPECT_EQ(LineText(1104), GetText("impossible_to_build"));
  Over(16, 4);
  EXPECT_EQ(Model().GetTileMap().GetTransportAt(12, 3), -1);
  EXPECT_EQ(EffectsPlayed(), std::vector<int>{CMainFrame::kEffectError});
}

TEST_F(MapToolsTest, AClickBuildsOneTileAndAgainIsRefused) {
  Select(CZVState::kRoad);
  const int64_t cash = Model().GetCash();
  const int cost = Model().GetTileMap().GetRoadCostAt(12, 4);
  ClickCell(12, 4);
  EXPECT_EQ(Model().GetTileMap().GetTransportAt(12, 4), kRoad);
  EXPECT_EQ(Model().GetCash(), cash - cost);
  ClickCell(12, 4);
  EXPECT_EQ(Model().GetCash(), cash - cost);
  EXPECT_EQ(EffectsPlayed(), (std::vector<int>{CMainFrame::kEffectBuild, CMainFrame::kEffectError}));
}

TEST_F(MapToolsTest, APressOffTheMapAndAReleaseOnATileBuildsThatTile) {
  Select(CZVState::kRoad);
  // The view shows cells beyond the map's edge: (-1, 14) is on the screen, off the map.
  int x = 0, y = 0;
  CellPoint(-1, 14, &x, &y);
  ASSERT_GT(x, 140);  // clear of the build-tool window
  Frame(x, y);
  Frame(x, y, 1);
  Over(1, 4, 1);
  Over(1, 4);
  EXPECT_EQ(Model().GetTileMap().GetTransportAt(1, 4), kRoad);
  EXPECT_EQ(Model().GetTileMap().GetTransportAt(0, 4), -1);
}

TEST_F(MapToolsTest, LeavingTheRoadToolRecomputesTheArmiesRoute) {
  const int before = Model().GetInvasion().GetStop(1)->legLength;
  Select(CZVState::kRoad);
  DragCells(11, 10, 29, 10);
  ASSERT_EQ(Model().GetTileMap().GetTransportAt(20, 10), kRoad);
  // The route's length follows the road once the tool is left.
  EXPECT_EQ(Model().GetInvasion().GetStop(1)->legLength, before);
  Select(CZVState::kNormal);
  EXPECT_LT(Model().GetInvasion().GetStop(1)->legLength, before);
}

TEST_F(MapToolsTest, TheCanalToolIsSilent) {
  Select(CZVState::kCanal);
  DragCells(12, 3, 12, 5);
  for (int row = 3; row <= 5; ++row) EXPECT_EQ(Model().GetTileMap().GetTransportAt(12, row), kCanal);
  ClickCell(25, 4);  // water takes no canal
  EXPECT_EQ(Model().GetTileMap().GetTransportAt(25, 4), -1);
  EXPECT_TRUE(EffectsPlayed().empty());
}

TEST_F(MapToolsTest, TheRemovalToolPreviewsAndRemovesTransport) {
  ASSERT_EQ(Model().BuildRoadAt(12, 4), 0);
  ASSERT_EQ(Model().BuildRoadAt(13, 4), 0);
  View().Rebuild();
  Select(CZVState::kRemoveTransport);
  Over(12, 4);
  EXPECT_EQ(View().GetHoverCode(), 0);
  EXPECT_EQ(LineText(1104), GetText("possible_to_remove"));
  EXPECT_EQ(LineText(1101), Cost("mg_demolition_cost", Model().GetTileMap().GetRemoveTransportCostAt(12, 4)));
  Over(14, 4);
  EXPECT_EQ(LineText(1104), GetText("impossible_to_remove"));
  const int64_t cash = Model().GetCash();
  CZVTilePath path;
  BuildToolLine(path, 12, 4, 13, 4);
  const int cost = Model().GetTileMap().GetRemoveTransportPathCost(path);
  DragCells(12, 4, 13, 4);
  EXPECT_EQ(Model().GetTileMap().GetTransportAt(12, 4), -1);
  EXPECT_EQ(Model().GetTileMap().GetTransportAt(13, 4), -1);
  EXPECT_EQ(View().GetTransportLayer().GetKind(12, 4), -1);
  EXPECT_EQ(Model().GetCash(), cash - cost);
  ClickCell(12, 4);
  EXPECT_EQ(EffectsPlayed(), (std::vector<int>{CMainFrame::kEffectRemove, CMainFrame::kEffectError}));
}

TEST_F(MapToolsTest, TheFacilityToolsShowThePriceWithTheLandAndBuild) {
  const struct {
    int state, kind;
  } tools[] = {{CZVState::kFarm, 401}, {CZVState::kMine, 421}, {CZVState::kLumbermill, 411}};
  for (const auto& tool : tools) {
    SCOPED_TRACE(tool.kind);
    Select(tool.state);
    auto* state = dynamic_cast<CZVState_Facility*>(frame_->GetCurrentState());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetKind(), tool.kind);
    Over(22, 4);  // the forest
    const int price = CZVFacilityType::Find(tool.kind)->price + CZVLandType::Find(kForest)->landPrice;
    EXPECT_EQ(LineText(1101), Cost("mg_construction_cost", price));
    const bool possible = Model().CanBuildFacilityAt(22, 4, tool.kind);
    EXPECT_EQ(View().GetHoverCode(), possible ? 0 : 3);
    EXPECT_EQ(LineText(1104), GetText(possible ? "possible_to_build" : "impossible_to_build"));
  }
  Select(CZVState::kFarm);
  const int64_t cash = Model().GetCash();
  ClickCell(14, 6);
  EXPECT_EQ(Model().GetTileMap().GetBuildingAt(14, 6), kFarmBuilding);
  EXPECT_GE(Model().GetFacilityList().FindAt(14, 6), 0);
  EXPECT_EQ(Model().GetCash(), cash - CZVFacilityType::Find(401)->price - CZVLandType::Find(kPlain)->landPrice);
  EXPECT_EQ(LineText(1103), CashLine());
  ClickCell(25, 4);  // water
  EXPECT_EQ(EffectsPlayed(), (std::vector<int>{CMainFrame::kEffectBuild, CMainFrame::kEffectError}));
}

TEST_F(MapToolsTest, TheRemoveToolMarksAndRemovesAFacility) {
  ASSERT_EQ(Model().BuildFacilityAt(14, 6, 401), 0);
  View().Rebuild();
  Select(CZVState::kRemove);
  Over(14, 6);
  EXPECT_EQ(View().GetHoverCode(), 0);
  Over(15, 6);
  EXPECT_EQ(View().GetHoverCode(), 3);
  ClickCell(14, 6);
  EXPECT_EQ(Model().GetTileMap().GetBuildingAt(14, 6), -1);
  EXPECT_EQ(Model().GetFacilityList().FindAt(14, 6), -1);
  ClickCell(15, 6);
  EXPECT_EQ(EffectsPlayed(), (std::vector<int>{CMainFrame::kEffectRemove, CMainFrame::kEffectError}));
}

TEST_F(MapToolsTest, ClosingAWindowOverTheMapBuildsNothing) {
  Select(CZVState::kRoad);
  // The minimap's close button lies over the map; its release closes the window, and the
  // map beneath must not take the release for a click.
  CUI_DialogBox* minimap = frame_->FindDialog(2000);
  CUI_Control* close = minimap->GetChildByID(CUI_DialogBox::kCloseButtonId);
  ASSERT_NE(close, nullptr);
  const int x = close->GetX() + close->GetWidth() / 2, y = close->GetY() + close->GetHeight() / 2;
  // Large tiles, the view on the map's east: the cell under the button is a map tile.
  View().Zoom(-1, x, y);
  View().Zoom(-1, x, y);
  ASSERT_EQ(View().GetZoom(), 0);
  View().Scroll(30, 15, false);
  View().Scroll(35 - (x / ZoomTileWidth[0] + View().GetScrollColumn()), 0, true);
  const int column = x / ZoomTileWidth[0] + View().GetScrollColumn();
  const int row = y / ZoomTileHeight[0] + View().GetScrollRow();
  ASSERT_FALSE(Model().IsOffMap(column, row)) << column << ", " << row;
  const int64_t cash = Model().GetCash();
  Frame(x, y);
  Frame(x, y, 1);
  Frame(x, y);
  EXPECT_FALSE(minimap->IsVisible());
  EXPECT_EQ(Model().GetTileMap().GetTransportAt(column, row), -1);
  EXPECT_EQ(Model().GetCash(), cash);
  EXPECT_TRUE(EffectsPlayed().empty());
}

TEST_F(MapToolsTest, TheHoverGuideNamesTheControlUnderThePointer) {
  const struct {
    int dialog, id;
    const char* key;
  } hovers[] = {{3000, 3002, "build_road"},    {3000, 3008, "remove_facility"}, {4000, 4001, "show_balancesheet"},
                {4000, 4004, "show_gamemenu"}, {2000, 2001, "zoomin"},          {2000, 2013, "gamespeed_ff"}};
  for (const auto& hover : hovers) {
    SCOPED_TRACE(hover.key);
    CUI_Control* control = frame_->FindDialog(hover.dialog)->GetChildByID(hover.id);
    ASSERT_NE(control, nullptr);
    Frame(control->GetX() + 3, control->GetY() + 3);
    EXPECT_EQ(LineText(1101), GetText(hover.key));
  }
  // The minimap's picture, away from its buttons.
  CUI_DialogBox* minimap = frame_->FindDialog(2000);
  Frame(minimap->GetClientX() + minimap->GetClientWidth() / 2, minimap->GetClientY() + 100);
  EXPECT_EQ(LineText(1101), GetText("minimap"));
  // A tile of the map: what stands there.
  Over(10, 10);
  EXPECT_NE(LineText(1104), "");
}

// The sub-guide tells what lies on the map cell under the pointer: over a window, modal
// or not, it is empty instead of the last cell's, and back over the map it tells the cell.
TEST_F(MapToolsTest, OverAWindowTheSubGuideKeepsNoCellsText) {
  const struct {
    int command, window;  // the release that opens the window (0: always open)
    bool modal;
  } windows[] = {{4001, 5000, true}, {4004, 7000, false}, {0, 3000, false}};
  for (const auto& window : windows) {
    SCOPED_TRACE(window.window);
    Over(22, 4);
    ASSERT_EQ(LineText(1104), GetText("land_forest"));
    if (window.command) Release(window.command);
    CUI_DialogBox* dialog = frame_->FindDialog(window.window);
    ASSERT_TRUE(dialog->IsVisible());
    EXPECT_EQ(frame_->AreToolsEnabled(), !window.modal);
    // Inside the window, off its buttons.
    Frame(dialog->GetX() + dialog->GetWidth() / 2, dialog->GetY() + 4);
    EXPECT_EQ(LineText(1101), "");
    EXPECT_EQ(LineText(1104), "");
    if (window.command) dialog->SetVisible(false);
    Over(22, 4);
    EXPECT_EQ(LineText(1104), GetText("land_forest"));
  }
}

// The vein view marks the four veins by colour alone; the guide line names the vein under
// the pointer, and off the veins explains the view.
TEST_F(MapToolsTest, TheVeinViewNamesTheVeinUnderThePointer) {
  const struct {
    int column, terrain;
    const char* name;
  } veins[] = {{14, 108, "land_mithril_vein"},
               {15, 109, "land_silver_vein"},
               {16, 110, "land_coal_seam"},
               {17, 112, "land_iron_vein"}};
  CZVMapFile map = ToolMap();
  for (const auto& vein : veins) map.TerrainGrid()[size_t(vein.column + 12 * 40)] = vein.terrain;
  StartGame(map);
  Select(CZVState::kVein);
  const std::string format = GetText("explanation_vein_at");
  ASSERT_NE(format.find("%s"), std::string::npos);
  for (const auto& vein : veins) {
    SCOPED_TRACE(vein.name);
    Over(vein.column, 12);
    std::string named = format;
    named.replace(named.find("%s"), 2, GetText(vein.name));
    EXPECT_EQ(LineText(1101), named);
    EXPECT_EQ(LineText(1104), GetText(vein.name));
  }
  Over(12, 12);
  EXPECT_EQ(LineText(1101), GetText("explanation_vein"));
  EXPECT_EQ(LineText(1104), GetText("land_plain"));
  // Over a window off its buttons the view explains itself too.
  CUI_DialogBox* tools = frame_->FindDialog(3000);
  Frame(tools->GetX() + tools->GetWidth() / 2, tools->GetY() + 2);
  EXPECT_EQ(LineText(1101), GetText("explanation_vein"));
}

// The views that explain themselves in the guide line leave a button's own help there:
// the pointer over a button tells what the button does in every view.
TEST_F(MapToolsTest, AButtonKeepsItsOwnHelpInEveryView) {
  const struct {
    int state;
    const char* explanation;
  } views[] = {{CZVState::kVein, "explanation_vein"},
               {CZVState::kInvasionRoute, "explanation_invasionroute"},
               {CZVState::kTradeRoute, "explanation_traderoute"}};
  const struct {
    int dialog, button;
    const char* help;
  } buttons[] = {{3000, 3002, "build_road"},
                 {3000, 3008, "remove_facility"},
                 {2000, 2006, "show_vein"},
                 {2000, 2004, "show_traderoute"}};
  for (const auto& view : views) {
    SCOPED_TRACE(view.explanation);
    Select(view.state);
    Over(12, 12);
    ASSERT_EQ(LineText(1101), GetText(view.explanation));
    for (const auto& button : buttons) {
      SCOPED_TRACE(button.help);
      const CUI_Control* control = frame_->FindDialog(button.dialog)->GetChildByID(button.button);
      ASSERT_NE(control, nullptr);
      ASSERT_TRUE(control->IsVisible());
      Frame(control->GetX() + 3, control->GetY() + 3);
      EXPECT_EQ(LineText(1101), GetText(button.help));
      EXPECT_NE(GetText(button.help), GetText(view.explanation));
    }
  }
}

TEST_F(MapToolsTest, DraggingOverTheMinimapCentresTheView) {
  CUI_DialogBox* minimap = frame_->FindDialog(2000);
  auto* dialog = dynamic_cast<CZVDlg_MiniMap*>(minimap);
  ASSERT_NE(dialog, nullptr);
  // Large tiles: the map is wider and taller than the screen, so the view can move.
  View().Zoom(-1, 0, 0);
  View().Zoom(-1, 0, 0);
  ASSERT_EQ(View().GetZoom(), 0);
  View().Scroll(0, 0, false);
  // The picture is 40 cells square with the 30 rows centred (5 black rows above).
  const int x = minimap->GetClientX() + minimap->GetClientWidth() * 5 / 8;
  const int y = minimap->GetClientY() + 20 + (minimap->GetClientHeight() - 20) / 2;
  int column = 0, row = 0;
  ASSERT_EQ(dialog->ScreenToCell(x, y, &column, &row), 0);
  EXPECT_EQ(column, 25);
  EXPECT_EQ(row, 15);
  // Hovering moves nothing; pressing and dragging centres the view on the cell.
  const int scrollColumn = View().GetScrollColumn(), scrollRow = View().GetScrollRow();
  Frame(x, y);
  EXPECT_EQ(View().GetScrollColumn(), scrollColumn);
  EXPECT_EQ(View().GetScrollRow(), scrollRow);
  Frame(x, y, 1);
  Frame(x + 1, y, 1);
  int centreX = 0, centreY = 0;
  CellPoint(25, 15, &centreX, &centreY);
  EXPECT_NEAR(centreX, LogicalScreenWidth / 2, ZoomTileWidth[0]);
  EXPECT_NEAR(centreY, LogicalScreenHeight / 2, ZoomTileHeight[0]);
  // A point of the picture's black band is no map cell: the view stays.
  const int before = View().GetScrollRow();
  Frame(x, minimap->GetClientY() + 21, 1);
  EXPECT_EQ(View().GetScrollRow(), before);
}

TEST_F(MapToolsTest, APressOnAMinimapButtonOrADragFromItLeavesTheView) {
  CUI_DialogBox* minimap = frame_->FindDialog(2000);
  View().Zoom(-1, 0, 0);
  View().Zoom(-1, 0, 0);
  View().Scroll(0, 0, false);
  const int column = View().GetScrollColumn(), row = View().GetScrollRow();
  // The speed buttons (whose commands leave the view where it is) pressed at their lowest
  // row of points, the one nearest the picture, then dragged down into the picture.
  for (int id : {2011, 2012, 2013}) {
    CUI_Control* button = minimap->GetChildByID(id);
    ASSERT_NE(button, nullptr) << id;
    const int x = button->GetX() + button->GetWidth() / 2, y = button->GetY() + button->GetHeight() - 1;
    Frame(x, y);
    Frame(x, y, 1);
    Frame(x, y + 1, 1);
    Frame(x, minimap->GetY() + minimap->GetHeight() / 2, 1);
    Frame(x, minimap->GetY() + minimap->GetHeight() / 2);
    Wait();
    EXPECT_EQ(View().GetScrollColumn(), column) << id;
    EXPECT_EQ(View().GetScrollRow(), row) << id;
  }
  // A press on the picture itself still moves it.
  const int x = minimap->GetClientX() + minimap->GetClientWidth() * 5 / 8;
  const int y = minimap->GetClientY() + 20 + (minimap->GetClientHeight() - 20) / 2;
  Frame(x, y);
  Frame(x, y, 1);
  Frame(x + 1, y, 1);
  EXPECT_NE(View().GetScrollColumn(), column);
}

}  // namespace

TEST_F(MapToolsTest, TheGuideLineKeepsTheLinesCostWhileTheDragHolds) {
  Select(CZVState::kRoad);
  DragCells(12, 3, 16, 3, false);
  CZVTilePath path;
  BuildToolLine(path, 12, 3, 16, 3);
  const std::string cost = Cost("mg_construction_cost", Model().GetTileMap().GetRoadPathCost(path));
  EXPECT_EQ(LineText(1101), cost);
  // Frames with the pointer still, the button held.
  Over(16, 3, 1);
  Over(16, 3, 1);
  EXPECT_EQ(LineText(1101), cost);
}

TEST_F(MapToolsTest, ADragReleasedOutsideTheWindowBuildsTheLineItShowed) {
  Select(CZVState::kRoad);
  const int64_t cash = Model().GetCash();
  DragCells(12, 3, 15, 3, false);
  CZVTilePath path;
  BuildToolLine(path, 12, 3, 15, 3);
  const int64_t cost = Model().GetTileMap().GetRoadPathCost(path);
  // Out past the left edge with the button held (no control there), released there.
  int x = 0, y = 0;
  CellPoint(15, 3, &x, &y);
  Frame(-40, y, 1);
  Frame(-40, y);
  for (int column = 12; column <= 15; ++column) EXPECT_EQ(Model().GetTileMap().GetTransportAt(column, 3), kRoad);
  EXPECT_EQ(Model().GetCash(), cash - cost);
  EXPECT_TRUE(OverlayCells(0).empty()) << "no preview left on the map";
  EXPECT_EQ(EffectsPlayed(), std::vector<int>{CMainFrame::kEffectBuild});
  // The next click is a click of its own: one tile.
  Wait();
  ClickCell(20, 6);
  EXPECT_EQ(Model().GetTileMap().GetTransportAt(20, 6), kRoad);
  EXPECT_EQ(Model().GetTileMap().GetTransportAt(16, 3), -1);
  for (int column = 16; column < 20; ++column) EXPECT_EQ(Model().GetTileMap().GetTransportAt(column, 6), -1);
}

TEST_F(MapToolsTest, ARemovalDragReleasedBelowTheWindowRemovesItsLine) {
  for (int column = 12; column <= 14; ++column) ASSERT_EQ(Model().BuildRoadAt(column, 5), 0);
  View().Rebuild();
  Select(CZVState::kRemoveTransport);
  DragCells(12, 5, 14, 5, false);
  int x = 0, y = 0;
  CellPoint(14, 5, &x, &y);
  Frame(x, 800, 1);
  Frame(x, 800);
  for (int column = 12; column <= 14; ++column) EXPECT_EQ(Model().GetTileMap().GetTransportAt(column, 5), -1);
  EXPECT_EQ(EffectsPlayed(), std::vector<int>{CMainFrame::kEffectRemove});
}
