#include "game/model/files/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/model/files/config_names.h"
#include "tests/model/scratch_folder.h"

namespace {

CZVIniFile IniFromText(const std::string& text, int documentKey = 0) {
  CZVIniFile document;
  document.SetDocumentKey(documentKey);
  document.LoadFromMemory(text.data(), text.size());
  return document;
}

std::string Value(const CZVIniFile& document, const char* section, const char* key) {
  std::string out = "<missing>";
  document.GetValue(section, key, out);
  return out;
}

}  // namespace

TEST(IniFileLines, SectionAndKeyLineTests) {
  EXPECT_TRUE(CZVIniFile::IsSectionLine("[data]"));
  EXPECT_TRUE(CZVIniFile::IsSectionLine(" \t[data] "));
  EXPECT_TRUE(CZVIniFile::IsSectionLine("[]"));
  EXPECT_FALSE(CZVIniFile::IsSectionLine("["));
  EXPECT_FALSE(CZVIniFile::IsSectionLine("[data"));
  EXPECT_FALSE(CZVIniFile::IsSectionLine("x[data]"));
  EXPECT_TRUE(CZVIniFile::IsKeyValueLine("a=b"));
  EXPECT_TRUE(CZVIniFile::IsKeyValueLine("="));
  EXPECT_FALSE(CZVIniFile::IsKeyValueLine("just text"));
}

TEST(IniFile, KeysAndValuesAreTrimmedAndSplitAtTheFirstEqualsSign) {
  CZVIniFile document = IniFromText("[data]\ntilewidth = 32\nkey2=x=y\n");
  EXPECT_EQ(Value(document, "data", "tilewidth"), "32");
  EXPECT_EQ(Value(document, "data", "key2"), "x=y");
}

TEST(IniFile, IgnoresKeysOutsideSectionsAndNamesWithOtherCharacters) {
  CZVIniFile document = IniFromText(
      "early=1\n"
      "[data]\n"
      "TileWidth=5\n"
      "tile.width=6\n"
      "ok key+-_9=7\n"
      "; a note without equals sign\n"
      "[Bad]\n"
      "lost=8\n"
      "[more]\n"
      "found=9\n");
  EXPECT_EQ(Value(document, "data", "early"), "<missing>");
  EXPECT_EQ(Value(document, "data", "TileWidth"), "<missing>");
  EXPECT_EQ(Value(document, "data", "tile.width"), "<missing>");
  EXPECT_EQ(Value(document, "data", "ok key+-_9"), "7");
  // The keys under a dropped section line do not leak into the section before it.
  EXPECT_EQ(Value(document, "data", "lost"), "<missing>");
  EXPECT_EQ(Value(document, "more", "found"), "9");
  EXPECT_EQ(document.GetSectionCount(), 2);
  EXPECT_EQ(document.GetKeyCount(0), 1);
  // Each line passed over is counted, a comment apart, a blank one never: a save over the
  // file would lose them.
  EXPECT_EQ(document.GetPassedOverCount(), 5);
  EXPECT_EQ(document.GetFirstPassedOverLine(), 1);
  EXPECT_EQ(document.GetCommentCount(), 1);
  EXPECT_EQ(document.GetFirstCommentLine(), 6);
}

// Blanks, tabs and full-width spaces make a blank line; a line whose first character but
// those is ";" or "#" is a comment, passed over and counted apart from the other lines
// passed over.
TEST(IniFile, BlankAndCommentLines) {
  const struct {
    std::string line;
    int passedOver, comments;
  } cases[] = {
      {"", 0, 0},           {"  \t", 0, 0},       {"\x81\x40", 0, 0},  {" \x81\x40\t\x81\x40 ", 0, 0},
      {"\x81", 1, 0},       {"\x40", 1, 0},       {"\x81\x41", 1, 0},  {"; note", 0, 1},
      {"  \t# note", 0, 1}, {";width=800", 0, 1}, {"#[config]", 0, 1}, {"\x81\x40; note", 0, 1},
      {"x ; note", 1, 0},
  };
  for (const auto& c : cases) {
    CZVIniFile document = IniFromText("[data]\nx=1\n" + c.line + "\ny=2\n");
    EXPECT_EQ(document.GetPassedOverCount(), c.passedOver) << c.line;
    EXPECT_EQ(document.GetFirstPassedOverLine(), c.passedOver ? 3 : 0) << c.line;
    EXPECT_EQ(document.GetCommentCount(), c.comments) << c.line;
    EXPECT_EQ(document.GetFirstCommentLine(), c.comments ? 3 : 0) << c.line;
    EXPECT_EQ(Value(document, "data", "y"), "2") << c.line;
  }
}

TEST(IniFile, TheFirstOfTwoSameNamedSectionsWins) {
  CZVIniFile document = IniFromText("[s]\nk=first\n[s]\nk=second\nother=x\n");
  EXPECT_EQ(Value(document, "s", "k"), "first");
  EXPECT_EQ(Value(document, "s", "other"), "<missing>");
}

TEST(IniFile, AMissLeavesTheOutputAsItWas) {
  CZVIniFile document = IniFromText("[s]\nk=v\n");
  std::string out = "previous";
  EXPECT_EQ(document.GetValue("s", "nope", out), -1);
  EXPECT_EQ(document.GetValue("t", "k", out), -1);
  EXPECT_EQ(document.GetValue("S", "k", out), -1);
  EXPECT_EQ(out, "previous");
  EXPECT_EQ(document.GetValue("s", "k", out), 0);
  EXPECT_EQ(out, "v");
}

TEST(IniFile, WalksASectionByPosition) {
  CZVIniFile document = IniFromText("[a]\nx=1\n[translation]\nhello=world\nbye=now\n", 77);
  int section = document.FindTranslationSection();
  ASSERT_EQ(section, 1);
  ASSERT_EQ(document.GetKeyCount(section), 2);
  std::string key, value;
  ASSERT_EQ(document.GetKeyAt(section, 1, key), 0);
  ASSERT_EQ(document.GetValueAt(section, 1, value), 0);
  EXPECT_EQ(key, "bye");
  EXPECT_EQ(value, "now");
  EXPECT_EQ(document.GetKeyAt(section, 2, key), -1);
  EXPECT_EQ(document.GetValueAt(5, 0, value), -1);
  EXPECT_EQ(IniFromText("[a]\n").FindTranslationSection(), -1);
}

TEST(IniFile, SavesTheDocumentAsPlainText) {
  ScratchFolder folder;
  folder.Write("in.ini",
               "; leading note\r\n"
               "[data]\r\n"
               "  tilewidth =  32 \r\n"
               "key2=x=y\r\n"
               "\r\n"
               "[ui]\n"
               "name=\x83\x51\x81\x5B\x83\x80\n"
               "empty=\n");
  CZVIniFile document;
  document.SetDocumentKey(12345);
  ASSERT_EQ(document.Load(folder.Path("in.ini")), 0);
  ASSERT_EQ(document.Save(), 0);
  EXPECT_EQ(folder.Read("in.ini"),
            "[data]\r\n"
            "tilewidth=32\r\n"
            "key2=x=y\r\n"
            "\r\n"
            "[ui]\r\n"
            "name=\x83\x51\x81\x5B\x83\x80\r\n"
            "empty=\r\n"
            "\r\n");
  EXPECT_FALSE(std::filesystem::exists(folder.Path("in.ini.tmp")));
}

TEST(IniFile, LoadAddsToTheDocumentAndAMissingFileChangesNothing) {
  ScratchFolder folder;
  folder.Write("a.ini", "[a]\nx=1\n");
  folder.Write("b.ini", "[b]\ny=2\n");
  CZVIniFile document;
  EXPECT_EQ(document.Load(folder.Path("missing.ini")), -1);
  EXPECT_EQ(document.GetPath(), "");
  EXPECT_EQ(document.Save(), -1);
  ASSERT_EQ(document.Load(folder.Path("a.ini")), 0);
  ASSERT_EQ(document.Load(folder.Path("b.ini")), 0);
  EXPECT_EQ(Value(document, "a", "x"), "1");
  EXPECT_EQ(Value(document, "b", "y"), "2");
  EXPECT_EQ(document.Load(folder.Path("missing.ini")), -1);
  EXPECT_EQ(document.GetPath(), folder.Path("b.ini"));
}

TEST(IniFile, AFailedSaveReturnsMinusOneAndKeepsTheOldFile) {
  ScratchFolder folder;
  folder.Write("config.ini", "[s]\nk=old\n");
  CZVIniFile document;
  ASSERT_EQ(document.Load(folder.Path("config.ini")), 0);
  std::string encodedKey;
  document.EncodeName("k", encodedKey);
  document.SetSettingValue("new", encodedKey);
  // The temporary file cannot be created where a folder of its name stands.
  std::filesystem::create_directory(folder.Path("config.ini.tmp"));
  EXPECT_EQ(document.Save(), -1);
  EXPECT_EQ(folder.Read("config.ini"), "[s]\nk=old\n");
}

TEST(IniFileScrambling, NamesAndValuesRoundTrip) {
  for (int documentKey : {0, 1, 0x5A56, -7, 2147483647}) {
    CZVIniFile document;
    document.SetDocumentKey(documentKey);
    for (std::string name : {"tilewidth", "a", "keyhit_interval1", "x +-_ 09", "", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"}) {
      std::string encoded, decoded;
      ASSERT_EQ(document.EncodeName(name, encoded), 0) << name;
      EXPECT_EQ(encoded.size(), name.size());
      EXPECT_EQ(encoded.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789 +-_"), std::string::npos);
      ASSERT_EQ(document.DecodeName(encoded, decoded), 0);
      EXPECT_EQ(decoded, name) << documentKey;
    }
    std::string value("\x00\x01\xFF\x80 text \x8A\xBF=", 13);
    std::string encoded, decoded;
    document.EncodeValue(value, encoded);
    document.DecodeValue(encoded, decoded);
    EXPECT_EQ(decoded, value) << documentKey;
  }
}

TEST(IniFileScrambling, TheEncodedFormHidesTheNameAndDependsOnTheDocumentKey) {
  CZVIniFile first, second;
  first.SetDocumentKey(1);
  second.SetDocumentKey(2);
  std::string a, b;
  first.EncodeName("keyhit_interval", a);
  second.EncodeName("keyhit_interval", b);
  EXPECT_NE(a, "keyhit_interval");
  EXPECT_NE(a, b);
  // Repeated characters do not come out as repeated characters.
  first.EncodeName("aaaaaaaaaaaa", a);
  EXPECT_GT(std::set<char>(a.begin(), a.end()).size(), 3u);
  std::string value;
  first.EncodeValue("aaaaaaaaaaaa", value);
  EXPECT_GT(std::set<char>(value.begin(), value.end()).size(), 3u);
}

TEST(IniFileScrambling, NamesOutsideTheFortySymbolsAreRefused) {
  CZVIniFile document;
  std::string out = "unchanged";
  for (const char* name : {"Tile", "a.b", "a=b", "\x8A\xBF", "tab\t"}) {
    EXPECT_EQ(document.EncodeName(name, out), -1) << name;
    EXPECT_EQ(out, "unchanged");
  }
}

TEST(IniFileScrambling, GetValueRawTakesEncodedNames) {
  CZVIniFile document = IniFromText("[section one]\nkey-1=value\n", 99);
  std::string section, key, out;
  document.EncodeName("section one", section);
  document.EncodeName("key-1", key);
  EXPECT_EQ(document.GetValueRaw(section, key, out), 0);
  EXPECT_EQ(out, "value");
  EXPECT_EQ(document.GetValueRaw("section one", "key-1", out = "kept"), -1);
  EXPECT_EQ(out, "kept");
}

TEST(IniFile, SetSettingValueCreatesTheSectionAndKeyAtTheEnd) {
  CZVIniFile document = IniFromText("[other]\na=1\n", kSettingsDocumentKey);
  document.SetSettingValue("80", kConfigKeyBgmVolume);
  document.SetSettingValue("Firm", kConfigKeyFirmName);
  document.SetSettingValue("75", kConfigKeyBgmVolume);
  std::string out;
  ASSERT_EQ(document.GetValueRaw(kConfigSection, kConfigKeyBgmVolume, out), 0);
  EXPECT_EQ(out, "75");
  EXPECT_EQ(document.ToText(), "[other]\r\na=1\r\n\r\n[config]\r\nbgmvolume=75\r\nfirmname=Firm\r\n\r\n");
}

namespace {

// Kinds of character that may follow a level-2 kanji whose bytes begin a character of
// UTF-8 (a lead of E3-E9, a trail of 80-BF), each of which completes it or not in its own
// way: nothing, ASCII, half-width katakana of either UTF-8 kind of byte, and double-byte
// characters whose bytes are continuation bytes, ASCII or leads of UTF-8.
const char* const kFollowers[] = {
    "",         "A",        "\xB1",     "\xDF",     "\x81\x40", "\x81\x42", "\x82\xA0", "\x88\x9F",
    "\x83\x80", "\x82\xE0", "\x81\xFC", "\xE3\x80", "\xE9\xBF", "\xEA\xA0", "\xFA\x40", "\x9F\xBF",
};

// A name of Shift-JIS characters drawn mostly from the bytes that also make UTF-8.
std::string RandomShiftJisName(std::mt19937& random) {
  auto pick = [&](int low, int high) { return char(std::uniform_int_distribution<int>(low, high)(random)); };
  std::string name;
  const int length = std::uniform_int_distribution<int>(1, 8)(random);
  for (int i = 0; i < length; ++i) {
    switch (std::uniform_int_distribution<int>(0, 5)(random)) {
      case 0:
        name += pick('A', 'z');
        break;
      case 1:
        name += pick(0xA1, 0xDF);
        break;
      case 2:
        name += {pick(0x81, 0x9F), pick(0x80, 0xBF)};
        break;
      case 3:
        name += {pick(0xE0, 0xEF), pick(0x80, 0xBF)};
        break;
      default:
        name += {pick(0xE0, 0xEA), pick(0x40, 0xFC)};
        if (name.back() == 0x7F) name.back() = 0x80;
    }
  }
  return name;
}

}  // namespace

// What the game writes, it reads back as written: a document whose Shift-JIS text is UTF-8
// Japanese too, which its readers refuse as UTF-8 without the mark, ends with a line of a
// full-width space that makes it no UTF-8 and reads as a blank line. Every level-2 kanji
// that begins a character of UTF-8, before each kind of following character, and random
// names of the same bytes, as the firm name of the settings.
TEST(IniFileWriting, EveryShiftJisNameIsReadBackAsWritten) {
  std::vector<std::string> names;
  for (int lead = 0xE3; lead <= 0xE9; ++lead)
    for (int trail = 0x80; trail <= 0xBF; ++trail)
      for (const char* follower : kFollowers) names.push_back(std::string{char(lead), char(trail)} + follower);
  std::mt19937 random(78);
  for (int i = 0; i < 3000; ++i) names.push_back(RandomShiftJisName(random));
  int ended = 0;
  for (const std::string& name : names) {
    CZVIniFile document;
    document.SetDocumentKey(kSettingsDocumentKey);
    document.SetSettingValue("1024", kConfigKeyWindowWidth);
    document.SetSettingValue(name, kConfigKeyFirmName);
    const std::string text = document.ToText();
    if (text.size() > 4 && text.compare(text.size() - 4, 4, "\x81\x40\r\n") == 0) ++ended;
    CZVIniFile back;
    back.SetDocumentKey(kSettingsDocumentKey);
    back.SetShiftJisOnly(true);
    ASSERT_EQ(back.LoadFromMemory(text.data(), text.size()), 0) << back.GetRefusal();
    std::string firm;
    ASSERT_EQ(back.GetValueRaw(kConfigSection, kConfigKeyFirmName, firm), 0);
    EXPECT_EQ(firm, name);
    EXPECT_EQ(back.GetPassedOverCount() + back.GetCommentCount(), 0) << name;
    // The line is written only where it is needed, and once.
    EXPECT_EQ(back.ToText(), text);
  }
  // Many of them are UTF-8 Japanese as they stand.
  EXPECT_GT(ended, 300);
  EXPECT_LT(ended, int(names.size()) / 2);
}

// The settings file, which the game writes back, must be Shift-JIS to be read: a byte that
// starts no Shift-JIS character refuses it, naming its line. The other documents, which
// the game only reads, take such bytes as they are.
TEST(IniFile, AShiftJisOnlyDocumentRefusesBytesThatAreNoShiftJis) {
  const struct {
    std::string text;
    const char* refusal;  // empty: read
  } cases[] = {
      {"[config]\nfirmname=\x96\x6B\x95\x97\n", ""},
      {"[config]\r\nwidth=800\r\nfirmname=\x80\r\n", "file(3): Shift-JIS ではない文字があります (Shift-JIS で"},
      {"[config]\rwidth=800\r\n\nfirmname=\xFD\n", "file(4): Shift-JIS ではない文字があります"},
      {"[config]\nfirmname=\x81\x7F\n", "file(2): Shift-JIS ではない文字があります"},
      {"[config]\nfirmname=a\x9A", "file(2): Shift-JIS ではない文字があります"},
      {"[config]\nfirmname=\x9A\n", "file(2): Shift-JIS ではない文字があります"},
      {"[config]\nfirmname=\xC3\xA0\n",
       "file(2): Shift-JIS ではない文字があります (UTF-8 で保存されたファイルのようです"},
  };
  for (const auto& c : cases) {
    CZVIniFile only, any;
    only.SetShiftJisOnly(true);
    const bool read = *c.refusal == 0;
    EXPECT_EQ(only.LoadFromMemory(c.text.data(), c.text.size(), "file"), read ? 0 : -1) << c.text;
    EXPECT_EQ(only.GetRefusal().find(c.refusal), 0u) << only.GetRefusal();
    EXPECT_EQ(only.GetSectionCount(), read ? 1 : 0);
    EXPECT_EQ(any.LoadFromMemory(c.text.data(), c.text.size(), "file"), 0) << c.text;
    std::string firm;
    EXPECT_EQ(any.GetValue("config", "firmname", firm), 0) << c.text;
  }
}
