#include "tools/audiogen/pieces.h"

namespace audiogen {

namespace {

struct MusicEntry {
  const char* name;
  const char* path;
  Score (*compose)();
};

// Tracks named by the "bgm" table: the normal in-game track, the final-phase track and the
// tracks of the rotation.
const MusicEntry kMusic[] = {
    {"field", "res/bgm/field.ogg", ComposeField},
    {"battle", "res/bgm/battle.ogg", ComposeBattle},
    {"town1", "res/bgm/town1.ogg", ComposeTown1},
    {"town2", "res/bgm/town2.ogg", ComposeTown2},
};

const int kEffects = 5;

}  // namespace

const std::vector<std::string>& PieceNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (int k = 1; k <= kEffects; ++k) all.push_back("se00" + std::to_string(k));
    for (const MusicEntry& m : kMusic) all.push_back(m.name);
    return all;
  }();
  return names;
}

bool ComposePiece(const std::string& name, Piece* piece) {
  for (int k = 1; k <= kEffects; ++k) {
    if (name != "se00" + std::to_string(k)) continue;
    piece->name = name;
    piece->path = "res/se/" + name + ".mp3";
    piece->mix = MixSettings();
    piece->notes = ComposeEffect(k, &piece->mix.seconds);
    piece->mix.loop = false;
    piece->mix.channels = 1;
    piece->mix.reverbFeedback = 0.72;
    piece->mix.reverbWet = 0.4;
    piece->mix.targetRmsDb = -14;
    piece->mix.peakLimit = 0.84;
    return true;
  }
  for (const MusicEntry& m : kMusic) {
    if (name != m.name) continue;
    const Score score = m.compose();
    piece->name = name;
    piece->path = m.path;
    piece->notes = score.Notes();
    piece->mix = MixSettings();
    piece->mix.loop = true;
    piece->mix.seconds = score.Seconds();
    piece->mix.channels = 2;
    piece->mix.targetRmsDb = -19;
    piece->mix.peakLimit = 0.8;
    return true;
  }
  return false;
}

}  // namespace audiogen
