// The main frame over the shipped data: what its initialisation makes, the mouse and the
// wheel of a frame, the modal stack, the title ticker, the speed, the volumes and the
// settings written at exit.
#include "game/ui/frame/main_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/model/base/atomic_file.h"
#include "game/model/files/config_names.h"
#include "game/model/files/ini_file.h"
#include "game/model/files/text_table.h"
#include "game/model/tables/settings.h"
#include "game/ui/toolkit/music_player.h"
#include "tests/ui/frame_fixture.h"

using namespace ui_test;

namespace {

using ui_test::kPlain;

TEST_F(FrameTest, InitMakesTheScreenTheToolsAndTheTitle) {
  // The tool dialogs and the minimap exist, hidden on the title screen.
  for (int id : {2000, 3000, 4000}) {
    CUI_DialogBox* dialog = frame_->FindDialog(id);
    ASSERT_NE(dialog, nullptr) << id;
    EXPECT_FALSE(dialog->IsVisible()) << id;
  }
  EXPECT_NE(dynamic_cast<CZVDlg_MiniMap*>(frame_->FindDialog(2000)), nullptr);
  // Twelve states, the default one current, its button on and the canal's hidden.
  for (int i = 0; i < CMainFrame::kStateCount; ++i) EXPECT_EQ(frame_->GetState(i)->GetIndex(), i);
  EXPECT_EQ(frame_->GetCurrentStateIndex(), 0);
  EXPECT_TRUE(IsOn(3000, 3001));
  EXPECT_FALSE(frame_->FindDialog(3000)->GetChildByID(3003)->IsVisible());
  // Title mode with the ticker running and the title controls hidden until it stops.
  EXPECT_TRUE(frame_->IsTitleMode());
  EXPECT_TRUE(frame_->IsTitleTickerRunning());
  std::string warning = GetText("title_warning");
  warning.erase(std::remove(warning.begin(), warning.end(), '\n'), warning.end());
  EXPECT_EQ(LineText(1301), warning);
  EXPECT_FALSE(frame_->GetControls().GetControlByID(1201)->IsVisible());
  EXPECT_EQ(frame_->GetTickInterval(), CMainFrame::kSpeedPlay);
  // The five effects from their fixed paths, three buffers each, at the configured
  // volume (config.ini: 80, so 80 x 255 / 100 = 204).
  const std::vector<Call> sounds = CallsNamed("LoadSoundFile");
  ASSERT_EQ(sounds.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(sounds[size_t(i)].text, folder_ + "res/se/se00" + std::to_string(i + 1) + ".mp3");
    EXPECT_EQ(sounds[size_t(i)].args, (std::vector<int>{3, -1}));
  }
  EXPECT_EQ(frame_->GetEffectVolume(), 204);
  // The window has the logical size, so there is no off-screen target; the back screen
  // is the render screen.
  EXPECT_EQ(frame_->GetOffscreenTarget(), 0);
  EXPECT_TRUE(CallsNamed("CreateBlankImage").empty());
  ASSERT_FALSE(CallsNamed("SetRenderScreen").empty());
  EXPECT_EQ(CallsNamed("SetRenderScreen")[0].args[0], -2);
  EXPECT_EQ(CallsNamed("CreateNativeEditBox").size(), 1u);
}

TEST_F(FrameTest, TheTitleNamesTheGameOnTheRibbonAndHidesItsHintUnderAnOpenMenu) {
  CUI_Control* name = frame_->GetControls().GetControlByID(1203);
  CUI_Control* hint = frame_->GetControls().GetControlByID(1201);
  ASSERT_NE(name, nullptr);
  EXPECT_FALSE(name->IsVisible());
  StopTicker();
  Frame(kQuietX, kQuietY);
  // The game's name on the ribbon under the crest of the title picture.
  EXPECT_TRUE(name->IsVisible());
  EXPECT_EQ(name->GetText(), CMainFrame::kTitle);
  EXPECT_GE(name->GetX(), 392);
  EXPECT_LE(name->GetX() + name->GetWidth(), 632);
  EXPECT_TRUE(hint->IsVisible());
  // A click opens the start menu: the hint goes in that frame, and comes back with the
  // menu closed.
  Click(kQuietX, kQuietY);
  ASSERT_TRUE(frame_->FindDialog(7100)->IsVisible());
  EXPECT_FALSE(hint->IsVisible());
  frame_->FindDialog(7100)->SetVisible(false);
  Frame(kQuietX, kQuietY);
  EXPECT_TRUE(hint->IsVisible());
  // A game shows none of the title's controls.
  StartGame(MakeMap(30, 20, kPlain, {{10, 10, 1, 100, "town"}}));
  EXPECT_FALSE(name->IsVisible());
  EXPECT_FALSE(hint->IsVisible());
}

TEST_F(FrameTest, PreInitSetsTheWindowBeforeTheLibraryStarts) {
  const std::vector<Call> titles = CallsNamed("SetMainWindowTitle");
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0].text, CMainFrame::kTitle);
  EXPECT_EQ(CallsNamed("ChangeWindowMode")[0].args, std::vector<int>{1});
  EXPECT_EQ(CallsNamed("SetScreenMode")[0].args, (std::vector<int>{1024, 768, 16, 60}));
  EXPECT_EQ(CallsNamed("SetRunWhileInactive")[0].args, std::vector<int>{1});
}

// A control over the whole screen that writes down where the mouse was.
struct Probe : CUI_Control {
  int x = -1, y = -1;
  int OnMouseMove(CUI_Control* sender, int px, int py, int buttons, bool moved) override {
    x = px;
    y = py;
    return CUI_Control::OnMouseMove(sender, px, py, buttons, moved);
  }
};

Probe* AddProbe(CMainFrame& frame) {
  auto probe = std::make_unique<Probe>();
  Probe* made = probe.get();
  EXPECT_GE(frame.GetControls().AdoptControl(std::move(probe), "label", 9999, 0, 0, 1024, 768, nullptr), 0);
  return made;
}

TEST_F(FrameTest, AnOtherWindowSizeDrawsThroughAnOffscreenTargetAndScalesTheMouse) {
  // config.ini of 800 x 600 with the logical 1024 x 768.
  const std::string path = folder_ + "config.ini";
  std::string original;
  ASSERT_EQ(ReadWholeFile(path, original), 0);
  CZVIniFile& config = frame_->GetSession().GetSettings().GetConfig();
  config.SetSettingValue("800", kConfigKeyWindowWidth);
  config.SetSettingValue("600", kConfigKeyWindowHeight);
  ASSERT_EQ(config.Save(), 0);
  frame_ = std::make_unique<CMainFrame>();
  frame_->SetGameWindows(std::make_unique<FakeWindows>());
  g_UILibrary.CreateBlankImage = [](int w, int h, int flags) { return Record("CreateBlankImage", {w, h, flags}) + 42; };
  ClearCalls();
  frame_->PreInit(nullptr, nullptr, "", 0);
  frame_->Init();
  ASSERT_EQ(WriteFileAtomically(path, original), 0);

  EXPECT_EQ(CallsNamed("SetScreenMode")[0].args, (std::vector<int>{800, 600, 16, 60}));
  EXPECT_EQ(CallsNamed("CreateBlankImage")[0].args, (std::vector<int>{1024, 768, 0}));
  EXPECT_EQ(frame_->GetOffscreenTarget(), 42);
  // A pointer at window (400, 300) reaches the controls at (512, 384); (799, 599) at
  // (1022, 766), the quotient truncated.
  Probe* probe = AddProbe(*frame_);
  Frame(400, 300);
  EXPECT_EQ(probe->x, 512);
  EXPECT_EQ(probe->y, 384);
  Frame(799, 599);
  EXPECT_EQ(probe->x, 1022);
  EXPECT_EQ(probe->y, 766);
}

TEST_F(FrameTest, TheWindowOfTheLogicalSizeTakesThePointerAsItIs) {
  Probe* probe = AddProbe(*frame_);
  Frame(400, 300);
  EXPECT_EQ(probe->x, 400);
  EXPECT_EQ(probe->y, 300);
}

}  // namespace

TEST_F(FrameTest, TheHiddenCanalButtonLeavesNoGapInTheBuildWindow) {
  const CUI_DialogLayout* layout = frame_->GetLayouts().Find("buildtool");
  ASSERT_NE(layout, nullptr);
  CUI_DialogBox* tools = frame_->FindDialog(3000);
  // The layout's places of the eight build buttons, top to bottom, and the canal's pitch.
  std::vector<int> slots;
  int pitch = 0;
  for (size_t i = 0; i < layout->items.size(); ++i) {
    const CUI_DialogLayoutItem& item = layout->items[i];
    if (item.id < 3001 || item.id > 3008) continue;
    slots.push_back(item.y);
    if (item.id == 3003) pitch = layout->items[i + 1].y - item.y;
  }
  ASSERT_EQ(slots.size(), 8u);
  ASSERT_GT(pitch, 0);
  // The seven shown buttons take the first seven places, the window ends a pitch sooner.
  for (int select : {3001, 3002, 3008, 3001}) {
    frame_->GetCurrentState()->HighlightToolButton(select);
    size_t slot = 0;
    for (int id = 3001; id <= 3008; ++id) {
      CUI_Control* button = tools->GetChildByID(id);
      ASSERT_NE(button, nullptr) << id;
      if (id == 3003) {
        EXPECT_FALSE(button->IsVisible());
        continue;
      }
      EXPECT_EQ(button->GetY() - tools->GetY(), slots[slot++]) << id << " after selecting " << select;
    }
    EXPECT_EQ(tools->GetHeight(), layout->height - pitch);
  }
  // The layout's bottom edge is map now.
  EXPECT_FALSE(tools->HitTest(tools->GetX() + 20, tools->GetY() + layout->height - 2));
}
