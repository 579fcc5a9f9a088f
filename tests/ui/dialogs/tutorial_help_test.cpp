// The tutorial's help button in the frame: the help file at the tutorial's topic, or the
// player told why it cannot open.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/model/files/csv_table.h"
#include "game/ui/dialogs/tutorial_dlg.h"
#include "tests/ui/dialogs/menus_fixture.h"

namespace {

using namespace ui_test;

class TutorialHelpTest : public MenusTest {
 protected:
  // One step that shows the help button (flag 0x20).
  void StartWithHelp() {
    const std::string text = "7\n300,200,4,5,32,0,0,91002,0,0,0,read the help\n";
    CZVCsvTable table;
    table.LoadFromMemory(text.data(), text.size(), "tutorialdata.csv");
    CZVTutorialDlg* tutorial = dialogs_->GetTutorial();
    ASSERT_EQ(tutorial->SetupFrom(table), 0);
    ASSERT_EQ(tutorial->Start(), 0);
    ASSERT_TRUE(Shown(91000, 91004));
  }
};

}  // namespace

TEST_F(TutorialHelpTest, TheHelpButtonOpensTheTopicOrTellsThePlayerWhyNot) {
  StartShippedGame("map01.zvm");
  StartWithHelp();
  const std::string file = folder_ + "zvhelp.chm";
  std::filesystem::remove(file);
  Fake().calls.clear();
  ClickChild(91000, 91004);
  EXPECT_TRUE(CallsNamed("OpenHelpFile").empty());
  EXPECT_EQ(EffectsPlayed(), std::vector<int>{CMainFrame::kEffectError});
  EXPECT_EQ(LineText(1101), GetText("help_missing"));

  std::fclose(std::fopen(file.c_str(), "wb"));
  Fake().calls.clear();
  Wait();
  ClickChild(91000, 91004);
  const std::vector<Call> opened = CallsNamed("OpenHelpFile");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].text, file + "::/concept_materials.html");
  EXPECT_TRUE(EffectsPlayed().empty());
  std::filesystem::remove(file);
}
