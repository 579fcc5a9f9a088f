#include "game/model/tables/sound_files_check.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game/model/base/string_utils.h"
#include "game/model/files/csv_table.h"
#include "game/model/tables/music_table.h"
#include "game/model/tables/sound_effects.h"
#include "game/model/tables/table_rows.h"

namespace {

// The first bytes of a file below the program's folder; false when it cannot be opened.
bool ReadStart(const char* relativePath, std::vector<uint8_t>* bytes, size_t count) {
  std::string path = relativePath;
  MakeExePath(path);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  bytes->resize(count);
  bytes->resize(std::fread(bytes->data(), 1, count, f));
  std::fclose(f);
  return true;
}

// An MPEG audio frame header: the 11-bit sync, a version other than the reserved one,
// layer III, a bit-rate index other than free (0) and bad (15), a sample-rate index
// other than the reserved 3.
bool IsMp3FrameHeader(const uint8_t* p) {
  return p[0] == 0xFF && (p[1] & 0xE0) == 0xE0 && ((p[1] >> 3) & 3) != 1 && ((p[1] >> 1) & 3) == 1 &&
         (p[2] >> 4) != 0 && (p[2] >> 4) != 15 && ((p[2] >> 2) & 3) != 3;
}

// An MP3 file starts with a frame, or with an ID3v2 tag that a frame follows.
bool LooksLikeMp3(const std::vector<uint8_t>& b) {
  size_t at = 0;
  if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0) {
    // The tag's size is four 7-bit bytes; a footer adds ten more.
    const size_t size = (static_cast<size_t>(b[6] & 0x7F) << 21) | (static_cast<size_t>(b[7] & 0x7F) << 14) |
                        (static_cast<size_t>(b[8] & 0x7F) << 7) | static_cast<size_t>(b[9] & 0x7F);
    at = 10 + size + ((b[5] & 0x10) != 0 ? 10 : 0);
  }
  return at + 4 <= b.size() && IsMp3FrameHeader(b.data() + at);
}

// An Ogg Vorbis file starts with a page ("OggS", version 0, beginning of stream) whose
// one packet is the Vorbis identification header.
bool LooksLikeOggVorbis(const std::vector<uint8_t>& b) {
  if (b.size() < 28 + 7 || std::memcmp(b.data(), "OggS", 4) != 0 || b[4] != 0 || (b[5] & 2) == 0) return false;
  const size_t segments = b[26];
  const size_t packet = 27 + segments;
  return packet + 7 <= b.size() && b[packet] == 1 && std::memcmp(b.data() + packet + 1, "vorbis", 6) == 0;
}

// Enough for an ID3v2 tag of a few kilobytes (cover pictures are not expected here).
constexpr size_t kMp3Prefix = 16384;
constexpr size_t kOggPrefix = 4096;

}  // namespace

void CheckSoundFiles(const CZVCsvTable& music, std::vector<std::string>& problems) {
  std::vector<uint8_t> bytes;
  for (const char* effect : kSoundEffectFiles) {
    if (!ReadStart(effect, &bytes, kMp3Prefix))
      AddProblem(problems, "%s: 効果音のファイルがありません", effect);
    else if (!LooksLikeMp3(bytes))
      AddProblem(problems, "%s: MP3 のファイルではありません", effect);
  }

  const char* name = TableDisplayName(music, "bgm");
  // The tracks as the music list takes them (what it leaves out is told with the table).
  std::vector<CZVMusicTrack> tracks;
  std::vector<std::string> leftOut;
  ReadMusicTable(music, &tracks, &leftOut);
  int kinds[3] = {0, 0, 0};
  for (const CZVMusicTrack& track : tracks) {
    if (track.kind >= 0 && track.kind <= 2) ++kinds[track.kind];
    // A missing file is the music table's own check.
    if (ReadStart(track.file.c_str(), &bytes, kOggPrefix) && !LooksLikeOggVorbis(bytes))
      AddProblem(problems, "%s(%d): %s は Ogg Vorbis のファイルではありません", name, track.row + 1,
                 track.file.c_str());
  }
  if (kinds[1] == 0) AddProblem(problems, "%s: 通常の曲 (種類 1) がありません", name);
  if (kinds[2] == 0) AddProblem(problems, "%s: 終盤の曲 (種類 2) がありません", name);
  if (kinds[0] < 2) AddProblem(problems, "%s: 順番に流す曲 (種類 0) が %d 曲しかありません (2 曲必要)", name, kinds[0]);
}
