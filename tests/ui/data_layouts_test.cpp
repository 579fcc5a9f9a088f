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
#include "game/model/tables/settings.h"
#include "game/ui/control_manager.h"
#include "game/ui/dialog_box.h"
#include "game/ui/dialog_layout.h"
#include "game/ui/resource_manager.h"
#include "ui_fake_library.h"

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

const std::vector<ExpectedLayout>& Layouts() {
  static const std::vector<ExpectedLayout> layouts = {
      // The tool buttons switch on for the current tool; the info buttons open windows.
      {"buildtool", "frame_asdialog", 3000, Range(3001, 3008, kControlOnOffButton)},
      {"infotool", "frame_asdialog", 4000, Range(4001, 4004, kControlButton)},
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
      // The game menus, the info and log boxes, save and load, the new game, the briefing,
      // the result and the end of the game, and the tutorial.
      {"infobox", "frame_asdialog", 15000, {{15001, kControlStatic}, {15002, kControlStatic}}},
      {"logbox",
       "frame_asdialog",
       6000,
       {{6001, kControlButton},
        {6002, kControlButton},
        {6011, kControlStatic},
        {6012, kControlStatic},
        {6019, kControlStatic}}},
      {"gamemenubox",
       "frame_asdialog",
       7000,
       {{7001, kControlButton},
        {7002, kControlButton},
        {7003, kControlButton},
        {7004, kControlButton},
        {7007, kControlButton},
        {7008, kControlButton},
        {7011, kControlStatic},
        {7012, kControlStatic},
        {7013, kControlHScrollBar},
        {7021, kControlStatic},
        {7022, kControlStatic},
        {7023, kControlHScrollBar}}},
      {"gamestartmenubox",
       "frame_asdialog",
       7100,
       {{7101, kControlButton}, {7102, kControlButton}, {7104, kControlButton}}},
      {"saveloaddlg",
       "frame_asdialog",
       31000,
       {{31001, kControlButton},
        {31002, kControlButton},
        {31003, kControlStatic},
        {31010, kControlListView},
        {31011, kControlEdit}}},
      {"newmapdlg",
       "frame_asdialog",
       30000,
       {{30001, kControlButton},
        {30002, kControlStatic},
        {30010, kControlListView},
        {30011, kControlStatic},
        {30020, kControlStatic},
        {30021, kControlStatic},
        {30030, kControlStatic},
        {30031, kControlEdit},
        {30032, kControlStatic},
        {30033, kControlEdit}}},
      {"briefingdlg", "dialogbox", 26000, {{26001, kControlButton}, {26011, kControlStatic}}},
      {"scenarioresultdlg",
       "dialogbox",
       25600,
       {{25601, kControlButton}, {25610, kControlStatic}, {25611, kControlStatic}}},
      {"gameoverwnd",
       "dialogbox",
       25500,
       {{25501, kControlButton}, {25511, kControlStatic}, {25512, kControlStatic}, {25513, kControlStatic}}},
      {"tutorialdlg",
       "frame_asdialog",
       91000,
       {{91001, kControlButton},
        {91002, kControlButton},
        {91003, kControlStatic},
        {91004, kControlButton},
        {91010, kControlStatic},
        {91011, kControlStatic},
        {91012, kControlStatic},
        {91013, kControlStatic}}},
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
