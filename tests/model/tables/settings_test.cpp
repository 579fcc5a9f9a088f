#include "game/model/tables/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "game/model/base/string_utils.h"
#include "game/model/files/text_table.h"
#include "game/model/tables/data_tables.h"
#include "tests/model/scratch_folder.h"

namespace {

// Runs the settings over a scratch folder standing in for the program's folder.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetProgramFolderOverride(m_folder.Folder()); }
  void TearDown() override { SetProgramFolderOverride(""); }

  ScratchFolder m_folder;
};

}  // namespace

TEST(SettingsTileSize, FourZoomStepsTruncate) {
  struct Case {
    int width, height;
    int widths[4];
    int heights[4];
  } cases[] = {
      {64, 32, {64, 48, 32, 16}, {32, 24, 16, 8}},
      {30, 30, {30, 22, 15, 7}, {30, 22, 15, 7}},
      {32, 32, {32, 24, 16, 8}, {32, 24, 16, 8}},
      {1, 3, {1, 0, 0, 0}, {3, 2, 1, 0}},
      // The largest int: the zoom steps are computed without overflow.
      {2147483647,
       2147483647,
       {2147483647, 1610612735, 1073741823, 536870911},
       {2147483647, 1610612735, 1073741823, 536870911}},
  };
  for (const Case& c : cases) {
    CZVSettings::SetTileSize(c.width, c.height);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(ZoomTileWidth[i], c.widths[i]) << c.width << " step " << i;
      EXPECT_EQ(ZoomTileHeight[i], c.heights[i]) << c.height << " step " << i;
    }
  }
}

TEST_F(SettingsTest, LoadsTablesConstantsAndTextsFromTheProgramFolder) {
  m_folder.Write("files.ini", "[data]\nland=t/land.csv\ngoods=t/goods.csv\n[acc]\naccdata=t/acc.csv\n");
  m_folder.Write("t/land.csv", "plain,101\n");
  m_folder.Write("t/goods.csv", "101,wheat\n");
  m_folder.Write("t/acc.csv", "1,cash\n");
  m_folder.Write("consts.ini",
                 "[data]\ntilewidth=64\ntileheight=48\n[ui]\nscrwidth=800\nscrheight=600\n"
                 "keyhit_interval1=20\nkeyhit_interval=5\n");
  m_folder.Write("config.ini",
                 "[config]\ntextfile=text.ini\nwindowmode=0\nwidth=1280\nheight=720\nbgmvolume=70\nsevolume=40\n");
  m_folder.Write("text.ini", "[translation]\nhello=\x82\xB1\x82\xF1\n");
  // A table left over from before is emptied when files.ini does not name it.
  FindDataTable("bgm")->LoadFromMemory("x\n", 2, "old");

  CZVSettings settings;
  ASSERT_EQ(settings.Load(), 0);
  EXPECT_STREQ(FindDataTable("land")->GetCell(0, 0), "plain");
  EXPECT_STREQ(FindDataTable("goods")->GetCell(1, 0), "wheat");
  EXPECT_STREQ(FindDataTable("accdata")->GetCell(1, 0), "cash");
  EXPECT_EQ(FindDataTable("land")->GetPath(), m_folder.Path("t/land.csv"));
  EXPECT_EQ(FindDataTable("bgm")->GetRowCount(), -1);
  EXPECT_EQ(FindDataTable("transport")->GetRowCount(), -1);

  EXPECT_EQ(ZoomTileWidth[0], 64);
  EXPECT_EQ(ZoomTileHeight[1], 36);
  EXPECT_EQ(LogicalScreenWidth, 800);
  EXPECT_EQ(LogicalScreenHeight, 600);
  EXPECT_EQ(KeyRepeatFirstInterval, 20);
  EXPECT_EQ(KeyRepeatInterval, 5);

  EXPECT_EQ(GetText("hello"), "\x82\xB1\x82\xF1");
  EXPECT_TRUE(settings.IsWindowed());
  EXPECT_EQ(settings.GetScreenWidth(), 1280);
  EXPECT_EQ(settings.GetScreenHeight(), 720);
  EXPECT_EQ(settings.GetBgmVolume(), 70);
  EXPECT_EQ(settings.GetSeVolume(), 40);
}

TEST_F(SettingsTest, MissingConstantsTakeTheirDefaultsNotThePreviousKeysValue) {
  // Only tilewidth is given: tileheight must not take its 48.
  m_folder.Write("consts.ini", "[data]\ntilewidth=48\n[ui]\nscrwidth=0\nkeyhit_interval=-4\n");
  CZVSettings settings;
  settings.Load();
  EXPECT_EQ(ZoomTileWidth[0], 48);
  EXPECT_EQ(ZoomTileHeight[0], kDefaultTileHeight);
  EXPECT_EQ(LogicalScreenWidth, 1);  // raised to the minimum
  EXPECT_EQ(LogicalScreenHeight, kDefaultScreenHeight);
  EXPECT_EQ(KeyRepeatFirstInterval, kDefaultKeyRepeatFirst);
  EXPECT_EQ(KeyRepeatInterval, 1);
}

TEST_F(SettingsTest, WithoutAnySettingsFileEverythingStaysEmptyOrDefault) {
  CZVSettings settings;
  ASSERT_EQ(settings.Load(), 0);
  EXPECT_EQ(FindDataTable("land")->GetRowCount(), -1);
  EXPECT_EQ(ZoomTileWidth[0], kDefaultTileWidth);
  EXPECT_EQ(LogicalScreenWidth, kDefaultScreenWidth);
  EXPECT_EQ(KeyRepeatFirstInterval, kDefaultKeyRepeatFirst);
  EXPECT_EQ(KeyRepeatInterval, kDefaultKeyRepeat);
  EXPECT_EQ(settings.GetScreenWidth(), 0);
  EXPECT_EQ(settings.GetBgmVolume(), 0);
  EXPECT_EQ(GetText("anything"), "anything");
}

TEST_F(SettingsTest, SaveVolumesWritesPlainDecimalsIntoConfig) {
  m_folder.Write("config.ini", "[config]\nwidth=1024\nbgmvolume=10\n");
  CZVSettings settings;
  settings.Load();
  settings.SaveVolumes(100, 0);
  std::string text;
  ASSERT_EQ(settings.GetConfig().GetValueRaw(kConfigSection, kConfigKeyBgmVolume, text), 0);
  EXPECT_EQ(text, "100");
  ASSERT_EQ(settings.GetConfig().GetValueRaw(kConfigSection, kConfigKeySeVolume, text), 0);
  EXPECT_EQ(text, "0");
  // Not on disk until the document is saved.
  EXPECT_EQ(m_folder.Read("config.ini"), "[config]\nwidth=1024\nbgmvolume=10\n");
  ASSERT_EQ(settings.GetConfig().Save(), 0);
  EXPECT_EQ(m_folder.Read("config.ini"), "[config]\r\nwidth=1024\r\nbgmvolume=100\r\nsevolume=0\r\n\r\n");

  // Out-of-range volumes would be written with group commas and read back wrong.
  settings.SaveVolumes(2500, -3);
  EXPECT_EQ(settings.GetBgmVolume(), 100);
  EXPECT_EQ(settings.GetSeVolume(), 0);
}

TEST(ConfigNames, TheEncodedNamesDecodeToTheNamesOfTheFile) {
  CZVIniFile document;
  document.SetDocumentKey(kSettingsDocumentKey);
  struct Case {
    const char* encoded;
    const char* plain;
  } cases[] = {
      {kConfigSection, "config"},       {kConfigKeyTextFile, "textfile"},   {kConfigKeyWindowMode, "windowmode"},
      {kConfigKeyWindowWidth, "width"}, {kConfigKeyWindowHeight, "height"}, {kConfigKeyBgmVolume, "bgmvolume"},
      {kConfigKeySeVolume, "sevolume"}, {kConfigKeyFirmName, "firmname"},   {kConfigKeyPlayerName, "playername"},
  };
  for (const Case& c : cases) {
    std::string plain;
    ASSERT_EQ(document.DecodeName(c.encoded, plain), 0);
    EXPECT_EQ(plain, c.plain);
    EXPECT_STRNE(c.encoded, c.plain);
  }
}
