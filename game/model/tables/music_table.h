#pragma once
// The music list "bgm", read once for the music the game plays and for the start's check
// of it: one track a row, its kind in the first cell (0 takes part in the rotation, 1 is
// the normal in-game music, 2 the final phase's; other kinds are listed and take part in
// nothing) and its file, from the program's folder, in the second; cells after the second
// are not read. A row that is not empty (a row of commas only is empty, as in every
// table) and cannot be taken as a track is left out, the others are listed.
#include <string>
#include <vector>

class CZVCsvTable;

// The kinds of track the game plays.
constexpr int kMusicKindRotation = 0;
constexpr int kMusicKindNormal = 1;
constexpr int kMusicKindFinalPhase = 2;

struct CZVMusicTrack {
  int kind = 0;
  std::string file;
  int row = -1;  // the table's row (from 0)
};

// The tracks of the table in its order: every row that is not empty, with two cells at
// least, a kind that is a whole number (blanks around it and a sign allowed, as every
// table's whole numbers) and a file that is not empty. A row that is none of these is left
// out and reported naming the file, the row and the column, as a line of problems or,
// without a list, as a model message. 0, or -1 when a row was left out.
int ReadMusicTable(const CZVCsvTable& table, std::vector<CZVMusicTrack>* tracks,
                   std::vector<std::string>* problems = nullptr);
