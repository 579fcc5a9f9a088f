#include "game/model/files/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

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
  // Each line passed over is counted, a blank one never: a save over the file would lose
  // them.
  EXPECT_EQ(document.GetPassedOverCount(), 6);
  EXPECT_EQ(document.GetFirstPassedOverLine(), 1);
  EXPECT_EQ(IniFromText("\n  \t\n[data]\nx=1\n\n").GetPassedOverCount(), 0);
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
