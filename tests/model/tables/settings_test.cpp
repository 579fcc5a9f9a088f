#include "game/model/tables/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/model/base/model_messages.h"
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
  // The settings take their defaults, and the file is written anew with them.
  EXPECT_EQ(settings.GetScreenWidth(), 1024);
  EXPECT_EQ(settings.GetBgmVolume(), 80);
  EXPECT_EQ(GetText("anything"), "anything");
  ASSERT_EQ(settings.GetConfig().Save(), 0);
  EXPECT_NE(m_folder.Read("config.ini").find("bgmvolume=80\r\n"), std::string::npos);
}

// A damaged "config.ini" is read with every unusable value replaced by its default, and
// what is written back holds the defaults, never the damage.
TEST_F(SettingsTest, DamagedConfigValuesTakeTheirDefaultsAndAreNotWrittenBack) {
  const std::string longName(1024 * 1024, 'a');
  struct Case {
    const char* what;
    std::string text;
    int width, height, bgm, se;
    std::string firm, player;
  } cases[] = {
      {"sound",
       "[config]\ntextfile=text.ini\nwindowmode=1\nwidth=800\nheight=600\nbgmvolume=30\nsevolume=0\n"
       "firmname=f\nplayername=p\n",
       800, 600, 30, 0, "f", "p"},
      {"a window far beyond any screen", "[config]\nwidth=30000\nheight=768\n", 1024, 768, 80, 80, "", ""},
      {"sizes below the minimum, negative or no number", "[config]\nwidth=-5\nheight=12\n", 1024, 768, 80, 80, "", ""},
      {"volumes out of range", "[config]\nbgmvolume=250\nsevolume=-1\n", 1024, 768, 80, 80, "", ""},
      {"volumes that are no numbers", "[config]\nbgmvolume=loud\nsevolume=5.5\n", 1024, 768, 80, 80, "", ""},
      {"a name longer than the name boxes take", "[config]\nfirmname=" + longName + "\nplayername=p\n", 1024, 768, 80,
       80, "", "p"},
      {"an empty file", "", 1024, 768, 80, 80, "", ""},
      {"no section line: the lines above every section are the settings",
       "width=800\nheight=600\nbgmvolume=20\nsevolume=10\nfirmname=f\nplayername=p\n", 800, 600, 20, 10, "f", "p"},
      {"line ends of CR alone", "[config]\rwidth=800\rheight=600\rbgmvolume=20\rsevolume=10\rplayername=p\r", 800, 600,
       20, 10, "", "p"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_folder.Write("config.ini", c.text);
    CZVSettings settings;
    settings.Load();
    EXPECT_EQ(settings.GetScreenWidth(), c.width);
    EXPECT_EQ(settings.GetScreenHeight(), c.height);
    EXPECT_EQ(settings.GetBgmVolume(), c.bgm);
    EXPECT_EQ(settings.GetSeVolume(), c.se);
    std::string firm, player;
    EXPECT_EQ(settings.GetConfig().GetValueRaw(kConfigSection, kConfigKeyFirmName, firm), 0);
    EXPECT_EQ(settings.GetConfig().GetValueRaw(kConfigSection, kConfigKeyPlayerName, player), 0);
    EXPECT_EQ(firm, c.firm);
    EXPECT_EQ(player, c.player);

    ASSERT_EQ(settings.GetConfig().Save(), 0);
    const std::string written = m_folder.Read("config.ini");
    for (const std::string& line :
         std::vector<std::string>{"width=" + std::to_string(c.width), "height=" + std::to_string(c.height),
                                  "bgmvolume=" + std::to_string(c.bgm), "sevolume=" + std::to_string(c.se),
                                  std::string("textfile=text.ini"), std::string("windowmode=1"), "firmname=" + c.firm})
      EXPECT_NE(written.find(line + "\r\n"), std::string::npos) << line << " in\n" << written.substr(0, 400);
    EXPECT_LT(written.size(), 1000u);
  }
}

// A configuration the game did not read as it was written is not lost to the settings
// it writes: its reader refused it (UTF-16 with its mark or without, UTF-8 Japanese text
// without its mark, a byte that is no Shift-JIS, a zero byte), it is there but cannot be
// read, lines of it were passed over that no setting took (a file of no settings at all,
// a key no setting has above a lost section line), it has comment lines, or a value no
// setting can use is written over by its default. The game runs on what it could take,
// says so at the start (GetConfigNotices: each kind named, each unusable value with the
// default taken) and keeps the file aside, byte for byte, when it writes its own. A file it
// read whole (the lines above a lost section line are settings still, an empty file holds
// nothing, a missing value is only added) is written over as always.
TEST_F(SettingsTest, AConfigurationNotReadAsWrittenIsKeptAsideAndTold) {
  auto utf16 = [](const std::string& text, bool little, bool mark) {
    std::string bytes = mark ? (little ? "\xFF\xFE" : "\xFE\xFF") : "";
    for (char c : text) bytes += little ? std::string{c, '\0'} : std::string{'\0', c};
    return bytes;
  };
  using Kind = ZVKeptFileNotice::Kind;
  const Kind reset = ZVKeptFileNotice::kSettingsReset, lines = ZVKeptFileNotice::kSettingsLinesPassedOver,
             values = ZVKeptFileNotice::kSettingsValuesReset, comments = ZVKeptFileNotice::kSettingsCommentLines;
  const std::string sound = "[config]\r\nwidth=800\r\nheight=600\r\nbgmvolume=30\r\n";
  // 北風商会 in UTF-8: well-formed Shift-JIS too, but for its last byte.
  const std::string north = "\xE5\x8C\x97\xE9\xA2\xA8\xE5\x95\x86\xE4\xBC\x9A";
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::pair<Kind, std::string>> told;  // kinds, and reasons after the path; none: read as written
    int width;
  } cases[] = {
      {"sound", sound, {}, 800},
      {"an empty file", "", {}, 1024},
      {"no section line, every line a setting", "width=800\r\nheight=600\r\n", {}, 800},
      {"UTF-16 with its mark", utf16(sound, true, true), {{reset, "(1): UTF-16 (リトルエンディアン)"}}, 1024},
      {"UTF-16 big endian without it", utf16(sound, false, false), {{reset, "(1): UTF-16 (ビッグエンディアン)"}}, 1024},
      {"a zero byte in a value",
       std::string("[config]\r\nwidth=80\0 0\r\n", 23),
       {{reset, "(2): 9 バイト目に 0x00"}},
       1024},
      {"UTF-8 without its mark, a Japanese firm name",
       sound + "firmname=" + north + "\r\n",
       {{reset, "(1): UTF-8 (BOM なし)"}},
       1024},
      {"UTF-8 whose text is no Shift-JIS",
       sound + "firmname=\xC3\xA0 la carte\r\n",
       {{reset, "(5): Shift-JIS ではない文字があります (UTF-8 で保存されたファイルのようです"}},
       1024},
      {"a byte that is no Shift-JIS",
       sound + "playername=\x80\r\n",
       {{reset, "(5): Shift-JIS ではない文字があります (Shift-JIS で保存してください)"}},
       1024},
      {"a lone lead byte at the end",
       sound + "firmname=a\x9A",
       {{reset, "(5): Shift-JIS ではない文字があります"}},
       1024},
      {"a comment", "[config]\r\n; mine\r\nwidth=800\r\n", {{comments, "(2): コメントの行です"}}, 800},
      {"comments of both kinds",
       "# mine\r\n[config]\r\nwidth=800\r\n  ; and\r\n",
       {{comments, "(1): コメントの行です (ほかに 1 行)"}},
       800},
      {"no settings at all", "hello\r\nworld\r\n", {{lines, "(1): 設定として読めない行です (ほかに 1 行)"}}, 1024},
      {"no section line, and a line no setting takes",
       "width=800\r\nwide\r\n",
       {{lines, "(2): 設定として読めない行です"}},
       800},
      {"no section line, and a key no setting has",
       "width=800\r\nmykey=1\r\n",
       {{lines, "(2): 設定として読めない行です"}},
       800},
      {"no section line, a setting twice",
       "width=800\r\nwidth=900\r\nmykey=1\r\n",
       {{lines, "(2): 設定として読めない行です (ほかに 1 行)"}},
       800},
      {"a width that is no number",
       "[config]\r\nwidth=abc\r\n",
       {{values, ": width の値 \"abc\" は使えないため \"1024\" とします"}},
       1024},
      {"values out of range, and a note after one",
       "[config]\r\nwidth=800\r\nbgmvolume=150\r\nsevolume=44 ; quieter\r\n",
       {{values, ": bgmvolume の値 \"150\" は使えないため \"80\" とします"},
        {values, ": sevolume の値 \"44 ; quieter\" は使えないため \"80\" とします"}},
       800},
      {"a comment, a line no setting takes and a value, without the section line",
       "; mine\r\nwidth=abc\r\nwide\r\n",
       {{comments, "(1): コメントの行です"},
        {lines, "(3): 設定として読めない行です"},
        {values, ": width の値 \"abc\" は使えないため \"1024\" とします"}},
       1024},
  };
  const std::string path = m_folder.Path("config.ini");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_folder.Write("config.ini", c.bytes);
    CZVSettings settings;
    settings.Load();
    EXPECT_EQ(settings.GetScreenWidth(), c.width);
    const std::vector<ZVKeptFileNotice>& notices = settings.GetConfigNotices();
    ASSERT_EQ(settings.GetConfig().Save(), 0);
    ASSERT_EQ(notices.size(), c.told.size());
    if (c.told.empty()) {
      EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
      continue;
    }
    for (size_t i = 0; i < notices.size(); ++i) {
      EXPECT_EQ(notices[i].file, path);
      EXPECT_EQ(notices[i].kind, c.told[i].first) << i;
      EXPECT_EQ(notices[i].reason.find(path + c.told[i].second), 0u) << notices[i].reason;
      EXPECT_EQ(notices[i].keptAs, path + ".bad");
    }
    EXPECT_EQ(m_folder.Read("config.ini.bad"), c.bytes);
    // What was written is the game's own, read whole the next time.
    CZVSettings again;
    again.Load();
    EXPECT_TRUE(again.GetConfigNotices().empty());
    EXPECT_EQ(again.GetScreenWidth(), c.width);
    std::filesystem::remove(path + ".bad");
  }

  // One that is there but cannot be read (here a folder of its name) is kept aside too,
  // and one kept earlier stays: the next goes beside it.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  m_folder.Write("config.ini.bad", "earlier");
  CZVSettings settings;
  settings.Load();
  EXPECT_EQ(settings.GetScreenWidth(), 1024);
  ASSERT_EQ(settings.GetConfigNotices().size(), 1u);
  EXPECT_EQ(settings.GetConfigNotices()[0].kind, ZVKeptFileNotice::kSettingsReset);
  EXPECT_NE(settings.GetConfigNotices()[0].reason.find("読み込めません"), std::string::npos)
      << settings.GetConfigNotices()[0].reason;
  EXPECT_EQ(settings.GetConfigNotices()[0].keptAs, path + ".bad2");
  ASSERT_EQ(settings.GetConfig().Save(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(path + ".bad2"));
  EXPECT_EQ(m_folder.Read("config.ini.bad"), "earlier");
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

// With every name a file is kept under taken, the file is not written over, and the log
// says so as the start's box does, naming no place it will be kept.
TEST_F(SettingsTest, WithEveryAsideNameTakenTheLogSaysTheFileIsNotWritten) {
  const std::string player = "[config]\r\n; mine\r\nwidth=abc\r\n";
  m_folder.Write("config.ini", player);
  for (int number = 1; number <= kMaxAsideNames; ++number)
    m_folder.Write("config.ini.bad" + (number == 1 ? std::string() : std::to_string(number)), "earlier");
  std::vector<std::string> messages;
  CZVSettings settings;
  {
    CZVModelMessageCapture capture;
    settings.Load();
    messages = capture.GetMessages();
  }
  ASSERT_EQ(settings.GetConfigNotices().size(), 2u);
  int told = 0;
  for (const std::string& message : messages) {
    if (message.find("config.ini(2): ") == std::string::npos && message.find("width の値") == std::string::npos)
      continue;
    ++told;
    EXPECT_NE(message.find("残す名前がないため、ゲームはこのファイルに書き込みません"), std::string::npos) << message;
    EXPECT_EQ(message.find(" に残します"), std::string::npos) << message;
  }
  EXPECT_EQ(told, 2);
  for (const ZVKeptFileNotice& notice : settings.GetConfigNotices()) EXPECT_EQ(notice.keptAs, "");
  EXPECT_EQ(settings.GetConfig().Save(), -1);
  EXPECT_EQ(m_folder.Read("config.ini"), player);
}

TEST(SettingsWindowSize, IsFittedToTheDesktopKeepingItsProportions) {
  struct Case {
    int desktopWidth, desktopHeight, width, height, fittedWidth, fittedHeight;
  } cases[] = {
      {1280, 1024, 1024, 768, 1024, 768},    // fits
      {1024, 768, 1024, 768, 960, 720},      // the frame needs room: shrunk to the height left
      {1920, 1080, 4000, 1000, 1904, 476},   // wide: shrunk to the width left
      {1280, 1024, 16384, 16384, 976, 976},  // square
      {640, 480, 1024, 768, 576, 432},      {200, 100, 1024, 768, 320, 240},  // never below the smallest window
      {0, 0, 30000, 30000, 30000, 30000},                                     // no desktop known: unchanged
  };
  for (const Case& c : cases) {
    int width = c.width, height = c.height;
    FitWindowToDesktop(c.desktopWidth, c.desktopHeight, &width, &height);
    EXPECT_EQ(width, c.fittedWidth) << c.desktopWidth << "x" << c.desktopHeight << " " << c.width << "x" << c.height;
    EXPECT_EQ(height, c.fittedHeight) << c.desktopWidth << "x" << c.desktopHeight << " " << c.width << "x" << c.height;
  }
}

TEST(SettingsNames, AreCutToTheLongestNameOnACharacterBoundary) {
  EXPECT_EQ(LimitNameLength("short"), "short");
  EXPECT_EQ(LimitNameLength(std::string(64, 'x')), std::string(64, 'x'));
  EXPECT_EQ(LimitNameLength(std::string(65, 'x')), std::string(64, 'x'));
  // "あ" is two bytes: 63 single bytes and one "あ" do not fit, so "あ" goes whole.
  EXPECT_EQ(LimitNameLength(std::string(63, 'x') + "\x82\xA0"), std::string(63, 'x'));
  EXPECT_EQ(LimitNameLength(std::string(62, 'x') + "\x82\xA0z"), std::string(62, 'x') + "\x82\xA0");
  // A name that fits is kept as it is, byte for byte, even one that is no Shift-JIS (here
  // 北風商会 in UTF-8, whose last byte is a Shift-JIS lead byte).
  const std::string north = "\xE5\x8C\x97\xE9\xA2\xA8\xE5\x95\x86\xE4\xBC\x9A";
  EXPECT_EQ(LimitNameLength(north), north);
  EXPECT_EQ(LimitNameLength(std::string(63, 'x') + "\x9A"), std::string(63, 'x') + "\x9A");
  // A longer one is cut after whole characters: a byte that starts none is one of its own.
  EXPECT_EQ(LimitNameLength(std::string(62, 'x') + "\x81\x7F\x82\xA0"), std::string(62, 'x') + "\x81\x7F");
  EXPECT_EQ(LimitNameLength(std::string(63, 'x') + "\x9A\x40z"), std::string(63, 'x'));
}

// The names the game writes into the settings are read back as they were written, by the
// start that loads them: not refused, nothing to tell, the same bytes. Names of Shift-JIS
// whose bytes are UTF-8 Japanese too among them (縲。 is UTF-8 "、B").
TEST_F(SettingsTest, NamesTheGameWritesAreReadBackAsWritten) {
  const std::string names[] = {"\xE3\x80\x81\x42",
                               "\xE3\x80",
                               "\x96\x6B\x95\x97\x8F\xA4\x89\xEF",
                               "\xE9\xBF\x81\x42\xE3\x81\x81\x40",
                               "\xE6\x9D\xB1\xE4\xBA\xAC",
                               std::string(32, 'x') + "\xE3\x80\x81\x42"};
  for (const std::string& name : names) {
    CZVSettings settings;
    settings.Load();
    settings.GetConfig().SetSettingValue(name, kConfigKeyFirmName);
    settings.GetConfig().SetSettingValue(name, kConfigKeyPlayerName);
    ASSERT_EQ(settings.GetConfig().Save(), 0);
    CZVSettings again;
    again.Load();
    EXPECT_TRUE(again.GetConfigNotices().empty()) << again.GetConfigNotices()[0].reason;
    for (const char* key : {kConfigKeyFirmName, kConfigKeyPlayerName}) {
      std::string read;
      EXPECT_EQ(again.GetConfig().GetValueRaw(kConfigSection, key, read), 0);
      EXPECT_EQ(read, name);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path("config.ini.bad")));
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
  // Not on disk until the document is saved; the missing entries are written with their
  // defaults.
  EXPECT_EQ(m_folder.Read("config.ini"), "[config]\nwidth=1024\nbgmvolume=10\n");
  ASSERT_EQ(settings.GetConfig().Save(), 0);
  EXPECT_EQ(m_folder.Read("config.ini"),
            "[config]\r\nwidth=1024\r\nbgmvolume=100\r\ntextfile=text.ini\r\nwindowmode=1\r\nheight=768\r\n"
            "sevolume=0\r\nfirmname=\r\nplayername=\r\n\r\n");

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
