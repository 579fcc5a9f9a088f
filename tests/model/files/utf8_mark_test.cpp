// UTF-8's byte order mark before a text file, taken alike by every reader of one: a table,
// an INI document (the settings files) and the text table, from a file or from memory.
#include "game/model/base/utf8_mark.h"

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

// A reader over the bytes of a file named "file": its result and what it read, written
// out so that two readings compare.
struct MarkReader {
  const char* what;
  std::string ascii;  // a file of ASCII alone
  std::string other;  // a file whose text is no ASCII (here UTF-8, as the mark says)
  const char* word;   // in what the ASCII file gives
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
     [](const ScratchFolder& folder, const std::string& bytes, std::string* reading) {
       folder.Write("file", bytes);
       CZVCsvTable table;
       const int result = table.Load(folder.Path("file"));
       *reading = Cells(table) + table.GetPath();
       return result;
     }},
    {"a table in memory", "land,101\n0,0,0\n", "\xE8\x8D\x89,101\n0,0,0\n", "land|101|",
     [](const ScratchFolder&, const std::string& bytes, std::string* reading) {
       CZVCsvTable table;
       const std::string before = "old\n";
       table.LoadFromMemory(before.data(), before.size(), "old");
       const int result = table.LoadFromMemory(bytes.data(), bytes.size(), "file");
       *reading = Cells(table) + table.GetPath();
       return result;
     }},
    {"an INI file", "[data]\nland=table/land.csv\n", "; \xE8\xA1\xA8\n[data]\nland=table/land.csv\n",
     "land=table/land.csv",
     [](const ScratchFolder& folder, const std::string& bytes, std::string* reading) {
       folder.Write("file", bytes);
       CZVIniFile document;
       const int result = document.Load(folder.Path("file"));
       *reading = document.ToText() + document.GetPath();
       return result;
     }},
    {"an INI document in memory", "[ui]\nscrwidth=1024\n", "[ui]\nscrwidth=1024\nname=\xE5\x8B\x87\n", "scrwidth=1024",
     [](const ScratchFolder&, const std::string& bytes, std::string* reading) {
       CZVIniFile document;
       const int result = document.LoadFromMemory(bytes.data(), bytes.size(), "file");
       *reading = document.ToText();
       return result;
     }},
    {"the text table", "[translation]\nland_plain=Plain\n", "[translation]\nland_plain=\xE8\x8D\x89\xE5\x8E\x9F\n",
     "Plain",
     [](const ScratchFolder& folder, const std::string& bytes, std::string* reading) {
       folder.Write("file", bytes);
       const int result = LoadTextTable(folder.Path("file"));
       *reading = GetText("land_plain");
       return result;
     }},
};

}  // namespace

// Before ASCII alone the mark is passed over, and the file reads as it does without it;
// before any other byte the file is refused, with a message naming the file and the
// mark, and nothing of it (nor of what was read before) is kept.
TEST(Utf8Mark, EveryTextReaderPassesItOverBeforeAsciiAloneAndRefusesItBeforeOtherText) {
  for (const MarkReader& reader : kMarkReaders) {
    SCOPED_TRACE(reader.what);
    ScratchFolder folder;
    std::string plain, marked, refused;
    std::vector<std::string> messages;
    {
      CZVModelMessageCapture capture;
      const int plainResult = reader.read(folder, reader.ascii, &plain);
      EXPECT_EQ(reader.read(folder, kMark + reader.ascii, &marked), plainResult);
      EXPECT_TRUE(capture.GetMessages().empty());
    }
    EXPECT_EQ(marked, plain);
    EXPECT_NE(plain.find(reader.word), std::string::npos) << plain;
    {
      CZVModelMessageCapture capture;
      const int result = reader.read(folder, kMark + reader.other, &refused);
      messages = capture.GetMessages();
      // The text table answers 0 whatever it finds: its table is then empty.
      if (std::string(reader.what) != "the text table") {
        EXPECT_EQ(result, -1);
      }
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("file(1): UTF-8 の BOM"), std::string::npos) << messages[0];
    const std::string nothing = std::string(reader.what) == "the text table" ? "land_plain" : "";
    EXPECT_EQ(refused, nothing);
  }
}

// Only a mark at the very start is one, and a file of the mark alone is an empty file.
TEST(Utf8Mark, IsPassedOverOnlyAtTheStart) {
  const struct {
    std::string bytes;
    bool read;
    size_t passed;
  } cases[] = {
      {"", true, 0},
      {kMark, true, 3},
      {kMark + "a,b\r\n", true, 3},
      {kMark + "\x82\xA0", false, 0},
      {"\xEF\xBB", true, 0},
      {"a" + kMark + "\xE3\x81\x82", true, 0},
      {kMark + kMark, false, 0},
  };
  for (const auto& c : cases) {
    const char* data = c.bytes.data();
    size_t size = c.bytes.size();
    EXPECT_EQ(PassUtf8Mark(data, size), c.read) << c.bytes;
    EXPECT_EQ(data, c.bytes.data() + c.passed) << c.bytes;
    EXPECT_EQ(size, c.bytes.size() - c.passed) << c.bytes;
  }
}

// A settings file its reader refused is not lost to what the game writes in its place:
// the first save keeps it aside as "<name>.bad".
TEST(Utf8Mark, ARefusedIniFileIsKeptAsideByTheSaveOverIt) {
  ScratchFolder folder;
  const std::string utf8 = kMark + "[config]\nplayername=\xE5\x8B\x87\n";
  folder.Write("config.ini", utf8);
  CZVIniFile document;
  EXPECT_EQ(document.Load(folder.Path("config.ini")), -1);
  EXPECT_NE(document.GetRefusal().find("config.ini(1): UTF-8 の BOM"), std::string::npos) << document.GetRefusal();
  document.SetPath(folder.Path("config.ini"));
  document.SetSettingValue("80", "x");
  ASSERT_EQ(document.Save(), 0);
  EXPECT_EQ(folder.Read("config.ini.bad"), utf8);
  EXPECT_EQ(folder.Read("config.ini").find(kMark), std::string::npos);
  // Written once, the file is the document's own: a second save keeps nothing aside.
  folder.Write("config.ini.bad", "earlier");
  ASSERT_EQ(document.Save(), 0);
  EXPECT_EQ(folder.Read("config.ini.bad"), "earlier");
}
