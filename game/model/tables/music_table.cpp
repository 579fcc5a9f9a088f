#include "game/model/tables/music_table.h"

#include "game/model/base/string_utils.h"
#include "game/model/files/csv_table.h"
#include "game/model/tables/table_rows.h"

int ReadMusicTable(const CZVCsvTable& table, std::vector<CZVMusicTrack>* tracks, std::vector<std::string>* problems) {
  tracks->clear();
  int result = 0;
  for (int row = 0; row < table.GetRowCount(); ++row) {
    // A blank line (a last line break, a gap) or a row of commas lists nothing.
    if (table.IsRowEmpty(row)) continue;
    const CZVTableRow cells(table, "bgm", row, problems);
    if (!cells.HasColumns(2, "曲")) {
      result = -1;
      continue;
    }
    CZVMusicTrack track;
    if (!ParseIntCell(cells.GetText(0), &track.kind)) {
      cells.Report("曲の種類 (1列目) が整数ではありません: \"%s\"", cells.GetText(0));
      result = -1;
      continue;
    }
    if (cells.IsEmpty(1)) {
      cells.Report("曲のファイル名 (2列目) が空です");
      result = -1;
      continue;
    }
    track.file = cells.GetText(1);
    track.row = row;
    tracks->push_back(std::move(track));
  }
  return result;
}
