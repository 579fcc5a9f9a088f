// The invasion window over the shipped layout, the shipped army sprites and a game of the
// default data: three nations on the route, the first of five stops, the other two of
// three (the last ending at the castle where the evil army waits); and a route whose
// first nation has six stops, more than a full step apart fit in the window.
#include "game/ui/dialogs/invasion_info_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/model/invasion/force.h"
#include "game/ui/toolkit/control_style.h"
#include "game/ui/toolkit/skin_drawing.h"
#include "tests/ui/dialogs/window_fixture.h"

using namespace ui_test;

namespace {

// What a draw of the diagram put where.
struct Piece {
  int x, y, sourceX, sourceY, width, height;
  bool operator==(const Piece& o) const {
    return x == o.x && y == o.y && sourceX == o.sourceX && sourceY == o.sourceY && width == o.width &&
           height == o.height;
  }
};
void PrintTo(const Piece& p, std::ostream* os) {
  *os << "(" << p.x << "," << p.y << " from " << p.sourceX << "," << p.sourceY << " " << p.width << "x" << p.height
      << ")";
}

class InvasionWindowTest : public WindowTest {
 protected:
  // Stops 0-4 in the first nation, 5-7 in the second, 8-10 in the third.
  void SetUp() override {
    WindowTest::SetUp();
    Start(NationsMap(
        20, 12,
        {TestNation{"アルセリア王国",
                    {{1, 1, 1, 50, 100, "港町"},
                     {3, 1, 1, 50, 200, "麦の村"},
                     {5, 1, 5, 90, 300, "王都"},
                     {7, 1, 1, 50, 400, "峠の町"},
                     {9, 1, 1, 50, 500, "砦"}}},
         TestNation{"ベルガ公国", {{1, 5, 1, 50, 600, "川辺"}, {3, 5, 1, 50, 700, "湖畔"}, {5, 5, 1, 50, 800, "丘"}}},
         TestNation{"魔の国",
                    {{1, 9, 2, 5, 900, "黒い塔"}, {3, 9, 2, 5, 1000, "赤い塔"}, {5, 9, 18, 6, 1100, "魔王城"}}}}));
    window_ = AddWindow<CZVInvasionInfoDlg>("invwnd", CZVInvasionInfoDlg::kDialogId);
    const CUI_Control* anchor = window_->GetChildByID(CZVInvasionInfoDlg::kDiagramAnchor);
    ox_ = anchor->GetClientX();
    oy_ = anchor->GetClientY();
  }
  CZVInvasion& War() { return Model().GetInvasion(); }
  void Release() { War().SetSealed(false); }
  std::vector<Piece> Pieces() {
    std::vector<Piece> pieces;
    for (const Call& call : CallsNamed("DrawImagePart")) {
      if (call.args[6] != GetArmySpriteTable().sheet) continue;
      EXPECT_EQ(call.args[7], 1);  // transparent
      pieces.push_back({call.args[0], call.args[1], call.args[2], call.args[3], call.args[4], call.args[5]});
    }
    return pieces;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const Call& call : NameDraws()) names.push_back(call.text);
    return names;
  }
  // The texts drawn on the line of the stop names.
  std::vector<Call> NameDraws() {
    std::vector<Call> draws;
    for (const Call& call : CallsNamed("DrawTextWithFont"))
      if (call.args[1] == oy_ - 56) draws.push_back(call);
    return draws;
  }
  // The window drawn; the diagram's pieces are those from the pictogram sheet.
  void DrawDiagram() {
    ClearCalls();
    window_->Draw();
  }

  CZVInvasionInfoDlg* window_ = nullptr;
  int ox_ = 0, oy_ = 0;
};

const int kLeft[8] = {5410, 5411, 5412, 5413, 5414, 5415, 5416, 5417};
const int kRight[8] = {5420, 5421, 5422, 5423, 5424, 5425, 5426, 5427};

}  // namespace

TEST(InvasionTextsTest, ForceLinesAndStates) {
  CZVForce force;
  force.strength = 5;
  force.maximum = 100;
  force.attack = 12;
  force.attackBonus = 3;
  force.defence = 7;
  force.defenceBonus = 0;
  EXPECT_EQ(ForceStrengthText(force), "  5 (100)");
  EXPECT_EQ(ForceAttackText(force), " 15 (12+3)");
  EXPECT_EQ(ForceDefenceText(force), "  7 (7+0)");
  force.strength = 1234;
  force.maximum = 1234;
  EXPECT_EQ(ForceStrengthText(force), "1234 (1234)");
  // The bonus is added in 64 bits: two large figures do not wrap.
  force.attack = 2000000000;
  force.attackBonus = 2000000000;
  EXPECT_EQ(ForceAttackText(force), "4000000000 (2000000000+2000000000)");
  EXPECT_EQ(ForceNameText("勇者", 12), "勇者 (Lv:12)");
}

TEST_F(InvasionWindowTest, StateTexts) {
  const char* const expected[] = {"進軍中", "滞在中", "攻略中", "戦闘中", "撤退中"};
  for (int state = 0; state < 5; ++state) EXPECT_EQ(GetInvasionStateText(state), expected[state]);
  EXPECT_EQ(GetInvasionStateText(5), "");
  EXPECT_EQ(GetInvasionStateText(-1), "");
}

TEST_F(InvasionWindowTest, TheHeroViewWithNoOneToFight) {
  War().Hero().state = CZVForce::kStaying;
  War().Hero().strength = 5;
  War().Hero().maximum = 100;
  ASSERT_EQ(War().GetEngagedForce(), nullptr);
  ASSERT_EQ(window_->Open(true, &Model()), 0);
  EXPECT_TRUE(window_->IsVisible());
  // The heading tells how far the hero has come: the war may end the scenario early.
  EXPECT_EQ(Text(window_, 5402), "勇者：11拠点中1番目（魔王城まであと10）");
  EXPECT_EQ(Text(window_, 5403), "勇者と魔王軍を切り替え");
  const CZVForce& hero = War().GetHero();
  EXPECT_EQ(Text(window_, 5410), "勇者 (Lv:" + std::to_string(hero.level) + ")");
  EXPECT_EQ(Text(window_, 5411), "滞在中");
  EXPECT_EQ(Text(window_, 5412), "体力");
  EXPECT_EQ(Text(window_, 5413), "攻撃");
  EXPECT_EQ(Text(window_, 5414), "防御");
  EXPECT_EQ(Text(window_, 5415), "  5 (100)");
  EXPECT_EQ(Text(window_, 5416), ForceAttackText(hero));
  for (int id : kRight) EXPECT_EQ(Text(window_, id), "") << id;
  // The nation of the hero's stop, the first of the route. The nations' names carry their
  // kind ("王国", "公国"), so the kingdom text adds nothing.
  EXPECT_EQ(Text(window_, 5432), "アルセリア王国");
  EXPECT_EQ(Text(window_, 5431), "");
  EXPECT_EQ(Text(window_, 5433), "ベルガ公国 >");
  ASSERT_NE(window_->GetHeroSprite(), nullptr);
  EXPECT_TRUE(window_->GetHeroSprite()->visible);
  EXPECT_EQ(window_->GetHeroSprite()->x, ox_);
  EXPECT_EQ(window_->GetHeroSprite()->y, oy_);
  EXPECT_FALSE(window_->GetEvilSprite()->visible);
}

TEST_F(InvasionWindowTest, AHeroInBattleFacesTheNextGarrison) {
  War().Hero().state = CZVForce::kFighting;
  War().SetHeroStop(1, 0.25);
  ASSERT_EQ(window_->Open(true, &Model()), 0);
  const CZVForce& garrison = War().GetStop(2)->garrison;
  EXPECT_EQ(Text(window_, 5411), "戦闘中");
  EXPECT_EQ(Text(window_, 5420), "魔物の守備隊 (Lv:" + std::to_string(garrison.level) + ")");
  EXPECT_EQ(Text(window_, 5421), GetInvasionStateText(garrison.state));
  EXPECT_EQ(Text(window_, 5422), "体力");
  EXPECT_EQ(Text(window_, 5425), ForceStrengthText(garrison));
  EXPECT_EQ(Text(window_, 5427), ForceDefenceText(garrison));
  // One stop and a quarter of a leg along.
  EXPECT_EQ(window_->GetHeroSprite()->x, ox_ + 160 + 40);
}

TEST_F(InvasionWindowTest, TheEvilViewWithTheArmiesApart) {
  ASSERT_EQ(window_->Open(false, &Model()), 0);
  EXPECT_FALSE(window_->IsHeroView());
  for (int id : kLeft) EXPECT_EQ(Text(window_, id), "") << id;
  EXPECT_EQ(Text(window_, 5420), "魔王軍 (Lv:" + std::to_string(War().GetEvilArmy().level) + ")");
  EXPECT_EQ(Text(window_, 5421), "滞在中");
  EXPECT_EQ(Text(window_, 5422), "体力");
  EXPECT_EQ(Text(window_, 5425), ForceStrengthText(War().GetEvilArmy()));
  // The evil army's nation, the last on the route; the army waits at its third stop.
  EXPECT_EQ(Text(window_, 5432), "魔の国");
  EXPECT_EQ(Text(window_, 5431), "< ベルガ公国");
  EXPECT_EQ(Text(window_, 5433), "");
  EXPECT_FALSE(window_->GetHeroSprite()->visible);
  EXPECT_TRUE(window_->GetEvilSprite()->visible);
  EXPECT_EQ(window_->GetEvilSprite()->x, ox_ + 320);
}

TEST_F(InvasionWindowTest, WhenTheArmiesMeetBothViewsShowThemFacingEachOther) {
  Release();
  War().SetHeroStop(5, 0.5);
  War().SetEvilStop(6, 0.5);
  War().SetLegLength(6, 100);
  ASSERT_TRUE(War().ArmiesMeet(0));
  for (bool heroView : {true, false}) {
    ASSERT_EQ(window_->Open(heroView, &Model()), 0);
    EXPECT_EQ(Text(window_, 5410).substr(0, 4), "勇者") << heroView;
    EXPECT_EQ(Text(window_, 5420), "魔王軍 (Lv:" + std::to_string(War().GetEvilArmy().level) + ")") << heroView;
    EXPECT_EQ(Text(window_, 5432), "ベルガ公国");
    // The hero half a leg beyond the nation's first stop, the evil army half a leg back
    // from its second, moved on by half its width and five pixels: the two stand apart.
    EXPECT_EQ(window_->GetHeroSprite()->x, ox_ + 80);
    EXPECT_EQ(window_->GetEvilSprite()->x, ox_ + 16 + 80 + 5);
    EXPECT_TRUE(window_->GetHeroSprite()->visible);
    EXPECT_TRUE(window_->GetEvilSprite()->visible);
  }
}

TEST_F(InvasionWindowTest, TheEvilArmyLeavingItsNationEntersThePreviousOneFromBeyondItsLastStop) {
  Release();
  War().SetEvilStop(8, 0.25);  // the third nation's first stop, a quarter of the way back
  ASSERT_EQ(window_->Open(false, &Model()), 0);
  EXPECT_EQ(Text(window_, 5432), "魔の国");
  EXPECT_FALSE(window_->GetEvilSprite()->visible);
  Click(window_, 5431);
  EXPECT_EQ(Text(window_, 5432), "ベルガ公国");
  // Three stops: the army comes in from where a fourth would stand.
  EXPECT_TRUE(window_->GetEvilSprite()->visible);
  EXPECT_EQ(window_->GetEvilSprite()->x, ox_ + 480 - 40);
  // Into a nation of five stops from one step beyond the fifth.
  War().SetEvilStop(5, 0.5);
  ASSERT_EQ(window_->Open(false, &Model()), 0);
  EXPECT_EQ(Text(window_, 5432), "ベルガ公国");
  EXPECT_FALSE(window_->GetEvilSprite()->visible);
  Click(window_, 5431);
  EXPECT_EQ(Text(window_, 5432), "アルセリア王国");
  EXPECT_EQ(window_->GetEvilSprite()->x, ox_ + 800 - 80);
}

TEST_F(InvasionWindowTest, TheHeadingTellsHowFarTheArmyOfTheViewHasCome) {
  War().SetHeroStop(5, 0.5);
  EXPECT_EQ(WarPositionText(War(), true), "勇者：11拠点中6番目（魔王城まであと5）");
  EXPECT_EQ(WarPositionText(War(), false), "魔王軍は魔王城に封じられている");
  ASSERT_EQ(window_->Open(false, &Model()), 0);
  EXPECT_EQ(Text(window_, 5402), "魔王軍は魔王城に封じられている");
  Release();
  War().SetEvilStop(8, 0.25);
  Click(window_, 5403);
  EXPECT_EQ(Text(window_, 5402), "勇者：11拠点中6番目（魔王城まであと5）");
  Click(window_, 5403);
  EXPECT_EQ(Text(window_, 5402), "魔王軍：11拠点中9番目");
}

TEST_F(InvasionWindowTest, TheHeadingCountsTheStopTheDiagramShowsTheHeroAt) {
  // Eleven stops: five in the first nation, three in each of the others. The stop the
  // heading counts is the one the hero is drawn at, or the last one behind him.
  struct Case {
    int heroStop;
    double progress;
    int counted;  // from 1
    const char* nation;
  };
  const Case cases[] = {
      {0, 0.0, 1, "アルセリア王国"}, {2, 0.5, 3, "アルセリア王国"},
      {2, 1.0, 4, "アルセリア王国"},  // fighting at the fourth stop, or staying there
      {4, 1.0, 6, "ベルガ公国"},      // arrived at the next nation's first stop
      {5, 0.25, 6, "ベルガ公国"},    {9, 1.0, 11, "魔の国"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.heroStop) + " " + std::to_string(c.progress));
    War().SetHeroStop(c.heroStop, c.progress);
    ASSERT_EQ(window_->Open(true, &Model()), 0);
    EXPECT_EQ(Text(window_, 5402), "勇者：11拠点中" + std::to_string(c.counted) + "番目（魔王城まであと" +
                                       std::to_string(11 - c.counted) + "）");
    EXPECT_EQ(Text(window_, 5432), c.nation);
    const int start = War().FindNationStart(War().GetStop(c.counted - 1)->nationId);
    ASSERT_TRUE(window_->GetHeroSprite()->visible);
    EXPECT_EQ(start + (window_->GetHeroSprite()->x - ox_) / window_->GetSpacing() + 1, c.counted);
  }
}

TEST_F(InvasionWindowTest, TheHeadingCountsTheStopTheDiagramShowsTheEvilArmyAt) {
  Release();
  struct Case {
    int evilStop;
    double progress;
    int counted;
    const char* nation;
  };
  // The army marches back: drawn between two stops it counts at the one it left, until it
  // has come the whole way to the next.
  const Case cases[] = {
      {10, 0.0, 11, "魔の国"},
      {9, 0.5, 10, "魔の国"},
      {6, 1.0, 6, "ベルガ公国"},
      {5, 1.0, 5, "アルセリア王国"},  // at the last stop of the nation before
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.evilStop) + " " + std::to_string(c.progress));
    War().SetEvilStop(c.evilStop, c.progress);
    ASSERT_EQ(window_->Open(false, &Model()), 0);
    EXPECT_EQ(Text(window_, 5402), "魔王軍：11拠点中" + std::to_string(c.counted) + "番目");
    EXPECT_EQ(Text(window_, 5432), c.nation);
    const int start = War().FindNationStart(War().GetStop(c.counted - 1)->nationId);
    const int spacing = window_->GetSpacing();
    ASSERT_TRUE(window_->GetEvilSprite()->visible);
    EXPECT_EQ(start + (window_->GetEvilSprite()->x - ox_ + spacing - 1) / spacing + 1, c.counted);
  }
}

TEST_F(InvasionWindowTest, ANationButtonWithoutANeighbourIsBlankAndGreyed) {
  struct Case {
    int clicks;  // on the next nation's button from the first nation
    bool previous, next;
  };
  for (const Case& c : {Case{0, false, true}, Case{1, true, true}, Case{2, true, false}}) {
    ASSERT_EQ(window_->Open(true, &Model()), 0);
    for (int i = 0; i < c.clicks; ++i) Click(window_, 5433);
    SCOPED_TRACE(Text(window_, 5432));
    EXPECT_EQ(window_->GetChildByID(5431)->IsEnabled(), c.previous);
    EXPECT_EQ(window_->GetChildByID(5433)->IsEnabled(), c.next);
    EXPECT_EQ(Text(window_, 5431).empty(), !c.previous);
    EXPECT_EQ(Text(window_, 5433).empty(), !c.next);
    // Nothing drawn on a button without a neighbour: no dash anywhere.
    DrawDiagram();
    for (const Call& call : CallsNamed("DrawTextWithFont")) EXPECT_NE(call.text, "-");
    for (int id : {5431, 5433}) {
      const CUI_Control* button = window_->GetChildByID(id);
      if (button->IsEnabled()) continue;
      int texts = 0;
      for (const Call& call : CallsNamed("DrawTextWithFont"))
        texts += !call.text.empty() && call.args[0] >= button->GetX() &&
                 call.args[0] < button->GetX() + button->GetWidth() && call.args[1] >= button->GetY() &&
                 call.args[1] < button->GetY() + button->GetHeight();
      EXPECT_EQ(texts, 0) << id;
    }
  }
}

TEST_F(InvasionWindowTest, StepsThroughTheNationsAndSwitchesTheView) {
  ASSERT_EQ(window_->Open(true, &Model()), 0);
  Click(window_, 5431);  // none before the first
  EXPECT_EQ(Text(window_, 5432), "アルセリア王国");
  Click(window_, 5433);
  EXPECT_EQ(Text(window_, 5432), "ベルガ公国");
  EXPECT_EQ(Text(window_, 5431), "< アルセリア王国");
  EXPECT_EQ(Text(window_, 5433), "魔の国 >");
  EXPECT_FALSE(window_->GetHeroSprite()->visible);
  Click(window_, 5433);
  EXPECT_EQ(Text(window_, 5432), "魔の国");
  Click(window_, 5433);  // none after the last
  EXPECT_EQ(Text(window_, 5432), "魔の国");
  Click(window_, 5431);
  Click(window_, 5431);
  EXPECT_EQ(Text(window_, 5432), "アルセリア王国");
  EXPECT_TRUE(window_->GetHeroSprite()->visible);

  Click(window_, 5403);
  EXPECT_FALSE(window_->IsHeroView());
  EXPECT_EQ(Text(window_, 5432), "魔の国");
  Click(window_, 5403);
  EXPECT_TRUE(window_->IsHeroView());
  EXPECT_EQ(Text(window_, 5432), "アルセリア王国");
}

TEST_F(InvasionWindowTest, AFullNationDrawsFiveStopsAndTheWayOn) {
  ASSERT_EQ(window_->Open(true, &Model()), 0);
  DrawDiagram();
  const int top = oy_ - 40, x0 = ox_ - 20;
  std::vector<Piece> expected;
  // Each stop by what it is: four towns and the capital's walls third.
  const int stopSource[5] = {0, 0, 144, 0, 0};
  for (int k = 0; k < 5; ++k) {
    const int x = x0 + 160 * k;
    expected.push_back({x, top, stopSource[k], 192, 72, 72});
    // Between stops the connector, then its plain half; after the last, when a nation
    // follows, two plain halves.
    expected.push_back({x + 72, oy_, k < 4 ? 48 : 0, 272, 44, 32});
    expected.push_back({x + 116, oy_, 0, 272, 44, 32});
  }
  // Then the hero at its stop.
  expected.push_back({ox_, oy_, 64, 64, 32, 32});
  EXPECT_EQ(Pieces(), expected);
  EXPECT_EQ(Names(), (std::vector<std::string>{"港町", "麦の村", "王都", "峠の町", "砦"}));
  // Each name centred over its stop, above it, in the stop-name style.
  const std::vector<Call> texts = NameDraws();
  const CUI_ControlStyle* style = resources_.FindStyle("detect16");
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(texts[1].args[0], x0 + 160 + 36 - 3 * 16 / 2);
  EXPECT_EQ(texts[1].args[1], oy_ - 56);
  EXPECT_EQ(texts[1].args[2], SkinTextColor(style->skins[0]));
  EXPECT_EQ(texts[1].args[3], style->font);
}

TEST_F(InvasionWindowTest, ANationOfThreeStopsDrawsOnlyThoseThree) {
  ASSERT_EQ(window_->Open(true, &Model()), 0);
  Click(window_, 5433);
  DrawDiagram();
  EXPECT_EQ(Names(), (std::vector<std::string>{"川辺", "湖畔", "丘"}));
  std::vector<Piece> pieces = Pieces();
  const int top = oy_ - 40, x0 = ox_ - 20;
  const std::vector<Piece> expected = {
      {x0, top, 0, 192, 72, 72},       {x0 + 72, oy_, 48, 272, 44, 32},  {x0 + 116, oy_, 0, 272, 44, 32},
      {x0 + 160, top, 0, 192, 72, 72}, {x0 + 232, oy_, 48, 272, 44, 32}, {x0 + 276, oy_, 0, 272, 44, 32},
      {x0 + 320, top, 0, 192, 72, 72}, {x0 + 392, oy_, 0, 272, 44, 32},  {x0 + 436, oy_, 0, 272, 44, 32},
  };
  EXPECT_EQ(pieces, expected);

  // The last nation: three stops and no way on.
  Click(window_, 5433);
  DrawDiagram();
  EXPECT_EQ(Names(), (std::vector<std::string>{"黒い塔", "赤い塔", "魔王城"}));
  pieces = Pieces();
  // Three stops, two connectors of two halves, and the evil army waiting at the third.
  ASSERT_EQ(pieces.size(), 8u);
  EXPECT_EQ(pieces[0], (Piece{x0, top, 288, 192, 72, 72}));
  EXPECT_EQ(pieces[6], (Piece{x0 + 320, top, 216, 192, 72, 72}));
  // (The sprite's frame, and so its source x, follows the clock.)
  EXPECT_EQ(pieces[7], (Piece{ox_ + 320, oy_, pieces[7].sourceX, 96, 32, 32}));
}

TEST_F(InvasionWindowTest, ClosingHidesBothSprites) {
  Release();
  War().SetHeroStop(5, 0.5);
  War().SetEvilStop(6, 0.5);
  War().SetLegLength(6, 100);
  ASSERT_EQ(window_->Open(true, &Model()), 0);
  ASSERT_TRUE(window_->GetEvilSprite()->visible);
  Click(window_, CZVInvasionInfoDlg::kClose);
  EXPECT_FALSE(window_->IsVisible());
  EXPECT_FALSE(window_->GetHeroSprite()->visible);
  EXPECT_FALSE(window_->GetEvilSprite()->visible);
}

TEST_F(InvasionWindowTest, TheDiagramStaysWhereTheFirstOpeningPutIt) {
  ASSERT_EQ(window_->Open(true, &Model()), 0);
  EXPECT_EQ(window_->GetOriginX(), ox_);
  EXPECT_EQ(window_->GetOriginY(), oy_);
  window_->SetRect(window_->GetX() + 30, window_->GetY(), window_->GetWidth(), window_->GetHeight());
  ASSERT_EQ(window_->Open(true, &Model()), 0);
  EXPECT_EQ(window_->GetOriginX(), ox_);
  EXPECT_EQ(window_->GetHeroSprite()->x, ox_);
}

TEST_F(InvasionWindowTest, TheInfoButtonsReachTheFrameOnceEach) {
  ASSERT_EQ(window_->Open(true, &Model()), 0);
  for (int id : {4004, 4101, 4102, 4103}) {
    frame_.heard.clear();
    Click(window_, id);
    EXPECT_EQ(frame_.ReleasesOf(id), 1) << id;
  }
}

namespace {

// A first nation of six stops (as the tutorial's), then a nation of two ending at the
// castle.
class LongNationInvasionWindowTest : public InvasionWindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Start(NationsMap(20, 12,
                     {TestNation{"トラス王国",
                                 {{1, 1, 1, 50, 100, "港町"},
                                  {3, 1, 5, 90, 200, "トラス"},
                                  {5, 1, 1, 50, 300, "麦の村"},
                                  {7, 1, 1, 50, 400, "峠の町"},
                                  {9, 1, 2, 5, 500, "黒い塔"},
                                  {11, 1, 2, 5, 600, "赤い塔"}}},
                      TestNation{"魔の国", {{1, 5, 2, 5, 700, "嘆きの塔"}, {3, 5, 18, 6, 800, "魔王城"}}}}));
    window_ = AddWindow<CZVInvasionInfoDlg>("invwnd", CZVInvasionInfoDlg::kDialogId);
    const CUI_Control* anchor = window_->GetChildByID(CZVInvasionInfoDlg::kDiagramAnchor);
    ox_ = anchor->GetClientX();
    oy_ = anchor->GetClientY();
  }
  // Whether a span of x lies inside the window.
  bool Inside(int x, int width) const {
    return x >= window_->GetX() && x + width <= window_->GetX() + window_->GetWidth();
  }
};

}  // namespace

TEST_F(LongNationInvasionWindowTest, EverySixStopsAreDrawnCloserTogetherInsideTheWindow) {
  Release();
  War().SetEvilStop(5, 0.0);  // the army at the sixth stop
  ASSERT_EQ(window_->Open(false, &Model()), 0);
  Click(window_, 5431);
  ASSERT_EQ(Text(window_, 5432), "トラス王国");
  const int spacing = window_->GetSpacing();
  EXPECT_LT(spacing, 160);
  EXPECT_GE(spacing, 72);  // the stops never overlap
  DrawDiagram();
  EXPECT_EQ(Names(), (std::vector<std::string>{"港町", "トラス", "麦の村", "峠の町", "黒い塔", "赤い塔"}));
  const std::vector<Piece> pieces = Pieces();
  // Six stops, five gaps of two connector halves, two halves towards the next nation and
  // both armies: everything inside the window.
  ASSERT_EQ(pieces.size(), 6u + 10u + 2u + 2u);
  for (const Piece& piece : pieces) EXPECT_TRUE(Inside(piece.x, piece.width)) << piece.x << " " << piece.width;
  // The stops a spacing apart, a town first and a tower last.
  const int top = oy_ - 40, x0 = ox_ - 20;
  EXPECT_EQ(pieces[0], (Piece{x0, top, 0, 192, 72, 72}));
  // The connector halves share the gap between two stops.
  EXPECT_EQ(pieces[1].x, x0 + 72);
  EXPECT_EQ(pieces[2].x, pieces[1].x + pieces[1].width);
  EXPECT_EQ(pieces[2].x + pieces[2].width, x0 + spacing);
  EXPECT_EQ(pieces[3].x, x0 + spacing);
  const Piece& last = pieces[15];
  EXPECT_EQ(last, (Piece{x0 + 5 * spacing, top, 288, 192, 72, 72}));
  // The army waits at the sixth stop, where its picture is, not a full step per stop away.
  ASSERT_TRUE(window_->GetEvilSprite()->visible);
  EXPECT_EQ(window_->GetEvilSprite()->x, ox_ + 5 * spacing);
  // Each name inside the window too.
  for (const Call& call : NameDraws()) EXPECT_TRUE(Inside(call.args[0], 3 * 16)) << call.text;
}

TEST_F(LongNationInvasionWindowTest, TheArmyComingInFromTheNextNationStaysInsideTheWindow) {
  Release();
  War().SetEvilStop(6, 0.01);  // just left the next nation's first stop
  ASSERT_EQ(window_->Open(false, &Model()), 0);
  ASSERT_EQ(Text(window_, 5432), "魔の国");
  Click(window_, 5431);
  ASSERT_EQ(Text(window_, 5432), "トラス王国");
  const CZVArmySpriteInstance* evil = window_->GetEvilSprite();
  ASSERT_TRUE(evil->visible);
  const int spacing = window_->GetSpacing();
  EXPECT_EQ(evil->x, ox_ + 6 * spacing - int(spacing * 0.01));
  EXPECT_TRUE(Inside(evil->x, evil->definition->width));
  // The hero, five stops on and half a leg further, stands where the diagram shows it.
  War().SetHeroStop(4, 0.5);
  ASSERT_EQ(window_->Open(true, &Model()), 0);
  EXPECT_EQ(window_->GetHeroSprite()->x, ox_ + 4 * spacing + spacing / 2);
}

namespace {

// Routes of one to six stops, each nation's stops of every kind in other places: a tower
// alone, after a capital, in the third, fourth and fifth place, the castle last.
const int kRouteTown = 1, kRouteCapital = 5, kRouteFort = 9, kRouteTower = 2, kRouteCastle = 18;

class StopKindsInvasionWindowTest : public InvasionWindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    const std::vector<std::vector<int>> routes = {
        {kRouteTower},
        {kRouteCapital, kRouteTower},
        {kRouteTown, kRouteFort, kRouteTower},
        {kRouteTown, kRouteCapital, kRouteFort, kRouteTower},
        {kRouteCapital, kRouteTown, kRouteTower, kRouteTown, kRouteFort},
        {kRouteTown, kRouteTown, kRouteCapital, kRouteTown, kRouteTower, kRouteCastle}};
    std::vector<TestNation> nations;
    static const char* const kNationNames[] = {"一の国", "二の国", "三の国", "ベルガ公国", "五の国", "六の国"};
    static const char* const kStopNames[] = {"い", "ろ", "は", "に", "ほ", "へ"};
    int level = 100;
    for (size_t n = 0; n < routes.size(); ++n) {
      TestNation nation{kNationNames[n], {}};
      for (size_t k = 0; k < routes[n].size(); ++k) {
        const int flags = routes[n][k];
        nation.colonies.push_back(
            {int(1 + 2 * k), int(1 + 2 * n), flags, flags & kRouteTower ? 5 : 50, level, kStopNames[k]});
        level += 100;
      }
      nations.push_back(nation);
    }
    routes_ = routes;
    Start(NationsMap(20, 14, nations));
    window_ = AddWindow<CZVInvasionInfoDlg>("invwnd", CZVInvasionInfoDlg::kDialogId);
    const CUI_Control* anchor = window_->GetChildByID(CZVInvasionInfoDlg::kDiagramAnchor);
    ox_ = anchor->GetClientX();
    oy_ = anchor->GetClientY();
  }
  // The source x of each stop picture drawn, left to right.
  std::vector<int> StopSources() {
    std::vector<int> sources;
    for (const Piece& piece : Pieces())
      if (piece.y == oy_ - 40 && piece.height == 72) sources.push_back(piece.sourceX);
    return sources;
  }
  std::vector<std::vector<int>> routes_;
};

}  // namespace

// A stop is drawn as what it is wherever it stands on its nation's route: a town as the
// village, a fort as the grey fortress, a capital walled, a tower as the evil army's
// tower and only the castle as the dark castle. The pictures' places on the sheet are
// those of the army picture table, rows 10 to 14.
TEST_F(StopKindsInvasionWindowTest, EachStopIsDrawnAsWhatItIsWhereverItStands) {
  const CZVArmySpriteList& sprites = GetArmySpriteTable().sprites;
  auto sourceOf = [&](int id) {
    const CZVArmySprite* sprite = FindArmySprite(id, sprites);
    return sprite && !sprite->frameX.empty() ? sprite->frameX[0] : -1;
  };
  auto pictureOf = [&](int flags) {
    switch (flags) {
      case kRouteCastle:
        return sourceOf(13);
      case kRouteTower:
        return sourceOf(14);
      case kRouteFort:
        return sourceOf(11);
      case kRouteCapital:
        return sourceOf(12);
      default:
        return sourceOf(10);
    }
  };
  // Five pictures, each of its own.
  std::vector<int> all = {sourceOf(10), sourceOf(11), sourceOf(12), sourceOf(13), sourceOf(14)};
  for (int source : all) ASSERT_GE(source, 0);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::unique(all.begin(), all.end()), all.end());

  ASSERT_EQ(window_->Open(true, &Model()), 0);
  for (size_t n = 0; n < routes_.size(); ++n) {
    SCOPED_TRACE(Text(window_, 5432));
    if (n > 0) Click(window_, 5433);
    DrawDiagram();
    std::vector<int> expected;
    for (int flags : routes_[n]) expected.push_back(pictureOf(flags));
    EXPECT_EQ(StopSources(), expected);
  }
}
