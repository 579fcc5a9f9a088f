// Shared pieces of the game-window tests: the shipped data, skins, styles and layouts
// loaded over the recording fake, the map view made (it loads the pictures and hands the
// pictogram sheet to the army sprites), a frame that records what the windows ask of it,
// small maps of several nations, and the mouse driven through the frame's control
// manager as the player would drive it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/model/files/map_file.h"
#include "game/model/game_model.h"
#include "game/model/game_session.h"
#include "game/ui/dialogs/window_host.h"
#include "game/ui/map/army_markers.h"
#include "game/ui/map/map_view.h"
#include "game/ui/map/minimap_image.h"
#include "game/ui/toolkit/column_button.h"
#include "game/ui/toolkit/control_manager.h"
#include "game/ui/toolkit/dialog_box.h"
#include "game/ui/toolkit/dialog_layout.h"
#include "game/ui/toolkit/list_view.h"
#include "game/ui/toolkit/resource_manager.h"
#include "game/ui/toolkit/scroll_bar.h"
#include "tests/ui/map_fake_images.h"
#include "tests/ui/map_fixture.h"
#include "tests/ui/ui_recorder.h"

namespace ui_test {

// The frame as the windows see it: the releases it hears (with the control as sender),
// the dialogs that closed and the sound effects played.
struct WindowFrame : Recorder, CZVWindowHost, CZVMapViewHost {
  std::vector<int> effects;
  int PlayClickSe() override { return Play(1); }
  int PlayBuildSe() override { return Play(3); }
  int PlayRemoveSe() override { return Play(4); }
  int OpenHelp(const char* topic) override {
    helpTopics.push_back(topic);
    return 0;
  }
  std::vector<std::string> helpTopics;
  int Play(int effect) {
    effects.push_back(effect);
    return 0;
  }
  bool IsTitleMode() const override { return false; }
  bool IsTitleTickerRunning() const override { return false; }
  // How often the frame heard a release with a control of the id as sender.
  int ReleasesOf(int id) const {
    int count = 0;
    for (const std::string& line : heard)
      if (line == "up " + std::to_string(id)) ++count;
    return count;
  }
};

// A colony of a test map: its tile, flags (1 town, 2 tower, 4 capital, 0x10 castle,
// 0x20 held by the other side), population and level value (the route's order).
struct TestColony {
  int column, row, flags, population, level;
  const char* name;
};
struct TestNation {
  const char* name;
  std::vector<TestColony> colonies;
};

// A map of plain ground, with no transport, every cell of nation 0.
inline CZVMapFile NationsMap(int width, int height, const std::vector<TestNation>& nations) {
  CZVMapFile map = MakeMap(width, height, 101, {});
  map.Nations().clear();
  for (const TestNation& n : nations) {
    CZVMapNation nation;
    nation.SetName(n.name);
    for (const TestColony& c : n.colonies) {
      CZVMapColony record;
      record.SetName(c.name);
      record.SetColumn(c.column);
      record.SetRow(c.row);
      record.SetFlags(c.flags);
      record.SetPopulation(c.population);
      record.SetLevelValue(c.level);
      nation.colonies.push_back(record);
    }
    map.Nations().push_back(nation);
  }
  return map;
}

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    BindFakeImages();
    LoadDefaultData(session_);
    ASSERT_EQ(resources_.Load(1), 0);
    ASSERT_EQ(layouts_.Load(resources_), 0);
    top_.Bind(&resources_, &frame_, nullptr);
    top_.ResetMouseState();
    for (int id : {1101, 1102, 1103, 1104}) ASSERT_GE(top_.CreateControl("label", id, 0, 0, 10, 10, nullptr), 0);
    ASSERT_EQ(view_.Create(session_.GetSettings().GetFiles(), &minimap_, &markers_, &frame_, &top_, &session_), 0);
  }

  CZVGameModel& Model() { return session_.GetModel(); }
  void Start(const CZVMapFile& map) {
    ASSERT_EQ(Model().NewGame(map), 0);
    view_.ResizeLayers(map.GetWidth(), map.GetHeight());
    minimap_.ResizeSoftImage(map.GetWidth(), map.GetHeight());
    ASSERT_EQ(view_.Rebuild(), 0);
  }

  // A game window added to the frame's manager with its layout, as the main frame makes
  // it (hidden until opened).
  template <class Window>
  Window* AddWindow(const char* layout, int id) {
    auto owned = std::make_unique<Window>();
    Window* window = owned.get();
    EXPECT_GE(top_.AddDialog(std::move(owned), "frame_asdialog", id), 0);
    EXPECT_EQ(window->ApplyLayout(layouts_.Find(layout)), 0) << layout;
    frame_.heard.clear();
    return window;
  }

  // The text of a window's child; "<none>" when the layout lacks it.
  static std::string Text(const CUI_DialogBox* window, int id) {
    const CUI_Control* child = window->GetChildByID(id);
    return child ? child->GetText() : "<none>";
  }
  static bool Shown(const CUI_DialogBox* window, int id) {
    const CUI_Control* child = window->GetChildByID(id);
    return child && child->IsVisible();
  }
  static CUI_ListView* List(const CUI_DialogBox* window, int id) {
    return dynamic_cast<CUI_ListView*>(window->GetChildByID(id));
  }
  // A list's rows: key and cells joined by "|".
  static std::vector<std::string> Rows(const CUI_DialogBox* window, int id) {
    std::vector<std::string> rows;
    const CUI_ListView* list = List(window, id);
    if (!list) return {"<no list>"};
    for (int i = 0; i < list->GetRowCount(); ++i) {
      const CUI_ListRow& row = list->GetRowAt(i);
      std::string line = std::to_string(row.key);
      for (const CUI_FittedText& cell : row.cells) line += "|" + cell.GetFullText();
      rows.push_back(line);
    }
    return rows;
  }
  static std::vector<std::string> ColumnTitles(const CUI_DialogBox* window, int id) {
    std::vector<std::string> titles;
    const CUI_ListView* list = List(window, id);
    if (!list || !list->GetHeader()) return {"<no header>"};
    for (int i = 0; i < list->GetHeader()->GetColumnCount(); ++i)
      titles.push_back(list->GetHeader()->GetTitle(i).GetFullText());
    return titles;
  }

  // One pass of the frame's mouse. Single clicks are kept apart by more than the
  // double-click time; a double click follows a click at once.
  void Mouse(int x, int y, int buttons) { top_.DispatchMouse(x, y, buttons, 0); }
  void ClickAt(int x, int y, bool isDouble = false) {
    if (!isDouble) Fake().now += 1000;
    Mouse(x, y, 0);
    Mouse(x, y, 1);
    Mouse(x, y, 0);
  }
  void Click(const CUI_DialogBox* window, int id) {
    const CUI_Control* child = window->GetChildByID(id);
    ASSERT_NE(child, nullptr) << "no control " << id;
    ASSERT_TRUE(child->IsVisible()) << "control " << id << " is hidden";
    ClickAt(child->GetX() + child->GetWidth() / 2, child->GetY() + child->GetHeight() / 2);
  }
  // A click on the row of the key (in view with the list at its top); a double click is a
  // second click on it right after a first.
  void ClickRow(const CUI_DialogBox* window, int id, int key, bool isDouble = false) {
    const CUI_ListView* list = List(window, id);
    ASSERT_NE(list, nullptr);
    const int position = list->FindRow(key);
    ASSERT_GE(position, 0) << "no row " << key << " in " << id;
    ASSERT_LT(position, list->GetRowAreaHeight() / list->GetRowHeight()) << "row " << key << " is not in view";
    const CUI_ColumnButton* header = list->GetHeader();
    const int x = header->GetX() + 10;
    const int y = header->GetY() + header->GetHeight() + position * list->GetRowHeight() + list->GetRowHeight() / 2;
    ClickAt(x, y);
    if (isDouble) ClickAt(x, y, true);
  }

  // A list scrolled down (up) by lines, a click on its scroll bar's lower (upper) arrow
  // each.
  void ScrollListBy(const CUI_DialogBox* window, int id, int lines) {
    const CUI_ListView* list = List(window, id);
    ASSERT_NE(list, nullptr);
    const CUI_ScrollBar* bar = list->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    const CUI_ScrollBar::Part& arrow = lines > 0 ? bar->GetForwardArrow() : bar->GetBackArrow();
    for (int i = 0; i < std::abs(lines); ++i) ClickAt(arrow.x + arrow.width / 2, arrow.y + arrow.height / 2);
  }
  // A click (a double click) on the row at a place of a list's view, however the list is
  // scrolled: where the player's pointer is.
  void ClickListShownRow(const CUI_DialogBox* window, int id, int shown, bool isDouble = false) {
    const CUI_ListView* list = List(window, id);
    ASSERT_NE(list, nullptr);
    ASSERT_LT(shown, list->GetRowAreaHeight() / list->GetRowHeight());
    const CUI_ColumnButton* header = list->GetHeader();
    const int x = header->GetX() + 10;
    const int y = header->GetY() + header->GetHeight() + shown * list->GetRowHeight() + list->GetRowHeight() / 2;
    ClickAt(x, y);
    if (isDouble) ClickAt(x, y, true);
  }
  // How many rows a list shows at once.
  static int ListShownRows(const CUI_DialogBox* window, int id) {
    const CUI_ListView* list = List(window, id);
    return list ? list->GetRowAreaHeight() / list->GetRowHeight() : 0;
  }

  CZVGameSession session_;
  CUI_ResourceManager resources_;
  CUI_DialogLayoutTable layouts_;
  WindowFrame frame_;
  CUI_ControlManager top_;
  CZVMiniMapImage minimap_;
  CZVArmyMarkers markers_;
  CZVMapView view_;
};

}  // namespace ui_test
