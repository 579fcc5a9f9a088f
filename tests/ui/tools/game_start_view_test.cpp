// Where a game starts on the screen: every new game and every load at the default zoom,
// centred on its first colony, whatever zoom the game before was left at; and every
// shipped map's first screen at that zoom wholly on the map (no black margin on a
// 1024 x 768 screen), with tiles large enough for a road and a building to read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/ui/tools/state.h"
#include "tests/ui/frame_fixture.h"

using namespace ui_test;

namespace {

using ui_test::kPlain;

class GameStartViewTest : public FrameTest {
 protected:
  // The view centred on the cell as a game start centres it, at the default zoom.
  void ExpectStartView(int column, int row, const std::string& what) {
    EXPECT_EQ(View().GetZoom(), CZVMapView::kDefaultZoom) << what;
    const int tw = ZoomTileWidth[CZVMapView::kDefaultZoom], th = ZoomTileHeight[CZVMapView::kDefaultZoom];
    EXPECT_EQ(View().GetScrollColumn(), column - (LogicalScreenWidth / 2) / tw) << what;
    EXPECT_EQ(View().GetScrollRow(), row - (LogicalScreenHeight / 2) / th) << what;
  }
};

TEST_F(GameStartViewTest, ANewGameAndALoadStartAtTheDefaultZoomCentredOnTheFirstColony) {
  StartGame(MakeMap(100, 80, kPlain, {{50, 40, 1, 100, "first"}}));
  ExpectStartView(50, 40, "the first game");
  // Saved, then zoomed all the way out and scrolled away.
  windows_->saveMode = true;
  windows_->selectedFile = folder_ + "start_view.zvs";
  Release(31002);
  for (int i = 0; i < 3; ++i) View().Zoom(1, 0, 0);
  View().Scroll(5, 5, false);
  ASSERT_EQ(View().GetZoom(), CZVMapView::kMaxZoom);

  StartGame(MakeMap(90, 70, kPlain, {{60, 30, 1, 100, "other"}}));
  ExpectStartView(60, 30, "a new game after zooming out");

  View().Zoom(-2, 0, 0);
  ASSERT_EQ(View().GetZoom(), 0);
  windows_->saveMode = false;
  windows_->selectedFile = folder_ + "start_view.zvs";
  Release(31002);
  ASSERT_EQ(Model().GetTileMap().GetWidth(), 100);
  ExpectStartView(50, 40, "a load after zooming in");
}

TEST_F(GameStartViewTest, EveryShippedMapFillsTheScreenAtTheDefaultZoom) {
  const int tw = ZoomTileWidth[CZVMapView::kDefaultZoom], th = ZoomTileHeight[CZVMapView::kDefaultZoom];
  EXPECT_GE(tw, 32) << "a road and a building read clearly";
  EXPECT_GE(th, 32);
  std::vector<std::string> maps;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ + "maps"))
    if (entry.path().extension() == ".zvm") maps.push_back(entry.path().filename().string());
  ASSERT_GE(maps.size(), 7u);
  for (const std::string& name : maps) {
    SCOPED_TRACE(name);
    CZVMapFile map;
    ASSERT_EQ(map.Load((folder_ + "maps/" + name).c_str()), 0);
    StartGame(map);
    EXPECT_EQ(View().GetZoom(), CZVMapView::kDefaultZoom);
    const int columns = LogicalScreenWidth / tw, rows = LogicalScreenHeight / th;
    EXPECT_GE(View().GetScrollColumn(), 0) << "a margin on the left";
    EXPECT_GE(View().GetScrollRow(), 0) << "a margin at the top";
    EXPECT_LE(View().GetScrollColumn() + columns, map.GetWidth()) << "a margin on the right";
    EXPECT_LE(View().GetScrollRow() + rows, map.GetHeight()) << "a margin at the bottom";
    Wait();
  }
}

}  // namespace
