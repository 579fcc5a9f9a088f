// The committed sound files of the data set are what the scores produce: the synthesised
// PCM still hashes to the recorded value, each file is a well-formed MP3 or Ogg Vorbis
// stream of the piece's length, the decoded music matches the synthesised PCM, stays clear
// of clipping and runs from its end into its start without a jump, and the "bgm" table
// names exactly the music there is.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/audiogen/mixer.h"
#include "tools/audiogen/mp3_frames.h"
#include "tools/audiogen/pieces.h"
#include "tools/audiogen/synth_math.h"

namespace audiogen {
namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> RecordedHashes() {
  std::map<std::string, std::string> hashes;
  std::ifstream in(ZV_PCM_HASHES);
  std::string name, hash;
  while (in >> name >> hash) hashes[name] = hash;
  return hashes;
}

std::string Hex(uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// The whole stream decoded to interleaved 16-bit samples.
bool DecodeVorbis(const std::string& path, std::vector<int16_t>* pcm, int* channels, long* rate, std::string* error) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) {
    *error = "not an Ogg Vorbis stream";
    return false;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  *channels = info->channels;
  *rate = info->rate;
  pcm->clear();
  char buffer[8192];
  int section = 0;
  for (;;) {
    const long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
    if (got < 0) {
      *error = "decoding failed";
      ov_clear(&vf);
      return false;
    }
    if (got == 0) break;
    const int16_t* samples = reinterpret_cast<const int16_t*>(buffer);
    pcm->insert(pcm->end(), samples, samples + got / 2);
  }
  ov_clear(&vf);
  return true;
}

class CommittedSound : public ::testing::TestWithParam<std::string> {};

TEST_P(CommittedSound, MatchesItsScore) {
  Piece piece;
  ASSERT_TRUE(ComposePiece(GetParam(), &piece));
  const std::vector<int16_t> pcm = Mix(piece.notes, piece.mix);
  const size_t frames = pcm.size() / piece.mix.channels;
  const auto hashes = RecordedHashes();
  ASSERT_TRUE(hashes.count(piece.name)) << "no recorded hash: run the update_sounds target";
  EXPECT_EQ(Hex(HashPcm(pcm)), hashes.at(piece.name))
      << piece.name << " no longer renders the committed sound: run the update_sounds target";

  const std::string path = std::string(ZV_DATA_DIR) + "/" + piece.path;
  if (piece.path.size() > 4 && piece.path.substr(piece.path.size() - 4) == ".mp3") {
    Mp3Summary mp3;
    std::string error;
    ASSERT_TRUE(WalkMp3Frames(ReadFile(path), &mp3, &error)) << path << ": " << error;
    EXPECT_EQ(mp3.version, 1);
    EXPECT_EQ(mp3.layer, 3);
    EXPECT_EQ(mp3.sampleRate, kSampleRate);
    EXPECT_EQ(mp3.channels, piece.mix.channels);
    // The encoder adds its delay at the start and pads the last frame: at most three
    // frames more than the sound itself, never fewer samples.
    EXPECT_GE(mp3.samplesPerChannel, static_cast<long>(frames));
    EXPECT_LE(mp3.samplesPerChannel, static_cast<long>(frames) + 3 * 1152);
    return;
  }

  std::vector<int16_t> decoded;
  int channels = 0;
  long rate = 0;
  std::string error;
  ASSERT_TRUE(DecodeVorbis(path, &decoded, &channels, &rate, &error)) << path << ": " << error;
  ASSERT_EQ(channels, piece.mix.channels);
  ASSERT_EQ(rate, kSampleRate);
  // Vorbis keeps the exact length, so the loop is exactly as long as the score.
  ASSERT_EQ(decoded.size(), pcm.size()) << path;
  // The file carries this score: the coding error is small against the signal.
  double signal = 0, noise = 0;
  int peak = 0;
  for (size_t i = 0; i < pcm.size(); ++i) {
    const double d = static_cast<double>(decoded[i]) - pcm[i];
    signal += static_cast<double>(pcm[i]) * pcm[i];
    noise += d * d;
    peak = std::max(peak, std::abs(static_cast<int>(decoded[i])));
  }
  EXPECT_GT(10 * std::log10(signal / noise), 15.0) << path;
  // Loud enough to carry, well below full scale.
  const double rmsDb = 10 * std::log10(signal / pcm.size() / (32767.0 * 32767.0));
  EXPECT_GT(rmsDb, -24.0) << path;
  EXPECT_LT(rmsDb, -14.0) << path;
  EXPECT_LT(peak, 32000) << path;
  // Across the loop point each channel moves no more than it typically does between two
  // neighbouring samples.
  for (int c = 0; c < channels; ++c) {
    std::vector<int> steps;
    for (size_t f = 0; f + 1 < frames; f += 7) {
      steps.push_back(std::abs(decoded[(f + 1) * channels + c] - decoded[f * channels + c]));
    }
    std::sort(steps.begin(), steps.end());
    const int typical = steps[steps.size() * 9 / 10];
    const int seam = std::abs(decoded[c] - decoded[(frames - 1) * channels + c]);
    EXPECT_LE(seam, typical) << path << " channel " << c;
  }
}

std::vector<std::string> MusicNames() {
  std::vector<std::string> names;
  for (const std::string& name : PieceNames()) {
    if (name.rfind("se", 0) != 0) names.push_back(name);
  }
  return names;
}

INSTANTIATE_TEST_SUITE_P(Pieces, CommittedSound, ::testing::ValuesIn(PieceNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(Catalogue, BgmTableNamesEveryTrackOnceWithEveryKind) {
  std::ifstream in(std::string(ZV_DATA_DIR) + "/table/bgm.csv");
  ASSERT_TRUE(in.good());
  std::map<std::string, int> kinds;
  int normal = 0, finale = 0, rotation = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::istringstream cells(line);
    std::string kind, path;
    std::getline(cells, kind, ',');
    std::getline(cells, path, ',');
    EXPECT_EQ(kinds.count(path), 0u) << path << " listed twice";
    kinds[path] = std::stoi(kind);
    normal += kinds[path] == 1;
    finale += kinds[path] == 2;
    rotation += kinds[path] == 0;
  }
  EXPECT_EQ(normal, 1);
  EXPECT_EQ(finale, 1);
  EXPECT_GE(rotation, 2);
  std::vector<std::string> music;
  for (const std::string& name : MusicNames()) {
    Piece piece;
    ASSERT_TRUE(ComposePiece(name, &piece));
    EXPECT_EQ(kinds.count(piece.path), 1u) << piece.path << " is made but not played";
    kinds.erase(piece.path);
  }
  for (const auto& entry : kinds) ADD_FAILURE() << entry.first << " is played but not made";
}

TEST(Catalogue, EveryPieceHasItsOwnTest) {
  std::string listed;
  for (const std::string& name : PieceNames()) listed += (listed.empty() ? "" : ",") + name;
  EXPECT_EQ(listed, ZV_SOUND_PIECES) << "the build's list of pieces to test is out of date";
}

}  // namespace
}  // namespace audiogen
