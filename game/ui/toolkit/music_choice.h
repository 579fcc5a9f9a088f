// Which music the game situation calls for, and the playlist it chooses from: the "bgm"
// table, one track a row (kind, path from the program's folder). Kind 0 tracks make up
// the random rotation; the kind 1 track is the normal in-game music and the kind 2 track
// the final phase's (the last row of a kind counts); other kinds are listed and take
// part in nothing.
//
// In the final phase the music fades over to the final-phase track; while the evil army
// is still sealed the rotation plays; otherwise the music fades over to the normal
// track. A table without a normal or a final-phase track keeps the rotation playing in
// that situation instead. When no music plays, a track starts at once (a game that
// begins outside the rotation is not silent), unless the music was turned off (volume
// 0): the fade then waits until it is turned on again.
#pragma once

#include <string>

class CZVMusicPlayer;

class CZVMusicChoice {
 public:
  enum Choice {
    kNone = -1,
    kRotation = 0,
    kFinalPhase = 1,
    kNormal = 2,
  };
  enum Situation {
    kSituationFinalPhase,
    kSituationSealed,
    kSituationNormal,
  };

  // Resets the player and fills it from the "bgm" table with each path under the
  // folder; no choice made yet. 0, or -1 when a row was refused (with a message naming
  // it); the other rows are listed.
  int LoadBgmList(CZVMusicPlayer& player, const std::string& folder);
  // Changes the music when the situation calls for other music than the last choice
  // (a fade to a track, or the rotation).
  void Choose(CZVMusicPlayer& player, Situation situation);

  int GetChoice() const { return m_choice; }
  // The frame sets the choice itself when it stops the music (volume 0).
  void SetChoice(int choice) { m_choice = choice; }
  // Playlist indices of the two tracks, -1 when the table has none.
  int GetNormalTrack() const { return m_normalTrack; }
  int GetFinalTrack() const { return m_finalTrack; }

 private:
  // Fades over to the track, or keeps (or starts) the rotation when there is none.
  void FadeTo(CZVMusicPlayer& player, int track);

  int m_normalTrack = -1;
  int m_finalTrack = -1;
  int m_choice = kNone;
};
