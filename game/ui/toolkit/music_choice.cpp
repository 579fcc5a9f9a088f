#include "game/ui/toolkit/music_choice.h"

#include <vector>

#include "game/model/files/csv_table.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/music_table.h"
#include "game/ui/toolkit/music_player.h"

int CZVMusicChoice::LoadBgmList(CZVMusicPlayer& player, const std::string& folder) {
  player.Reset();
  m_normalTrack = m_finalTrack = -1;
  m_choice = kNone;
  // The rows as the start's check takes them: the list tells what it leaves out.
  std::vector<CZVMusicTrack> tracks;
  const int result = ReadMusicTable(*FindDataTable("bgm"), &tracks);
  for (const CZVMusicTrack& track : tracks) {
    const int index = player.AddTrack(folder + track.file, track.kind == kMusicKindRotation);
    if (track.kind == kMusicKindNormal) m_normalTrack = index;
    if (track.kind == kMusicKindFinalPhase) m_finalTrack = index;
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
