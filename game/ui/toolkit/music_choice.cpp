#include "game/ui/toolkit/music_choice.h"

#include "game/model/files/csv_table.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/table_rows.h"
#include "game/ui/toolkit/music_player.h"
#include "game/ui/toolkit/table_cells.h"

namespace {

const char kTable[] = "bgm";
const int kKindRotation = 0;
const int kKindNormal = 1;
const int kKindFinalPhase = 2;

}  // namespace

int CZVMusicChoice::LoadBgmList(CZVMusicPlayer& player, const std::string& folder) {
  player.Reset();
  m_normalTrack = m_finalTrack = -1;
  m_choice = kNone;
  const CZVCsvTable& table = *FindDataTable(kTable);
  int result = 0;
  for (int row = 0; row < table.GetRowCount(); ++row) {
    const CZVTableRow cells(table, kTable, row);
    // A blank line (a last line break, a gap) lists nothing.
    if (cells.GetColumnCount() <= 1 && cells.IsEmpty(0)) continue;
    if (!cells.HasColumns(2, "曲")) {
      result = -1;
      continue;
    }
    int kind = 0;
    if (!ParseIntCell(cells.GetText(0), &kind)) {
      cells.Report("曲の種類 (1列目) が整数ではありません: \"%s\"", cells.GetText(0));
      result = -1;
      continue;
    }
    if (cells.IsEmpty(1)) {
      cells.Report("曲のファイル名 (2列目) が空です");
      result = -1;
      continue;
    }
    const int index = player.AddTrack(folder + cells.GetText(1), kind == kKindRotation);
    if (kind == kKindNormal) m_normalTrack = index;
    if (kind == kKindFinalPhase) m_finalTrack = index;
  }
  return result;
}

void CZVMusicChoice::FadeTo(CZVMusicPlayer& player, int track) {
  const bool stopped = player.GetMode() == CZVMusicPlayer::kStopped;
  // Music turned off (volume 0) stays off; a fade asked for meanwhile waits for the
  // music to be turned on again.
  if (stopped && player.GetVolume() == 0) {
    if (track >= 0) player.Play(true, track, true);
    return;
  }
  // A stopped player has nothing to fade out (and would hold the fade until another
  // operation set a mode): the track starts at once.
  if (track >= 0 && player.Play(true, track, !stopped) == 0) return;
  if (player.GetMode() != CZVMusicPlayer::kRandom) player.PlayRandom();
}

void CZVMusicChoice::Choose(CZVMusicPlayer& player, Situation situation) {
  switch (situation) {
    case kSituationFinalPhase:
      if (m_choice != kFinalPhase) FadeTo(player, m_finalTrack);
      m_choice = kFinalPhase;
      return;
    case kSituationSealed:
      if (m_choice != kRotation) player.PlayRandom();
      m_choice = kRotation;
      return;
    case kSituationNormal:
      if (m_choice != kNormal) FadeTo(player, m_normalTrack);
      m_choice = kNormal;
      return;
  }
}
