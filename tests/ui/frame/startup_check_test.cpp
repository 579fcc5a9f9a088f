// The program's start over damaged copies of its data, one damage each, as an unlucky or
// careless player leaves them: the start either runs with the data working (the start
// menu opens, the map has its land, a new game has its opening capital, the volumes and
// the window are usable) or is refused with a start-up report that names the file and,
// where there is one, the row. A refused start writes no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/model/base/string_utils.h"
#include "game/model/books/account_chart.h"
#include "game/model/books/ledger.h"
#include "game/model/files/config_names.h"
#include "game/model/files/csv_table.h"
#include "game/model/files/results_file.h"
#include "game/model/files/text_table.h"
#include "game/model/game_model.h"
#include "game/model/invasion/invasion.h"
#include "game/model/tables/building_type.h"
#include "game/model/tables/data_check.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/goods_type.h"
#include "game/model/tables/land_type.h"
#include "game/model/tables/pict_graph.h"
#include "game/model/tables/transport_type.h"
#include "game/ui/dialogs/tutorial_dlg.h"
#include "game/ui/frame/frame_loop.h"
#include "game/ui/frame/main_frame.h"
#include "game/ui/map/army_sprites.h"
#include "game/ui/map/map_pictures.h"
#include "game/ui/toolkit/control_manager.h"
#include "game/ui/toolkit/control_style.h"
#include "game/ui/toolkit/dialog_layout.h"
#include "game/ui/toolkit/list_view.h"
#include "game/ui/toolkit/music_choice.h"
#include "game/ui/toolkit/music_player.h"
#include "game/ui/toolkit/resource_manager.h"
#include "game/ui/toolkit/skin.h"
#include "tests/ui/frame_fixture.h"

using namespace ui_test;

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The shipped data in a folder of the test's own, pictures copied (a case damages
// them), the sounds linked.
class DataCopy {
 public:
  DataCopy() {
    const fs::path source = fs::path(ZV_TEST_SOURCE_DIR) / ".." / "data";
    static int count = 0;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    m_folder = fs::temp_directory_path() / ("zv_startup_test_" + std::to_string(stamp) + "_" + std::to_string(count++));
    fs::remove_all(m_folder);
    fs::create_directories(m_folder / "res");
    for (const char* sub : {"table", "maps"}) fs::copy(source / sub, m_folder / sub, fs::copy_options::recursive);
    fs::copy(source / "res" / "pic", m_folder / "res" / "pic", fs::copy_options::recursive);
    for (const char* sub : {"se", "bgm"}) LinkOrCopyFolder(source / "res" / sub, m_folder / "res" / sub);
    for (const auto& entry : fs::directory_iterator(source))
      if (entry.path().extension() == ".ini") fs::copy_file(entry.path(), m_folder / entry.path().filename());
  }
  ~DataCopy() {
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }
  std::string Folder() const { return m_folder.generic_string() + "/"; }
  fs::path Path(const std::string& relative) const { return m_folder / relative; }
  std::string Read(const std::string& relative) const { return ReadAll(Path(relative)); }
  void Write(const std::string& relative, const std::string& bytes) const { WriteAll(Path(relative), bytes); }
  // Replaces the first line that begins with the prefix (its line end kept); its 1-based
  // line number.
  int ChangeLine(const std::string& relative, const std::string& prefix, const std::string& replacement) const {
    std::string text = Read(relative);
    size_t start = text.compare(0, prefix.size(), prefix) == 0 ? 0 : text.find("\n" + prefix);
    EXPECT_NE(start, std::string::npos) << relative << ": " << prefix;
    if (start == std::string::npos) return -1;
    if (start != 0) ++start;
    const int line = int(std::count(text.begin(), text.begin() + long(start), '\n')) + 1;
    const size_t end = text.find_first_of("\r\n", start);
    text.replace(start, end - start, replacement);
    Write(relative, text);
    return line;
  }

 private:
  fs::path m_folder;
};

// The library's decoder as far as the start needs it: a file that cannot be read or is
// no whole PNG (cut before its closing chunk) does not load.
int LoadWholePngOnly(const char* path, int) {
  const std::string bytes = ReadAll(path);
  const std::string end("IEND\xAE\x42\x60\x82", 8);
  Record("LoadImageFile", {}, path);
  if (bytes.size() < end.size() || bytes.compare(bytes.size() - end.size(), end.size(), end) != 0) return -1;
  return Images().nextImage++;
}

struct Damage {
  const char* what;
  std::function<int(const DataCopy&)> apply;  // the damaged line, or 0
  const char* file;                           // named in the report; null: the start runs
  const char* detail = "";                    // also in the report
  const char* quiet = nullptr;                // a start that runs: no line of the log names it
};

// Puts bytes into the first line that begins with the prefix, at a byte of it; the line's
// 1-based number.
int InsertInLine(const DataCopy& d, const std::string& relative, const std::string& prefix, size_t at,
                 const std::string& bytes) {
  std::string text = d.Read(relative);
  size_t start = text.compare(0, prefix.size(), prefix) == 0 ? 0 : text.find("\n" + prefix);
  EXPECT_NE(start, std::string::npos) << relative << ": " << prefix;
  if (start == std::string::npos) return -1;
  if (start != 0) ++start;
  text.insert(start + at, bytes);
  d.Write(relative, text);
  return int(std::count(text.begin(), text.begin() + long(start), '\n')) + 1;
}

std::string CrOnly(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i] == '\n' ? '\r' : text[i];
  return out;
}

const Damage kDamages[] = {
    // The layout tables: one bad row, a missing column, cut short, missing, a 5 MB line.
    {"a layout size that is no number",
     [](const DataCopy& d) {
       return d.ChangeLine("table/dialogs.csv", "saveloaddlg,", "saveloaddlg,62,178,wide,412,x,2");
     },
     "table/dialogs.csv", "wide"},
    {"a layout child without its columns",
     [](const DataCopy& d) { return d.ChangeLine("table/dialogs.csv", "31010,", "31010,listview,12"); },
     "table/dialogs.csv"},
    {"the layouts cut short",
     [](const DataCopy& d) {
       const std::string text = d.Read("table/dialogs.csv");
       d.Write("table/dialogs.csv", text.substr(0, text.size() / 3));
       return 0;
     },
     "table/dialogs.csv"},
    {"no layout table",
     [](const DataCopy& d) {
       fs::remove(d.Path("table/dialogs.csv"));
       return 0;
     },
     "table/dialogs.csv"},
    // A control's id is written in digits alone: one with a blank or a sign is refused
    // as such, naming its row and column, not read as the name of a layout or a group
    // (which gave the controls after it to another, or refused it for something else).
    {"a control id of a layout after a blank",
     [](const DataCopy& d) { return d.ChangeLine("table/dialogs.csv", "3001,", " 3001,toggle_small,12,32,96,26,1,x"); },
     "table/dialogs.csv", "1列目 \" 3001\""},
    {"a control id of the screen with a plus sign",
     [](const DataCopy& d) { return d.ChangeLine("table/controlgroup.csv", "1101,", "+1101,guide,12,716,760,20,0,"); },
     "table/controlgroup.csv", "1列目 \"+1101\""},
    // A control above every layout no dialog shows, while a tutorial step could wait for it.
    {"a control above every layout",
     [](const DataCopy& d) {
       return d.ChangeLine("table/dialogs.csv", "buildtool,",
                           "26999,button,12,32,96,26,1,x\r\nbuildtool,8,160,120,304,x,2");
     },
     "table/dialogs.csv", "どのレイアウトにも属しません"},
    {"two layouts of one name",
     [](const DataCopy& d) { return d.ChangeLine("table/dialogs.csv", "infotool,", "buildtool,520,8,496,70,x,2"); },
     "table/dialogs.csv", "1 行目にもあります"},
    {"a line of 5 MB in the layouts",
     [](const DataCopy& d) {
       const std::string text = d.Read("table/dialogs.csv") + std::string(5 << 20, 'x') + "\r\n";
       d.Write("table/dialogs.csv", text);
       return int(std::count(text.begin(), text.end(), '\n'));
     },
     "table/dialogs.csv"},
    {"a style with an unknown type",
     [](const DataCopy& d) {
       return d.ChangeLine("table/controls.csv", "heading,",
                           "heading,99,null,20,7,2,text_gold,text_gold,text_gold,text_dim");
     },
     "table/controls.csv"},
    {"a skin colour out of range",
     [](const DataCopy& d) {
       const int name = d.ChangeLine("table/graphbox.csv", "frame\r", "frame");
       std::string text = d.Read("table/graphbox.csv");
       size_t at = 0;
       for (int i = 0; i < name; ++i) at = text.find('\n', at) + 1;  // the colour row
       text.replace(at, text.find_first_of("\r\n", at) - at, "999,0,0,0,0,0");
       d.Write("table/graphbox.csv", text);
       return name + 1;
     },
     "table/graphbox.csv"},
    // A slice's place no number holds: refused by the skins' reader, which the check of
    // the skin picture reads the table with (it took the place as the largest number, a
    // slice outside the picture named at the skin's name).
    {"a skin slice's place too large for any number",
     [](const DataCopy& d) {
       const int name = d.ChangeLine("table/graphbox.csv", "frame\r", "frame");
       std::string text = d.Read("table/graphbox.csv");
       size_t at = 0;
       for (int i = 0; i < name + 1; ++i) at = text.find('\n', at) + 1;  // the slices' x row
       text.replace(at, text.find_first_of("\r\n", at) - at, "0,9,17,0,9,17,0,9,99999999999");
       d.Write("table/graphbox.csv", text);
       return name + 2;
     },
     "table/graphbox.csv", "9列目 \"99999999999\""},
    {"no control groups",
     [](const DataCopy& d) {
       fs::remove(d.Path("table/controlgroup.csv"));
       return 0;
     },
     "table/controlgroup.csv"},
    // A zero byte would end the text there for every reader: the file is refused naming
    // the row and the cell (or the byte) where it stands, by the check and the readers alike.
    {"a zero byte inside a goods id",
     [](const DataCopy& d) { return InsertInLine(d, "table/goods.csv", "101,", 1, std::string("\0 ", 2)); },
     "table/goods.csv", "1列目に 0x00"},
    {"a zero byte inside a text of the text table",
     [](const DataCopy& d) { return InsertInLine(d, "text.ini", "land_plain=", 13, std::string("\0", 1)); }, "text.ini",
     "14 バイト目に 0x00"},
    // A table saved as UTF-16 is named so, not by the frame count its zero bytes spoil.
    {"the army sprites' table saved as UTF-16",
     [](const DataCopy& d) {
       std::string utf16 = "\xFF\xFE";
       for (char c : d.Read("table/invasion.csv")) utf16 += std::string{c, '\0'};
       d.Write("table/invasion.csv", utf16);
       return 1;
     },
     "table/invasion.csv", "UTF-16 (リトルエンディアン)"},
    // The armies find a sprite by its id: a second row of one would never be drawn.
    {"an army sprite's id twice",
     [](const DataCopy& d) {
       const std::string text = d.Read("table/invasion.csv");
       d.Write("table/invasion.csv", text + "50,8,8,0,0,0,0\n");
       return int(std::count(text.begin(), text.end(), '\n')) + 1;
     },
     "table/invasion.csv", "ID 50 が 2 行目と重複しています"},
    {"an empty files.ini",
     [](const DataCopy& d) {
       d.Write("files.ini", "");
       return 0;
     },
     "files.ini"},
    {"bad bytes in files.ini",
     [](const DataCopy& d) { return 0 * d.ChangeLine("files.ini", "land=table", "l\x82\xA0nd=table/land.csv"); },
     "files.ini", "land"},
    // A byte that is no Shift-JIS is shown escaped, so the name around it stays readable.
    {"a file name with bytes that are no Shift-JIS",
     [](const DataCopy& d) { return 0 * d.ChangeLine("files.ini", "land=table", "land=table/land.csv\x8A"); },
     "files.ini", "table/land.csv\\x8A "},
    // The tables the game's rules and books stand on.
    {"no account table",
     [](const DataCopy& d) {
       fs::remove(d.Path("table/accdata.csv"));
       return 0;
     },
     "table/accdata.csv"},
    {"an account table without its cash account",
     [](const DataCopy& d) { return 0 * d.ChangeLine("table/accdata.csv", "0,", ""); }, "table/accdata.csv"},
    // The row of account 19 cut short and joined to the one of account 21, which is lost:
    // both tables are named, the account table also where the account is missing.
    {"an account row cut short",
     [](const DataCopy& d) {
       std::string text = d.Read("table/accdata.csv");
       const size_t cut = text.find("\n19,5,6") + 7, next = text.find("\n21,") + 1;
       text.erase(cut, next - cut);
       d.Write("table/accdata.csv", text);
       return int(std::count(text.begin(), text.begin() + long(cut), '\n')) + 1;
     },
     "table/accdata.csv", "勘定テーブル table/accdata.csv にありません"},
    {"no transaction table",
     [](const DataCopy& d) {
       fs::remove(d.Path("table/transactiondata.csv"));
       return 0;
     },
     "table/transactiondata.csv"},
    // A number outside its column's range, named with its column.
    {"goods flags too large for any number",
     [](const DataCopy& d) {
       return d.ChangeLine("table/goods.csv", "101,",
                           "101,goods_wheat,-1,-1,99999999999,20,3,0.5,0,0,150,0,0,0,0,6,0,7,0,8,0,8,0,9,0");
     },
     "table/goods.csv", "5列目 \"99999999999\""},
    {"a building colour too large",
     [](const DataCopy& d) {
       return d.ChangeLine("table/buildings.csv", "301,", "301,building_town,0,0,0,0,99999999999,220,120,127");
     },
     "table/buildings.csv", "7列目 \"99999999999\""},
    {"the hero's strength too large",
     [](const DataCopy& d) {
       return d.ChangeLine("table/invasiondata.csv", "100,", "99999999999,14,8,40,14,10,60,6,6,40,14,10");
     },
     "table/invasiondata.csv", "1列目 \"99999999999\""},
    {"a land row cut short", [](const DataCopy& d) { return d.ChangeLine("table/land.csv", "3,192,0", "3"); },
     "table/land.csv"},
    // Every table writes its ids, and the cells that name them, in digits alone: one
    // written with a blank or a sign is refused alike in every table, naming its row and
    // column, by the reader and the check together.
    {"a building id after a blank",
     [](const DataCopy& d) {
       return d.ChangeLine("table/buildings.csv", "301,", " 301,building_town,0,0,0,0,240,220,120,127");
     },
     "table/buildings.csv", "1列目 \" 301\""},
    {"a building id with a plus sign",
     [](const DataCopy& d) {
       return d.ChangeLine("table/buildings.csv", "301,", "+301,building_town,0,0,0,0,240,220,120,127");
     },
     "table/buildings.csv", "1列目 \"+301\""},
    {"a building's land classes with a plus sign",
     [](const DataCopy& d) {
       return d.ChangeLine("table/buildings.csv", "302,", "302,building_capital,64,0,0,0,255,200,60,+127");
     },
     "table/buildings.csv", "10列目 \"+127\""},
    {"a goods id after a blank",
     [](const DataCopy& d) {
       return d.ChangeLine("table/goods.csv", "101,",
                           " 101,goods_wheat,-1,-1,16,20,3,0.5,0,0,150,0,0,0,0,6,0,7,0,8,0,8,0,9,0");
     },
     "table/goods.csv", "1列目 \" 101\""},
    {"a goods id with a plus sign",
     [](const DataCopy& d) {
       return d.ChangeLine("table/goods.csv", "101,",
                           "+101,goods_wheat,-1,-1,16,20,3,0.5,0,0,150,0,0,0,0,6,0,7,0,8,0,8,0,9,0");
     },
     "table/goods.csv", "1列目 \"+101\""},
    {"a goods input with a plus sign",
     [](const DataCopy& d) {
       return d.ChangeLine("table/goods.csv", "402,",
                           "402,goods_bread,+101,-1,16,20,2,0.4,0,0,140,0,0,0,0,14,0,16,0,18,0,19,0,21,0");
     },
     "table/goods.csv", "3列目 \"+101\""},
    {"a goods input with a blank after it",
     [](const DataCopy& d) {
       return d.ChangeLine("table/goods.csv", "405,",
                           "405,goods_steel,214,213 ,0,10,5,0.7,0,0,120,0,0,0,0,36,0,40,0,45,0,49,0,54,0");
     },
     "table/goods.csv", "4列目 \"213 \""},
    {"a facility id with a plus sign",
     [](const DataCopy& d) {
       return d.ChangeLine("table/facility.csv", "401,", "+401,facility_farm,401,8,0,200,500,10,0,3,101,102,103");
     },
     "table/facility.csv", "1列目 \"+401\""},
    {"a facility's building after a blank",
     [](const DataCopy& d) {
       return d.ChangeLine("table/facility.csv", "401,", "401,facility_farm, 401,8,0,200,500,10,0,3,101,102,103");
     },
     "table/facility.csv", "3列目 \" 401\""},
    {"a facility's goods with a plus sign",
     [](const DataCopy& d) {
       return d.ChangeLine("table/facility.csv", "401,", "401,facility_farm,401,8,0,200,500,10,0,3,101,+102,103");
     },
     "table/facility.csv", "12列目 \"+102\""},
    {"a land id with a plus sign",
     [](const DataCopy& d) {
       return d.ChangeLine("table/land.csv", "land_plain,", "land_plain,+101,150,200,90,7,3.0,6.0,50");
     },
     "table/land.csv", "2列目 \"+101\""},
    {"a transport's land classes after a blank",
     [](const DataCopy& d) {
       return d.ChangeLine("table/transport.csv", "canal,", "canal,203,60,140,230, 2,5.0,1.0,20,0,0,0,15,0,10,0");
     },
     "table/transport.csv", "6列目 \" 2\""},
    {"an account id after a blank",
     [](const DataCopy& d) { return d.ChangeLine("table/accdata.csv", "5,", " 5,2,200,account_payables"); },
     "table/accdata.csv", "1列目 \" 5\""},
    {"an army sprite id with a plus sign",
     [](const DataCopy& d) { return d.ChangeLine("table/invasion.csv", "50,", "+50,32,32,0,64,32,64"); },
     "table/invasion.csv", "1列目 \"+50\""},
    {"an absurd tile width",
     [](const DataCopy& d) { return 0 * d.ChangeLine("consts.ini", "tilewidth=", "tilewidth=100000"); }, "consts.ini",
     "tilewidth"},
    {"an empty text table",
     [](const DataCopy& d) {
       d.Write("text.ini", "");
       return 0;
     },
     "text.ini"},
    // The army sprites' frame interval, which their reader takes as whole milliseconds.
    {"a frame interval with a decimal point",
     [](const DataCopy& d) { return d.ChangeLine("table/invasion.csv", "2,250", "2,250.0"); }, "table/invasion.csv",
     "\"250.0\""},
    {"a frame interval with its unit",
     [](const DataCopy& d) { return d.ChangeLine("table/invasion.csv", "2,250", "2,250ms"); }, "table/invasion.csv",
     "\"250ms\""},
    {"a frame interval that is a word",
     [](const DataCopy& d) { return d.ChangeLine("table/invasion.csv", "2,250", "2,abc"); }, "table/invasion.csv",
     "\"abc\""},
    {"no frame interval", [](const DataCopy& d) { return d.ChangeLine("table/invasion.csv", "2,250", "2,"); },
     "table/invasion.csv", "コマの間隔"},
    // UTF-8's byte order mark before a file with text that is no ASCII: UTF-8 text the game
    // would show garbled. The mark is named with the file.
    {"a byte order mark before the text table",
     [](const DataCopy& d) { return d.ChangeLine("text.ini", "[translation]", "\xEF\xBB\xBF[translation]"); },
     "text.ini", "UTF-8 の BOM"},
    {"a byte order mark before the layouts",
     [](const DataCopy& d) {
       return d.ChangeLine("table/dialogs.csv", "buildtool,",
                           "\xEF\xBB\xBF"
                           "buildtool,");
     },
     "table/dialogs.csv", "UTF-8 の BOM"},
    {"a byte order mark before constants with a note in Japanese",
     [](const DataCopy& d) { return d.ChangeLine("consts.ini", "[data]", "\xEF\xBB\xBF; 定数\r\n[data]"); },
     "consts.ini", "UTF-8 の BOM"},
    {"a byte order mark before settings with a note in Japanese",
     [](const DataCopy& d) { return d.ChangeLine("files.ini", "[data]", "\xEF\xBB\xBF; 表と絵\r\n[data]"); },
     "files.ini", "UTF-8 の BOM"},
    // The pictures the game cannot show itself without.
    {"the pictogram sheet cut short",
     [](const DataCopy& d) {
       d.Write("res/pic/pictgraph.png", d.Read("res/pic/pictgraph.png").substr(0, 200));
       return 0;
     },
     "res/pic/pictgraph.png"},
    {"no building sheet",
     [](const DataCopy& d) {
       fs::remove(d.Path("res/pic/buildings.png"));
       return 0;
     },
     "buildings.png"},
    {"no transport sheet in files.ini",
     [](const DataCopy& d) { return 0 * d.ChangeLine("files.ini", "transport=res", ""); }, "files.ini", "transport"},
    {"the land picture cut short",
     [](const DataCopy& d) {
       d.Write("res/pic/land.png", d.Read("res/pic/land.png").substr(0, 200));
       return 0;
     },
     "res/pic/land.png"},
    {"no land picture",
     [](const DataCopy& d) {
       fs::remove(d.Path("res/pic/land.png"));
       return 0;
     },
     "land.png"},
    {"the title picture cut short",
     [](const DataCopy& d) {
       d.Write("res/pic/title.png", d.Read("res/pic/title.png").substr(0, 100));
       return 0;
     },
     "res/pic/title.png"},
    {"a title picture smaller than the screen",
     [](const DataCopy& d) {
       // A whole PNG of 37 x 23 pixels: its header, then its closing chunk.
       std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x25\0\0\0\x17\x08\x02\0\0\0\0\0\0\0", 33);
       d.Write("res/pic/title.png", png + std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12));
       return 0;
     },
     "res/pic/title.png", "37 x 23"},
    {"the skin picture cut short",
     [](const DataCopy& d) {
       d.Write("res/pic/skin.png", d.Read("res/pic/skin.png").substr(0, 100));
       return 0;
     },
     "res/pic/skin.png"},
    // What the game runs with.
    {"line ends of CR alone everywhere",
     [](const DataCopy& d) {
       for (const auto& entry : fs::recursive_directory_iterator(d.Folder())) {
         const std::string extension = entry.path().extension().string();
         if (!entry.is_symlink() && (extension == ".csv" || extension == ".ini"))
           WriteAll(entry.path(), CrOnly(ReadAll(entry.path())));
       }
       return 0;
     },
     nullptr},
    {"a colony picture missing",
     [](const DataCopy& d) {
       fs::remove(d.Path("res/pic/town_held.png"));
       return 0;
     },
     nullptr},
    {"a window far beyond the screen",
     [](const DataCopy& d) { return d.ChangeLine("config.ini", "width=", "width=30000"); }, nullptr},
    {"an emptied config.ini",
     [](const DataCopy& d) {
       d.Write("config.ini", "");
       return 0;
     },
     nullptr},
    {"config.ini without its section line",
     [](const DataCopy& d) { return d.ChangeLine("config.ini", "[config]", ""); }, nullptr},
    {"config.ini with line ends of CR alone",
     [](const DataCopy& d) {
       d.Write("config.ini", CrOnly(d.Read("config.ini")));
       return 0;
     },
     nullptr},
    // A row of commas only, as a spreadsheet saves an empty row, is empty in the music
    // list as in every table: neither the list nor the check says a word of it.
    {"a row of commas only in the music list",
     [](const DataCopy& d) { return d.ChangeLine("table/bgm.csv", "2,", ",,\r\n2,res/bgm/battle.ogg"); }, nullptr, "",
     "bgm.csv"},
    {"a player name of 1 MB",
     [](const DataCopy& d) {
       return d.ChangeLine("config.ini", "playername=", "playername=" + std::string(1 << 20, 'n'));
     },
     nullptr},
};

class StartupCheckTest : public testing::TestWithParam<Damage> {
 protected:
  void SetUp() override {
    BindFakeImages();
    BindFakeMouse();
    g_UILibrary.LoadImageFile = LoadWholePngOnly;
    previousFolder_ = GetProgramFolderOverride();
    SetProgramFolderOverride(data_.Folder());
  }
  void TearDown() override {
    frame_.reset();
    SetProgramFolderOverride(previousFolder_);
  }

  DataCopy data_;
  std::string previousFolder_;
  std::unique_ptr<CMainFrame> frame_;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line.substr(0, 300) + "\n";
  return text;
}

TEST_P(StartupCheckTest, StartsWithTheDataWorkingOrIsRefusedNamingTheFile) {
  const Damage& damage = GetParam();
  const int line = damage.apply(data_);
  const std::string config = data_.Read("config.ini");
  frame_ = std::make_unique<CMainFrame>();
  frame_->PreInit(nullptr, nullptr, "", 0);
  const int result = frame_->Init();

  if (damage.file) {
    ASSERT_EQ(result, -1) << "the start went on";
    frame_->ReportInitError();
    const std::vector<Call> boxes = CallsNamed("ShowMessageBox");
    ASSERT_EQ(boxes.size(), 1u);
    // OK alone, owned by the game's window, so that the box stays in front of it.
    EXPECT_EQ(boxes[0].args, (std::vector<int>{0, 1}));
    const std::string& report = boxes[0].text;
    EXPECT_EQ(EscapeNonSjisBytes(report), report) << "a byte that is no Shift-JIS in the report";
    // Relative to the program's folder, with the row where one is damaged.
    std::string where = damage.file;
    if (line > 0) where += "(" + std::to_string(line) + ")";
    EXPECT_NE(report.find(where), std::string::npos) << report.substr(0, 2000);
    EXPECT_NE(report.find(damage.detail), std::string::npos) << report.substr(0, 2000);
    EXPECT_EQ(report.find(data_.Folder()), std::string::npos) << report.substr(0, 2000);
    EXPECT_LT(report.size(), 2000u);
    // The report's caption is the game's; every problem is in the log too, once (a file's
    // refusal was told by its reader and again by the check, the text table's by a second
    // reading too).
    EXPECT_EQ(report.substr(report.rfind('|') + 1), CMainFrame::kTitle);
    for (const std::string& problem : frame_->GetStartupProblems())
      EXPECT_EQ(std::count(Fake().messages.begin(), Fake().messages.end(), EscapeNonSjisBytes(problem)), 1) << problem;
    EXPECT_EQ(data_.Read("config.ini"), config);
    return;
  }

  ASSERT_EQ(result, 0) << Joined(frame_->GetStartupProblems());
  if (damage.quiet) {
    for (const std::string& message : Fake().messages)
      EXPECT_EQ(message.find(damage.quiet), std::string::npos) << message;
  }
  // No dead end: the start menu opens from the title; the map has its land.
  ASSERT_EQ(frame_->GetWindows().OpenStartMenu(), 0);
  ASSERT_NE(frame_->FindDialog(7100), nullptr);
  EXPECT_TRUE(frame_->FindDialog(7100)->IsVisible());
  EXPECT_GT(frame_->FindDialog(7100)->GetWidth(), 0);
  EXPECT_NE(MapPictures[kPicLand], -1);
  // A usable window that fits the desktop, audible volumes, names the boxes take.
  const std::vector<int> mode = CallsNamed("SetScreenMode")[0].args;
  EXPECT_GE(mode[0], kMinWindowWidth);
  EXPECT_LE(mode[0], Fake().desktopWidth);
  EXPECT_LE(mode[1], Fake().desktopHeight);
  EXPECT_GT(frame_->GetSeVolume(), 0);
  EXPECT_GT(frame_->GetMusicPlayer().GetVolume(), 0);
  // The new-game dialog opens at once with the names it can take.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(frame_->GetWindows().OpenNewMap(frame_->GetSession().GetSettings(), frame_->GetSession().GetResults()), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  const CUI_Control* player = frame_->FindDialog(30000)->GetChildByID(30031);
  ASSERT_NE(player, nullptr);
  EXPECT_LE(player->GetText().size(), size_t(kMaxNameBytes));
  // A game starts with its opening capital.
  ASSERT_EQ(frame_->GetSession().NewGame((data_.Folder() + "maps/map01.zvm").c_str(), "f", "p"), 0);
  EXPECT_EQ(frame_->GetModel().GetCash(), CZVGameModel::kOpeningCapital);
  // What is written back is usable: the settings never keep the damage.
  frame_->Exit();
  CZVSettings again;
  again.Load();
  EXPECT_LE(again.GetScreenWidth(), kMaxWindowExtent);
  EXPECT_GT(again.GetSeVolume(), 0);
  EXPECT_EQ(data_.Read("config.ini").find("30000"), std::string::npos);
  EXPECT_LT(data_.Read("config.ini").size(), 1000u);
}

INSTANTIATE_TEST_SUITE_P(Damages, StartupCheckTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) {
                           return "case" + std::to_string(info.index);
                         });

// Only the tutorial needs its table: without it the game starts, the log says why, the
// tutorial's row in the new-game list says it cannot start and, chosen, why (the first
// fault, its path as the player finds the file), and the other maps play.
TEST(StartupRun, WithoutTheTutorialTableOnlyTheTutorialCannotStart) {
  const struct {
    const char* what;
    void (*damage)(const DataCopy& d);
    std::vector<std::string> reason;  // in the new-game dialog's description
  } cases[] = {
      {"no file",
       [](const DataCopy& d) { fs::remove(d.Path("table/tutorialdata.csv")); },
       {"tutorialdata: ", "読み込めません"}},
      {"an empty file",
       [](const DataCopy& d) { d.Write("table/tutorialdata.csv", ""); },
       {"table/tutorialdata.csv: ", "空です"}},
      {"no entry in files.ini",
       [](const DataCopy& d) { d.ChangeLine("files.ini", "tutorialdata=", ""); },
       {"tutorialdata: ", "読み込めません"}},
      {"the map's number alone",
       [](const DataCopy& d) { d.Write("table/tutorialdata.csv", "1\r\n"); },
       {"table/tutorialdata.csv: ", "手順の行がありません"}},
      {"a step far off the screen",
       [](const DataCopy& d) {
         d.ChangeLine("table/tutorialdata.csv", "8,530,", "99999999999,530,32,24,0,0,0,26001,0,0,0,off");
       },
       {"table/tutorialdata.csv(2): ", "1列目"}},
      // Steps in Japanese after UTF-8's byte order mark: UTF-8 text the tutorial would show
      // garbled, refused as a whole.
      {"a byte order mark before the steps",
       [](const DataCopy& d) { d.Write("table/tutorialdata.csv", "\xEF\xBB\xBF" + d.Read("table/tutorialdata.csv")); },
       {"table/tutorialdata.csv(1): ", "BOM"}},
      {"a step waiting for a control no window has",
       [](const DataCopy& d) {
         d.ChangeLine("table/tutorialdata.csv", "8,530,", "8,530,32,24,0,0,0,26999,0,0,0,stuck");
       },
       {"table/tutorialdata.csv(2): ", "8列目"}},
      {"a step's text of 1024 bytes",
       [](const DataCopy& d) {
         d.ChangeLine("table/tutorialdata.csv", "8,530,", "8,530,32,24,0,0,0,26001,0,0,0," + std::string(1024, 'x'));
       },
       {"table/tutorialdata.csv(2): ", "12列目", "1024バイト"}},
      // A zero byte would cut the step's text there, the rest never shown.
      {"a zero byte inside a step's text",
       [](const DataCopy& d) {
         d.ChangeLine("table/tutorialdata.csv", "8,530,", std::string("8,530,32,24,0,0,0,26001,0,0,0,abc\0def", 37));
       },
       {"table/tutorialdata.csv(2): ", "12列目に 0x00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataCopy data;
    c.damage(data);
    BindFakeImages();
    BindFakeMouse();
    g_UILibrary.LoadImageFile = LoadWholePngOnly;
    const std::string previous = GetProgramFolderOverride();
    SetProgramFolderOverride(data.Folder());
    {
      CMainFrame frame;
      frame.PreInit(nullptr, nullptr, "", 0);
      ASSERT_EQ(frame.Init(), 0) << Joined(frame.GetStartupProblems());
      bool told = false;
      for (const std::string& message : Fake().messages)
        told = told || (message.find("tutorialdata") != std::string::npos &&
                        message.find("チュートリアルは始められません") != std::string::npos);
      EXPECT_TRUE(told);
      ASSERT_EQ(frame.GetWindows().OpenNewMap(frame.GetSession().GetSettings(), frame.GetSession().GetResults()), 0);
      CUI_DialogBox* newMap = frame.FindDialog(30000);
      auto* list = dynamic_cast<CUI_ListView*>(newMap->GetChildByID(30010));
      ASSERT_NE(list, nullptr);
      int marked = 0;
      for (int i = 0; i < list->GetRowCount(); ++i) {
        const CUI_ListRow& row = list->GetRowAt(i);
        if (row.cells.size() < 2 || row.cells[1].GetFullText() != GetText("tutorial_unavailable")) continue;
        ++marked;
        EXPECT_EQ(row.cells[0].GetFullText().rfind(GetText("tutorial"), 0), 0u) << row.cells[0].GetFullText();
        newMap->OnListSelect(list, row.key, false);
        const std::string description = newMap->GetChildByID(30021)->GetText();
        const std::string note = GetText("tutorial_unavailable_note");
        EXPECT_EQ(description.substr(0, note.size()), note);
        for (const std::string& text : c.reason)
          EXPECT_NE(description.find(text, note.size()), std::string::npos) << text << " in " << description;
        EXPECT_EQ(description.find(data.Folder()), std::string::npos) << description;
      }
      EXPECT_EQ(marked, 1);
      ASSERT_EQ(frame.GetSession().NewGame((data.Folder() + "maps/map01.zvm").c_str(), "f", "p"), 0);
    }
    SetProgramFolderOverride(previous);
  }
}

// The tutorial's table as a spreadsheet saves it: a first line of commas, every row padded
// to the widest (the map's number among them). The check of the data set and the tutorial
// take it alike: the game starts without a word about it, and the tutorial has the
// shipped map and steps.
TEST(StartupRun, ATutorialTableSavedByASpreadsheetIsTaken) {
  DataCopy data;
  int mapNumber = -1;
  std::vector<CZVTutorialStep> steps;
  {
    CZVCsvTable shipped;
    ASSERT_EQ(shipped.Load(data.Path("table/tutorialdata.csv").string()), 0);
    ASSERT_EQ(ReadTutorialTable(shipped, &mapNumber, &steps), 0);
  }
  std::string padded = ",,,,,,,,,,,\r\n";
  const std::string text = data.Read("table/tutorialdata.csv");
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = text.substr(at, end - at);
    padded +=
        line + std::string(size_t(std::max(0L, 11 - long(std::count(line.begin(), line.end(), ',')))), ',') + "\r\n";
    at = end + 2;
  }
  ASSERT_NE(padded.find("\r\n1,,,,,,,,,,,\r\n"), std::string::npos);
  data.Write("table/tutorialdata.csv", padded);
  std::vector<std::string> problems;
  EXPECT_EQ(CheckDataSet(data.Folder(), problems), 0) << Joined(problems);
  BindFakeImages();
  BindFakeMouse();
  g_UILibrary.LoadImageFile = LoadWholePngOnly;
  const std::string previous = GetProgramFolderOverride();
  SetProgramFolderOverride(data.Folder());
  {
    CMainFrame frame;
    frame.PreInit(nullptr, nullptr, "", 0);
    ASSERT_EQ(frame.Init(), 0) << Joined(frame.GetStartupProblems());
    for (const std::string& message : Fake().messages)
      EXPECT_EQ(message.find("tutorialdata"), std::string::npos) << message;
    int readMap = -1;
    std::vector<CZVTutorialStep> readSteps;
    EXPECT_EQ(ReadTutorialTable(*FindDataTable("tutorialdata"), &readMap, &readSteps), 0);
    EXPECT_EQ(readMap, mapNumber);
    EXPECT_EQ(frame.GetWindows().GetTutorialMapNumber(), mapNumber);
    ASSERT_EQ(readSteps.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(readSteps[i].text, steps[i].text) << i;
      EXPECT_EQ(readSteps[i].control, steps[i].control) << i;
    }
  }
  SetProgramFolderOverride(previous);
}

// The table with an empty line in the middle, before the first line from there on that
// opens a record of a block table or a group (a first cell that is no number, or an
// empty line already there; the very middle when none does), and one more line end after
// its last line, in the file's own line ends.
std::string WithEmptyLinesAdded(const std::string& text) {
  const std::string end = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  std::vector<size_t> starts;
  for (size_t at = 0; at < text.size();) {
    starts.push_back(at);
    const size_t next = text.find('\n', at);
    if (next == std::string::npos) break;
    at = next + 1;
  }
  size_t middle = starts.empty() ? 0 : starts[starts.size() / 2];
  for (size_t i = starts.size() / 2; i < starts.size(); ++i) {
    const std::string first = text.substr(starts[i], text.find_first_of(",\r\n", starts[i]) - starts[i]);
    if (IsNumberString(first.c_str()) == -1) {
      middle = starts[i];
      break;
    }
  }
  std::string changed = text.substr(0, middle) + end + text.substr(middle);
  if (!changed.empty() && changed.back() != '\n') changed += end;
  return changed + end;
}

// Every table with an empty line in the middle and an empty last line, as an editor
// leaves them: the game starts without a word about its tables, every map of the list
// can start, the tutorial included with all its steps, and a game plays.
TEST(StartupRun, EmptyLinesInEveryTableLeaveTheGameWhole) {
  DataCopy data;
  const CZVCsvTable* tutorial = nullptr;
  int mapNumber = -1;
  std::vector<CZVTutorialStep> steps;
  {
    CZVCsvTable shipped;
    ASSERT_EQ(shipped.Load(data.Path("table/tutorialdata.csv").string()), 0);
    ASSERT_EQ(ReadTutorialTable(shipped, &mapNumber, &steps), 0);
    ASSERT_FALSE(steps.empty());
  }
  int changed = 0;
  for (const auto& entry : fs::directory_iterator(data.Path("table"))) {
    if (entry.path().extension() != ".csv") continue;
    WriteAll(entry.path(), WithEmptyLinesAdded(ReadAll(entry.path())));
    ++changed;
  }
  EXPECT_EQ(changed, 16);
  BindFakeImages();
  BindFakeMouse();
  g_UILibrary.LoadImageFile = LoadWholePngOnly;
  const std::string previous = GetProgramFolderOverride();
  SetProgramFolderOverride(data.Folder());
  {
    CMainFrame frame;
    frame.PreInit(nullptr, nullptr, "", 0);
    ASSERT_EQ(frame.Init(), 0) << Joined(frame.GetStartupProblems());
    for (const std::string& message : Fake().messages) EXPECT_EQ(message.find(".csv"), std::string::npos) << message;
    tutorial = FindDataTable("tutorialdata");
    ASSERT_NE(tutorial, nullptr);
    int readMap = -1;
    std::vector<CZVTutorialStep> readSteps;
    EXPECT_EQ(ReadTutorialTable(*tutorial, &readMap, &readSteps), 0);
    EXPECT_EQ(readMap, mapNumber);
    ASSERT_EQ(readSteps.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(readSteps[i].text, steps[i].text) << i;
    ASSERT_EQ(frame.GetWindows().OpenNewMap(frame.GetSession().GetSettings(), frame.GetSession().GetResults()), 0);
    const auto* list = dynamic_cast<const CUI_ListView*>(frame.FindDialog(30000)->GetChildByID(30010));
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->GetRowCount(), 1);
    for (int i = 0; i < list->GetRowCount(); ++i) {
      const CUI_ListRow& row = list->GetRowAt(i);
      EXPECT_FALSE(row.cells.size() >= 2 && row.cells[1].GetFullText() == GetText("tutorial_unavailable"))
          << row.cells[0].GetFullText();
    }
    ASSERT_EQ(frame.GetSession().NewGame((data.Folder() + "maps/map01.zvm").c_str(), "f", "p"), 0);
    EXPECT_EQ(frame.GetModel().GetCash(), CZVGameModel::kOpeningCapital);
  }
  SetProgramFolderOverride(previous);
}

// A library that does not start leaves no window to own the box: the report stands alone,
// and the run ends with -1 without the library's end.
TEST(StartupRun, ALibraryThatDoesNotStartIsReportedInABoxOfItsOwn) {
  DataCopy data;
  BindFakeImages();
  BindFakeMouse();
  const std::string previous = GetProgramFolderOverride();
  SetProgramFolderOverride(data.Folder());
  static int shutdowns;
  shutdowns = 0;
  CZVProgramCalls calls = {};
  calls.EngineStartup = [] { return -1; };
  calls.EngineShutdown = [] { return ++shutdowns, 0; };
  {
    CMainFrame frame;
    EXPECT_EQ(RunProgram(frame, calls, nullptr, nullptr, "", 0), -1);
  }
  SetProgramFolderOverride(previous);
  const std::vector<Call> boxes = CallsNamed("ShowMessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].args, (std::vector<int>{0, 0}));
  EXPECT_EQ(boxes[0].text, GetText("error_libinit") + "|" + GetText("msgbox_title"));
  EXPECT_EQ(shutdowns, 0);
}

// The whole run over a broken layout table: one report, the library ended, exit code 0,
// and nothing of the loop or of the exit (which writes the settings) runs.
TEST(StartupRun, BrokenDataEndsTheRunAfterTheReport) {
  DataCopy data;
  const int line = data.ChangeLine("table/dialogs.csv", "saveloaddlg,", "saveloaddlg,62,178,wide,412,x,2");
  const std::string config = data.Read("config.ini");
  BindFakeImages();
  BindFakeMouse();
  const std::string previous = GetProgramFolderOverride();
  SetProgramFolderOverride(data.Folder());
  static int shutdowns, pumps;
  shutdowns = pumps = 0;
  CZVProgramCalls calls = {};
  calls.EngineStartup = [] { return 0; };
  calls.EngineShutdown = [] { return ++shutdowns, 0; };
  calls.ServiceWindowMessages = [] { return ++pumps, -1; };
  calls.SetCloseButtonCloses = [](int) { return 0; };
  calls.TakeWindowCloseRequest = [](int) { return 0; };
  {
    CMainFrame frame;
    EXPECT_EQ(RunProgram(frame, calls, nullptr, nullptr, "", 0), 0);
  }
  SetProgramFolderOverride(previous);
  const std::vector<Call> boxes = CallsNamed("ShowMessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("table/dialogs.csv(" + std::to_string(line) + ")"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(shutdowns, 1);
  EXPECT_EQ(pumps, 0);
  EXPECT_EQ(data.Read("config.ini"), config);
}

// A picture the first screen does not need is loaded after the first frame; broken, it
// ends the run as broken data found before: one report naming the file, the library
// ended, exit code 0, no settings written, and no frame after the one that found it.
TEST(StartupRun, APictureBrokenAfterTheFirstFrameEndsTheRunAfterTheReport) {
  DataCopy data;
  data.Write("res/pic/land.png", data.Read("res/pic/land.png").substr(0, 200));
  const std::string config = data.Read("config.ini");
  BindFakeImages();
  BindFakeMouse();
  g_UILibrary.LoadImageFile = LoadWholePngOnly;
  const std::string previous = GetProgramFolderOverride();
  SetProgramFolderOverride(data.Folder());
  static int shutdowns, pumps;
  shutdowns = pumps = 0;
  CZVProgramCalls calls = {};
  calls.EngineStartup = [] { return 0; };
  calls.EngineShutdown = [] { return ++shutdowns, 0; };
  calls.ServiceWindowMessages = [] { return ++pumps > 50 ? -1 : 0; };
  calls.SetCloseButtonCloses = [](int) { return 0; };
  calls.TakeWindowCloseRequest = [](int) { return 0; };
  {
    CMainFrame frame;
    EXPECT_EQ(RunProgram(frame, calls, nullptr, nullptr, "", 0), 0);
  }
  SetProgramFolderOverride(previous);
  const std::vector<Call> boxes = CallsNamed("ShowMessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("res/pic/land.png"), std::string::npos) << boxes[0].text;
  EXPECT_GE(CallsNamed("PresentScreen").size(), 1u);
  EXPECT_LT(pumps, 10);
  EXPECT_EQ(CallsNamed("DestroyNativeEditBox").size(), CallsNamed("CreateNativeEditBox").size());
  EXPECT_EQ(shutdowns, 1);
  EXPECT_EQ(data.Read("config.ini"), config);
}

// What the game reads of each table, written out field by field without the rows the
// records came from (which an added line moves).
class Reading {
 public:
  template <class T>
  Reading& operator<<(const T& value) {
    m_text << value << ',';
    return *this;
  }
  Reading& operator<<(double value) {
    m_text << std::setprecision(17) << value << ',';
    return *this;
  }
  template <class T>
  Reading& Values(const T* values, size_t count) {
    for (size_t i = 0; i < count; ++i) *this << values[i];
    return *this;
  }
  Reading& End() {
    m_text << '\n';
    return *this;
  }
  std::string Text() const { return m_text.str(); }

 private:
  std::ostringstream m_text;
};

// The first cells of a shipped table: the names under which the skins and styles are
// looked up.
std::vector<std::string> FirstCells(const char* table) {
  CZVCsvTable shipped;
  EXPECT_EQ(shipped.Load(std::string(ZV_TEST_SOURCE_DIR) + "/../data/table/" + table), 0) << table;
  std::vector<std::string> names;
  for (int row = 0; row < shipped.GetRowCount(); ++row)
    if (!shipped.IsCellEmpty(0, row)) names.push_back(shipped.GetCell(0, row));
  return names;
}

void ReadSkin(Reading& out, const CUI_Skin* skin) {
  if (!skin) {
    out << "none";
    return;
  }
  out.Values(skin->x, CUI_Skin::kSliceCount).Values(skin->y, CUI_Skin::kSliceCount);
  out.Values(skin->w, CUI_Skin::kSliceCount).Values(skin->h, CUI_Skin::kSliceCount);
  out << skin->textRed << skin->textGreen << skin->textBlue << skin->edgeRed << skin->edgeGreen << skin->edgeBlue;
}

struct TableReading {
  const char* table;  // the file in table/
  std::string (*read)(CMainFrame& frame);
};

const TableReading kTableReadings[] = {
    {"land.csv",
     [](CMainFrame&) {
       Reading out;
       for (int i = 0; i < CZVLandType::GetRegistry().GetCount(); ++i) {
         const CZVLandType& l = *CZVLandType::GetAt(i);
         out << l.name << l.id << l.red << l.green << l.blue << l.classMask << l.armyCost << l.goodsCost << l.landPrice;
         for (const auto& p : l.patterns) out << p.number << p.x << p.y;
         out.End();
       }
       return out.Text();
     }},
    {"transport.csv",
     [](CMainFrame&) {
       Reading out;
       const auto& kinds = CZVTransportType::GetRegistry();
       for (int i = 0; i < kinds.GetCount(); ++i) {
         const CZVTransportType& t = *kinds.GetAt(i);
         out << t.id << t.red << t.green << t.blue << t.classMask << t.armyCost << t.goodsCost;
         out.Values(t.terrainCosts, CZVTransportType::kCostColumnCount);
         for (const auto& p : t.pictures) out << p.connectBits << p.variant << p.x << p.y << p.name;
         out.End();
       }
       return out.Text();
     }},
    {"buildings.csv",
     [](CMainFrame&) {
       Reading out;
       const auto& buildings = CZVBuildingType::GetRegistry();
       for (int i = 0; i < buildings.GetCount(); ++i) {
         const CZVBuildingType& b = *buildings.GetAt(i);
         out << b.id << b.name << b.x << b.y << b.red << b.green << b.blue << b.classMask;
         out.End();
       }
       return out.Text();
     }},
    {"pictgraph.csv",
     [](CMainFrame&) {
       Reading out;
       const auto& marks = CZVPictGraph::GetRegistry();
       for (int i = 0; i < marks.GetCount(); ++i)
         out << marks.GetAt(i)->label << marks.GetAt(i)->x << marks.GetAt(i)->y;
       return out.Text();
     }},
    {"goods.csv",
     [](CMainFrame&) {
       Reading out;
       const auto& goods = CZVGoodsType::GetRegistry();
       for (int i = 0; i < goods.GetCount(); ++i) {
         const CZVGoodsType& g = *goods.GetAt(i);
         out << g.id << g.name << g.inputA << g.inputB << g.flags << g.baseOutput << g.unitCost << g.transportFactor
             << g.marketPercent << g.attack << g.defence << g.levelThreshold;
         out.Values(g.priceTable, CZVGoodsType::kPriceColumns).End();
       }
       return out.Text();
     }},
    {"facility.csv",
     [](CMainFrame&) {
       Reading out;
       const auto& types = CZVFacilityType::GetRegistry();
       for (int i = 0; i < types.GetCount(); ++i) {
         const CZVFacilityType& f = *types.GetAt(i);
         out << f.id << f.name << f.buildingId << f.flags << f.capacity << f.price << f.upkeep;
         out.Values(f.goods.data(), f.goods.size()).End();
       }
       return out.Text();
     }},
    {"invasion.csv",
     [](CMainFrame&) {
       Reading out;
       const CZVArmySpriteTable& sprites = GetArmySpriteTable();
       out << sprites.frameCount << sprites.frameInterval;
       for (const auto& s : sprites.sprites) {
         out.End() << s->id << s->width << s->height;
         out.Values(s->frameX.data(), s->frameX.size()).Values(s->frameY.data(), s->frameY.size());
       }
       return out.Text();
     }},
    {"bgm.csv",
     [](CMainFrame& frame) {
       Reading out;
       const CZVMusicPlayer& player = frame.GetMusicPlayer();
       for (int i = 0; i < player.GetTrackCount(); ++i)
         out << fs::path(player.GetTrack(i).path).filename().string() << player.GetTrack(i).enabled;
       out << frame.GetMusicChoice().GetNormalTrack() << frame.GetMusicChoice().GetFinalTrack();
       return out.Text();
     }},
    {"invasiondata.csv",
     [](CMainFrame&) {
       Reading out;
       CZVInvasion invasion;
       invasion.LoadTables();
       for (int t = 0; t < 4; ++t) {
         for (const auto& e : invasion.GetTable(t)) out << e.strength << e.attack << e.defence;
         out.End();
       }
       return out.Text();
     }},
    {"accdata.csv",
     [](CMainFrame&) {
       Reading out;
       CZVAccountDefs accounts;
       LoadAccountDefs(accounts);
       for (size_t i = 0; i < accounts.ids.size(); ++i)
         out << accounts.ids[i] << accounts.kinds[i] << accounts.groups[i] << accounts.names[i];
       return out.Text();
     }},
    {"transactiondata.csv",
     [](CMainFrame&) {
       Reading out;
       int day = 0;
       CZVLedger ledger(&day);
       ledger.LoadTransactions(*FindDataTable("transactiondata"));
       for (const auto& postings : ledger.GetTransactionTable()) out.Values(postings.data(), postings.size()).End();
       return out.Text();
     }},
    {"graphbox.csv",
     [](CMainFrame& frame) {
       Reading out;
       out << frame.GetResources().GetSkinCount();
       for (const std::string& name : FirstCells("graphbox.csv")) {
         out << name;
         ReadSkin(out, frame.GetResources().FindSkin(name));
       }
       return out.Text();
     }},
    {"controls.csv",
     [](CMainFrame& frame) {
       Reading out;
       out << frame.GetResources().GetStyleCount();
       for (const std::string& name : FirstCells("controls.csv")) {
         const CUI_ControlStyle* style = frame.GetResources().FindStyle(name);
         out.End() << name;
         if (!style) continue;
         out << style->type << style->font;
         out.Values(style->extras.data(), style->extras.size());
         for (const CUI_Skin* skin : style->skins) ReadSkin(out, skin);
       }
       return out.Text();
     }},
    {"controlgroup.csv",
     [](CMainFrame& frame) {
       Reading out;
       const CUI_ControlManager& controls = frame.GetControls();
       for (int i = 0; i < controls.GetControlCount(); ++i) {
         const CUI_Control* c = controls.GetControlAt(i);
         out << c->GetID() << c->GetType() << c->GetX() << c->GetY() << c->GetWidth() << c->GetHeight()
             << c->GetCreateText() << (c->GetStyle() ? c->GetStyle()->name : std::string());
         out.End();
       }
       return out.Text();
     }},
    {"dialogs.csv",
     [](CMainFrame& frame) {
       Reading out;
       for (const auto& entry : frame.GetLayouts().GetLayouts()) {
         const CUI_DialogLayout& l = *entry.second;
         out << l.name << l.title << l.x << l.y << l.width << l.height << l.flags;
         for (const auto& item : l.items)
           out << item.style << item.text << item.x << item.y << item.width << item.height << item.hAlign << item.id;
         out.End();
       }
       return out.Text();
     }},
    {"tutorialdata.csv",
     [](CMainFrame&) {
       Reading out;
       int map = -1;
       std::vector<CZVTutorialStep> steps;
       out << ReadTutorialTable(*FindDataTable("tutorialdata"), &map, &steps) << map;
       for (const CZVTutorialStep& s : steps) {
         out.End() << s.dialogX << s.dialogY << s.viewColumn << s.viewRow << s.flags << s.markerX << s.markerY << s.text
                   << s.control << s.valueA << s.valueB << s.clickCode;
       }
       return out.Text();
     }},
};

// Starts the game over a copy of the data: Init's result, with the problems it found. The
// army sprites a start before left are dropped first, so that what is read is this start's.
int StartOver(const DataCopy& data, CMainFrame& frame) {
  FreeArmySprites();
  GetArmySpriteTable().frameCount = GetArmySpriteTable().frameInterval = 0;
  BindFakeImages();
  BindFakeMouse();
  g_UILibrary.LoadImageFile = LoadWholePngOnly;
  SetProgramFolderOverride(data.Folder());
  frame.PreInit(nullptr, nullptr, "", 0);
  return frame.Init();
}

// An empty first line in a table, as an editor leaves one above the first row, says
// nothing: each shipped table with one (the others as shipped) checks clean, the game
// starts without a word about its tables, and what it reads of that table is what it
// reads of the table without the line.
TEST(StartupRun, AnEmptyFirstLineInAnyTableChangesNothingThatIsRead) {
  const std::string previous = GetProgramFolderOverride();
  std::vector<std::string> expected;
  {
    DataCopy data;
    CMainFrame frame;
    ASSERT_EQ(StartOver(data, frame), 0) << Joined(frame.GetStartupProblems());
    for (const TableReading& reading : kTableReadings) expected.push_back(reading.read(frame));
    // Every table of the folder is read here.
    std::vector<std::string> files, read;
    for (const auto& entry : fs::directory_iterator(data.Path("table")))
      files.push_back(entry.path().filename().string());
    for (const TableReading& reading : kTableReadings) read.push_back(reading.table);
    std::sort(files.begin(), files.end());
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, files);
  }
  SetProgramFolderOverride(previous);
  for (size_t i = 0; i < std::size(kTableReadings); ++i) {
    const TableReading& reading = kTableReadings[i];
    SCOPED_TRACE(reading.table);
    EXPECT_GT(expected[i].size(), 10u) << "nothing read";
    DataCopy data;
    const std::string relative = std::string("table/") + reading.table;
    const std::string text = data.Read(relative);
    data.Write(relative, (text.find("\r\n") != std::string::npos ? "\r\n" : "\n") + text);
    std::vector<std::string> problems;
    EXPECT_EQ(CheckDataSet(data.Folder(), problems), 0) << Joined(problems);
    {
      CMainFrame frame;
      EXPECT_EQ(StartOver(data, frame), 0) << Joined(frame.GetStartupProblems());
      for (const std::string& message : Fake().messages) EXPECT_EQ(message.find(".csv"), std::string::npos) << message;
      EXPECT_EQ(reading.read(frame), expected[i]);
    }
    SetProgramFolderOverride(previous);
  }
}

// What a start reads of the settings files and the text table, beside the tables: the
// tile size, the window, a text and the table files.
std::string SettingsReading(CMainFrame& frame) {
  Reading out;
  out << ZoomTileWidth[0] << ZoomTileHeight[0] << LogicalScreenWidth << KeyRepeatInterval;
  out << frame.GetSession().GetSettings().GetScreenWidth() << frame.GetSession().GetSettings().GetBgmVolume();
  out << GetText("title_warning") << GetText("land_plain");
  for (const TableReading& reading : kTableReadings) out << reading.read(frame);
  return out.Text();
}

bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// UTF-8's byte order mark before a table, a settings file or the text table, as an editor
// that saves UTF-8 leaves it. Before ASCII alone a file reads the same in UTF-8 and in
// Shift-JIS: the game starts and reads what it reads without the mark, and the log only
// notes the mark. Before any other text the file is UTF-8 that the game would show
// garbled: the start is refused, the report naming the file and the mark. (The tutorial's
// table costs only the tutorial: StartupRun.WithoutTheTutorialTableOnlyTheTutorialCannotStart.)
TEST(StartupRun, AByteOrderMarkIsPassedOverBeforeAsciiAloneAndRefusedBeforeOtherText) {
  const std::string previous = GetProgramFolderOverride();
  std::string expected;
  {
    DataCopy data;
    CMainFrame frame;
    ASSERT_EQ(StartOver(data, frame), 0) << Joined(frame.GetStartupProblems());
    expected = SettingsReading(frame);
  }
  SetProgramFolderOverride(previous);
  std::vector<std::string> files = {"files.ini", "consts.ini", "config.ini", "text.ini"};
  for (const TableReading& reading : kTableReadings)
    if (std::string(reading.table) != "tutorialdata.csv") files.push_back(std::string("table/") + reading.table);
  int passed = 0, refused = 0;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    DataCopy data;
    const std::string text = data.Read(file);
    ASSERT_FALSE(text.empty());
    data.Write(file, "\xEF\xBB\xBF" + text);
    {
      CMainFrame frame;
      const int result = StartOver(data, frame);
      const std::string where = file + "(1): UTF-8 の BOM";
      if (IsAscii(text)) {
        ++passed;
        ASSERT_EQ(result, 0) << Joined(frame.GetStartupProblems());
        EXPECT_EQ(SettingsReading(frame), expected);
        // The log notes the mark, and says nothing else of the file.
        const std::string name = fs::path(file).filename().string();
        int noted = 0;
        for (const std::string& message : Fake().messages) {
          if (message.find(name) == std::string::npos) continue;
          EXPECT_NE(message.find(where), std::string::npos) << message;
          ++noted;
        }
        EXPECT_EQ(noted, 1);
      } else {
        ++refused;
        ASSERT_EQ(result, -1);
        // Told by the file's reader as it refused it, and not again.
        EXPECT_EQ(std::count_if(Fake().messages.begin(), Fake().messages.end(),
                                [&](const std::string& message) { return message.find(where) != std::string::npos; }),
                  1);
        frame.ReportInitError();
        const std::vector<Call> boxes = CallsNamed("ShowMessageBox");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(where), std::string::npos) << boxes[0].text;
      }
    }
    SetProgramFolderOverride(previous);
  }
  EXPECT_GE(passed, 5);
  EXPECT_GE(refused, 5);
}

// A file the start cannot take costs what is built from it: a refused goods table leaves
// the goods and the facilities without rows, a refused files.ini every table unnamed. The
// report gives the file's fault first, as the log does, whatever the file (the registries
// are built after the files are read, and their complaints came first in the report while
// the log had the reader's refusal before them), and its lines in the log's order.
TEST(StartupRun, TheReportGivesAFilesFaultBeforeWhatItCostsAsTheLogDoes) {
  auto utf16 = [](const std::string& text, bool mark) {
    std::string bytes = mark ? "\xFF\xFE" : "";
    for (char c : text) bytes += std::string{c, '\0'};
    return bytes;
  };
  auto withZero = [](std::string text, const std::string& before) {
    text.insert(text.find(before), std::string("\0", 1));
    return text;
  };
  const struct {
    const char* file;
    std::function<std::string(const std::string&)> damage;  // the file's text, damaged
    const char* cause;                                      // in the report's first line
  } cases[] = {
      {"table/goods.csv", [&](const std::string& t) { return utf16(t, true); }, "table/goods.csv(1): UTF-16"},
      {"table/goods.csv", [&](const std::string& t) { return withZero(t, "goods_wheat"); }, "table/goods.csv("},
      {"table/facility.csv", [&](const std::string& t) { return utf16(t, false); }, "table/facility.csv(1): UTF-16"},
      {"files.ini", [&](const std::string& t) { return utf16(t, true); }, "files.ini(1): UTF-16"},
      {"files.ini", [&](const std::string& t) { return withZero(t, "goods="); }, "files.ini("},
      {"table/land.csv", [&](const std::string& t) { return utf16(t, true); }, "table/land.csv(1): UTF-16"},
      {"text.ini", [&](const std::string& t) { return utf16(t, true); }, "text.ini(1): UTF-16"},
      // No file at all: its reader says so, the check names the table's entry.
      {"table/goods.csv", nullptr, "files.ini: [data] goods の表 table/goods.csv を読み込めません"},
  };
  const std::string previous = GetProgramFolderOverride();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.cause);
    DataCopy data;
    if (c.damage)
      data.Write(c.file, c.damage(data.Read(c.file)));
    else
      fs::remove(data.Path(c.file));
    {
      CMainFrame frame;
      ASSERT_EQ(StartOver(data, frame), -1);
      frame.ReportInitError();
      const std::vector<Call> boxes = CallsNamed("ShowMessageBox");
      ASSERT_EQ(boxes.size(), 1u);
      // The heading, an empty line, then the problems, a line each.
      std::istringstream lines(boxes[0].text);
      std::string heading, gap, first;
      std::getline(lines, heading);
      std::getline(lines, gap);
      std::getline(lines, first);
      EXPECT_EQ(gap, "");
      EXPECT_NE(first.find(c.cause), std::string::npos) << boxes[0].text;
      if (c.damage) {
        EXPECT_NE(first.find(c.file), std::string::npos) << first;
      }
      // Every problem of the report is in the log, in the same order.
      const std::vector<std::string>& problems = frame.GetStartupProblems();
      auto logged = Fake().messages.begin();
      for (const std::string& problem : problems) {
        const auto at = std::find(Fake().messages.begin(), Fake().messages.end(), EscapeNonSjisBytes(problem));
        ASSERT_NE(at, Fake().messages.end()) << problem;
        EXPECT_GE(at, logged) << problem << "\nreported before the line above it";
        logged = at;
      }
    }
    SetProgramFolderOverride(previous);
  }
}

// A configuration saved as UTF-8 with the player's name in Japanese: its reader refuses
// it, the game starts with every setting at its default, and when the settings are
// written the file as it was is kept aside as config.ini.bad.
TEST(StartupRun, AConfigurationInUtf8IsKeptAsideWhenTheSettingsAreWritten) {
  DataCopy data;
  data.ChangeLine("config.ini", "playername=", "playername=\xE5\x8B\x87\xE8\x80\x85");
  data.ChangeLine("config.ini", "width=", "width=800");
  const std::string utf8 = "\xEF\xBB\xBF" + data.Read("config.ini");
  data.Write("config.ini", utf8);
  const std::string previous = GetProgramFolderOverride();
  {
    CMainFrame frame;
    ASSERT_EQ(StartOver(data, frame), 0) << Joined(frame.GetStartupProblems());
    EXPECT_EQ(frame.GetSession().GetSettings().GetScreenWidth(), 1024);
    std::string name = "none";
    frame.GetSession().GetSettings().GetConfig().GetValueRaw(kConfigSection, kConfigKeyPlayerName, name);
    EXPECT_EQ(name, "");
    bool told = false;
    for (const std::string& message : Fake().messages)
      told = told || message.find("config.ini(1): UTF-8 の BOM") != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_EQ(data.Read("config.ini"), utf8);
    frame.Exit();
  }
  SetProgramFolderOverride(previous);
  EXPECT_EQ(data.Read("config.ini.bad"), utf8);
  const std::string written = data.Read("config.ini");
  EXPECT_TRUE(IsAscii(written)) << written;
  EXPECT_NE(written.find("width=1024"), std::string::npos) << written;
}

// Runs the program over the data as the player starts it: the start, some frames (the
// start's steps among them), the program's end, which must be clean. What the fake library
// saw is in Fake(); the frame is handed to after before it goes. The count of the fake's
// calls when the start was seen finished, or -1.
int RunWholeProgram(const DataCopy& data, const std::function<void(CMainFrame&)>& after = nullptr) {
  BindFakeImages();
  BindFakeMouse();
  g_UILibrary.LoadImageFile = LoadWholePngOnly;
  const std::string previous = GetProgramFolderOverride();
  SetProgramFolderOverride(data.Folder());
  static int pumps, finishedAt;
  static CMainFrame* running;
  pumps = 0;
  finishedAt = -1;
  CZVProgramCalls calls = {};
  calls.EngineStartup = [] { return 0; };
  calls.EngineShutdown = [] { return 0; };
  calls.ServiceWindowMessages = [] {
    if (finishedAt < 0 && running->IsStartupFinished()) finishedAt = int(Fake().calls.size());
    return ++pumps > 30 ? -1 : 0;
  };
  calls.SetCloseButtonCloses = [](int) { return 0; };
  calls.TakeWindowCloseRequest = [](int) { return 0; };
  {
    CMainFrame frame;
    running = &frame;
    EXPECT_EQ(RunProgram(frame, calls, nullptr, nullptr, "", 0), 0);
    if (after) after(frame);
  }
  SetProgramFolderOverride(previous);
  return finishedAt;
}

// The whole run, from the start that reads the settings to the end that writes them, over
// a configuration the game cannot read as written: saved as UTF-16 (as a Windows editor's
// "Unicode" or a shell's redirection leaves it), with its mark or without, as UTF-8
// without its mark (as Windows' own editor saves it), with comment lines, a line no
// setting takes, or values no setting can use. Once the start is done the player is told, in one box owned by the
// game's window, what was not read and where the file will be kept; at the end the file
// is kept there byte for byte, beside the settings the game writes. The shipped
// configuration is read whole: nothing is told, and it is written back with nothing beside
// it. A results file the game cannot read is told the same way.
TEST(StartupRun, AConfigurationNotReadAsWrittenIsToldAtTheStartAndKeptAtTheEnd) {
  auto utf16 = [](const std::string& text, bool little, bool mark) {
    std::string bytes = mark ? (little ? "\xFF\xFE" : "\xFE\xFF") : "";
    for (char c : text) bytes += little ? std::string{c, '\0'} : std::string{'\0', c};
    return bytes;
  };
  const std::string shipped = DataCopy().Read("config.ini");
  const std::string mine = "[config]\r\nwidth=800\r\nheight=600\r\nbgmvolume=20\r\n";
  const struct {
    const char* what;
    std::string config;             // empty: the shipped one
    std::string results;            // empty: none
    std::vector<std::string> told;  // in the box; none: no box
    int width;
  } cases[] = {
      {"the shipped configuration", "", "", {}, 1024},
      {"UTF-16 with its mark",
       utf16(mine, true, true),
       "",
       {"設定をすべて既定の値に戻しました", "config.ini(1): UTF-16 (リトルエンディアン)", "config.ini.bad"},
       1024},
      {"UTF-16 big endian without its mark",
       utf16(mine, false, false),
       "",
       {"config.ini(1): UTF-16 (ビッグエンディアン)", "config.ini.bad"},
       1024},
      {"a note among the settings",
       mine + "; mine\r\n",
       "",
       {"設定ファイルのコメントの行は、ゲームが設定を書き込むときには残りません", "config.ini(5): コメントの行です",
        "config.ini.bad"},
       800},
      {"UTF-8 without its mark, a Japanese firm name",
       mine + "firmname=\xE5\x8C\x97\xE9\xA2\xA8\xE5\x95\x86\xE4\xBC\x9A\r\n",
       "",
       {"設定をすべて既定の値に戻しました", "config.ini(1): UTF-8 (BOM なし)", "config.ini.bad"},
       1024},
      {"a comment, a line no setting takes and values no setting can use",
       "[config]\r\n# mine\r\nwidth=abc\r\nsevolume=44 ; quieter\r\nmore\r\n",
       "",
       {"設定ファイルのコメントの行は", "config.ini(2): コメントの行です", "設定ファイルに読めない行があった",
        "config.ini(5): 設定として読めない行です", "設定ファイルに使えない値があったため、その設定は既定の値にしました",
        "config.ini: width の値 \"abc\" は使えないため \"1024\" とします",
        "config.ini: sevolume の値 \"44 ; quieter\" は使えないため \"80\" とします", "config.ini.bad"},
       1024},
      {"a results file that is none",
       "",
       "not a results file",
       {"1 件も読めなかった", "result.zvr: 成績ファイルではありません", "result.zvr.bad"},
       1024},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataCopy data;
    if (!c.config.empty()) data.Write("config.ini", c.config);
    if (!c.results.empty()) data.Write("result.zvr", c.results);
    const int finishedAt = RunWholeProgram(
        data, [&](CMainFrame& frame) { EXPECT_EQ(frame.GetSession().GetSettings().GetScreenWidth(), c.width); });
    const std::vector<Call> boxes = CallsNamed("ShowMessageBox");
    if (c.told.empty()) {
      EXPECT_TRUE(boxes.empty()) << boxes[0].text;
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      // OK alone, owned by the game's window, once the start is done (never over the
      // prologue's first frames while pictures still load).
      EXPECT_EQ(boxes[0].args, (std::vector<int>{0, 1}));
      const auto box = std::find_if(Fake().calls.begin(), Fake().calls.end(),
                                    [](const Call& call) { return call.name == "ShowMessageBox"; });
      ASSERT_GE(finishedAt, 0);
      EXPECT_GE(int(box - Fake().calls.begin()), finishedAt - 1);
      for (const std::string& text : c.told) EXPECT_NE(boxes[0].text.find(text), std::string::npos) << text;
      // Where the file will be is said once, below all that is told of it.
      const std::string kept = "次の名前に移して残します";
      EXPECT_EQ(boxes[0].text.find(kept), boxes[0].text.rfind(kept)) << boxes[0].text;
      EXPECT_EQ(boxes[0].text.find(data.Folder()), std::string::npos) << boxes[0].text;
      EXPECT_EQ(EscapeNonSjisBytes(boxes[0].text), boxes[0].text);
    }
    // The settings are written at the end, whatever was read; the file the game could not
    // read as written is beside them as it was.
    const std::string written = data.Read("config.ini");
    EXPECT_NE(written.find("width=" + std::to_string(c.width) + "\r\n"), std::string::npos) << written;
    EXPECT_EQ(written.find('\0'), std::string::npos);
    if (c.config.empty()) {
      EXPECT_FALSE(fs::exists(data.Path("config.ini.bad")));
      if (c.results.empty()) {
        EXPECT_EQ(written, shipped);
      }
    } else {
      EXPECT_EQ(data.Read("config.ini.bad"), c.config);
    }
    // Written whole by the game, the settings are read whole at the next start.
    {
      CZVSettings again;
      const std::string previous = GetProgramFolderOverride();
      SetProgramFolderOverride(data.Folder());
      again.Load();
      SetProgramFolderOverride(previous);
      EXPECT_TRUE(again.GetConfigNotices().empty());
      EXPECT_EQ(again.GetScreenWidth(), c.width);
    }
  }
}

// The lines of the log that hold a text.
std::vector<std::string> LogLinesWith(const std::string& text) {
  std::vector<std::string> found;
  for (const std::string& message : Fake().messages)
    if (message.find(text) != std::string::npos) found.push_back(message);
  return found;
}

// A results file the game did not read as written is told at the start it is found, and
// only then: once the start is done it is moved aside as it was and what was read is
// written in its place, so the box says, in the past, where the file is, and how many
// records are used, or, where none was read, says that and no more. The next start, over
// the file the game wrote, says nothing and keeps nothing more aside.
TEST(StartupRun, AResultsFileNotReadAsWrittenIsToldAtOneStartOnly) {
  CZVResultFile three;
  three.AddResult("map01", 1, 33, 4);
  three.AddResult("map02", 2, 41, 0);
  three.AddResult("map03", 1, 52, 7);
  std::vector<uint8_t> bytes;
  three.Serialize(&bytes);
  const std::string whole(bytes.begin(), bytes.end());
  std::string outOfRange = whole, longTitle = whole;
  outOfRange[268 + 144 + 132] = 7;  // the second record's result
  longTitle.replace(268, 128, std::string(128, 'x'));
  const struct {
    const char* what;
    std::string file;  // empty: a folder of its name, with a file inside
    int records;       // read, and written back
    std::vector<std::string> told;
  } cases[] = {
      {"a record out of range",
       outOfRange,
       2,
       {"読めた 2 件の記録だけを使います", "result.zvr: 成績ファイルが壊れています（読めない記録 1 件）"}},
      {"a title past its field",
       longTitle,
       3,
       {"読めた 3 件の記録だけを使います", "result.zvr: 地図の名前が終わらない記録が 1 件あります"}},
      {"cut inside its last record",
       whole.substr(0, whole.size() - 10),
       2,
       {"読めた 2 件の記録だけを使います", "読めない記録 1 件"}},
      {"no results file", "results\r\n", 0, {"記録を 1 件も読めなかった", "result.zvr: 成績ファイルではありません"}},
      {"a folder in its place",
       "",
       0,
       {"記録を 1 件も読めなかった", "result.zvr: ファイルはありますが、読み込めません"}},
      {"0 bytes", std::string(), 0, {"成績ファイルが空 (0 バイト) だった", "result.zvr: ファイルが空です"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataCopy data;
    const bool folder = c.what == std::string("a folder in its place");
    if (folder) {
      fs::create_directory(data.Path("result.zvr"));
      data.Write("result.zvr/inside", "kept");
    } else {
      data.Write("result.zvr", c.file);
    }
    RunWholeProgram(data);
    const std::vector<Call> boxes = CallsNamed("ShowMessageBox");
    ASSERT_EQ(boxes.size(), 1u);
    const std::string& box = boxes[0].text;
    for (const std::string& text : c.told) EXPECT_NE(box.find(text), std::string::npos) << text << "\n" << box;
    EXPECT_NE(box.find("元のファイルは次の名前に移して残しました：result.zvr.bad"), std::string::npos) << box;
    EXPECT_EQ(box.find("書き込む前に"), std::string::npos) << box;
    if (c.records == 0) {
      EXPECT_EQ(box.find("だけを使います"), std::string::npos) << box;
    }
    // The log says the same: where the file is, and no word of a move still to come.
    EXPECT_EQ(LogLinesWith("result.zvr.bad に移して残しました").size(), 1u);
    EXPECT_TRUE(LogLinesWith("に残します").empty()) << LogLinesWith("に残します")[0];
    // The file as it was, and the records read in the game's own file.
    if (folder)
      EXPECT_EQ(data.Read("result.zvr.bad/inside"), "kept");
    else
      EXPECT_EQ(data.Read("result.zvr.bad"), c.file);
    const std::string written = data.Read("result.zvr");
    CZVResultFile read;
    ASSERT_EQ(read.Load(data.Path("result.zvr").string()), 0);
    EXPECT_EQ(read.GetCount(), c.records);
    EXPECT_EQ(read.GetProblem(), "");
    EXPECT_EQ(written.size(), 268u + 144u * unsigned(c.records));

    RunWholeProgram(data);
    EXPECT_TRUE(CallsNamed("ShowMessageBox").empty()) << CallsNamed("ShowMessageBox")[0].text;
    EXPECT_TRUE(LogLinesWith("result.zvr").empty()) << LogLinesWith("result.zvr")[0];
    EXPECT_EQ(data.Read("result.zvr"), written);
    EXPECT_FALSE(fs::exists(data.Path("result.zvr.bad2")));
  }
}

// With no name left to keep it under, the file the game did not read as written stays
// where it was, byte for byte, and nothing is written over it: the box and the log say so
// alike, neither naming a place it would be kept, and the next start tells it again.
TEST(StartupRun, AResultsFileThatCannotBeKeptAsideIsNotWrittenOver) {
  DataCopy data;
  const std::string damaged = "not a results file";
  data.Write("result.zvr", damaged);
  data.Write("result.zvr.bad", "older");
  for (int number = 2; number <= 99; ++number) data.Write("result.zvr.bad" + std::to_string(number), "older");
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    RunWholeProgram(data);
    const std::vector<Call> boxes = CallsNamed("ShowMessageBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("移して残す名前がないため、ゲームはこのファイルに書き込みません"), std::string::npos)
        << boxes[0].text;
    EXPECT_EQ(boxes[0].text.find("result.zvr.bad"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(LogLinesWith("すべて使われています").size(), 1u);
    EXPECT_EQ(LogLinesWith("書き込みません").size(), 1u);
    EXPECT_TRUE(LogLinesWith("に残します").empty()) << LogLinesWith("に残します")[0];
    EXPECT_TRUE(LogLinesWith("残しました").empty()) << LogLinesWith("残しました")[0];
    EXPECT_EQ(data.Read("result.zvr"), damaged);
    EXPECT_EQ(data.Read("result.zvr.bad99"), "older");
  }
}

// A move that fails (to a name one byte longer than the system takes) leaves the file where
// it was, and nothing is written over it: the box says it could not be moved, not that no
// name was left, and the log says the same.
TEST(StartupRun, AResultsFileThatCannotBeMovedIsToldSo) {
#ifdef _WIN32
  // There the whole path's limit comes before the name's, and the file is never written.
  GTEST_SKIP() << "the name's own limit is the POSIX one";
#endif
  DataCopy data;
  const std::string path = data.Folder() + std::string(252, 'r');
  WriteAll(path, "not a results file");
  BindFakeImages();
  {
    CMainFrame frame;
    frame.GetSession().GetResults().Load(path);
    EXPECT_EQ(frame.ShowKeptFileNotices(), 0);
  }
  const std::vector<Call> boxes = CallsNamed("ShowMessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("元のファイルを移せなかったため、ゲームはこのファイルに書き込みません"),
            std::string::npos)
      << boxes[0].text;
  EXPECT_EQ(boxes[0].text.find("名前がない"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(LogLinesWith(".bad に移せません").size(), 1u);
  EXPECT_EQ(LogLinesWith("書き込みません").size(), 1u);
  EXPECT_TRUE(LogLinesWith("残しました").empty()) << LogLinesWith("残しました")[0];
  EXPECT_EQ(ReadAll(path), "not a results file");
}

}  // namespace

namespace {

// The data with rows more picture rows for the first land kind (its own five pictures
// again and again) and as many special pictures more for the road, each where the road's
// first picture lies.
void AddPictureRows(const DataCopy& data, int rows) {
  std::string land, road;
  for (int i = 0; i < rows; ++i) {
    land += std::to_string(i % 5) + "," + std::to_string(i % 5 * 64) + ",0\r\n";
    road += "1," + std::to_string(16 + i) + ",0,0,transport_road\r\n";
  }
  for (const auto& [file, added] :
       {std::make_pair("table/land.csv", &land), std::make_pair("table/transport.csv", &road)}) {
    std::string text = data.Read(file);
    text.insert(text.find('\n') + 1, *added);
    data.Write(file, text);
  }
}

// The time by clock() of a start of the game over the data, in seconds: the process's CPU
// time (under Windows the wall clock's); the start must succeed.
double StartCpuSeconds(const DataCopy& data) {
  const std::string previous = GetProgramFolderOverride();
  const std::clock_t start = std::clock();
  int result = -1;
  {
    CMainFrame frame;
    result = StartOver(data, frame);
    EXPECT_EQ(result, 0) << Joined(frame.GetStartupProblems());
  }
  const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
  SetProgramFolderOverride(previous);
  return seconds;
}

}  // namespace

// A land kind and a transport kind with very many picture rows start the game in time that
// grows with the rows' number, not with its square: the tables' readers, their check and
// the map view's load of the pictures. A start over 100,000 added rows takes at most ten
// times one over 10,000 when linear, a hundred times when quadratic (minutes, once a check
// walked the table again for each picture): the bound between them is loose.
TEST(StartupRun, ManyPictureRowsOfOneKindStartInTimeLinearInTheirNumber) {
  DataCopy small, large;
  AddPictureRows(small, 5000);
  AddPictureRows(large, 50000);
  double smallTime = 1e9, largeTime = 1e9;
  for (int round = 0; round < 3 && !HasFailure(); ++round) {
    smallTime = std::min(smallTime, StartCpuSeconds(small));
    largeTime = std::min(largeTime, StartCpuSeconds(large));
    if (largeTime < 25 * smallTime) break;
  }
  std::printf("a start with 10,000 picture rows more: %.3f s, with 100,000: %.3f s\n", smallTime, largeTime);
  EXPECT_LT(largeTime, 25 * smallTime);
  EXPECT_EQ(CZVLandType::GetAt(0)->patterns.size(), 50005u);
}

// A music kind is a whole number, which the music list reads with blanks around it and a
// sign: the check takes it so too, and says nothing of such a row.
TEST(StartupRun, AMusicKindWithBlanksOrASignIsTakenByTheListAndTheCheckAlike) {
  const std::string previous = GetProgramFolderOverride();
  DataCopy data;
  data.ChangeLine("table/bgm.csv", "1,", " 1 ,res/bgm/field.ogg");
  data.ChangeLine("table/bgm.csv", "2,", "+2,res/bgm/battle.ogg");
  std::vector<std::string> problems;
  EXPECT_EQ(CheckDataSet(data.Folder(), problems), 0) << Joined(problems);
  {
    CMainFrame frame;
    ASSERT_EQ(StartOver(data, frame), 0) << Joined(frame.GetStartupProblems());
    for (const std::string& message : Fake().messages) EXPECT_EQ(message.find("bgm.csv"), std::string::npos) << message;
    EXPECT_EQ(frame.GetMusicChoice().GetNormalTrack(), 0);
    EXPECT_EQ(frame.GetMusicChoice().GetFinalTrack(), 1);
  }
  SetProgramFolderOverride(previous);
}
