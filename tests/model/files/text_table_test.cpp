#include "game/model/files/text_table.h"

#include <gtest/gtest.h>

#include "game/model/files/ini_file.h"
#include "tests/model/scratch_folder.h"

TEST(TextTable, LooksUpTranslationsAndFallsBackToTheKey) {
  ScratchFolder folder;
  folder.Write("text.ini",
               "[other]\n"
               "greeting=wrong section\n"
               "[translation]\n"
               "greeting=\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD\n"
               "two_lines=hello\\nworld\n"
               "greeting=replaced\n");
  ASSERT_EQ(LoadTextTable(folder.Path("text.ini")), 0);
  EXPECT_EQ(GetText("greeting"), "replaced");
  EXPECT_EQ(GetText("two_lines"), "hello\nworld");
  std::string out;
  EXPECT_EQ(GetText("not_there", out), 0);
  EXPECT_EQ(out, "not_there");
  EXPECT_EQ(GetText("Upper Case!"), "Upper Case!");
}

TEST(TextTable, ASecondLoadReplacesTheWholeTable) {
  ScratchFolder folder;
  folder.Write("one.ini", "[translation]\na=1\nb=2\n");
  folder.Write("two.ini", "[translation]\nb=3\n");
  LoadTextTable(folder.Path("one.ini"));
  EXPECT_EQ(GetText("a"), "1");
  LoadTextTable(folder.Path("two.ini"));
  EXPECT_EQ(GetText("a"), "a");
  EXPECT_EQ(GetText("b"), "3");
}

TEST(TextTable, AMissingFileOrSectionLeavesTheTableEmpty) {
  ScratchFolder folder;
  folder.Write("one.ini", "[translation]\na=1\n");
  folder.Write("none.ini", "[texts]\na=2\n");
  LoadTextTable(folder.Path("one.ini"));
  EXPECT_EQ(LoadTextTable(folder.Path("missing.ini")), 0);
  EXPECT_EQ(GetText("a"), "a");
  LoadTextTable(folder.Path("one.ini"));
  EXPECT_EQ(LoadTextTable(folder.Path("none.ini")), 0);
  EXPECT_EQ(GetText("a"), "a");
}
