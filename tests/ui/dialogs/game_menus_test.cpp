// The small windows of the game screen and the ends of a scenario: the log box's event and
// date texts and its two views, the info box's date and speed icon, the game and start
// menus, the scenario result and the end of the game, each through the frame as the game
// uses them; and the table texts used as formats, checked and bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/model/base/day_counter.h"
#include "game/model/base/model_messages.h"
#include "game/model/invasion/invasion.h"
#include "game/model/scenario/victory_conditions.h"
#include "game/ui/dialogs/game_menu_dlg.h"
#include "game/ui/dialogs/game_over_dlg.h"
#include "game/ui/dialogs/info_box_dlg.h"
#include "game/ui/dialogs/log_box_dlg.h"
#include "game/ui/dialogs/save_load_dlg.h"
#include "game/ui/dialogs/scenario_result_dlg.h"
#include "game/ui/dialogs/start_menu_dlg.h"
#include "game/ui/dialogs/text_format.h"
#include "game/ui/dialogs/window_controls.h"
#include "game/ui/map/map_pictures.h"
#include "tests/ui/dialogs/menus_fixture.h"

namespace {

using namespace ui_test;

// A text as a control joins its lines: without its line breaks.
std::string Unbroken(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  return text;
}

TEST(TableFormatTest, AFormatMustTakeTheValuesItIsGiven) {
  struct Case {
    const char* format;
    const char* signature;
    bool fits;
  };
  const Case cases[] = {
      {"plain", "", true},     {"%s", "s", true},         {"%s %d", "sd", true}, {"%s", "sd", true},
      {"%d%%", "d", true},     {"%-5s|%03d", "sd", true}, {"%.4s", "s", true},   {"%i", "d", true},
      {"%s %s", "s", false},   {"%d", "s", false},        {"%s", "d", false},    {"%n", "d", false},
      {"%*d", "dd", false},    {"%f", "d", false},        {"%ls", "s", false},   {"%s", "", false},
      {"\x82\x25s", "", true},  // a double-byte character whose second byte is "%"'s code
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFitsValues(c.format, c.signature), c.fits) << c.format;
}

TEST(TableFormatTest, TextsAreFilledOrTakenAsTheyStandAndCutToTheirBuffer) {
  std::string out;
  ASSERT_EQ(FormatTableText(out, 1024, "%s: %d", "sd", "north", 12), 0);
  EXPECT_EQ(out, "north: 12");
  // A format that asks for more than it is given prints as it stands.
  ASSERT_EQ(FormatTableText(out, 1024, "%s took %s", "s", "north"), 0);
  EXPECT_EQ(out, "%s took %s");
  // A name of any length: the text is cut to 1023 bytes.
  const std::string longName(3000, 'n');
  ASSERT_EQ(FormatTableText(out, 1024, "<%s>", "s", longName.c_str()), 0);
  EXPECT_EQ(out, "<" + std::string(1022, 'n'));
  // A cut never parts a double-byte character: 1023 bytes of "あ" pairs keep 511 of them.
  std::string wide;
  for (int i = 0; i < 600; ++i) wide += "\x82\xA0";
  ASSERT_EQ(FormatTableText(out, 1024, wide.c_str(), ""), 0);
  EXPECT_EQ(out, wide.substr(0, 1022));
  ASSERT_EQ(FormatTableText(out, 256, "%s", "s", wide.c_str()), 0);
  EXPECT_EQ(out, wide.substr(0, 254));
  // The same cut for a format taken as it stands.
  ASSERT_EQ(FormatTableText(out, 16, (wide + "%d").c_str(), "s", "x"), 0);
  EXPECT_EQ(out, wide.substr(0, 14));
  EXPECT_EQ(FormatTableText(out, 0, "x", ""), -1);
  EXPECT_EQ(CutToWholeCharacters("ab\x82", 10), "ab");
}

class LogBoxTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    const CZVMapFile map =
        MakeMap(24, 16, 101, {{5, 5, 1, 100, "Portia"}, {10, 5, 1, 200, "Rivo"}, {15, 8, 2 | 16, 300, "Dusk"}});
    ASSERT_EQ(frame_->GetSession().NewGame(WriteMapFile(map, folder_ + "log.zvm").c_str(), "firm", "player"), 0);
    log_ = dialogs_->GetLogBox();
    ASSERT_NE(log_, nullptr);
    log_->BindModel(&Model());
    *GetDayCounter() = 0;
  }
  void TearDown() override {
    *GetDayCounter() = 0;
    MenusTest::TearDown();
  }
  const CUI_TextLines& RecentLines() { return Dialog(6000)->GetChildByID(6012)->GetTextLines(); }

  CZVLogBoxDlg* log_ = nullptr;
};

TEST_F(LogBoxTest, EveryEventCodeHasItsText) {
  struct Case {
    int code, first, second;
    const char* text;
  };
  const Case cases[] = {
      {1000, 0, 0, "勇者は魔王を討ち果たした。戦いは終わった。"},
      {1001, -1, 0, "資金が尽き、商会は倒産した。"},
      {1001, 0, 0, "勇者は敗れ、戦いに負けた。"},
      {1001, 3, 0, "勇者は敗れ、戦いに負けた。"},
      {1002, 1, 0, "勇者がRivoを解放した。"},
      {1003, 0, 0, "northの全土が勇者の手に戻った。"},
      {1004, 1, 120, "魔王軍がRivoを占領した。犠牲者120人。"},
      {1004, 1, 0, "魔王軍がRivoを占領した。"},
      {1005, 0, 0, "northは魔王軍の手に落ちた。"},
      {1006, 0, 0, "勇者が魔王軍を打ち破った。"},
      {1007, 0, 0, "勇者は魔王軍に敗れ、退いた。"},
      {1008, 0, 5, "勇者がPortiaにたどり着いた。"},
      {1009, 2, 0, "魔王軍がDuskに入った。"},
      {1010, 0, 0, "資金が不足している。"},
      {1100, 1, 0, ""},
      {999, 0, 0, ""},
      {1011, 0, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(log_->FormatEvent(c.code, c.first, c.second), c.text) << c.code << " " << c.first << " " << c.second;
}

TEST_F(LogBoxTest, DatesCountWeeksAndDaysFromOne) {
  struct Case {
    int day;
    const char* text;
  };
  const Case cases[] = {
      {0, "1週目 1日目"}, {6, "1週目 7日目"}, {7, "2週目 1日目"}, {9, "2週目 3日目"}, {699, "100週目 7日目"}};
  for (const Case& c : cases) {
    EXPECT_EQ(FormatGameDate(c.day), c.text) << c.day;
    EXPECT_EQ(FormatInfoBoxDate(c.day), c.text) << c.day;
  }
}

TEST_F(LogBoxTest, TheFrameLogsTheDaysEventsWithTheirDate) {
  *GetDayCounter() = 13;
  frame_->LogEvent(1006, 0, 0);
  frame_->LogEvent(1100, 1, 0);  // no text: no line
  frame_->LogEvent(1004, 1, 7);
  EXPECT_EQ(log_->GetLines(), (std::vector<std::string>{"2週目 7日目 : 勇者が魔王軍を打ち破った。",
                                                        "2週目 7日目 : 魔王軍がRivoを占領した。犠牲者7人。"}));
  EXPECT_EQ(Text(6000, 6011), "2週目 7日目 : 魔王軍がRivoを占領した。犠牲者7人。");
  EXPECT_EQ(log_->AddEvent(13, 1100, 1, 0), -1);
  EXPECT_EQ(log_->AddEvent(13, 1010, 0, 0), 0);
  EXPECT_EQ(log_->GetLines().size(), 3u);
}

TEST_F(LogBoxTest, ADecidedScenarioIsALineOfTheBoxAndTheProgramsLogAndStaysInTheTitle) {
  struct Case {
    int result;
    const char* line;
    const char* title;
  };
  const Case cases[] = {
      {1, "8週目 7日目 : シナリオの結果は「勝利」。ゲームはこのまま続く。", "できごと（シナリオ：勝利）"},
      {2, "8週目 7日目 : シナリオの結果は「完全勝利」。ゲームはこのまま続く。", "できごと（シナリオ：完全勝利）"},
      {-1, "8週目 7日目 : シナリオの結果は「敗北」。ゲームはこのまま続く。", "できごと（シナリオ：敗北）"},
  };
  ASSERT_EQ(Dialog(6000)->GetTitle().GetFullText(), "できごと");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    Model().GetVictoryConditions().SetUndecided(true);
    log_->Clear();
    ASSERT_EQ(Dialog(6000)->GetTitle().GetFullText(), "できごと");
    *GetDayCounter() = 55;
    CZVModelMessageCapture messages;
    // What the day of the decision does: the model keeps the result, and the session
    // shows it.
    Model().GetVictoryConditions().Decide(c.result);
    frame_->ShowScenarioResult(c.result);
    EXPECT_EQ(log_->GetLines(), std::vector<std::string>{c.line});
    EXPECT_EQ(Text(6000, 6011), c.line);
    EXPECT_EQ(messages.GetMessages(), std::vector<std::string>{c.line});
    EXPECT_EQ(Dialog(6000)->GetTitle().GetFullText(), c.title);
    // Play goes on: later days' lines push the outcome out of both views, not the title.
    for (int day = 56; day < 66; ++day) {
      *GetDayCounter() = day;
      frame_->LogEvent(1010, 0, 0);
    }
    EXPECT_EQ(Unbroken(Text(6000, 6012)).find(c.line), std::string::npos);
    EXPECT_EQ(Dialog(6000)->GetTitle().GetFullText(), c.title);
    // The outcome is the game's, not the lines': a cleared log keeps it in the title.
    dialogs_->ClearLog();
    EXPECT_TRUE(log_->GetLines().empty());
    EXPECT_EQ(Dialog(6000)->GetTitle().GetFullText(), c.title);
    ClickChild(25600, 25601);
  }
  // A new game starts the log afresh, the title as the layout has it.
  ASSERT_EQ(frame_->GetSession().NewGame((folder_ + "log.zvm").c_str(), "firm", "player"), 0);
  dialogs_->ClearLog();
  EXPECT_EQ(Dialog(6000)->GetTitle().GetFullText(), "できごと");
  // A value that decides nothing adds nothing.
  CZVModelMessageCapture messages;
  EXPECT_EQ(log_->AddScenarioResult(55, 0), -1);
  EXPECT_TRUE(log_->GetLines().empty());
  EXPECT_TRUE(messages.GetMessages().empty());
  EXPECT_EQ(Dialog(6000)->GetTitle().GetFullText(), "できごと");
}

TEST_F(LogBoxTest, AnArrivalNearTheEndOfTheRouteTellsTheWarsClock) {
  // A route of six stops, the castle last.
  const CZVMapFile map = MakeMap(40, 16, 101,
                                 {{3, 5, 1, 100, "A"},
                                  {8, 5, 1, 100, "B"},
                                  {13, 5, 1, 100, "C"},
                                  {18, 5, 1, 100, "D"},
                                  {23, 5, 1, 100, "E"},
                                  {30, 8, 2 | 16, 300, "Castle"}});
  ASSERT_EQ(frame_->GetSession().NewGame(WriteMapFile(map, folder_ + "clock.zvm").c_str(), "firm", "player"), 0);
  log_->BindModel(&Model());
  CZVInvasion& war = Model().GetInvasion();
  ASSERT_EQ(war.GetStopCount(), 6);
  struct Case {
    int code, heroStop, evilStop;
    const char* clock;  // "" for no line
  };
  const Case cases[] = {
      {1008, 1, -1, ""},  // four stops from the castle
      {1008, 2, -1, "魔王城まであと3拠点。勇者が魔王を討てば戦は終わり、その日にシナリオの成否が決まる。"},
      {1008, 4, -1, "魔王城まであと1拠点。勇者が魔王を討てば戦は終わり、その日にシナリオの成否が決まる。"},
      {1009, 0, 4, ""},
      {1009, 0, 2, "魔王軍は最初の町まであと2拠点。そこを落とされると戦に負ける。"},
      {1009, 0, 0, ""},
      {1010, 4, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.heroStop) + " " + std::to_string(c.evilStop));
    war.SetHeroStop(c.heroStop, 0.0);
    war.SetEvilStop(c.evilStop, 0.0);
    EXPECT_EQ(log_->WarClockText(c.code), c.clock);
  }
  // The clock follows the arrival as a line of its own.
  war.SetHeroStop(4, 0.0);
  log_->Clear();
  ASSERT_EQ(log_->AddEvent(70, 1008, 4, 0), 0);
  ASSERT_EQ(log_->GetLines().size(), 2u);
  EXPECT_EQ(log_->GetLines()[0], "11週目 1日目 : 勇者がEにたどり着いた。");
  EXPECT_EQ(log_->GetLines()[1], "11週目 1日目 : " + log_->WarClockText(1008));
  // A decided scenario has no clock left to watch.
  Model().GetVictoryConditions().SetUndecided(false);
  EXPECT_EQ(log_->WarClockText(1008), "");
}

TEST_F(LogBoxTest, TheEightLineTextKeepsTheNewestAtTheBottom) {
  for (int day = 0; day < 3; ++day) log_->AddEvent(day, 1010, 0, 0);
  const CUI_TextLines& three = RecentLines();
  ASSERT_EQ(three.GetLineCount(), 9);  // eight line breaks
  for (int i = 0; i < 5; ++i) EXPECT_EQ(three.GetLine(i), "") << i;
  EXPECT_EQ(three.GetLine(5), "1週目 1日目 : 資金が不足している。");
  EXPECT_EQ(three.GetLine(7), "1週目 3日目 : 資金が不足している。");

  for (int day = 3; day < 12; ++day) log_->AddEvent(day, 1010, 0, 0);
  const CUI_TextLines& twelve = RecentLines();
  ASSERT_EQ(twelve.GetLineCount(), 9);
  EXPECT_EQ(twelve.GetLine(0), "1週目 5日目 : 資金が不足している。");  // line 5
  EXPECT_EQ(twelve.GetLine(7), "2週目 5日目 : 資金が不足している。");  // line 12
  EXPECT_EQ(Text(6000, 6011), "2週目 5日目 : 資金が不足している。");

  log_->ShowRecentLines();
  log_->Clear();
  EXPECT_TRUE(log_->GetLines().empty());
  EXPECT_EQ(Text(6000, 6011), "");
  EXPECT_EQ(Text(6000, 6012), "");
  EXPECT_TRUE(log_->IsShowingRecentLines());
}

TEST_F(LogBoxTest, TheButtonsSwitchBetweenTheTwoViews) {
  CUI_DialogBox* box = Dialog(6000);
  box->SetVisible(true);
  const int x = box->GetX(), y = box->GetY(), width = box->GetWidth();
  const int shortHeight = box->GetHeight();
  EXPECT_FALSE(log_->IsShowingRecentLines());
  EXPECT_TRUE(Shown(6000, 6001) && Shown(6000, 6011));
  EXPECT_FALSE(Shown(6000, 6002) || Shown(6000, 6012) || Shown(6000, 6019));
  // The one-line view ends below its line; the eight-line view shows the whole text.
  const CUI_Control* latest = box->GetChildByID(6011);
  EXPECT_EQ(shortHeight, latest->GetY() + latest->GetHeight() - y + 8);

  ClickChild(6000, 6001);
  EXPECT_TRUE(log_->IsShowingRecentLines());
  EXPECT_TRUE(Shown(6000, 6002) && Shown(6000, 6012));
  EXPECT_FALSE(Shown(6000, 6001) || Shown(6000, 6011) || Shown(6000, 6019));
  const CUI_Control* recent = box->GetChildByID(6012);
  EXPECT_GE(box->GetY() + box->GetHeight(), recent->GetY() + recent->GetHeight());
  EXPECT_GT(box->GetHeight(), shortHeight);

  // A dragged box goes back to its place with either view.
  box->SetRect(x + 40, y + 30, width, box->GetHeight());
  ClickChild(6000, 6002);
  EXPECT_FALSE(log_->IsShowingRecentLines());
  EXPECT_EQ(box->GetX(), x);
  EXPECT_EQ(box->GetY(), y);
  EXPECT_EQ(box->GetWidth(), width);
  EXPECT_EQ(box->GetHeight(), shortHeight);
}

TEST_F(LogBoxTest, TheInfoBoxWritesTheDateAndDrawsTheSpeedIconWhereItsAnchorFirstWas) {
  g_UILibrary.DrawImagePart = [](int x, int y, int sx, int sy, int w, int h, int image, int t, int m) {
    return Record("DrawImagePart", {x, y, sx, sy, w, h, image, t, m});
  };
  CZVInfoBoxDlg::ResetIconPosition();
  CUI_DialogBox* box = Dialog(15000);
  box->SetVisible(true);
  const CUI_Control* anchor = box->GetChildByID(15002);
  const int ax = anchor->GetX(), ay = anchor->GetY();
  *GetDayCounter() = 9;
  frame_->SetGameSpeed(CMainFrame::kSpeedPause);
  Fake().calls.clear();
  box->Draw();
  EXPECT_EQ(Text(15000, 15001), "2週目 3日目");
  // The skin boxes draw from the skin picture; the icon comes from the pictogram sheet.
  auto Icons = [] {
    std::vector<Call> icons;
    for (const Call& call : CallsNamed("DrawImagePart"))
      if (call.args[6] == MapPictures[kPicPictgraph]) icons.push_back(call);
    return icons;
  };
  std::vector<Call> icons = Icons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].args, (std::vector<int>{ax, ay, 320, 160, 28, 28, MapPictures[kPicPictgraph], 1, 0}));

  frame_->SetGameSpeed(CMainFrame::kSpeedFast);
  box->SetRect(box->GetX() + 50, box->GetY() + 20, box->GetWidth(), box->GetHeight());
  Fake().calls.clear();
  box->Draw();
  icons = Icons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].args, (std::vector<int>{ax, ay, 400, 160, 28, 28, MapPictures[kPicPictgraph], 1, 0}));
}

class GameMenusTest : public MenusTest {};

TEST_F(GameMenusTest, TheGameMenuTogglesWithItsTextsAndItsSlidersSetTheVolumes) {
  StartShippedGame("map01.zvm");
  CUI_DialogBox* menu = Dialog(7000);
  menu->GetChildByID(7003)->SetEnabled(false);
  Release(4004);
  ASSERT_TRUE(menu->IsVisible());
  const std::vector<std::pair<int, const char*>> texts = {{7001, "briefing"}, {7002, "newgame"}, {7003, "save"},
                                                          {7004, "load"},     {7008, "help"},    {7007, "cancel"},
                                                          {7011, "bgm"},      {7021, "se"}};
  for (const auto& t : texts) EXPECT_EQ(Text(7000, t.first), GetText(t.second)) << t.first;
  EXPECT_TRUE(menu->GetChildByID(7003)->IsEnabled());

  auto* music = dynamic_cast<CUI_ScrollBar*>(menu->GetChildByID(7013));
  auto* effects = dynamic_cast<CUI_ScrollBar*>(menu->GetChildByID(7023));
  ASSERT_TRUE(music && effects);
  music->SetPos(40);
  EXPECT_EQ(frame_->GetMusicPlayer().GetVolume(), 40);
  EXPECT_EQ(Text(7000, 7012), "40");
  effects->SetPos(50);
  EXPECT_EQ(frame_->GetEffectVolume(), 127);
  EXPECT_EQ(Text(7000, 7022), "50");

  Release(4004);
  EXPECT_FALSE(menu->IsVisible());
  Release(4004);
  ClickChild(7000, 7007);
  EXPECT_FALSE(menu->IsVisible());
}

TEST_F(GameMenusTest, TheStartMenuComesBackOnTheTitleScreen) {
  StopTicker();
  CUI_DialogBox* start = Dialog(7100);
  start->SetVisible(false);
  Wait();
  Click(kQuietX, kQuietY);
  ASSERT_TRUE(start->IsVisible());
  EXPECT_EQ(Text(7100, 7101), GetText("newgame"));
  EXPECT_EQ(Text(7100, 7102), GetText("load"));
  EXPECT_EQ(Text(7100, 7104), GetText("website"));
  ClickChild(7100, 7102);
  EXPECT_TRUE(dialogs_->GetSaveLoad()->IsVisible());
  EXPECT_FALSE(dialogs_->GetSaveLoad()->IsSaveMode());
}

TEST_F(GameMenusTest, AScenarioResultTellsTheOutcomeAndAVictoryPlaysItsSound) {
  StartShippedGame("map01.zvm");
  const CZVVictoryConditions& conditions = Model().GetVictoryConditions();
  struct Case {
    int result;
    const char* caption;
    int text;
    bool sound;
  };
  const Case cases[] = {{-1, "lose", CZVVictoryConditions::kFailureText, false},
                        {1, "victory", CZVVictoryConditions::kVictoryText, true},
                        {2, "perfect_victory", CZVVictoryConditions::kPerfectText, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    Fake().calls.clear();
    frame_->ShowScenarioResult(c.result);
    ASSERT_TRUE(Dialog(25600)->IsVisible());
    EXPECT_EQ(Text(25600, 25610), GetText(c.caption));
    // A defeat names the goal a victory needed: map01's cash, not the hero's win that only
    // a perfect victory asks for.
    const std::string unmet = c.result == -1 ? "達成できなかった目標：資金 120,000 G" : "";
    EXPECT_EQ(Text(25600, 25611), Unbroken(conditions.GetText(c.text)) + unmet);
    EXPECT_EQ(EffectsPlayed(), c.sound ? std::vector<int>{CMainFrame::kEffectResult} : std::vector<int>{});
    EXPECT_FALSE(frame_->AreToolsEnabled());
    ClickChild(25600, 25601);
    EXPECT_FALSE(Dialog(25600)->IsVisible());
    EXPECT_TRUE(frame_->AreToolsEnabled());
  }
  // Any other value shows nothing and leaves the tools alone.
  frame_->ShowScenarioResult(0);
  EXPECT_FALSE(Dialog(25600)->IsVisible());
  EXPECT_TRUE(frame_->GetModalStack().empty());
  EXPECT_TRUE(frame_->AreToolsEnabled());
}

TEST_F(GameMenusTest, EachGoalReadsAsThePlayerKnowsIt) {
  StartShippedGame("map01.zvm");
  struct Case {
    int id, value, extra;
    const char* text;
  };
  const Case cases[] = {{100, 30000, 0, "資金 30,000 G"},         {210, 150000, 0, "利益剰余金 150,000 G"},
                        {220, 3000, 0, "武器と防具の販売 3,000"}, {299, 400, 101, "小麦の販売 400"},
                        {300, 0, 0, "勇者が魔王を討つ"},          {999, 5, 0, ""}};
  for (const Case& c : cases) {
    CZVVictoryCondition goal;
    goal.id = c.id;
    goal.value = c.value;
    goal.extra = c.extra;
    EXPECT_EQ(GoalText(goal), c.text) << c.id;
  }
  // Only goals a plain victory needs and the game does not meet are named.
  EXPECT_EQ(UnmetGoalsText(Model()), "資金 120,000 G");
}

TEST_F(GameMenusTest, TheEndOfTheGameShowsTheDaysAndTheAssetsOfAHeroesWin) {
  StartShippedGame("map01.zvm");
  *GetDayCounter() = 41;
  frame_->OpenGameOver(false, true);
  CUI_DialogBox* over = Dialog(25500);
  ASSERT_TRUE(over->IsVisible());
  EXPECT_EQ(over->GetTitle().GetFullText(), GetText("bankrupt_title"));
  EXPECT_EQ(Text(25500, 25511), Unbroken(GetText("firm_went_bankrupt")));
  const CUI_TextLines& labels = over->GetChildByID(25512)->GetTextLines();
  const CUI_TextLines& values = over->GetChildByID(25513)->GetTextLines();
  ASSERT_EQ(labels.GetLineCount(), 2);
  EXPECT_EQ(labels.GetLine(0), GetText("lapsed_days"));
  EXPECT_EQ(labels.GetLine(1), "");
  EXPECT_EQ(values.GetLine(0), "42");
  EXPECT_EQ(values.GetLine(1), "");
  EXPECT_FALSE(frame_->AreToolsEnabled());
  ClickChild(25500, 25501);
  EXPECT_FALSE(over->IsVisible());

  *GetDayCounter() = 1233;
  frame_->OpenGameOver(true, false);
  EXPECT_EQ(over->GetTitle().GetFullText(), GetText("hero_won_title"));
  EXPECT_EQ(Text(25500, 25511), Unbroken(GetText("hero_won_no_supply")));  // the firm has done nothing
  EXPECT_EQ(labels.GetLine(1), GetText("total_assets"));
  EXPECT_EQ(values.GetLine(0), "1,234");
  EXPECT_EQ(values.GetLine(1), MoneyText(Model().GetTotalAssets()));
  ClickChild(25500, 25501);

  frame_->OpenGameOver(false, false);
  EXPECT_EQ(over->GetTitle().GetFullText(), GetText("evil_won_title"));
  EXPECT_EQ(Text(25500, 25511), Unbroken(GetText("evil_won_no_supply")));
  *GetDayCounter() = 0;
}

// The end of the war credits the firm with the hero's arms only where its arms had
// reached his way (the model's own measure, tested with the model); otherwise it tells
// the ending without crediting the firm. A bankruptcy is told alike either way.
TEST_F(GameMenusTest, TheEndOfTheWarCreditsTheFirmOnlyWhereItsArmsReachedTheHero) {
  StartShippedGame("map01.zvm");
  CZVInvasion& war = Model().GetInvasion();
  struct Case {
    const char* what;
    bool heroWon, bankrupt, supplied;
    const char* title;
    const char* reason;
  };
  const Case cases[] = {
      {"the hero won with the firm's arms", true, false, true, "hero_won_title", "hero_won"},
      {"the hero won without them", true, false, false, "hero_won_title", "hero_won_no_supply"},
      {"the evil army won though the firm armed the hero", false, false, true, "evil_won_title", "evil_won"},
      {"the evil army won, the firm armed nobody", false, false, false, "evil_won_title", "evil_won_no_supply"},
      {"bankrupt with arms on the hero's way", false, true, true, "bankrupt_title", "firm_went_bankrupt"},
      {"bankrupt without", false, true, false, "bankrupt_title", "firm_went_bankrupt"},
  };
  CUI_DialogBox* over = Dialog(25500);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The hero carries a spear from the firm's armoury, or nothing.
    war.Hero().attackBonus = c.supplied ? 6 : 0;
    ASSERT_EQ(Model().HasSuppliedTheHero(), c.supplied);
    frame_->OpenGameOver(c.heroWon, c.bankrupt);
    ASSERT_TRUE(over->IsVisible());
    EXPECT_EQ(over->GetTitle().GetFullText(), GetText(c.title));
    EXPECT_EQ(Text(25500, 25511), Unbroken(GetText(c.reason)));
    ClickChild(25500, 25501);
  }
  // Four texts of the table, none like another, and only the two that credit the firm
  // say that it delivered anything.
  const char* keys[] = {"hero_won", "hero_won_no_supply", "evil_won", "evil_won_no_supply"};
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    EXPECT_NE(GetText(key), key);
    for (const char* other : keys) {
      if (other != key) {
        EXPECT_NE(GetText(key), GetText(other)) << other;
      }
    }
    const bool credits = std::string(key).find("no_supply") == std::string::npos;
    EXPECT_EQ(GetText(key).find("届けた") != std::string::npos, credits);
  }
}

}  // namespace
