#include "game/model/files/csv_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/model/base/model_messages.h"
#include "tests/model/scratch_folder.h"

namespace {

CZVCsvTable FromText(const std::string& text) {
  CZVCsvTable table;
  table.LoadFromMemory(text.data(), text.size(), "test.csv");
  return table;
}

std::vector<std::vector<std::string>> Cells(const CZVCsvTable& table) {
  std::vector<std::vector<std::string>> rows;
  for (int row = 0; row < table.GetRowCount(); ++row) {
    rows.emplace_back();
    for (int column = 0; column < table.GetColumnCount(row); ++column)
      rows.back().push_back(table.GetCell(column, row));
  }
  return rows;
}

}  // namespace

TEST(CsvTableSplitLine, EveryCommaEndsACell) {
  struct Case {
    const char* line;
    std::vector<std::string> cells;
  } cases[] = {
      {"a,,b", {"a", "", "b"}},    {"", {""}}, {",,", {"", "", ""}}, {" a , b ", {" a ", " b "}},
      {"\"x,y\"", {"\"x", "y\""}},  // no quoting
      {"single", {"single"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> row{"stale"};
    CZVCsvTable::SplitLine(c.line, row);
    EXPECT_EQ(row, c.cells) << c.line;
  }
}

TEST(CsvTable, LinesBecomeRowsAndAnEmptyLineIsOneEmptyCell) {
  CZVCsvTable table = FromText("a,b\n\nc\n");
  EXPECT_EQ(table.GetRowCount(), 3);
  EXPECT_EQ(Cells(table), (std::vector<std::vector<std::string>>{{"a", "b"}, {""}, {"c"}}));
  // A last line without a line break is a row too.
  EXPECT_EQ(FromText("a\nb").GetRowCount(), 2);
}

TEST(CsvTable, EscapesStandForCommaAndLineBreak) {
  CZVCsvTable table = FromText("1\\c000,two\\nlines,\\c\\n,plain\\x\n");
  EXPECT_STREQ(table.GetCell(0, 0), "1,000");
  EXPECT_STREQ(table.GetCell(1, 0), "two\nlines");
  EXPECT_STREQ(table.GetCell(2, 0), ",\n");
  EXPECT_STREQ(table.GetCell(3, 0), "plain\\x");
  EXPECT_EQ(table.GetColumnCount(0), 4);
}

TEST(CsvTable, CrLfAndLfFilesGiveTheSameCells) {
  ScratchFolder folder;
  folder.Write("lf.csv", "farm,1,2\n10,0,5\n\nx,\\n,3\n");
  folder.Write("crlf.csv", "farm,1,2\r\n10,0,5\r\n\r\nx,\\n,3\r\n");
  CZVCsvTable lf, crlf;
  ASSERT_EQ(lf.Load(folder.Path("lf.csv")), 0);
  ASSERT_EQ(crlf.Load(folder.Path("crlf.csv")), 0);
  EXPECT_EQ(Cells(lf), Cells(crlf));
  EXPECT_EQ(lf.GetRowCount(), 4);
  EXPECT_STREQ(crlf.GetCell(2, 0), "2");
  EXPECT_EQ(crlf.GetPath(), folder.Path("crlf.csv"));
}

TEST(CsvTable, AnEmptyFileHasNoRows) {
  ScratchFolder folder;
  folder.Write("empty.csv", "");
  CZVCsvTable table;
  ASSERT_EQ(table.Load(folder.Path("empty.csv")), 0);
  EXPECT_EQ(table.GetRowCount(), -1);
  EXPECT_EQ(table.GetCell(0, 0), nullptr);
  EXPECT_EQ(table.GetColumnCount(0), -1);
}

TEST(CsvTable, AMissingFileFailsClearsThePathAndKeepsTheRows) {
  ScratchFolder folder;
  folder.Write("t.csv", "a,b\n");
  CZVCsvTable table;
  ASSERT_EQ(table.Load(folder.Path("t.csv")), 0);
  EXPECT_EQ(table.Load(folder.Path("missing.csv")), -1);
  EXPECT_EQ(table.GetPath(), "");
  EXPECT_STREQ(table.GetCell(1, 0), "b");
}

TEST(CsvTable, LookUpsOutsideTheTableAnswerNothing) {
  CZVCsvTable table = FromText("a,b,c\nd\n");
  struct Case {
    int column;
    int row;
    bool present;
  } cases[] = {
      {0, 0, true},  {2, 0, true},  {3, 0, false},  {0, 1, true},
      {1, 1, false}, {0, 2, false}, {-1, 0, false}, {0, -1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table.GetCell(c.column, c.row) != nullptr, c.present) << c.column << "," << c.row;
    EXPECT_EQ(table.IsOutOfRange(c.row, c.column), c.present ? 0 : 1) << c.column << "," << c.row;
  }
  EXPECT_EQ(table.GetColumnCount(0), 3);
  EXPECT_EQ(table.GetColumnCount(1), 1);
  EXPECT_EQ(table.GetColumnCount(2), -1);
  EXPECT_EQ(table.GetColumnCount(-1), -1);
}

// An empty line, or a row of commas only, holds no text; a row with any text in any
// cell, a blank included, is not empty.
TEST(CsvTable, EmptyRowsAreThoseWithoutText) {
  CZVCsvTable table;
  const std::string text = "a,b\n\n,,\n ,\n,x\n\n";
  table.LoadFromMemory(text.data(), text.size(), "t.csv");
  ASSERT_EQ(table.GetRowCount(), 6);
  const bool expected[] = {false, true, true, false, false, true};
  for (int row = 0; row < 6; ++row) EXPECT_EQ(table.IsRowEmpty(row), expected[row]) << row;
  EXPECT_FALSE(table.IsRowEmpty(-1));
  EXPECT_FALSE(table.IsRowEmpty(6));
  const struct { int from, next; } steps[] = {{-3, 0}, {0, 0}, {1, 3}, {4, 4}, {5, -1}, {9, -1}};
  for (const auto& step : steps) EXPECT_EQ(table.NextFilledRow(step.from), step.next) << step.from;
  EXPECT_EQ(CZVCsvTable().NextFilledRow(0), -1);
}

TEST(CsvTable, IsCellEmptyCoversMissingAndEmptyCells) {
  CZVCsvTable table = FromText("a,,c\n");
  EXPECT_EQ(table.IsCellEmpty(0, 0), 0);
  EXPECT_EQ(table.IsCellEmpty(1, 0), 1);
  EXPECT_EQ(table.IsCellEmpty(5, 0), 1);
  EXPECT_EQ(table.IsCellEmpty(0, 3), 1);
}

TEST(CsvTable, ACopyKeepsRowsAndPath) {
  CZVCsvTable original = FromText("x,y\n");
  CZVCsvTable copy(original);
  original.LoadFromMemory("z\n", 2, "other.csv");
  EXPECT_STREQ(copy.GetCell(1, 0), "y");
  EXPECT_EQ(copy.GetPath(), "test.csv");
  EXPECT_STREQ(original.GetCell(0, 0), "z");
}

TEST(CsvTableBlocks, NumericRowsBelongToTheHeadAboveThem) {
  CZVCsvTable table = FromText("farm,1,2\n10,0,5\n12.5,1,1\nx,3,3\n");
  std::vector<CZVCsvBlock> blocks;
  table.ScanBlocks(blocks);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].headRow, 0);
  EXPECT_EQ(blocks[0].firstMemberRow, 1);
  EXPECT_EQ(blocks[0].memberCount, 2);
  EXPECT_EQ(blocks[1].headRow, 3);
  EXPECT_EQ(blocks[1].memberCount, 0);
}

TEST(CsvTableBlocks, ANegativeNumberOpensARecordAndOrphanRowsAreSkipped) {
  // Orphan numeric row, a head "-1" (a sign is not part of a number), an empty
  // first cell that ends the block, then a numeric row that follows no head.
  CZVCsvTable table = FromText("5,0,0\n-1,a\n3,0,0\n,x\n4,0,0\nnext\n");
  std::vector<CZVCsvBlock> blocks;
  table.ScanBlocks(blocks);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].headRow, 1);
  EXPECT_EQ(blocks[0].memberCount, 1);
  EXPECT_EQ(blocks[1].headRow, 5);
}

TEST(CsvTableBlocks, EmptyLinesInsideARecordAreNeitherMembersNorItsEnd) {
  // farm's picture rows are split by an empty line, one of commas only and a CR LF
  // one; x has an empty line before its one picture row, and the table ends with two.
  CZVCsvTable table = FromText("farm,1,2\n10,0,5\n\n,,\r\n12.5,1,1\nx,3,3\n\n7,0,0\n\n\n");
  std::vector<CZVCsvBlock> blocks;
  table.ScanBlocks(blocks);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].headRow, 0);
  EXPECT_EQ(blocks[0].firstMemberRow, 1);
  EXPECT_EQ(blocks[0].memberCount, 2);
  EXPECT_EQ(blocks[0].memberRows, (std::vector<int>{1, 4}));
  EXPECT_EQ(blocks[1].headRow, 5);
  EXPECT_EQ(blocks[1].firstMemberRow, 7);
  EXPECT_EQ(blocks[1].memberRows, (std::vector<int>{7}));
}

// A zero byte would end a cell's text for every reader (the cell is read as a C string),
// losing what follows it without a word: the table is refused naming the row and the cell
// it stands in, and nothing of it, nor of the table read before, is kept.
TEST(CsvTableBlocks, AZeroByteInACellRefusesTheTableNamingItsRowAndColumn) {
  using namespace std::string_literals;
  const struct {
    std::string text;
    const char* where;
  } cases[] = {
      {"farm,1\n\0\n10,0,5\n"s, "test.csv(2): 1列目に 0x00"},
      {"farm,1\n\0,\0x\n10,0,5\n"s, "test.csv(2): 1列目に 0x00"},
      {"farm,1\n10,0,5\nabc,1\\c2,x\0y\n"s, "test.csv(3): 3列目に 0x00"},
      {"1,abc\0def,3"s, "test.csv(1): 2列目に 0x00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    CZVCsvTable table = FromText("kept,1\n");
    CZVModelMessageCapture capture;
    EXPECT_EQ(table.LoadFromMemory(c.text.data(), c.text.size(), "test.csv"), -1);
    EXPECT_EQ(table.GetRefusal().find(c.where), 0u) << table.GetRefusal();
    ASSERT_EQ(capture.GetMessages().size(), 1u);
    EXPECT_EQ(capture.GetMessages()[0], table.GetRefusal());
    EXPECT_EQ(table.GetRowCount(), -1);
    EXPECT_EQ(table.GetPath(), "");
  }
}
