#include "game/ui/toolkit/scroll_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"

namespace {

using ui_test::CallsNamed;
using ui_test::ClearCalls;

// An owner that keeps each position a bar told it, and the bar's width at the time.
struct ScrollRecorder : CUI_MessageNotify {
  std::vector<int> positions;
  std::vector<int> widths;
  int OnScroll(CUI_Control* sender, int, int position) override {
    positions.push_back(position);
    widths.push_back(sender->GetWidth());
    return 0;
  }
};

// Bars whose four state skins sit on rows 1000 (normal), 1100 (hover), 1200 (pressed)
// and 1300 (disabled) of the picture; slice i has its source at x = 10 i.
class ScrollBarTest : public ui_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    std::string skins = ui_test::StandardSkins();
    for (int state = 0; state < 4; ++state) {
      skins += ui_test::HBarSkin("hb" + std::to_string(state), 1000 + 100 * state);
      skins += ui_test::VBarSkin("vb" + std::to_string(state), 1000 + 100 * state);
    }
    ui_test::SetTable("graphbox", skins);
    ui_test::SetTable("controls",
                      "hs,2,null,12,4,0,hb0,hb1,hb2,hb3\n"
                      "vs,3,null,12,4,0,vb0,vb1,vb2,vb3\n");
    ASSERT_EQ(resources_.Load(ui_test::kSkinPicture), 0);
    // A horizontal bar at (100, 50), 200 long: arrows 100-116 and 284-300, the track
    // from 116, 168 long.
    bar_.Create(&owner_, 0, 1, 100, 50, 200, 40, resources_.FindStyle("hs"), nullptr, nullptr);
    owner_.positions.clear();
    owner_.widths.clear();
    ClearCalls();
  }

  // One frame with the pointer at (x, y) and these buttons: the move, then the drawing
  // that ends the frame.
  void Frame(int x, int y, int buttons) {
    bar_.OnMouseMove(&bar_, x, y, buttons, false);
    bar_.Draw();
  }

  ScrollRecorder owner_;
  CUI_HScrollBar bar_;
};

TEST_F(ScrollBarTest, CreationTellsTheOwnerPositionZeroBeforeTheBarHasItsRectangle) {
  ScrollRecorder owner;
  CUI_HScrollBar bar;
  bar.Create(&owner, 0, 1, 100, 50, 200, 40, resources_.FindStyle("hs"), nullptr, nullptr);
  EXPECT_EQ(owner.positions, std::vector<int>{0});
  EXPECT_EQ(owner.widths, std::vector<int>{0});
  // 40 asked, but a horizontal bar is as high as its back arrow.
  EXPECT_EQ(bar.GetHeight(), 16);
  EXPECT_EQ(bar.GetWidth(), 200);
  CUI_VScrollBar vertical;
  vertical.Create(&owner, 1, 2, 0, 0, 40, 300, resources_.FindStyle("vs"), nullptr, nullptr);
  EXPECT_EQ(vertical.GetWidth(), 16);
  EXPECT_EQ(vertical.GetTrack().y, 16);
  EXPECT_EQ(vertical.GetTrackLength(), 268);
  EXPECT_EQ(vertical.GetForwardArrow().y, 284);
}

TEST_F(ScrollBarTest, ARangeWithoutRoomForThePageHasNoThumbAndDrawsDisabled) {
  bar_.SetRange(0, 10, 20, 1, 1);
  EXPECT_EQ(bar_.GetPage(), 10);
  EXPECT_EQ(bar_.GetPos(), 0);
  EXPECT_FALSE(bar_.IsScrollable());
  EXPECT_EQ(bar_.GetThumbLength(), 0);
  EXPECT_TRUE(bar_.IsActive());  // still enabled for the manager
  EXPECT_EQ(owner_.positions, std::vector<int>{0});
  Frame(290, 55, 0);  // over the forward arrow
  for (const auto& call : CallsNamed("DrawImagePart")) EXPECT_EQ(call.args[3], 1300);
  EXPECT_FALSE(CallsNamed("DrawImagePart").empty());
}

TEST_F(ScrollBarTest, TheThumbIsProportionalAndFollowsThePosition) {
  bar_.SetRange(0, 100, 25, 1, 10);
  EXPECT_TRUE(bar_.IsScrollable());
  EXPECT_EQ(bar_.GetTrack().x, 116);
  EXPECT_EQ(bar_.GetTrackLength(), 168);
  EXPECT_EQ(bar_.GetThumbLength(), 42);  // 25 x 168 / 100
  struct Case {
    int set, pos, thumbX;
  } cases[] = {{30, 30, 166}, {75, 75, 242}, {200, 75, 242}, {-5, 0, 116}, {1, 1, 117}};
  for (const Case& c : cases) {
    bar_.SetPos(c.set);
    EXPECT_EQ(bar_.GetPos(), c.pos) << c.set;
    EXPECT_EQ(bar_.GetThumb().x, c.thumbX) << c.set;  // 116 + (168 - 42) x pos / 75
    EXPECT_EQ(bar_.GetThumb().y, 50);
    EXPECT_EQ(bar_.GetThumb().height, 16);
  }
  owner_.positions.clear();
  bar_.SetPos(1);
  bar_.SetPos(1);  // the same value is told again
  EXPECT_EQ(owner_.positions, (std::vector<int>{1, 1}));
}

TEST_F(ScrollBarTest, HoldingAnArrowStepsAtOnceThenAfter30FramesThenEvery6) {
  bar_.SetRange(0, 100, 25, 1, 10);
  owner_.positions.clear();
  std::vector<int> movedIn;
  for (int frame = 1; frame <= 42; ++frame) {
    const int before = bar_.GetPos();
    Frame(290, 55, 1);
    if (bar_.GetPos() != before) movedIn.push_back(frame);
  }
  EXPECT_EQ(movedIn, (std::vector<int>{1, 31, 37}));
  EXPECT_EQ(bar_.GetPos(), 3);
  // Letting go for a frame starts over.
  Frame(290, 55, 0);
  Frame(290, 55, 1);
  EXPECT_EQ(bar_.GetPos(), 4);
  Frame(108, 55, 1);  // the back arrow: the same repeat goes on, it does not fire
  EXPECT_EQ(bar_.GetPos(), 4);
}

TEST_F(ScrollBarTest, ThePageAreasStepByThePageAndStopAtTheEnd) {
  bar_.SetRange(0, 100, 25, 1, 30);
  Frame(250, 55, 1);  // beside the thumb (116-158), towards the end
  EXPECT_EQ(bar_.GetPos(), 30);
  Frame(0, 0, 0);
  Frame(280, 55, 1);
  EXPECT_EQ(bar_.GetPos(), 60);
  Frame(0, 0, 0);
  Frame(283, 55, 1);
  EXPECT_EQ(bar_.GetPos(), 75);  // max - page
  Frame(0, 0, 0);
  Frame(120, 55, 1);  // before the thumb (now at 242)
  EXPECT_EQ(bar_.GetPos(), 45);
}

TEST_F(ScrollBarTest, TheWheelMovesOnePositionANotchOverTheBarOnly) {
  bar_.SetRange(0, 100, 25, 1, 10);
  bar_.SetPos(10);
  owner_.positions.clear();
  EXPECT_EQ(bar_.OnMouseWheel(&bar_, 200, 55, 0, 3), 0);
  EXPECT_EQ(bar_.GetPos(), 7);
  EXPECT_EQ(bar_.OnMouseWheel(&bar_, 200, 55, 0, -20), 0);
  EXPECT_EQ(bar_.GetPos(), 27);
  EXPECT_EQ(bar_.OnMouseWheel(&bar_, 200, 90, 0, 3), -1);
  EXPECT_EQ(bar_.OnMouseWheel(&bar_, 200, 55, 0, 0), 0);
  EXPECT_EQ(owner_.positions, (std::vector<int>{7, 27}));
}

TEST_F(ScrollBarTest, DraggingTheThumbMovesByTheTrackRatioWhereverThePointerGoes) {
  bar_.SetRange(0, 100, 25, 1, 10);
  EXPECT_EQ(bar_.OnLButtonDown(&bar_, 130, 55, 1, false), 0);
  EXPECT_TRUE(bar_.IsDragging());
  Frame(193, 55, 1);  // 63 of 126 pixels: half of 75
  EXPECT_EQ(bar_.GetPos(), 37);
  Frame(193, 400, 1);  // far off the bar: still dragging
  EXPECT_EQ(bar_.GetPos(), 37);
  Frame(50, 400, 1);
  EXPECT_EQ(bar_.GetPos(), 0);
  EXPECT_EQ(bar_.OnLButtonUp(&bar_, 50, 400, 0, false), -1);
  EXPECT_FALSE(bar_.IsDragging());
  Frame(250, 400, 1);
  EXPECT_EQ(bar_.GetPos(), 0);
  EXPECT_EQ(bar_.OnLButtonDown(&bar_, 250, 55, 1, false), 0);  // on the track: no drag
  EXPECT_FALSE(bar_.IsDragging());
}

TEST_F(ScrollBarTest, ADragAlongATrackNoLongerThanItsThumbLeavesThePosition) {
  // Exactly as long as the two arrows: the track has no length, nor has the thumb.
  CUI_HScrollBar bar;
  bar.Create(&owner_, 1, 2, 100, 50, 32, 16, resources_.FindStyle("hs"), nullptr, nullptr);
  bar.SetRange(0, 100, 25, 1, 10);
  EXPECT_EQ(bar.GetTrackLength(), 0);
  owner_.positions.clear();
  ASSERT_EQ(bar.OnLButtonDown(&bar, 116, 55, 1, false), 0);
  ASSERT_TRUE(bar.IsDragging());
  bar.OnMouseMove(&bar, 160, 55, 1, true);
  bar.OnMouseMove(&bar, 60, 55, 1, true);
  EXPECT_EQ(bar.GetPos(), 0);
  EXPECT_TRUE(owner_.positions.empty());
  EXPECT_EQ(bar.PosFromDrag(400, 55), 0);
}

TEST_F(ScrollBarTest, EachPartDrawsFromItsOwnSlicesAndState) {
  bar_.SetRange(0, 100, 25, 1, 10);
  Frame(290, 55, 0);  // hover on the forward arrow
  std::vector<std::vector<int>> pieces;
  for (const auto& call : CallsNamed("DrawImagePart"))
    pieces.push_back({call.args[0], call.args[4], call.args[2] / 10, call.args[3]});
  // x, width, slice, skin row: back arrow, the track tiled over 168, the forward arrow in
  // its hover skin, then the thumb's caps and body at 116.
  const std::vector<std::vector<int>> expected = {
      {100, 16, 0, 1000}, {116, 16, 1, 1000}, {132, 16, 1, 1000}, {148, 16, 1, 1000}, {164, 16, 1, 1000},
      {180, 16, 1, 1000}, {196, 16, 1, 1000}, {212, 16, 1, 1000}, {228, 16, 1, 1000}, {244, 16, 1, 1000},
      {260, 16, 1, 1000}, {276, 8, 1, 1000},  {284, 16, 2, 1100}, {116, 4, 3, 1000},  {120, 8, 4, 1000},
      {128, 8, 4, 1000},  {136, 8, 4, 1000},  {144, 8, 4, 1000},  {152, 2, 4, 1000},  {154, 4, 5, 1000},
  };
  EXPECT_EQ(pieces, expected);
  ClearCalls();
  bar_.Draw();  // the hover lasted one frame
  for (const auto& call : CallsNamed("DrawImagePart")) EXPECT_EQ(call.args[3], 1000);
}

TEST_F(ScrollBarTest, ADisabledBarIsStillActiveWhileScrollable) {
  bar_.SetRange(0, 100, 25, 1, 10);
  bar_.SetEnabled(false);
  EXPECT_TRUE(bar_.IsActive());  // the scrollable flag keeps it in the dispatch
  bar_.Draw();
  for (const auto& call : CallsNamed("DrawImagePart")) EXPECT_EQ(call.args[3], 1300);
  bar_.SetRange(0, 10, 20, 1, 1);
  EXPECT_FALSE(bar_.IsActive());
}

}  // namespace
