#include "game/ui/toolkit/control.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/ui/toolkit/button.h"
#include "game/ui/toolkit/on_off_button.h"
#include "game/ui/toolkit/static_control.h"
#include "tests/ui/ui_fixture.h"

namespace {

using ui_test::CallsNamed;
using ui_test::ClearCalls;

// The standard skins sit on their own rows of the picture: normal at y 0, hover 100,
// pressed 200, disabled 300, and the on/off button's four "on" skins at 400-700.
std::set<int> SkinRowsDrawn() {
  std::set<int> rows;
  for (const auto& call : CallsNamed("DrawImagePart")) rows.insert(call.args[3]);
  return rows;
}

struct Text {
  int x, y;
  std::string text;
  bool operator==(const Text& o) const { return x == o.x && y == o.y && text == o.text; }
};
std::ostream& operator<<(std::ostream& out, const Text& t) { return out << t.x << "," << t.y << " " << t.text; }

std::vector<Text> TextsDrawn() {
  std::vector<Text> texts;
  for (const auto& call : CallsNamed("DrawTextWithFont")) texts.push_back({call.args[0], call.args[1], call.text});
  return texts;
}

class ControlTest : public ui_test::ToolkitTest {
 protected:
  // A control of the style at (10, 20), 100 x 40.
  template <class T>
  void Make(T& control, const char* style, int id = 5) {
    control.Create(&owner_, 3, id, 10, 20, 100, 40, resources_.FindStyle(style), nullptr, "made");
  }
  CUI_MessageNotify owner_;
};

TEST_F(ControlTest, CreationTakesTheStyleAndTheNormalSkinsMargins) {
  CUI_Static label;
  Make(label, "label", 42);
  EXPECT_EQ(label.GetZOrder(), 42);
  EXPECT_EQ(label.GetHandle(), 3);
  EXPECT_EQ(label.GetType(), kControlStatic);
  EXPECT_TRUE(label.IsActive());
  // The normal skin "n" has borders of 2 all round.
  EXPECT_EQ(std::vector<int>({label.GetClientX(), label.GetClientY(), label.GetClientWidth(), label.GetClientHeight()}),
            std::vector<int>({12, 22, 96, 36}));
  EXPECT_EQ(label.GetLineHeight(), 16);
  EXPECT_EQ(label.GetCreateText(), "made");
  EXPECT_EQ(label.GetText(), "");  // the create text is not shown
  EXPECT_EQ(label.GetTextColor(kVisualHover), (1 << 16) | (2 << 8) | 3);
  EXPECT_EQ(label.GetVAlign(), kAlignStart);
  CUI_Button button;
  Make(button, "button");
  EXPECT_EQ(button.GetHAlign(), kAlignCentre);
  EXPECT_EQ(button.GetVAlign(), kAlignCentre);
}

TEST_F(ControlTest, ALineHeightTheFontCannotTellIs16) {
  ui_test::Fake().failingFaces = {"", "broken"};
  ui_test::SetTable("controls", "big,0,broken,40,4,2,n,n,n,n\n");
  ASSERT_EQ(resources_.Load(ui_test::kSkinPicture), 0);
  CUI_Static label;
  Make(label, "big");
  EXPECT_EQ(label.GetLineHeight(), 16);
}

TEST_F(ControlTest, TheHitTestIncludesAllFourEdges) {
  CUI_Static label;
  Make(label, "label");
  struct Case {
    int x, y;
    bool hit;
  } cases[] = {{10, 20, true},   {110, 60, true}, {110, 20, true}, {9, 20, false},
               {111, 40, false}, {50, 61, false}, {50, 19, false}, {60, 40, true}};
  for (const Case& c : cases) EXPECT_EQ(label.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST_F(ControlTest, DrawingPlacesEachLineByTheAlignments) {
  CUI_Static label;
  Make(label, "label");
  label.SetText("ab\n日本語", kAlignEnd, kAlignCentre);
  label.Draw();
  // Client (12, 22) 96 x 36; two lines of 16: 2 down. Right-aligned by each line's width.
  EXPECT_EQ(TextsDrawn(), (std::vector<Text>{{92, 24, "ab"}, {60, 40, "日本語"}}));
  const auto texts = CallsNamed("DrawTextWithFont");
  EXPECT_EQ(texts[0].args[2], (1 << 16) | (2 << 8) | 3);  // the skin's text colour
  EXPECT_EQ(texts[0].args[4], (4 << 16) | (5 << 8) | 6);  // and edge colour
  EXPECT_EQ(texts[0].args[3], label.GetFont());
  EXPECT_EQ(SkinRowsDrawn(), std::set<int>{0});

  struct Case {
    int h, v;
    std::vector<Text> lines;
  } cases[] = {
      {kAlignStart, kAlignStart, {{12, 22, "ab"}, {12, 38, "日本語"}}},
      {kAlignCentre, kAlignEnd, {{52, 26, "ab"}, {36, 42, "日本語"}}},
      {7, kAlignStart, {{12, 22, "ab"}, {12, 38, "日本語"}}},  // other values draw as left
  };
  for (const Case& c : cases) {
    ClearCalls();
    label.SetText("ab\n日本語", c.h, c.v);
    label.Draw();
    EXPECT_EQ(TextsDrawn(), c.lines) << c.h << "/" << c.v;
  }
}

TEST_F(ControlTest, MoreLinesThanFitStartAboveTheClientArea) {
  CUI_Static label;
  Make(label, "label");
  label.SetText("1\n2\n3\n4", -1, kAlignCentre);
  label.Draw();
  // (36 - 64) / 2 = -14.
  EXPECT_EQ(TextsDrawn()[0], (Text{12, 8, "1"}));
}

TEST_F(ControlTest, TheVisualStateLastsOneFrame) {
  CUI_Button button;
  Make(button, "button");
  EXPECT_EQ(button.OnMouseMove(&button, 50, 40, 0, true), 0);
  button.Draw();
  EXPECT_EQ(SkinRowsDrawn(), std::set<int>{100});
  ClearCalls();
  EXPECT_EQ(button.OnMouseMove(&button, 50, 40, 1, false), 0);
  button.Draw();
  EXPECT_EQ(SkinRowsDrawn(), std::set<int>{200});
  ClearCalls();
  button.Draw();  // nothing set it this frame
  EXPECT_EQ(SkinRowsDrawn(), std::set<int>{0});
  ClearCalls();
  EXPECT_EQ(button.OnMouseMove(&button, 500, 40, 1, false), -1);
  button.SetEnabled(false);
  button.Draw();
  EXPECT_EQ(SkinRowsDrawn(), std::set<int>{300});
  EXPECT_EQ(button.GetVisualState(), kVisualNormal);
  ClearCalls();
  button.SetVisible(false);
  button.Draw();
  EXPECT_TRUE(ui_test::Fake().calls.empty());
}

TEST_F(ControlTest, SetTextWrapsToTheClientWidth) {
  CUI_Static label;
  Make(label, "label");
  label.SetText("abcdefghijklm", -1, -1);  // 13 x 8 = 104 > 96
  EXPECT_EQ(label.GetTextLines().GetLineCount(), 2);
  EXPECT_EQ(label.GetTextLines().GetLine(0), "abcdefghijkl");
  EXPECT_EQ(label.GetText(), "abcdefghijklm");
  char buffer[32];
  EXPECT_EQ(label.CopyText(buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "abcdefghijklm");
  label.SetRect(0, 0, 500, 40);  // not wrapped again
  EXPECT_EQ(label.GetTextLines().GetLineCount(), 2);
}

// An owner that keeps what its controls told it.
struct ClickRecorder : CUI_MessageNotify {
  std::vector<std::string> heard;
  int OnClick(CUI_Control* sender, int index) override {
    heard.push_back("click " + std::to_string(sender->GetID()) + " " + std::to_string(index));
    return 0;
  }
  int OnToggle(CUI_Control* sender, bool on) override {
    heard.push_back("toggle " + std::to_string(sender->GetID()) + (on ? " on" : " off"));
    return 0;
  }
};

TEST_F(ControlTest, AButtonClicksOnAReleaseOverIt) {
  ClickRecorder owner;
  CUI_Button button;
  button.Create(&owner, 0, 9, 10, 20, 100, 40, resources_.FindStyle("button"), nullptr, nullptr);
  EXPECT_EQ(button.OnLButtonUp(&button, 300, 300, 0, false), -1);
  EXPECT_EQ(button.OnLButtonUp(&button, 110, 60, 0, false), 0);
  EXPECT_EQ(owner.heard, (std::vector<std::string>{"click 9 0"}));
}

TEST_F(ControlTest, AnOnOffButtonTellsItsStateAndShowsTheOnSkins) {
  ClickRecorder owner;
  CUI_OnOffButton toggle;
  toggle.Create(&owner, 0, 4, 10, 20, 100, 40, resources_.FindStyle("toggle"), nullptr, nullptr);
  EXPECT_EQ(toggle.OnLButtonDown(&toggle, 0, 0, 1, false), -1);
  EXPECT_EQ(toggle.OnLButtonDown(&toggle, 20, 30, 1, false), 0);
  EXPECT_FALSE(toggle.IsOn());  // the owner decides
  toggle.SetOn(true);
  toggle.OnLButtonDown(&toggle, 20, 30, 1, false);
  EXPECT_EQ(owner.heard, (std::vector<std::string>{"toggle 4 off", "toggle 4 on"}));

  ClearCalls();
  toggle.Draw();
  EXPECT_EQ(SkinRowsDrawn(), std::set<int>{400});  // on + normal
  ClearCalls();
  toggle.OnMouseMove(&toggle, 20, 30, 0, false);
  toggle.Draw();
  EXPECT_EQ(SkinRowsDrawn(), std::set<int>{500});  // on + hover
  ClearCalls();
  toggle.SetEnabled(false);
  toggle.Draw();
  EXPECT_EQ(SkinRowsDrawn(), std::set<int>{300});  // disabled, on or off
  ClearCalls();
  toggle.SetEnabled(true);
  toggle.SetOn(false);
  toggle.Draw();
  EXPECT_EQ(SkinRowsDrawn(), std::set<int>{0});
}

}  // namespace
