// How every reader of a text file takes its bytes, alike: a table, an INI document (the
// settings files) and the text table, from a file or from memory. UTF-8's byte order mark,
// UTF-16 with its mark or without, and a zero byte in the text.
#include "game/model/base/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/base/model_messages.h"
#include "game/model/files/csv_table.h"
#include "game/model/files/ini_file.h"
#include "game/model/files/text_table.h"
#include "tests/model/scratch_folder.h"

namespace {

const std::string kMark = "\xEF\xBB\xBF";

// All the bytes of a literal, the zero bytes inside it too.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

// A reader over the bytes of a file named "file": its result and what it read, written
// out so that two readings compare.
struct MarkReader {
  const char* what;
  std::string ascii;   // a file of ASCII alone
  std::string other;   // a file whose text is no ASCII (here UTF-8, as the mark says)
  const char* word;    // in what the ASCII file gives
  std::string zero;    // the ASCII file with a zero byte in its second line
  const char* zeroAt;  // where the refusal of that file says it is
  int (*read)(const ScratchFolder& folder, const std::string& bytes, std::string* reading);
};

std::string Cells(const CZVCsvTable& table) {
  std::string text;
  for (int row = 0; row < table.GetRowCount(); ++row) {
    for (int column = 0; column < table.GetColumnCount(row); ++column)
      text += std::string(table.GetCell(column, row)) + "|";
    text += "\n";
  }
  return text;
}

const MarkReader kMarkReaders[] = {
    {"a table from a file", "3,250\n50,land\n", "3,250\n50,\xE8\x8D\x89\xE5\x8E\x9F\n", "50|land|",
     Bytes("3,250\n50,la\0nd\n"), "file(2): 2列目に 0x00",
     [](const ScratchFolder& folder, const std::string& bytes, std::string* reading) {
       folder.Write("file", bytes);
       CZVCsvTable table;
       const int result = table.Load(folder.Path("file"));
       *reading = Cells(table) + table.GetPath();
       return result;
     }},
    {"a table in memory", "land,101\n0,0,0\n", "\xE8\x8D\x89,101\n0,0,0\n", "land|101|", Bytes("land,101\n0,0,\0\n"),
     "file(2): 3列目に 0x00",
     [](const ScratchFolder&, const std::string& bytes, std::string* reading) {
       CZVCsvTable table;
       const std::string before = "old\n";
       table.LoadFromMemory(before.data(), before.size(), "old");
       const int result = table.LoadFromMemory(bytes.data(), bytes.size(), "file");
       *reading = Cells(table) + table.GetPath();
       return result;
     }},
    {"an INI file", "[data]\nland=table/land.csv\n", "; \xE8\xA1\xA8\n[data]\nland=table/land.csv\n",
     "land=table/land.csv", Bytes("[data]\nland=tab\0le/land.csv\n"), "file(2): 9 バイト目に 0x00",
     [](const ScratchFolder& folder, const std::string& bytes, std::string* reading) {
       folder.Write("file", bytes);
       CZVIniFile document;
       const int result = document.Load(folder.Path("file"));
       *reading = document.ToText() + document.GetPath();
       return result;
     }},
    {"an INI document in memory", "[ui]\nscrwidth=1024\n", "[ui]\nscrwidth=1024\nname=\xE5\x8B\x87\n", "scrwidth=1024",
     Bytes("[ui]\n\0scrwidth=1024\n"), "file(2): 1 バイト目に 0x00",
     [](const ScratchFolder&, const std::string& bytes, std::string* reading) {
       CZVIniFile document;
       const int result = document.LoadFromMemory(bytes.data(), bytes.size(), "file");
       *reading = document.ToText();
       return result;
     }},
    {"the text table", "[translation]\nland_plain=Plain\n", "[translation]\nland_plain=\xE8\x8D\x89\xE5\x8E\x9F\n",
     "Plain", Bytes("[translation]\nland_plain=Pl\0ain\n"), "file(2): 14 バイト目に 0x00",
     [](const ScratchFolder& folder, const std::string& bytes, std::string* reading) {
       folder.Write("file", bytes);
       const int result = LoadTextTable(folder.Path("file"));
       *reading = GetText("land_plain");
       return result;
     }},
};

// A reader's refusal of bytes: the reader answers -1 (the text table, which answers 0
// whatever it finds, is left empty), tells it once, naming where in the file and why, and
// keeps nothing of the file nor of what was read before.
void ExpectRefused(const MarkReader& reader, const ScratchFolder& folder, const std::string& bytes,
                   const std::string& said) {
  std::string refused;
  std::vector<std::string> messages;
  {
    CZVModelMessageCapture capture;
    const int result = reader.read(folder, bytes, &refused);
    messages = capture.GetMessages();
    if (std::string(reader.what) != "the text table") {
      EXPECT_EQ(result, -1);
    }
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(said), std::string::npos) << messages[0];
  const std::string nothing = std::string(reader.what) == "the text table" ? "land_plain" : "";
  EXPECT_EQ(refused, nothing);
}

// The text as UTF-16 writes it, little or big endian, with its mark or without.
std::string Utf16(const std::string& ascii, bool little, bool mark) {
  std::string bytes = mark ? (little ? "\xFF\xFE" : "\xFE\xFF") : "";
  for (char c : ascii) bytes += little ? std::string{c, '\0'} : std::string{'\0', c};
  return bytes;
}

}  // namespace

// Before ASCII alone the mark is passed over, and the file reads as it does without it;
// before any other byte the file is refused, naming the file and the mark.
TEST(TextEncoding, EveryTextReaderPassesAUtf8MarkOverBeforeAsciiAloneAndRefusesItBeforeOtherText) {
  for (const MarkReader& reader : kMarkReaders) {
    SCOPED_TRACE(reader.what);
    ScratchFolder folder;
    std::string plain, marked;
    {
      CZVModelMessageCapture capture;
      const int plainResult = reader.read(folder, reader.ascii, &plain);
      EXPECT_EQ(reader.read(folder, kMark + reader.ascii, &marked), plainResult);
      EXPECT_TRUE(capture.GetMessages().empty());
    }
    EXPECT_EQ(marked, plain);
    EXPECT_NE(plain.find(reader.word), std::string::npos) << plain;
    ExpectRefused(reader, folder, kMark + reader.other, "file(1): UTF-8 の BOM");
  }
}

// A file saved as UTF-16, with its mark or without, is refused naming UTF-16 (not the
// section or the number that its zero bytes would leave missing); a zero byte in a
// Shift-JIS file is refused naming its line and where in it, not read as the end of the
// text before it.
TEST(TextEncoding, EveryTextReaderRefusesUtf16AndAZeroByteNamingThem) {
  for (const MarkReader& reader : kMarkReaders) {
    SCOPED_TRACE(reader.what);
    ScratchFolder folder;
    for (bool mark : {true, false}) {
      ExpectRefused(reader, folder, Utf16(reader.ascii, true, mark), "file(1): UTF-16 (リトルエンディアン)");
      ExpectRefused(reader, folder, Utf16(reader.ascii, false, mark), "file(1): UTF-16 (ビッグエンディアン)");
    }
    ExpectRefused(reader, folder, reader.zero, reader.zeroAt);
  }
}

// What TakeTextBytes passes over and what it refuses: only a mark at the very start is
// one, a file of the mark alone is an empty file; UTF-16 is told by its mark or by zero
// bytes on one side of the pairs, even under a text of kanji; stray zero bytes in a
// Shift-JIS file (one, or a run where a file was cut) are no UTF-16, and left to the reader
// to name where they stand.
TEST(TextEncoding, TakeTextBytesPassesAMarkAtTheStartAndTellsUtf16FromStrayZeroBytes) {
  // Commas, digits and line ends among kanji, as a tutorial row of UTF-16 holds them.
  std::string kanji = "\xFF\xFE";
  for (int row = 0; row < 4; ++row) {
    kanji += std::string(
        "2\0,\0"
        "0\0,\0",
        8);
    for (int i = 0; i < 12; ++i) kanji += "\x8D\x84";  // U+848D, no zero byte
    kanji += std::string("\r\0\n\0", 4);
  }
  const struct {
    std::string bytes;
    bool read;
    size_t passed;
    const char* reason;
  } cases[] = {
      {"", true, 0, ""},
      {kMark, true, 3, ""},
      {kMark + "a,b\r\n", true, 3, ""},
      {kMark + "\x82\xA0", false, 0, "UTF-8 の BOM"},
      {"\xEF\xBB", true, 0, ""},
      {"a" + kMark + "\xE3\x81\x82", true, 0, ""},
      {kMark + kMark, false, 0, "UTF-8 の BOM"},
      {"\xFF\xFE", false, 0, "UTF-16 (リトルエンディアン)"},
      {Utf16("[config]\r\nwidth=800\r\n", false, false), false, 0, "UTF-16 (ビッグエンディアン)"},
      {kanji, false, 0, "UTF-16 (リトルエンディアン)"},
      {kanji.substr(2), false, 0, "UTF-16 (リトルエンディアン)"},
      {Bytes("1,abc\0def,\x82\xA0\r\n2,x\r\n"), true, 0, ""},
      {Bytes("ab\0\0\0\0\0\0\0\0\0\0"), true, 0, ""},
      {Bytes("farm,1\n\0,\0x\n10,0,5\n"), true, 0, ""},
      {Bytes("1,a\0,bb\0,cc\0,dd\0x\n2,y\n"), true, 0, ""},
      {"[config]\r\nwidth=800\r\n" + std::string(512, '\0'), true, 0, ""},
  };
  for (const auto& c : cases) {
    const char* data = c.bytes.data();
    size_t size = c.bytes.size();
    std::string reason;
    EXPECT_EQ(TakeTextBytes(data, size, &reason), c.read) << c.bytes;
    EXPECT_EQ(data, c.bytes.data() + c.passed) << c.bytes;
    EXPECT_EQ(size, c.bytes.size() - c.passed) << c.bytes;
    if (c.read)
      EXPECT_EQ(reason, "");
    else
      EXPECT_EQ(reason.find(c.reason), 0u) << reason;
  }
}

// Japanese text saved as UTF-8 without the mark (each reader's UTF-8 file above, the mark
// left out) is refused naming it: read as Shift-JIS it would be other characters.
TEST(TextEncoding, EveryTextReaderRefusesUtf8JapaneseWithoutTheMark) {
  for (const MarkReader& reader : kMarkReaders) {
    SCOPED_TRACE(reader.what);
    ScratchFolder folder;
    ExpectRefused(reader, folder, reader.other, "file(1): UTF-8 (BOM なし)");
  }
}

// What is taken as UTF-8 without its mark: strict UTF-8 whose every character beyond ASCII
// is one code page 932 has, one of them at least kana, a kanji or a full-width form.
// Shift-JIS text is left to be read, and so is UTF-8 that falls short of any of that.
TEST(TextEncoding, TakeTextBytesTellsUtf8JapaneseWithoutTheMarkFromShiftJis) {
  const struct {
    const char* what;
    std::string bytes;
    bool utf8;
  } cases[] = {
      {"東京", "\xE6\x9D\xB1\xE4\xBA\xAC", true},
      {"a firm name among settings", "[config]\r\nfirmname=\xE5\x8C\x97\xE9\xA2\xA8\xE5\x95\x86\xE4\xBC\x9A\r\n", true},
      {"hiragana", "\xE3\x81\x82", true},
      {"、 then ASCII (Shift-JIS 縲。)", "\xE3\x80\x81\x42", true},
      {"a full-width letter", "\xEF\xBC\xA1", true},
      {"a half-width katakana", "\xEF\xBD\xB1", true},
      {"a circled digit beside a kanji", "\xE2\x91\xA0\xE6\x9D\xB1", true},
      {"Shift-JIS 東京", "\x93\x8C\x8B\x9E", false},
      {"Shift-JIS 縲。 then more", "\xE3\x80\x81\x42\x82\xA0", false},
      {"ASCII alone", "[config]\r\nwidth=800\r\n", false},
      {"Latin letters alone", "caf\xC3\xA9", false},
      {"a circled digit alone", "\xE2\x91\xA0", false},
      {"a letter code page 932 lacks beside kanji", "\xE6\x9D\xB1\xC3\xA9", false},
      {"a sign code page 932 lacks beside kanji", "\xE6\x9D\xB1\xE2\x82\xAC", false},
      {"a kanji code page 932 lacks", "\xE4\xB8\x82\xE6\x9D\xB1", false},
      {"a character beyond U+FFFF beside kanji", "\xF0\x9F\x98\x80\xE6\x9D\xB1", false},
      {"an overlong form beside kanji", "\xE0\x80\xAF\xE6\x9D\xB1", false},
      {"a surrogate beside kanji", "\xED\xA0\x80\xE6\x9D\xB1", false},
      {"a kanji cut short", "\xE6\x9D\xB1\xE4\xBA", false},
      {"a continuation byte alone", "\xE6\x9D\xB1\x81\x40", false},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80\xE6\x9D\xB1", false},
  };
  for (const auto& c : cases) {
    const char* data = c.bytes.data();
    size_t size = c.bytes.size();
    std::string reason;
    EXPECT_EQ(TakeTextBytes(data, size, &reason), !c.utf8) << c.what;
    EXPECT_EQ(data, c.bytes.data()) << c.what;
    EXPECT_EQ(reason.find("UTF-8 (BOM なし)"), c.utf8 ? 0u : std::string::npos) << c.what << ": " << reason;
  }
}

// A settings file its reader refused is not lost to what the game writes in its place: the
// first save keeps it aside as "<name>.bad", or where a file of that name is kept already
// (an earlier one), under the next free name.
TEST(TextEncoding, ARefusedIniFileIsKeptAsideByTheSaveOverIt) {
  ScratchFolder folder;
  const std::string utf16 = Utf16("[config]\r\nwidth=800\r\n", true, true);
  folder.Write("config.ini", utf16);
  CZVIniFile document;
  EXPECT_EQ(document.Load(folder.Path("config.ini")), -1);
  EXPECT_NE(document.GetRefusal().find("config.ini(1): UTF-16"), std::string::npos) << document.GetRefusal();
  document.SetPath(folder.Path("config.ini"));
  EXPECT_TRUE(document.WillKeepAsideOnSave());
  document.SetSettingValue("80", "x");
  ASSERT_EQ(document.Save(), 0);
  EXPECT_EQ(folder.Read("config.ini.bad"), utf16);
  EXPECT_EQ(folder.Read("config.ini").find('\0'), std::string::npos);
  // Written once, the file is the document's own: a second save keeps nothing aside.
  folder.Write("config.ini.bad", "earlier");
  ASSERT_EQ(document.Save(), 0);
  EXPECT_EQ(folder.Read("config.ini.bad"), "earlier");

  // A second refused file goes beside the first, which stays.
  const std::string utf8 = kMark + "[config]\nplayername=\xE5\x8B\x87\n";
  folder.Write("config.ini", utf8);
  CZVIniFile again;
  EXPECT_EQ(again.Load(folder.Path("config.ini")), -1);
  again.SetPath(folder.Path("config.ini"));
  ASSERT_EQ(again.Save(), 0);
  EXPECT_EQ(folder.Read("config.ini.bad"), "earlier");
  EXPECT_EQ(folder.Read("config.ini.bad2"), utf8);
}
