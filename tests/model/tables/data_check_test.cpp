#include "game/model/tables/data_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/model/base/model_messages.h"
#include "game/model/base/string_utils.h"
#include "game/model/books/account_chart.h"
#include "game/model/books/ledger.h"
#include "game/model/files/ini_file.h"
#include "game/model/files/text_table.h"
#include "game/model/game_session.h"
#include "game/model/tables/building_type.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/goods_type.h"
#include "game/model/tables/land_type.h"
#include "game/model/tables/pict_graph.h"
#include "game/model/tables/picture_check.h"
#include "game/model/tables/settings.h"
#include "game/model/tables/transport_type.h"
#include "game/model/tables/type_ids.h"
#include "tests/model/scratch_folder.h"

namespace {

const std::string kDataFolder = std::string(ZV_TEST_SOURCE_DIR) + "/../data/";

std::string Joined(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& problem : problems) text += problem + "\n";
  return text;
}

// Whether one problem holds every one of the texts.
bool AnyProblemHas(const std::vector<std::string>& problems, std::initializer_list<std::string> texts) {
  for (const std::string& problem : problems) {
    bool all = true;
    for (const std::string& text : texts) all = all && problem.find(text) != std::string::npos;
    if (all) return true;
  }
  return false;
}
bool AnyProblemHas(const std::vector<std::string>& problems, const std::string& a, const std::string& b) {
  return AnyProblemHas(problems, {a, b});
}

// A copy of the shipped data set in which one table line is changed. The music, most of
// its bytes, is linked rather than copied where the system can (a copy for each case cost
// more than the check of it); a case that gives a linked file other bytes replaces the
// link (Replace), never writing through it.
class SeededDataSet {
 public:
  SeededDataSet() {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(kDataFolder).lexically_normal();
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
      if (!entry.is_regular_file()) continue;
      const fs::path relative = entry.path().lexically_relative(source);
      if (relative.parent_path() == fs::path("res/bgm")) {
        // Wine makes no symbolic links: there the music is copied too. Hard links would
        // share the file's sharing state with every other test's copy under Wine.
        std::error_code error;
        fs::create_directories(m_folder.Path(relative.parent_path().generic_string()));
        fs::create_symlink(fs::absolute(entry.path()), m_folder.Path(relative.generic_string()), error);
        if (!error) continue;
      }
      m_folder.Write(relative.generic_string(), ScratchFolder::ReadFile(entry.path().string()));
    }
  }

  // Replaces the line that begins with prefix (deletes it when replacement is
  // empty) and returns its 1-based line number.
  int ChangeLine(const std::string& relative, const std::string& prefix, const std::string& replacement) {
    std::string text = m_folder.Read(relative);
    size_t start = 0;
    int line = 1;
    while (start < text.size() && text.compare(start, prefix.size(), prefix) != 0) {
      start = text.find('\n', start);
      if (start == std::string::npos) break;
      ++start;
      ++line;
    }
    EXPECT_NE(start, std::string::npos) << prefix;
    if (start == std::string::npos || start >= text.size()) return -1;
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    text.replace(start, end - start, replacement.empty() ? std::string() : replacement + "\r\n");
    m_folder.Write(relative, text);
    return line;
  }

  // Adds an empty line in the middle of a table, before the first line from there on
  // that opens a record of a block table (a first cell that is no number, or an empty
  // line already there), or in the very middle when none does; and an empty last line,
  // as an editor leaves one more line end after the last. The lines keep the file's
  // line ends.
  void AddEmptyLines(const std::string& relative) {
    const std::string text = m_folder.Read(relative);
    const std::string end = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::vector<size_t> starts;
    for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
      starts.push_back(at);
      if (text.find('\n', at) == std::string::npos) break;
    }
    ASSERT_GE(starts.size(), 2u) << relative;
    size_t middle = starts[starts.size() / 2];
    for (size_t i = starts.size() / 2; i < starts.size(); ++i) {
      const std::string first = text.substr(starts[i], text.find_first_of(",\r\n", starts[i]) - starts[i]);
      if (IsNumberString(first.c_str()) == -1) {
        middle = starts[i];
        break;
      }
    }
    std::string changed = text.substr(0, middle) + end + text.substr(middle);
    if (!changed.empty() && changed.back() != '\n') changed += end;
    m_folder.Write(relative, changed + end);
  }

  // Adds an empty line after every line that opens a record of a block table (a first
  // cell that is no number), so that one stands between each record's head and the rows
  // that belong to it. The lines keep the file's line ends.
  void AddEmptyLinesAfterHeads(const std::string& relative) {
    const std::string text = m_folder.Read(relative);
    const std::string end = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::string changed;
    for (size_t at = 0; at < text.size();) {
      const size_t next = text.find('\n', at);
      const size_t stop = next == std::string::npos ? text.size() : next + 1;
      const std::string line = text.substr(at, stop - at);
      changed += line;
      const std::string first = line.substr(0, line.find_first_of(",\r\n"));
      if (!first.empty() && IsNumberString(first.c_str()) == -1)
        changed += (next == std::string::npos ? end : "") + end;
      at = stop;
    }
    m_folder.Write(relative, changed);
  }

  // Gives a file the bytes of another.
  void Replace(const std::string& relative, const std::string& from) {
    const std::string bytes = m_folder.Read(from);
    std::filesystem::remove(m_folder.Path(relative));
    m_folder.Write(relative, bytes);
  }

  std::string Folder() const { return m_folder.Folder(); }

 private:
  ScratchFolder m_folder;
};

}  // namespace

TEST(DataCheck, TheShippedDataSetIsSound) {
  std::vector<std::string> problems;
  EXPECT_EQ(CheckDataSet(kDataFolder, problems), 0) << Joined(problems);
  EXPECT_TRUE(problems.empty());
  // The check built the registries from the real tables.
  EXPECT_NE(CZVLandType::Find(kWaterTerrainId), nullptr);
  EXPECT_NE(CZVTransportType::Find(kRoadTransportId), nullptr);
  for (int id : kTrackedGoodsIds) EXPECT_NE(CZVGoodsType::Find(id), nullptr) << id;
  EXPECT_NE(CZVFacilityType::Find(kEvilMarketFacilityTypeId), nullptr);
}

// A broken line is reported with its file and row, and with what is wrong in it.
TEST(DataCheck, NamesTheFileAndRowOfABrokenLine) {
  struct Case {
    const char* what;
    const char* file;
    const char* prefix;
    const char* replacement;
    const char* expected;  // besides the file (and the row)
    bool row = true;       // the message names the row
  } cases[] = {
      {"a short row", "table/buildings.csv", "302,", "302,building_capital,32,0", ""},
      {"a building the colonies need, refused with its short row", "table/buildings.csv", "302,",
       "302,building_capital,32,0", "302", false},
      {"a short goods row", "table/goods.csv", "402,", "402,goods_bread,101,-1,16,20,2,0.4", ""},
      {"an unknown goods id in a facility type", "table/facility.csv", "401,",
       "401,facility_farm,401,8,0,200,500,10,0,3,101,999,103", "999"},
      {"an input goods that does not exist", "table/goods.csv", "405,",
       "405,goods_steel,214,299,0,10,5,0.7,0,0,120,0,0,0,0,36,0,40,0,45,0,49,0,54,0", "299"},
      {"a text key without a text", "table/goods.csv", "101,",
       "101,goods_wheet,-1,-1,16,20,3,0.5,0,0,150,0,0,0,0,6,0,7,0,8,0,8,0,9,0", "goods_wheet"},
      {"a building id that does not exist", "table/facility.csv", "411,",
       "411,facility_lumbermill,499,8,0,200,400,8,0,1,121", "499"},
      {"a land kind without one of its five autotile pictures", "table/land.csv", "3,192,0", "", "101", false},
      {"an account id that is no number", "table/accdata.csv", "5,", "x5,2,200,account_payables", "x5"},
      // The chart takes ids of digits alone: "-0" would leave the books without cash.
      {"the cash account's id with a sign", "table/accdata.csv", "0,", "-0,1,100,account_cash", "\"-0\""},
      {"an account id with a sign", "table/accdata.csv", "5,", "+5,2,200,account_payables", "\"+5\""},
      {"an account row without its name key", "table/accdata.csv", "5,", "5,2,200", ""},
      {"an account kind outside 1-5", "table/accdata.csv", "5,", "5,9,200,account_payables", " 5 "},
      {"an account id twice", "table/accdata.csv", "5,", "4,2,200,account_payables", " 4 "},
      {"no cash account", "table/accdata.csv", "0,", "", "(ID 0)", false},
      {"a transaction on an account not in the chart", "table/transactiondata.csv", "8 ",
       "8 x,-1,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", " 3 "},
      {"a transaction that only debits", "table/transactiondata.csv", "8 ",
       "8 x,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", " 8 "},
      {"a transaction cell that is no number", "table/transactiondata.csv", "8 ",
       "8 x,-1,0,one,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", "one"},
      {"an army strength that is no number", "table/invasiondata.csv", "100,", "100,14,8,eighty,13,8,60,6,6,80,13,8",
       "eighty"},
      {"a picture row of the armies cut short", "table/invasion.csv", "50,", "50,32,32,0,64", ""},
      // A line the text table's reader passes over says nothing, and would go unsaid.
      {"a text without its equals sign", "text.ini", "land_plain=", "land_plain Plain", "読めない行です"},
      {"a note in files.ini", "files.ini", "[pic]", "; pictures\r\n[pic]", "コメントの行です"},
      // The map finds the first sprite of an id: a second one would never be drawn.
      {"an army sprite's id twice", "table/invasion.csv", "51,", "50,32,32,64,64,96,64", "ID 50 が 2 行目と重複"},
      // Digits alone that no int holds: out of the id's range, not written wrongly.
      {"a goods id beyond any id", "table/goods.csv", "101,",
       "99999999999,goods_wheat,-1,-1,16,20,3,0.5,0,0,150,0,0,0,0,6,0,7,0,8,0,8,0,9,0",
       "\"99999999999\" は 1 から 65535 の整数ではありません"},
      {"a music file that is not there", "table/bgm.csv", "1,", "1,res/bgm/none.ogg", "res/bgm/none.ogg"},
      // The skins as the toolkit reads them: a slice's place no number holds is refused in
      // its own row and column, not read as the largest number and named at the skin.
      {"a skin slice's place too large for any number", "table/graphbox.csv", "0,9,17,0,9,17,0,9,17",
       "0,9,17,0,9,17,0,9,99999999999", "9列目 \"99999999999\""},
      // "表" (0x95 0x5C) right before "n" would read as an escaped line break.
      {"a Shift-JIS character that the escapes would corrupt", "table/pictgraph.csv", "possible,", "\x95\x5Cn,0,0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SeededDataSet data;
    int line = data.ChangeLine(c.file, c.prefix, c.replacement);
    std::string where = std::filesystem::path(c.file).filename().string();
    if (c.row) where += "(" + std::to_string(line) + ")";
    std::vector<std::string> problems;
    EXPECT_EQ(CheckDataSet(data.Folder(), problems), -1);
    EXPECT_TRUE(AnyProblemHas(problems, where, c.expected)) << where << "\n" << Joined(problems);
  }
}

// A double-byte character whose second byte is a backslash (0x5C, as in "表") is named
// before a letter that the file's reader takes as an escape, which would corrupt it: "c"
// and "n" in a table, "n" alone in the text table, none in the settings files, whose
// values are taken as they stand.
TEST(DataCheck, ACharacterTheEscapesWouldCorruptIsNamedWhereTheReaderTakesTheEscape) {
  const struct {
    const char* what;
    const char* file;
    const char* prefix;
    const char* replacement;
    bool named;
  } cases[] = {
      {"before n in a table", "table/pictgraph.csv", "possible,", "possible\x95\x5Cn,0,0", true},
      {"before c in a table", "table/pictgraph.csv", "possible,",
       "possible\x95\x5C"
       "c,0,0",
       true},
      {"before n in the text table", "text.ini", "day=", "day=\x95\x5Cn", true},
      {"before c in the text table", "text.ini", "day=",
       "day=\x95\x5C"
       "c",
       false},
      {"before n in the settings", "config.ini", "playername=", "playername=\x95\x5Cn", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SeededDataSet data;
    const int line = data.ChangeLine(c.file, c.prefix, c.replacement);
    ASSERT_GT(line, 0);
    std::vector<std::string> problems;
    CheckDataSet(data.Folder(), problems);
    const std::string where = std::filesystem::path(c.file).filename().string() + "(" + std::to_string(line) + ")";
    EXPECT_EQ(AnyProblemHas(problems, where, "エスケープと誤読されます"), c.named) << Joined(problems);
  }
}

namespace {

// A 1 followed by 400 zeros: more than any double holds.
const std::string kHugeNumberText = "1" + std::string(400, '0');
const char* const kHugeNumber = kHugeNumberText.c_str();

}  // namespace

// Every number a table gives is read against its column's range: a value outside it, one
// too large for any number, a negative one where none can be and a word are refused
// alike, naming the file, the row and the column.
TEST(DataCheck, RefusesAValueOutsideItsColumnsRangeNamingTheColumn) {
  const std::string wheat = "101,goods_wheat,-1,-1,16,20,3,0.5,0,0,150,0,0,0,0,6,0,7,0,8,0,8,0,9,0";
  auto wheatWith = [&](int column, const std::string& value) {
    std::vector<std::string> cells;
    for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1)
      cells.push_back(wheat.substr(start, (end = wheat.find(',', start)) - start));
    cells[size_t(column)] = value;
    std::string row;
    for (const std::string& cell : cells) row += (row.empty() ? "" : ",") + cell;
    return row;
  };
  struct Case {
    const char* what;
    const char* file;
    const char* prefix;
    std::string replacement;
    const char* column;  // "5列目": 1-based, as the message names it
    const char* value;
  } cases[] = {
      {"goods flags too large for any number", "table/goods.csv", "101,", wheatWith(4, "99999999999"), "5列目",
       "99999999999"},
      {"negative goods flags", "table/goods.csv", "101,", wheatWith(4, "-1"), "5列目", "\"-1\""},
      {"goods flags that are a word", "table/goods.csv", "101,", wheatWith(4, "ABC"), "5列目", "ABC"},
      {"goods flags beyond the flags there are", "table/goods.csv", "101,", wheatWith(4, "512"), "5列目", "512"},
      {"a transport factor that is no number", "table/goods.csv", "101,", wheatWith(7, "x0.5"), "8列目", "x0.5"},
      {"a transport factor too long for any number", "table/goods.csv", "101,", wheatWith(7, kHugeNumber), "8列目",
       kHugeNumber},
      {"a negative price", "table/goods.csv", "101,", wheatWith(19, "-8"), "20列目", "-8"},
      {"a building colour too large", "table/buildings.csv", "301,",
       "301,building_town,0,0,0,0,99999999999,220,120,127", "7列目", "99999999999"},
      {"the hero's strength too large", "table/invasiondata.csv", "100,", "99999999999,14,8,40,14,10,60,6,6,40,14,10",
       "1列目", "99999999999"},
      {"a garrison's defence that is negative", "table/invasiondata.csv", "100,", "100,14,8,40,14,10,60,6,6,-40,14,10",
       "10列目", "-40"},
      {"a land colour beyond 255", "table/land.csv", "land_plain,", "land_plain,101,150,256,90,7,3.0,6.0,50", "4列目",
       "256"},
      {"an army cost that is a word", "table/land.csv", "land_plain,", "land_plain,101,150,200,90,7,slow,6.0,50",
       "7列目", "slow"},
      {"an army cost too long for any number", "table/land.csv", "land_plain,",
       "land_plain,101,150,200,90,7," + std::string(kHugeNumber) + ",6.0,50", "7列目", kHugeNumber},
      {"a negative goods cost too long for any number", "table/transport.csv", "road,",
       "road,201,200,180,120,1,1.0,-" + std::string(kHugeNumber) + ",10,20,15,40,10,0,0,15", "8列目", kHugeNumber},
      {"an autotile pattern beyond 4", "table/land.csv", "0,0,0", "5,0,0", "1列目", "5"},
      {"a laying cost below -1", "table/transport.csv", "road,",
       "road,201,200,180,120,1,1.0,2.0,-10,20,15,40,10,0,0,15", "9列目", "-10"},
      {"a pictogram far off any sheet", "table/pictgraph.csv", "cost_class2,", "cost_class2,99999999999,0", "2列目",
       "99999999999"},
      {"an army picture table with more frames than any row holds", "table/invasion.csv", "2,", "99999999999,250",
       "コマ数", "99999999999"},
      {"a facility's negative price", "table/facility.csv", "401,",
       "401,facility_farm,401,8,0,200,-500,10,0,3,101,102,103", "7列目", "-500"},
      {"an account group that is a word", "table/accdata.csv", "5,", "5,2,payables,account_payables", "3列目",
       "payables"},
      {"a transaction posting 2", "table/transactiondata.csv", "8 ",
       "8 x,-1,0,0,0,0,0,0,0,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", "10列目", "\"2\""},
      // Ids in digits alone, in every table alike: the building the colonies need is
      // named at its row, not only as missing.
      {"a building id after a blank", "table/buildings.csv", "301,", " 301,building_town,0,0,0,0,240,220,120,127",
       "1列目", "\" 301\""},
      {"a goods id with a plus sign", "table/goods.csv", "101,", "+" + wheat, "1列目", "\"+101\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SeededDataSet data;
    const int line = data.ChangeLine(c.file, c.prefix, c.replacement);
    const std::string where = std::filesystem::path(c.file).filename().string() + "(" + std::to_string(line) + ")";
    std::vector<std::string> problems;
    EXPECT_EQ(CheckDataSet(data.Folder(), problems), -1);
    EXPECT_TRUE(AnyProblemHas(problems, {where, c.column, c.value})) << where << " " << c.column << "\n"
                                                                     << Joined(problems);
  }
}

// The decimal cells of goods, land and transport in every form the tables' reader takes:
// an exponent, a sign, blanks around the number and text after it. The check takes what
// the reader takes and holds the value read against its column's range; only a text from
// which no number is read, or whose number no double holds, is refused as no number. All
// five columns hold the same text in each case.
TEST(DataCheck, DecimalCellsAreTakenAsTheReaderReadsThem) {
  struct Column {
    const char* file;
    const char* prefix;
    std::string (*row)(const std::string& cell);
    const char* column;  // 1-based, as the message names it
    double (*read)();    // what the registry holds after the check built it
  };
  const Column columns[] = {
      {"table/land.csv", "land_plain,",
       [](const std::string& v) { return "land_plain,101,150,200,90,7," + v + ",6.0,50"; }, "7列目",
       [] { return CZVLandType::Find(101) ? CZVLandType::Find(101)->armyCost : -999.0; }},
      {"table/land.csv", "land_forest,",
       [](const std::string& v) { return "land_forest,102,40,120,50,17,6.0," + v + ",30"; }, "8列目",
       [] { return CZVLandType::Find(102) ? CZVLandType::Find(102)->goodsCost : -999.0; }},
      {"table/transport.csv", "road,",
       [](const std::string& v) { return "road,201,200,180,120,1," + v + ",2.0,10,20,15,40,10,0,0,15"; }, "7列目",
       [] { return CZVTransportType::Find(201) ? CZVTransportType::Find(201)->armyCost : -999.0; }},
      {"table/transport.csv", "canal,",
       [](const std::string& v) { return "canal,203,60,140,230,2,5.0," + v + ",20,0,0,0,15,0,10,0"; }, "8列目",
       [] { return CZVTransportType::Find(203) ? CZVTransportType::Find(203)->goodsCost : -999.0; }},
      {"table/goods.csv", "101,",
       [](const std::string& v) {
         return "101,goods_wheat,-1,-1,16,20,3," + v + ",0,0,150,0,0,0,0,6,0,7,0,8,0,8,0,9,0";
       },
       "8列目", [] { return CZVGoodsType::Find(101) ? CZVGoodsType::Find(101)->transportFactor : -999.0; }},
  };
  const std::string huge = "1" + std::string(400, '0');
  const struct {
    std::string text;
    bool taken;    // else refused, naming the file, the row, the column and the text
    double value;  // what the reader gives
  } cases[] = {
      {"1e2", true, 100.0}, {"2.5e1", true, 25.0}, {"1E-1", true, 0.1},   {"+5", true, 5.0},
      {"-0", true, 0.0},    {" 2.5", true, 2.5},   {"2.5 ", true, 2.5},   {"\t4E+1\t", true, 40.0},
      {"0.5x", true, 0.5},  {"3e0 km", true, 3.0}, {"7.", true, 7.0},     {".25", true, 0.25},
      {"1e9", false, 1e9},  {"-2e0", false, -2.0}, {"-1e-400", false, 0}, {"1e999", false, 0},
      {huge, false, 0},     {"e5", false, 0},      {"x1", false, 0},      {"inf", false, 0},
  };
  // One copy of the data set; each case rewrites the same five rows.
  SeededDataSet data;
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.text.substr(0, 20) + "\"");
    // The reader itself, the registries' GetDouble: what the check must agree with.
    EXPECT_DOUBLE_EQ(TextToDouble(c.text.c_str()), c.value);
    std::vector<int> lines;
    for (const Column& column : columns)
      lines.push_back(data.ChangeLine(column.file, column.prefix, column.row(c.text)));
    std::vector<std::string> problems;
    EXPECT_EQ(CheckDataSet(data.Folder(), problems), c.taken ? 0 : -1) << Joined(problems);
    for (size_t i = 0; i < std::size(columns); ++i) {
      const Column& column = columns[i];
      SCOPED_TRACE(std::string(column.file) + " " + column.column);
      if (c.taken) {
        EXPECT_DOUBLE_EQ(column.read(), c.value);
        continue;
      }
      const std::string where =
          std::filesystem::path(column.file).filename().string() + "(" + std::to_string(lines[i]) + ")";
      EXPECT_TRUE(AnyProblemHas(problems, {where, column.column, "\"" + c.text + "\""})) << Joined(problems);
    }
    if (c.taken) {
      EXPECT_TRUE(problems.empty()) << Joined(problems);
    }
  }
}

// The tutorial's steps: a window or marker off the screen, flags or a click code beyond
// what there is, or a control that no layout makes would leave the player stuck. Each is
// named with its file, row and column, and only the tutorial is lost by it.
TEST(DataCheck, TutorialStepsAreHeldToTheirRangesAndTheLayoutsControls) {
  struct Case {
    const char* what;
    const char* step;  // the first step's cells but its text
    const char* column;
    const char* value;
    const char* layoutRow = nullptr;  // in place of the row of control 26001 in the layouts
  } cases[] = {
      {"a window far off the screen", "99999999999,530,32,24,0,0,0,26001,0,0,0", "1列目", "99999999999"},
      {"a window below the screen", "8,768,32,24,0,0,0,26001,0,0,0", "2列目", "768"},
      {"a view tile no map has", "8,530,-2,24,0,0,0,26001,0,0,0", "3列目", "-2"},
      {"flags beyond the six there are", "8,530,32,24,64,0,0,26001,0,0,0", "5列目", "64"},
      {"a marker left of the screen", "8,530,32,24,2,-5,0,26001,0,0,0", "6列目", "-5"},
      {"a value that is a word", "8,530,32,24,0,0,0,26001,any,0,0", "9列目", "any"},
      {"a click code beyond the four there are", "8,530,32,24,0,0,0,26001,0,0,4", "11列目", "\"4\""},
      {"a control no layout makes", "8,530,32,24,0,0,0,26999,0,0,0", "8列目", "26999"},
      // A control is named by its id, in digits alone as the layouts write it.
      {"a control written after a blank", "8,530,32,24,0,0,0, 26001,0,0,0", "8列目", "\" 26001\""},
      // The layouts' reader refuses a control id written so: the tutorial would wait for a
      // control no layout makes.
      {"a control whose id a layout writes after a blank", "8,530,32,24,0,0,0,26001,0,0,0", "8列目", "26001",
       " 26001,button,236,388,128,28,1,x"},
      {"a control whose id a layout writes with a plus sign", "8,530,32,24,0,0,0,26001,0,0,0", "8列目", "26001",
       "+26001,button,236,388,128,28,1,x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SeededDataSet data;
    if (c.layoutRow) {
      ASSERT_GT(data.ChangeLine("table/dialogs.csv", "26001,", c.layoutRow), 0);
    }
    const int line = data.ChangeLine("table/tutorialdata.csv", "8,530,", std::string(c.step) + ",a step");
    const std::string where = "tutorialdata.csv(" + std::to_string(line) + ")";
    std::vector<std::string> problems;
    EXPECT_EQ(CheckDataSet(data.Folder(), problems), -1);
    EXPECT_TRUE(AnyProblemHas(problems, {where, c.column, c.value, "チュートリアルは始められません"}))
        << where << " " << c.column << "\n"
        << Joined(problems);
    EXPECT_EQ(problems.size(), 1u) << Joined(problems);
  }
}

// The tutorial's table held to what the tutorial reads: as a spreadsheet saves it, its
// first line empty or of commas and its map row padded to a step's cells, it is taken; a
// step the tutorial would lose or read otherwise than it was written (a text longer than a
// step keeps, a text cut at a comma written as itself, a step short of its text) is named
// with its file, row and column, and only the tutorial is lost by it.
TEST(DataCheck, TheTutorialTableIsHeldToWhatTheTutorialReads) {
  const std::string step = "8,530,32,24,0,0,0,26001,0,0,0";
  const struct {
    const char* what;
    std::string mapRow;  // in place of the map's row, empty: as shipped
    std::string step;    // in place of the first step, empty: as shipped
    std::vector<std::string> named;
  } cases[] = {
      {"an empty first line, the map row padded", "\r\n1,,,,,,,,,,,", "", {}},
      {"a first line of commas, the map row padded", ",,,,,,,,,,,\r\n1,,,,,,,,,,,", "", {}},
      {"a text of 1024 bytes",
       "",
       step + "," + std::string(1024, 'x'),
       {"tutorialdata.csv(2)", "12列目", "1024バイト"}},
      {"a text cut at a comma", "", step + ",read it, then close it", {"tutorialdata.csv(2)", "13列目"}},
      {"a step short of its text", "", step, {"tutorialdata.csv(2)", "12列必要"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SeededDataSet data;
    if (!c.mapRow.empty()) {
      ASSERT_EQ(data.ChangeLine("table/tutorialdata.csv", "1\r", c.mapRow), 1);
    }
    if (!c.step.empty()) {
      ASSERT_EQ(data.ChangeLine("table/tutorialdata.csv", "8,530,", c.step), 2);
    }
    std::vector<std::string> problems;
    const int result = CheckDataSet(data.Folder(), problems);
    if (c.named.empty()) {
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(problems.empty()) << Joined(problems);
      continue;
    }
    EXPECT_EQ(result, -1);
    EXPECT_EQ(problems.size(), 1u) << Joined(problems);
    if (problems.empty()) continue;
    for (const std::string& text : c.named) EXPECT_NE(problems[0].find(text), std::string::npos) << text;
    EXPECT_NE(problems[0].find("チュートリアルは始められません"), std::string::npos) << problems[0];
  }
}

// A row of the account table cut short and joined to the next one: the joined row is
// refused, and the transactions that use the account lost with the next row name the
// account table too, as that is where it is missing.
TEST(DataCheck, AnAccountRowCutShortAndJoinedToTheNextIsNamedWithTheAccountTable) {
  SeededDataSet data;
  const int line = data.ChangeLine("table/accdata.csv", "19,", "19,5,621,5,610,account_facility_disposal_loss");
  data.ChangeLine("table/accdata.csv", "21,", "");
  std::vector<std::string> problems;
  EXPECT_EQ(CheckDataSet(data.Folder(), problems), -1);
  EXPECT_TRUE(AnyProblemHas(problems, "accdata.csv(" + std::to_string(line) + ")", "6 列")) << Joined(problems);
  EXPECT_TRUE(AnyProblemHas(problems, {"transactiondata.csv(", "勘定 21 が勘定テーブル ", "accdata.csv にありません"}))
      << Joined(problems);
}

// A comma after an account row's last cell (a spreadsheet's trailing empty column) adds
// an empty cell, no column: the row is taken as it is without it. A posting row alike.
// One data set holds them all, each in a row of its own.
TEST(DataCheck, AnEmptyCellAfterARowsLastIsNoExtraColumn) {
  SeededDataSet data;
  const struct {
    const char* file;
    const char* prefix;
    const char* replacement;
  } rows[] = {
      {"table/accdata.csv", "5,", "5,2,200,account_payables,買掛金（負債）,"},
      {"table/accdata.csv", "6,", "6,3,300,account_capital,資本金（純資産）,,,"},
      {"table/accdata.csv", "8,", "8,4,400,account_sales,,"},
      {"table/transactiondata.csv", "0 ", "0 開業資本金,1,0,0,0,0,0,-1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"},
  };
  for (const auto& row : rows) ASSERT_GT(data.ChangeLine(row.file, row.prefix, row.replacement), 0) << row.prefix;
  std::vector<std::string> problems;
  EXPECT_EQ(CheckDataSet(data.Folder(), problems), 0) << Joined(problems);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// An empty line in the middle of every table and an empty last line, as an editor leaves
// them: the check passes and the game has the same kinds, accounts and transactions.
TEST(DataCheck, EmptyLinesInEveryTableAreSkipped) {
  auto read = [] {
    std::vector<int> facts = {CZVLandType::GetRegistry().GetCount(),     CZVTransportType::GetRegistry().GetCount(),
                              CZVBuildingType::GetRegistry().GetCount(), CZVPictGraph::GetRegistry().GetCount(),
                              CZVGoodsType::GetRegistry().GetCount(),    CZVFacilityType::GetRegistry().GetCount()};
    CZVAccountDefs accounts;
    LoadAccountDefs(accounts);
    facts.insert(facts.end(), accounts.ids.begin(), accounts.ids.end());
    int day = 0;
    CZVLedger ledger(&day);
    ledger.LoadTransactions(*FindDataTable("transactiondata"));
    for (int code = 0; code < 40; ++code) {
      facts.push_back(ledger.GetDebitAccount(code));
      facts.push_back(ledger.GetCreditAccount(code));
    }
    return facts;
  };
  std::vector<std::string> problems;
  ASSERT_EQ(CheckDataSet(kDataFolder, problems), 0) << Joined(problems);
  const std::vector<int> expected = read();

  SeededDataSet data;
  int changed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data.Folder() + "table")) {
    if (entry.path().extension() != ".csv") continue;
    data.AddEmptyLines("table/" + entry.path().filename().string());
    ++changed;
  }
  EXPECT_EQ(changed, kDataTableCount);
  EXPECT_EQ(CheckDataSet(data.Folder(), problems), 0) << Joined(problems);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
  EXPECT_EQ(read(), expected);
}

// An empty line between each record's head and its rows in the land, transport and skin
// tables: every picture row stays its record's, the check passes, and a row outside its
// sheet is still named at its own line.
TEST(DataCheck, EmptyLinesInsideABlockKeepItsRows) {
  auto pictures = [] {
    std::vector<size_t> counts;
    for (int i = 0; i < CZVLandType::GetRegistry().GetCount(); ++i)
      counts.push_back(CZVLandType::GetAt(i)->patterns.size());
    for (int i = 0; i < CZVTransportType::GetRegistry().GetCount(); ++i)
      counts.push_back(CZVTransportType::GetRegistry().GetAt(i)->pictures.size());
    return counts;
  };
  std::vector<std::string> problems;
  ASSERT_EQ(CheckDataSet(kDataFolder, problems), 0) << Joined(problems);
  const std::vector<size_t> expected = pictures();

  SeededDataSet data;
  for (const char* table : {"table/land.csv", "table/transport.csv", "table/graphbox.csv"})
    data.AddEmptyLinesAfterHeads(table);
  EXPECT_EQ(CheckDataSet(data.Folder(), problems), 0) << Joined(problems);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
  EXPECT_EQ(pictures(), expected);

  // A land pattern far below its sheet, and the first skin's y row moved off the skin
  // picture: both are found past the empty lines.
  const int line = data.ChangeLine("table/land.csv", "4,256,704", "4,256,4000");
  const std::string path = data.Folder() + "table/graphbox.csv";
  std::string text = ScratchFolder::ReadFile(path);
  size_t yRow = 0;
  for (int k = 0; k < 4; ++k) yRow = text.find('\n', yRow) + 1;  // name, empty, colours, x
  text.insert(yRow, "900");
  std::ofstream(path, std::ios::binary) << text;
  EXPECT_EQ(CheckDataSet(data.Folder(), problems), -1);
  EXPECT_TRUE(AnyProblemHas(problems, "land.csv(" + std::to_string(line) + ")", "land")) << Joined(problems);
  EXPECT_TRUE(AnyProblemHas(problems, "graphbox.csv(1)", "graphbox")) << Joined(problems);
  EXPECT_EQ(problems.size(), 2u) << Joined(problems);
}

// The title is drawn at its own size in the middle of the screen: a picture of another
// size is named with its size and the screen's.
TEST(DataCheck, NamesATitlePictureOfAnotherSizeThanTheScreen) {
  auto png = [](int width, int height) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (int value : {width, height})
      for (int shift : {24, 16, 8, 0}) bytes += char((value >> shift) & 0xFF);
    return bytes + std::string("\x08\x02\0\0\0\0\0\0\0", 9);
  };
  const struct {
    int width, height;
    const char* size;  // named in the problem; null: no problem
  } cases[] = {{37, 23, "37 x 23"}, {1024, 700, "1024 x 700"}, {1280, 960, "1280 x 960"}, {1024, 768, nullptr}};
  for (const auto& c : cases) {
    SeededDataSet data;
    std::ofstream(data.Folder() + "res/pic/title.png", std::ios::binary | std::ios::trunc) << png(c.width, c.height);
    std::vector<std::string> problems;
    EXPECT_EQ(CheckDataSet(data.Folder(), problems), c.size ? -1 : 0) << Joined(problems);
    if (c.size) {
      EXPECT_TRUE(AnyProblemHas(problems, "res/pic/title.png", c.size)) << Joined(problems);
    }
  }
}

// Damage to the whole account table leaves no cash account, which the check names.
TEST(DataCheck, NamesAnAccountTableDamagedAsAWhole) {
  struct Case {
    const char* what;
    std::string (*damage)(std::string);
  } cases[] = {
      {"empty", [](std::string) { return std::string(); }},
      {"cut after the heading", [](std::string text) { return text.substr(0, text.find('\n') + 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SeededDataSet data;
    const std::string path = data.Folder() + "table/accdata.csv";
    const std::string damaged = c.damage(ScratchFolder::ReadFile(path));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    std::vector<std::string> problems;
    EXPECT_EQ(CheckDataSet(data.Folder(), problems), -1);
    EXPECT_TRUE(AnyProblemHas(problems, "accdata.csv", "(ID 0)")) << Joined(problems);
  }
}

// Every table, settings file and the text table as an old Macintosh editor saves them,
// each line ended by a CR alone: the check passes and every table holds the same cells.
TEST(DataCheck, ADataSetWithCarriageReturnsAloneReadsAsTheOneWithLineFeeds) {
  std::vector<std::string> problems;
  ASSERT_EQ(CheckDataSet(kDataFolder, problems), 0) << Joined(problems);
  std::vector<std::vector<std::vector<std::string>>> expected(kDataTableCount);
  auto cellsOf = [](const CZVCsvTable& table) {
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < table.GetRowCount(); ++row) {
      rows.emplace_back();
      for (int column = 0; column < table.GetColumnCount(row); ++column)
        rows.back().push_back(table.GetCell(column, row));
    }
    return rows;
  };
  for (int i = 0; i < kDataTableCount; ++i) expected[size_t(i)] = cellsOf(GetDataTable(i));
  const std::string title = GetText("msgbox_title"), warning = GetText("title_warning");

  SeededDataSet data;
  namespace fs = std::filesystem;
  int changed = 0;
  for (const auto& entry : fs::recursive_directory_iterator(data.Folder())) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".csv" && extension != ".ini") continue;
    const std::string text = ScratchFolder::ReadFile(entry.path().string());
    std::string alone;
    for (size_t i = 0; i < text.size(); ++i)
      if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) alone += text[i] == '\n' ? '\r' : text[i];
    ASSERT_EQ(alone.find('\n'), std::string::npos);
    std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << alone;
    ++changed;
  }
  EXPECT_GE(changed, kDataTableCount + 4);
  EXPECT_EQ(CheckDataSet(data.Folder(), problems), 0) << Joined(problems);
  for (int i = 0; i < kDataTableCount; ++i)
    EXPECT_EQ(cellsOf(GetDataTable(i)), expected[size_t(i)]) << kDataTableEntries[i].key;
  EXPECT_EQ(GetText("msgbox_title"), title);
  EXPECT_EQ(GetText("title_warning"), warning);
  EXPECT_NE(title, "msgbox_title");
}

std::vector<std::string> g_startupLines;
void KeepStartupLine(const char* line) { g_startupLines.push_back(line); }

TEST(DataCheck, AStartWithABrokenAccountTableSaysSoAndStartsNoGame) {
  SeededDataSet data;
  data.ChangeLine("table/accdata.csv", "0,", "");
  const std::string previousFolder = GetProgramFolderOverride();
  SetProgramFolderOverride(data.Folder());
  g_startupLines.clear();
  ZVModelMessageHandler previous = SetModelMessageHandler(KeepStartupLine);
  {
    CZVGameSession session;
    session.Init(nullptr);
    EXPECT_TRUE(AnyProblemHas(g_startupLines, "accdata.csv", "(ID 0)")) << Joined(g_startupLines);
    g_startupLines.clear();
    const std::string map = data.Folder() + "maps/map01.zvm";
    EXPECT_EQ(session.NewGame(map.c_str(), "firm", "player"), -1);
    EXPECT_TRUE(AnyProblemHas(g_startupLines, "map01.zvm", "")) << Joined(g_startupLines);
  }
  SetModelMessageHandler(previous);
  SetProgramFolderOverride(previousFolder);
}

TEST(DataCheck, NamesAMissingRequiredId) {
  SeededDataSet data;
  data.ChangeLine("table/facility.csv", "211,", "");
  std::vector<std::string> problems;
  EXPECT_EQ(CheckDataSet(data.Folder(), problems), -1);
  EXPECT_TRUE(AnyProblemHas(problems, "facility.csv", " 211 ")) << Joined(problems);
  EXPECT_EQ(problems.size(), 1u) << Joined(problems);
}

TEST(DataCheck, NamesMissingSettings) {
  SeededDataSet data;
  data.ChangeLine("consts.ini", "tileheight=", "");
  data.ChangeLine("files.ini", "goods=", "");
  data.ChangeLine("config.ini", "sevolume=", "sevolume=140");
  std::vector<std::string> problems;
  EXPECT_EQ(CheckDataSet(data.Folder(), problems), -1);
  EXPECT_TRUE(AnyProblemHas(problems, "consts.ini", "tileheight")) << Joined(problems);
  EXPECT_TRUE(AnyProblemHas(problems, "files.ini", "goods")) << Joined(problems);
  EXPECT_TRUE(AnyProblemHas(problems, "config.ini", "sevolume")) << Joined(problems);
}

TEST(DataCheck, FindsAFileSavedAsUtf8) {
  SeededDataSet data;
  data.ChangeLine("text.ini", "[translation]", "\xEF\xBB\xBF[translation]");
  std::vector<std::string> problems;
  EXPECT_EQ(CheckDataSet(data.Folder(), problems), -1);
  EXPECT_TRUE(AnyProblemHas(problems, "text.ini(1)", "BOM")) << Joined(problems);
}

TEST(DataCheck, NamesEachPictureRowOutsideItsSheet) {
  struct Case {
    const char* file;
    const char* prefix;
    const char* replacement;
    const char* sheet;
  } cases[] = {
      // A building whose picture lies beyond the right edge of its sheet.
      {"table/buildings.csv", "421,", "421,building_mine,640,32,0,0,100,100,110,8", "buildings"},
      // A land pattern far below the sheet.
      {"table/land.csv", "4,256,704", "4,256,4000", "land"},
      // A pictogram half off its sheet.
      {"table/pictgraph.csv", "stop16,", "stop16,1000,320", "pictgraph"},
      // An army sprite frame outside the pictogram sheet.
      {"table/invasion.csv", "73,", "73,32,32,192,96,224,9600", "pictgraph"},
  };
  for (const Case& c : cases) {
    SeededDataSet data;
    int line = data.ChangeLine(c.file, c.prefix, c.replacement);
    std::vector<std::string> problems;
    EXPECT_EQ(CheckDataSet(data.Folder(), problems), -1) << c.file;
    std::string where = std::filesystem::path(c.file).filename().string() + "(" + std::to_string(line) + ")";
    EXPECT_TRUE(AnyProblemHas(problems, where, c.sheet)) << where << "\n" << Joined(problems);
    EXPECT_EQ(problems.size(), 1u) << Joined(problems);
  }
}

TEST(DataCheck, NamesASkinSliceOutsideTheSkinPicture) {
  SeededDataSet data;
  // The first skin's block: its name, its colours, then the x and y rows of
  // its slices. Moving its slices far down puts them off the picture.
  const std::string path = data.Folder() + "table/graphbox.csv";
  std::string text = ScratchFolder::ReadFile(path);
  size_t yRow = 0;
  for (int k = 0; k < 3; ++k) yRow = text.find('\n', yRow) + 1;
  text.insert(yRow, "900");
  std::ofstream(path, std::ios::binary) << text;
  std::vector<std::string> problems;
  EXPECT_EQ(CheckDataSet(data.Folder(), problems), -1);
  EXPECT_TRUE(AnyProblemHas(problems, "graphbox.csv(1)", "graphbox")) << Joined(problems);
}

TEST(DataCheck, NamesAMissingPicture) {
  SeededDataSet data;
  std::filesystem::remove(data.Folder() + "res/pic/land.png");
  data.ChangeLine("files.ini", "castle_held=", "");
  std::vector<std::string> problems;
  EXPECT_EQ(CheckDataSet(data.Folder(), problems), -1);
  EXPECT_TRUE(AnyProblemHas(problems, "land", "res/pic/land.png")) << Joined(problems);
  EXPECT_TRUE(AnyProblemHas(problems, "files.ini", "castle_held")) << Joined(problems);
  EXPECT_EQ(problems.size(), 2u) << Joined(problems);
}

TEST(DataCheck, ReadsPictureSizesFromPngAndBmpHeaders) {
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x02\x80\0\0\x01\xe0", 24);
  std::string bmp(26, '\0');
  bmp[0] = 'B';
  bmp[1] = 'M';
  bmp[18] = 32;      // width 32
  bmp[22] = '\xF0';  // height -16: rows stored top down
  for (int i = 23; i < 26; ++i) bmp[i] = '\xFF';
  struct Case {
    std::string bytes;
    int result, width, height;
  } cases[] = {
      {png, 0, 640, 480},
      {bmp, 0, 32, 16},
      {png.substr(0, 20), -1, 0, 0},
      {"GIF89a" + std::string(20, '\0'), -1, 0, 0},
  };
  for (const Case& c : cases) {
    int width = 0, height = 0;
    EXPECT_EQ(ReadPictureSize(c.bytes, width, height), c.result);
    if (c.result == 0) {
      EXPECT_EQ(width, c.width);
      EXPECT_EQ(height, c.height);
    }
  }
}

// The sound files: each damage is named by the file (and the music table's row).
TEST(DataCheck, NamesMissingOrDamagedSoundFiles) {
  struct Case {
    const char* what;
    void (*damage)(SeededDataSet& data);
    const char* mustName;
    const char* alsoName;
  };
  const Case cases[] = {
      {"a missing effect", [](SeededDataSet& data) { std::filesystem::remove(data.Folder() + "/res/se/se003.mp3"); },
       "res/se/se003.mp3", "効果音"},
      {"an effect that is no MP3", [](SeededDataSet& data) { data.Replace("res/se/se002.mp3", "res/bgm/town1.ogg"); },
       "res/se/se002.mp3", "MP3"},
      {"a music file that is no Ogg Vorbis",
       [](SeededDataSet& data) { data.Replace("res/bgm/town2.ogg", "res/se/se001.mp3"); }, "res/bgm/town2.ogg",
       "Ogg Vorbis"},
      {"no final-phase track", [](SeededDataSet& data) { data.ChangeLine("table/bgm.csv", "2,", ""); }, "bgm.csv",
       "種類 2"},
      {"one rotation track", [](SeededDataSet& data) { data.ChangeLine("table/bgm.csv", "0,res/bgm/town2", ""); },
       "bgm.csv", "種類 0"},
  };
  for (const Case& c : cases) {
    SeededDataSet data;
    c.damage(data);
    std::vector<std::string> problems;
    EXPECT_EQ(CheckDataSet(data.Folder(), problems), -1) << c.what;
    EXPECT_TRUE(AnyProblemHas(problems, c.mustName, c.alsoName)) << c.what << "\n" << Joined(problems);
  }
}

namespace {

// A land table of one kind with the given number of picture rows, the five corner codes in
// turn, each on a sheet of 16384 x 16384 but those whose lines are listed as off, which lie
// below it, and those listed as short, which lack their place.
std::string ManyPicturesLandTable(int rows, const std::set<int>& off, const std::set<int>& cut) {
  std::string text = "land_plain,101,150,200,90,7,3.0,6.0,50\n";
  for (int line = 2; line <= rows + 1; ++line) {
    const int code = line % 5;
    if (cut.count(line))
      text += std::to_string(code) + ",0\n";
    else
      text += std::to_string(code) + "," + std::to_string(line % 200 * 64) + "," +
              std::to_string(off.count(line) ? 16380 : line % 100 * 64) + "\n";
  }
  return text;
}

// The time of a call in seconds by clock(): the process's CPU time, which the other work of
// a loaded machine lengthens far less than the wall clock's (under Windows the wall clock's
// itself, against which the least of a few rounds stands).
template <class Call>
double CpuSecondsOf(Call call) {
  const std::clock_t start = std::clock();
  call();
  return double(std::clock() - start) / CLOCKS_PER_SEC;
}

}  // namespace

// A land kind with very many picture rows: each picture off its sheet is named at its own
// row, also after a row the reader refused, and reading and checking the rows costs time in
// proportion to their number (a check that walked the table again for each picture took
// minutes over 100,000 of them).
TEST(DataCheck, ManyPictureRowsOfOneLandKindAreNamedAtTheirRowsInTimeLinearInTheirNumber) {
  ScratchFolder folder;
  // The header of a 16384 x 16384 PNG is all the check reads of it.
  folder.Write("res/pic/land.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x40\0\0\0\x40\0", 24));
  const std::string previousFolder = GetProgramFolderOverride();
  SetProgramFolderOverride(folder.Folder());
  const int previousWidth = ZoomTileWidth[0], previousHeight = ZoomTileHeight[0];
  ZoomTileWidth[0] = ZoomTileHeight[0] = 64;
  std::vector<std::string> problems;
  const ZVModelMessageHandler previousHandler = SetModelMessageHandler([](const char*) {});
  CZVIniFile files;
  const char pictures[] = "[pic]\nland=res/pic/land.png\n";
  files.LoadFromMemory(pictures, sizeof pictures - 1);
  auto readAndCheck = [&](const std::string& table) {
    FindDataTable("land")->LoadFromMemory(table.data(), table.size(), "land.csv");
    CZVLandType::LoadAll();
    problems.clear();
    CheckPictures(files, problems, problems);
  };

  readAndCheck(ManyPicturesLandTable(2000, {10, 1500, 2001}, {3}));
  std::vector<std::string> named;
  for (const std::string& problem : problems)
    if (problem.rfind("land.csv(", 0) == 0) named.push_back(problem.substr(0, problem.find(')') + 1));
  EXPECT_EQ(named, (std::vector<std::string>{"land.csv(10)", "land.csv(1500)", "land.csv(2001)"})) << Joined(problems);

  // Ten tables of 10,000 rows against one of 100,000: the same rows, read and checked.
  const std::string small = ManyPicturesLandTable(10000, {}, {});
  const std::string large = ManyPicturesLandTable(100000, {}, {});
  double smallTime = 1e9, largeTime = 1e9;
  for (int round = 0; round < 3; ++round) {
    smallTime = std::min(smallTime, CpuSecondsOf([&] {
                           for (int i = 0; i < 10; ++i) readAndCheck(small);
                         }));
    largeTime = std::min(largeTime, CpuSecondsOf([&] { readAndCheck(large); }));
    // Linear, both are alike; quadratic, the large one takes ten times as long. A loose
    // bound that a busy machine's noise does not reach; one round is enough once it holds.
    if (largeTime < 4 * smallTime) break;
  }
  std::printf("land picture rows read and checked: 10 x 10,000 in %.3f s, 100,000 in %.3f s\n", smallTime, largeTime);
  EXPECT_LT(largeTime, 4 * smallTime);
  EXPECT_EQ(CZVLandType::GetAt(0)->patterns.size(), 100000u);

  SetModelMessageHandler(previousHandler);
  ZoomTileWidth[0] = previousWidth;
  ZoomTileHeight[0] = previousHeight;
  SetProgramFolderOverride(previousFolder);
}

// A transport picture's text key is named at the picture's own row, the kind's last one
// too, also after a picture row of the kind that the reader refused (whose key is none of
// the check's business: the refusal names that row).
TEST(DataCheck, NamesATransportPictureAtItsOwnRowAfterARefusedOne) {
  SeededDataSet data;
  const int refused = data.ChangeLine("table/transport.csv", "1,0,0,0,transport_road", "1,0");
  const int last = data.ChangeLine("table/transport.csv", "1,15,960,0,transport_road", "1,15,960,0,transport_rood");
  std::vector<std::string> problems;
  EXPECT_EQ(CheckDataSet(data.Folder(), problems), -1);
  EXPECT_TRUE(AnyProblemHas(problems, "transport.csv(" + std::to_string(last) + ")", "transport_rood"))
      << Joined(problems);
  EXPECT_FALSE(AnyProblemHas(problems, "transport.csv(" + std::to_string(refused) + ")", "テキストキー"))
      << Joined(problems);
}
