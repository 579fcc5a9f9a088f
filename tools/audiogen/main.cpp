// zvaudiogen: renders the game's sound effects and music from their scores.
//   zvaudiogen list                  the pieces: name, data path, channels
//   zvaudiogen wav NAME OUT.wav      one piece as 16-bit PCM WAVE; prints the hash of its PCM
//   zvaudiogen hash NAME             the FNV-1a hash of its PCM, in hex
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/audiogen/mixer.h"
#include "tools/audiogen/pieces.h"
#include "tools/audiogen/synth_math.h"
#include "tools/audiogen/wav_file.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: zvaudiogen list | wav NAME OUT.wav | hash NAME\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace audiogen;
  if (argc == 2 && std::strcmp(argv[1], "list") == 0) {
    for (const std::string& name : PieceNames()) {
      Piece piece;
      ComposePiece(name, &piece);
      std::printf("%s %s %d\n", name.c_str(), piece.path.c_str(), piece.mix.channels);
    }
    return 0;
  }
  if (argc < 3) return Usage();
  Piece piece;
  if (!ComposePiece(argv[2], &piece)) {
    std::fprintf(stderr, "zvaudiogen: no piece named %s\n", argv[2]);
    return 1;
  }
  const std::vector<int16_t> pcm = Mix(piece.notes, piece.mix);
  if (argc == 4 && std::strcmp(argv[1], "wav") == 0) {
    if (!WriteWav(argv[3], pcm, piece.mix.channels, kSampleRate)) {
      std::fprintf(stderr, "zvaudiogen: cannot write %s\n", argv[3]);
      return 1;
    }
    std::printf("%016llx\n", static_cast<unsigned long long>(HashPcm(pcm)));
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "hash") == 0) {
    std::printf("%016llx\n", static_cast<unsigned long long>(HashPcm(pcm)));
    return 0;
  }
  return Usage();
}
