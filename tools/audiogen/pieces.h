// The game's sounds: five short effects and the background music, each a written score
// with its mix settings, and the data file it is encoded to.
#pragma once

#include <string>
#include <vector>

#include "tools/audiogen/mixer.h"
#include "tools/audiogen/score.h"

namespace audiogen {

struct Piece {
  std::string name;
  std::string path;  // relative to the data folder
  std::vector<Note> notes;
  MixSettings mix;
};

// Every piece name, effects first.
const std::vector<std::string>& PieceNames();
// The named piece; false for an unknown name.
bool ComposePiece(const std::string& name, Piece* piece);

// The scores, one per file.
Score ComposeField();
Score ComposeBattle();
Score ComposeTown1();
Score ComposeTown2();
// The five effects, 1 to 5; their length in seconds goes to `seconds`.
std::vector<Note> ComposeEffect(int number, double* seconds);

}  // namespace audiogen
