// Every layout of the shipped data builds: the "dialogs" and "controlgroup" tables, as
// "files.ini" names them, over the shipped skins and styles. Each control the program
// looks up by id must be there with the type the program expects, inside the screen,
// and no two controls of a window overlap unless one is a backdrop (a panel, the map
// surface) drawn under the others. Add each new window and the ids its code uses to the
// tables below.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/model/base/string_utils.h"
#include "game/model/files/csv_table.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/settings.h"
#include "game/ui/dialogs/facility_info_dlg.h"
#include "game/ui/dialogs/tutorial_dlg.h"
#include "game/ui/toolkit/control_manager.h"
#include "game/ui/toolkit/dialog_box.h"
#include "game/ui/toolkit/dialog_layout.h"
#include "game/ui/toolkit/resource_manager.h"
#include "tests/ui/ui_fake_library.h"

namespace {

using ui_test::Fake;

const int kScreenWidth = 1024;
const int kScreenHeight = 768;

struct ExpectedControl {
  int id;
  int type;
};

// Each layout of "dialogs", the style its dialog is made with, and the children the
// program addresses.
struct ExpectedLayout {
  const char* layout;
  const char* dialogStyle;
  int dialogId;
  std::vector<ExpectedControl> controls;
};

std::vector<ExpectedControl> Range(int first, int last, int type) {
  std::vector<ExpectedControl> controls;
  for (int id = first; id <= last; ++id) controls.push_back({id, type});
  return controls;
}

std::vector<ExpectedControl> OfType(const std::vector<int>& ids, int type) {
  std::vector<ExpectedControl> controls;
  for (int id : ids) controls.push_back({id, type});
  return controls;
}
std::vector<ExpectedControl> Statics(const std::vector<int>& ids) { return OfType(ids, kControlStatic); }
std::vector<ExpectedControl> Buttons(const std::vector<int>& ids) { return OfType(ids, kControlButton); }
// The buttons of the statement and invasion windows that the frame's dispatcher serves.
std::vector<ExpectedControl> InfoButtons() { return Buttons({4004, 4101, 4102, 4103}); }
std::vector<ExpectedControl> Join(const std::vector<std::vector<ExpectedControl>>& parts) {
  std::vector<ExpectedControl> controls;
  for (const auto& part : parts) controls.insert(controls.end(), part.begin(), part.end());
  return controls;
}

const std::vector<ExpectedLayout>& Layouts() {
  static const std::vector<ExpectedLayout> layouts = {
      // The tool buttons switch on for the current tool; the info buttons open windows.
      {"buildtool", "frame_asdialog", 3000, Range(3001, 3008, kControlOnOffButton)},
      {"infotool", "frame_asdialog", 4000, Range(4001, 4004, kControlButton)},
      // The minimap: zoom buttons, the four views (on while shown) and the three speeds.
      {"minimap",
       "frame_asdialog",
       2000,
       {{2001, kControlButton},
        {2002, kControlButton},
        {2003, kControlOnOffButton},
        {2004, kControlOnOffButton},
        {2005, kControlOnOffButton},
        {2006, kControlOnOffButton},
        {2011, kControlButton},
        {2012, kControlButton},
        {2013, kControlButton}}},
      // The game's windows: statements, invasion, facility and colony.
      {"bswnd", "frame_asdialog", 5000,
       Join({Statics({5011, 5012, 5020, 5021, 5022, 5024, 5030, 5031, 5032, 5034, 5041, 5042, 5043,
                      5051, 5052, 5053, 5060, 5061, 5062, 5063, 5064, 5090, 5091, 5092, 5093}),
             Buttons({5001, 5013, 5014}), InfoButtons()})},
      {"plwnd", "frame_asdialog", 5100,
       Join({Statics({5102, 5103, 5110, 5112, 5113, 5118, 5120, 5121, 5122, 5124, 5125,
                      5126, 5150, 5152, 5153, 5158, 5160, 5161, 5162, 5164, 5165, 5166}),
             Buttons({5101, 5104, 5105}), InfoButtons()})},
      {"invwnd", "frame_asdialog", 5400,
       Join({Statics({5402, 5432, 5499}), Range(5410, 5417, kControlStatic), Range(5420, 5427, kControlStatic),
             Buttons({5401, 5403, 5431, 5433}), InfoButtons()})},
      {"facilitywnd", "frame_asdialog", 25300,
       Join({Statics({25302, 25303, 25304, 25310, 25312, 25313, 25314, 25315, 25316, 25319, 25329, 25339, 25340, 25342,
                      25344, 25346, 25360, 25361}),
             Statics({25320, 25322, 25323, 25324, 25325, 25330, 25332, 25333, 25334, 25335}),
             {{25311, kControlListView}, {25321, kControlListView}, {25331, kControlListView}},
             Buttons({25301}),
             {{25347, kControlOnOffButton}, {25348, kControlOnOffButton}}})},
      {"colonywnd", "frame_asdialog", 25200,
       Join({Statics({25202, 25211, 25221, 25224, 25231}),
             Buttons({25201, 25213, 25223, 25241}),
             {{25212, kControlListView}, {25222, kControlListView}}})},
      // The game menus, the info and log boxes, save and load, the new game, the briefing,
      // the result and the end of the game, and the tutorial.
      {"infobox", "frame_asdialog", 15000, Statics({15001, 15002})},
      {"logbox", "frame_asdialog", 6000, Join({Buttons({6001, 6002}), Statics({6011, 6012, 6019})})},
      {"gamemenubox", "frame_asdialog", 7000,
       Join({Buttons({7001, 7002, 7003, 7004, 7007, 7008}), Statics({7011, 7012, 7021, 7022}),
             OfType({7013, 7023}, kControlHScrollBar)})},
      {"gamestartmenubox", "frame_asdialog", 7100, Buttons({7101, 7102, 7104})},
      {"saveloaddlg", "frame_asdialog", 31000,
       Join({Buttons({31001, 31002}), Statics({31003}), {{31010, kControlListView}, {31011, kControlEdit}}})},
      {"newmapdlg", "frame_asdialog", 30000,
       Join({Buttons({30001}),
             Statics({30002, 30011, 30020, 30021, 30030, 30032}),
             {{30010, kControlListView}, {30031, kControlEdit}, {30033, kControlEdit}}})},
      {"briefingdlg", "dialogbox", 26000, Join({Buttons({26001}), Statics({26011})})},
      {"scenarioresultdlg", "dialogbox", 25600, Join({Buttons({25601}), Statics({25610, 25611})})},
      {"gameoverwnd", "dialogbox", 25500, Join({Buttons({25501}), Statics({25511, 25512, 25513})})},
      {"tutorialdlg", "frame_asdialog", 91000,
       Join({Buttons({91001, 91002, 91004}), Statics({91003, 91010, 91011, 91012, 91013})})},
  };
  return layouts;
}

// The controls the "controlgroup" table makes in the frame's manager: the map surface,
// the guide, position, cash and sub-guide lines, the title ticker.
const std::vector<ExpectedControl>& ScreenControls() {
  static const std::vector<ExpectedControl> controls = {
      {1, kControlStatic},    {1101, kControlStatic}, {1102, kControlStatic},
      {1103, kControlStatic}, {1104, kControlStatic}, {1301, kControlStatic},
  };
  return controls;
}

// Styles drawn under other controls on purpose.
const std::set<std::string> kBackdrops = {"surface", "panel", "statusbar"};

struct Box {
  int x, y, width, height;
};

bool Overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Box BoxOf(const CUI_Control& control) {
  return {control.GetX(), control.GetY(), control.GetWidth(), control.GetHeight()};
}

std::string Describe(const CUI_Control& control) {
  return std::to_string(control.GetID()) + " (" + control.GetStyle()->name + ")";
}

// Every pair of active controls of a manager that overlap, where neither is a backdrop.
std::vector<std::string> Overlaps(const CUI_ControlManager& manager) {
  std::vector<std::string> found;
  for (int i = 0; i < manager.GetControlCount(); ++i) {
    const CUI_Control* a = manager.GetControlAt(i);
    if (!a || kBackdrops.count(a->GetStyle()->name)) continue;
    for (int j = i + 1; j < manager.GetControlCount(); ++j) {
      const CUI_Control* b = manager.GetControlAt(j);
      if (!b || kBackdrops.count(b->GetStyle()->name)) continue;
      if (Overlap(BoxOf(*a), BoxOf(*b))) found.push_back(Describe(*a) + " and " + Describe(*b));
    }
  }
  return found;
}

// Every control that lies on a backdrop but is drawn before it, and so would be hidden
// under it (a manager draws in id order). The facility window's covers hide the supplier
// panels on purpose while they are empty.
std::vector<std::string> HiddenUnderBackdrops(const CUI_ControlManager& manager) {
  static const std::set<int> kCovers = {CZVFacilityInfoDlg::kProductCover, CZVFacilityInfoDlg::kPanels[0].cover,
                                        CZVFacilityInfoDlg::kPanels[1].cover};
  std::vector<std::string> found;
  for (int i = 0; i < manager.GetControlCount(); ++i) {
    const CUI_Control* backdrop = manager.GetControlAt(i);
    if (!backdrop || !kBackdrops.count(backdrop->GetStyle()->name) || kCovers.count(backdrop->GetID())) continue;
    for (int j = 0; j < i; ++j) {
      const CUI_Control* under = manager.GetControlAt(j);
      if (under && !kBackdrops.count(under->GetStyle()->name) && Overlap(BoxOf(*backdrop), BoxOf(*under))) {
        found.push_back(Describe(*under) + " under " + Describe(*backdrop));
      }
    }
  }
  return found;
}

void ExpectControls(const CUI_ControlManager& manager, const std::vector<ExpectedControl>& expected,
                    const std::string& where) {
  for (const ExpectedControl& e : expected) {
    const CUI_Control* control = manager.GetControlByID(e.id);
    ASSERT_NE(control, nullptr) << where << ": no control " << e.id;
    EXPECT_EQ(control->GetType(), e.type) << where << ": control " << e.id;
  }
}

void ExpectOnScreen(const CUI_Control& control, const std::string& where) {
  EXPECT_GE(control.GetX(), 0) << where << ": " << Describe(control);
  EXPECT_GE(control.GetY(), 0) << where << ": " << Describe(control);
  EXPECT_LE(control.GetX() + control.GetWidth(), kScreenWidth) << where << ": " << Describe(control);
  EXPECT_LE(control.GetY() + control.GetHeight(), kScreenHeight) << where << ": " << Describe(control);
}

class DataLayoutsTest : public testing::Test {
 protected:
  void SetUp() override {
    ui_test::BindFake();
    previousFolder_ = GetProgramFolderOverride();
    SetProgramFolderOverride(std::string(ZV_TEST_SOURCE_DIR) + "/../data/");
    CZVSettings settings;
    settings.Load();
    Fake().messages.clear();
    ASSERT_EQ(resources_.Load(77), 0);
    ASSERT_EQ(layouts_.Load(resources_), 0) << (Fake().messages.empty() ? "" : Fake().messages[0]);
    ASSERT_TRUE(Fake().messages.empty()) << Fake().messages[0];
    top_.Bind(&resources_, &frame_, nullptr);
    top_.ResetMouseState();
  }
  void TearDown() override {
    top_.DestroyAll();
    SetProgramFolderOverride(previousFolder_);
  }

  std::string previousFolder_;
  CUI_MessageNotify frame_;
  CUI_ResourceManager resources_;
  CUI_DialogLayoutTable layouts_;
  CUI_ControlManager top_;
};

TEST_F(DataLayoutsTest, EveryLayoutIsKnownToThisTest) {
  std::set<std::string> known;
  for (const ExpectedLayout& layout : Layouts()) known.insert(layout.layout);
  for (const auto& entry : layouts_.GetLayouts())
    EXPECT_EQ(known.count(entry.first), 1u) << "layout \"" << entry.first << "\" is not listed in this test";
  for (const ExpectedLayout& layout : Layouts())
    EXPECT_NE(layouts_.Find(layout.layout), nullptr) << "layout \"" << layout.layout << "\" is not in the data";
}

TEST_F(DataLayoutsTest, EveryLayoutBuildsWithItsControlsInPlace) {
  for (const ExpectedLayout& expected : Layouts()) {
    SCOPED_TRACE(expected.layout);
    const CUI_DialogLayout* layout = layouts_.Find(expected.layout);
    ASSERT_NE(layout, nullptr);
    const int handle = top_.CreateControl(expected.dialogStyle, expected.dialogId, 0, 0, 0, 0, nullptr);
    ASSERT_GE(handle, 0);
    auto* dialog = dynamic_cast<CUI_DialogBox*>(top_.GetControlAt(top_.FindIndexByHandle(handle)));
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->ApplyLayout(layout), 0);
    const CUI_ControlManager& children = dialog->GetInnerManager();
    // Every row made its control, and the close button is there.
    EXPECT_EQ(children.GetControlCount(), int(layout->items.size()) + 1);
    ASSERT_NE(dialog->GetChildByID(CUI_DialogBox::kCloseButtonId), nullptr);
    ExpectControls(children, expected.controls, expected.layout);
    EXPECT_EQ(Overlaps(children), std::vector<std::string>{});
    EXPECT_EQ(HiddenUnderBackdrops(children), std::vector<std::string>{});
    ExpectOnScreen(*dialog, expected.layout);
    // The title fits its band.
    EXPECT_EQ(dialog->GetTitle().GetShownText(), layout->title);
  }
}

TEST_F(DataLayoutsTest, TheControlGroupsBuildTheScreenControls) {
  top_.SetLayoutTable(&layouts_);
  Fake().messages.clear();
  EXPECT_EQ(top_.CreateControlGroups(), 0);
  EXPECT_TRUE(Fake().messages.empty()) << Fake().messages[0];
  ExpectControls(top_, ScreenControls(), "controlgroup");
  EXPECT_EQ(Overlaps(top_), std::vector<std::string>{});
  for (int i = 0; i < top_.GetControlCount(); ++i) ExpectOnScreen(*top_.GetControlAt(i), "controlgroup");
}

}  // namespace

TEST_F(DataLayoutsTest, TheTutorialCoversNothingOfTheWindowItsStepAsksAbout) {
  // The windows whose texts the tutorial has the player read, each step that asks for
  // one of their controls shows its window: the tutorial must leave every child of it
  // readable.
  const CZVCsvTable* table = FindDataTable("tutorialdata");
  ASSERT_NE(table, nullptr);
  int mapNumber = 0;
  std::vector<CZVTutorialStep> steps;
  ASSERT_EQ(ReadTutorialTable(*table, &mapNumber, &steps), 0);
  const CUI_DialogLayout* tutorial = layouts_.Find("tutorialdlg");
  ASSERT_NE(tutorial, nullptr);
  int checked = 0;
  for (const char* name : {"bswnd", "plwnd", "colonywnd"}) {
    const CUI_DialogLayout* window = layouts_.Find(name);
    ASSERT_NE(window, nullptr) << name;
    for (size_t k = 0; k < steps.size(); ++k) {
      const CZVTutorialStep& step = steps[k];
      bool ofWindow = false;
      for (const CUI_DialogLayoutItem& item : window->items) ofWindow = ofWindow || item.id == step.control;
      if (!ofWindow) continue;
      ++checked;
      const int left = step.dialogX, top = step.dialogY;
      const int right = left + tutorial->width, bottom = top + tutorial->height;
      for (const CUI_DialogLayoutItem& item : window->items) {
        const int x = window->x + item.x, y = window->y + item.y;
        const bool covered = x < right && left < x + item.width && y < bottom && top < y + item.height;
        EXPECT_FALSE(covered) << name << ": step " << k << " covers child " << item.id;
      }
    }
  }
  EXPECT_GT(checked, 0);
}
