#include "game/ui/map/army_sprites.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/files/csv_table.h"
#include "game/model/tables/account_tables_check.h"
#include "game/model/tables/data_tables.h"
#include "tests/ui/ui_fixture.h"

using namespace ui_test;

namespace {

class ArmySpritesTest : public testing::Test {
 protected:
  void SetUp() override {
    BindFake();
    FreeArmySprites();
  }
  void TearDown() override {
    SetTable("invasion", "");
    FreeArmySprites();
  }
};

std::vector<int> Ids() {
  std::vector<int> ids;
  for (const auto& sprite : GetArmySpriteTable().sprites) ids.push_back(sprite->id);
  return ids;
}

}  // namespace

TEST_F(ArmySpritesTest, TheTableGivesTheFramesAndOneSpriteARow) {
  SetTable("invasion",
           "3,120\n"
           "53,32,30,0,64,32,64,64,64\n"
           ",junk\n"  // an empty first cell defines nothing
           "50,16,8,1,2,3,4,5,6\n");
  ASSERT_EQ(LoadArmySprites(), 0);
  const CZVArmySpriteTable& table = GetArmySpriteTable();
  EXPECT_EQ(table.frameCount, 3);
  EXPECT_EQ(table.frameInterval, 120);
  EXPECT_EQ(Ids(), (std::vector<int>{53, 50}));
  const CZVArmySprite* hero = FindArmySprite(53, table.sprites);
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->width, 32);
  EXPECT_EQ(hero->height, 30);
  EXPECT_EQ(hero->frameX, (std::vector<int>{0, 32, 64}));
  EXPECT_EQ(hero->frameY, (std::vector<int>{64, 64, 64}));
  EXPECT_EQ(FindArmySprite(50, table.sprites)->frameY, (std::vector<int>{2, 4, 6}));
  EXPECT_EQ(FindArmySprite(70, table.sprites), nullptr);
}

TEST_F(ArmySpritesTest, RowsThatDoNotReadAreLeftOutAndNamed) {
  SetTable("invasion",
           "2,250\n"
           "50,32,32,0,64,32\n"    // one cell short of two frames
           "51,32,x,0,64,32,64\n"  // a cell that is no number
           "52,32,32,0,64,32,64\n");
  EXPECT_EQ(LoadArmySprites(), -1);
  EXPECT_EQ(Ids(), (std::vector<int>{52}));
  ASSERT_EQ(Fake().messages.size(), 2u);
  EXPECT_NE(Fake().messages[0].find("(2)"), std::string::npos) << Fake().messages[0];
  EXPECT_NE(Fake().messages[1].find("(3)"), std::string::npos) << Fake().messages[1];
}

// A sprite's id is written in digits alone, as every table writes ids: one with a sign or
// a blank is left out, named with its row and column as the start's check names it.
TEST_F(ArmySpritesTest, AnIdNotInDigitsAloneIsLeftOutAndNamed) {
  SetTable("invasion", "1,250\n+50,32,32,0,64\n 51,32,32,0,64\n52,32,32,0,64\n");
  EXPECT_EQ(LoadArmySprites(), -1);
  EXPECT_EQ(Ids(), (std::vector<int>{52}));
  ASSERT_EQ(Fake().messages.size(), 2u);
  EXPECT_NE(Fake().messages[0].find("(2): 軍勢スプライトの1列目 \"+50\""), std::string::npos) << Fake().messages[0];
  EXPECT_NE(Fake().messages[1].find("(3): 軍勢スプライトの1列目 \" 51\""), std::string::npos) << Fake().messages[1];
}

TEST_F(ArmySpritesTest, ABadFrameCountLoadsNothingAndKeepsWhatWasThere) {
  SetTable("invasion", "1,100\n50,8,8,0,0\n");
  ASSERT_EQ(LoadArmySprites(), 0);
  for (const char* head : {"0,100", "-2,100", "x,100", ",100", "257,100", "2,slow"}) {
    SetTable("invasion", std::string(head) + "\n51,8,8,0,0,0,0\n");
    EXPECT_EQ(LoadArmySprites(), -1) << head;
    EXPECT_EQ(Ids(), (std::vector<int>{50})) << head;
    EXPECT_EQ(GetArmySpriteTable().frameCount, 1) << head;
  }
}

// Empty lines above the frame count, as an editor leaves them (a comma alone is an empty
// row too), say nothing: the first row that holds anything gives the frames, and a frame
// count refused there is named at its own line.
TEST_F(ArmySpritesTest, EmptyLinesAboveTheFrameCountSayNothing) {
  SetTable("invasion",
           "\n"
           ",,\n"
           "3,120\n"
           "\n"
           "53,32,30,0,64,32,64,64,64\n");
  ASSERT_EQ(LoadArmySprites(), 0);
  EXPECT_TRUE(Fake().messages.empty());
  EXPECT_EQ(GetArmySpriteTable().frameCount, 3);
  EXPECT_EQ(GetArmySpriteTable().frameInterval, 120);
  EXPECT_EQ(Ids(), (std::vector<int>{53}));
  EXPECT_EQ(FindArmySprite(53, GetArmySpriteTable().sprites)->frameX, (std::vector<int>{0, 32, 64}));

  SetTable("invasion", "\n\nx,100\n53,8,8,0,0\n");
  EXPECT_EQ(LoadArmySprites(), -1);
  ASSERT_EQ(Fake().messages.size(), 1u);
  EXPECT_NE(Fake().messages[0].find("(3)"), std::string::npos) << Fake().messages[0];
  EXPECT_EQ(Ids(), (std::vector<int>{53}));
}

// The start-up's check of the table takes it as the reader does: it names a problem in the
// words of the reader exactly where the reader refuses a row, whatever a frame interval,
// a frame count or a sprite's cell holds, and a table both pass loads every sprite.
TEST_F(ArmySpritesTest, TheStartupCheckRefusesWhatTheReaderRefuses) {
  const std::string sprite = "\n50,32,32,0,64,32,64\n";
  const struct {
    std::string table;
    int refusedLine;  // 0: none
    const char* named;
  } cases[] = {
      {"2,250" + sprite, 0, ""},
      {"2, 250 " + sprite, 0, ""},
      {"2,60000" + sprite, 0, ""},
      {"2,250.0" + sprite, 1, "\"250.0\""},
      {"2,250ms" + sprite, 1, "\"250ms\""},
      {"2,abc" + sprite, 1, "\"abc\""},
      {"2," + sprite, 1, "\"\""},
      {"2" + sprite, 1, "\"\""},
      {"2,0" + sprite, 1, "\"0\""},
      {"2,-250" + sprite, 1, "\"-250\""},
      {"2,60001" + sprite, 1, "\"60001\""},
      {"2,99999999999" + sprite, 1, "\"99999999999\""},
      {"2.0,250" + sprite, 1, "\"2.0\""},
      {"2,250\n50,32,32,0,64,32,99999\n", 2, "\"99999\""},
      {"2,250\n50,-32,32,0,64,32,64\n", 2, "\"-32\""},
      {"2,250\n50,32,32,0,64,32\n", 2, ""},
      {"2,250\n5x,32,32,0,64,32,64\n", 2, "\"5x\""},
      // An id the map would never find, its first row's sprite drawn instead.
      {"2,250\n50,32,32,0,64,32,64\n\n50,8,8,0,0,8,0\n", 4, "ID 50 が 2 行目と重複しています"},
      // Digits alone beyond any id: out of the range, not written wrongly.
      {"2,250\n2147483648,32,32,0,64,32,64\n", 2, "\"2147483648\" は 0 から 2147483647 の整数ではありません"},
      {"2,250\n99999999999,32,32,0,64,32,64\n", 2, "\"99999999999\" は 0 から 2147483647 の整数ではありません"},
  };
  CZVCsvTable strengths;
  const std::string levels = "100,1,1,100,1,1,100,1,1,100,1,1\n";
  ASSERT_EQ(strengths.LoadFromMemory(levels.data(), levels.size(), "invasiondata.csv"), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    SetTable("invasion", c.table);
    FreeArmySprites();
    Fake().messages.clear();
    const int loaded = LoadArmySprites();
    std::vector<std::string> problems;
    CheckInvasionTables(strengths, *FindDataTable("invasion"), problems);
    EXPECT_EQ(problems, Fake().messages);
    if (c.refusedLine == 0) {
      EXPECT_EQ(loaded, 0);
      EXPECT_TRUE(problems.empty());
      EXPECT_EQ(Ids(), (std::vector<int>{50}));
      continue;
    }
    EXPECT_EQ(loaded, -1);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("invasion.csv(" + std::to_string(c.refusedLine) + "): "), std::string::npos)
        << problems[0];
    EXPECT_NE(problems[0].find(c.named), std::string::npos) << problems[0];
  }
}

namespace {

// A player over two sprites of four frames, 250 ms each; frame f of sprite 7 lies at
// (10 f, 100), of sprite 8 at (10 f, 200).
class SpritePlayerTest : public ArmySpritesTest {
 protected:
  void SetUp() override {
    ArmySpritesTest::SetUp();
    SetTable("invasion",
             "4,250\n"
             "7,20,10,0,100,10,100,20,100,30,100\n"
             "8,20,10,0,200,10,200,20,200,30,200\n");
    ASSERT_EQ(LoadArmySprites(), 0);
    GetArmySpriteTable().sheet = 44;
    player_.Bind(GetArmySpriteTable());
  }
  // The frames drawn by one DrawAll at a time, by their source x / 10.
  std::vector<int> DrawAt(int now) {
    Fake().now = now;
    ClearCalls();
    player_.DrawAll();
    std::vector<int> frames;
    for (const Call& call : CallsNamed("DrawImagePart")) frames.push_back(call.args[2] / 10);
    return frames;
  }
  CZVArmySpritePlayer player_;
};

}  // namespace

TEST_F(SpritePlayerTest, FramesAdvanceAtTheFirstDrawAfterTheirInterval) {
  player_.Add(7);
  // The first draw shows frame 0 and advances at once; then each advance waits 250 ms
  // from the previous one.
  struct Step {
    int now, frame;
  } steps[] = {{1000, 0}, {1001, 1}, {1249, 1}, {1250, 1}, {1251, 2}, {1600, 2}, {1601, 3}, {1900, 3}, {2000, 0}};
  for (const Step& s : steps) EXPECT_EQ(DrawAt(s.now), (std::vector<int>{s.frame})) << "at " << s.now;
}

TEST_F(SpritePlayerTest, InstancesDrawTheirDefinitionsFrameAtTheirPlace) {
  const int a = player_.Add(7), b = player_.Add(8);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  player_.GetAt(a)->x = 5;
  player_.GetAt(a)->y = 6;
  player_.GetAt(b)->x = 50;
  player_.GetAt(b)->y = 60;
  Fake().now = 0;
  ClearCalls();
  player_.DrawAll();
  const auto draws = CallsNamed("DrawImagePart");
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].args, (std::vector<int>{5, 6, 0, 100, 20, 10, 44, 1, 0}));
  EXPECT_EQ(draws[1].args, (std::vector<int>{50, 60, 0, 200, 20, 10, 44, 1, 0}));
}

TEST_F(SpritePlayerTest, HiddenAndUndefinedSpritesDrawNothingButTheFramesGoOn) {
  const int hidden = player_.Add(7);
  player_.GetAt(hidden)->visible = false;
  player_.Add(99);  // no such sprite
  EXPECT_TRUE(DrawAt(0).empty());
  EXPECT_EQ(player_.GetCurrentFrame(), 1);
  player_.GetAt(hidden)->visible = true;
  EXPECT_EQ(DrawAt(300), (std::vector<int>{1}));
}

TEST_F(SpritePlayerTest, SlotsAreReusedAndInstancesKeepTheSheetTheyWereMadeWith) {
  player_.Add(7);
  GetArmySpriteTable().sheet = 45;
  player_.Bind(GetArmySpriteTable());
  player_.Add(8);
  EXPECT_EQ(player_.GetAt(0)->image, 44);
  EXPECT_EQ(player_.GetAt(1)->image, 45);
  player_.Clear();
  EXPECT_EQ(player_.GetSlotCount(), 0);
  EXPECT_EQ(player_.Add(8), 0);
  player_.Reset();
  EXPECT_EQ(player_.GetFrameInterval(), 1000);
  EXPECT_EQ(player_.GetFrameCount(), 0);
  EXPECT_EQ(player_.GetSheet(), -1);
  // A player without frames draws and stays on frame 0.
  player_.DrawAll();
  EXPECT_EQ(player_.GetCurrentFrame(), 0);
}
