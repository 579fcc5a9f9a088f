// The Theora engine of movie handles: the library's decoder reads the picture, and the
// file's Vorbis track, when it has one, plays as a stream sound of the same file. Its
// play time is the movie's clock, so that the picture follows what is heard; without a
// track the library's clock runs from the moment the movie started.
#include <ogg/ogg.h>

#include <cmath>
#include <cstring>

#include "engine/media/movie/movie.h"
#include "engine/media/movie/movie_engine.h"
#include "engine/media/movie/theora_decoder.h"
#include "engine/media/sound/sound.h"
#include "engine/media/sound/sound_converter.h"

namespace {

// Tracks shorter than this play as whole sounds.
const int kShortTrackMs = 1000;

bool Loops(const MovieRecord* record) { return (record->playType & kMovieLoopBit) != 0; }

// Whether the file's Vorbis track has all its audio on one page: pages of the track that end
// a packet are counted (header pages carry granule 0), and the scan stops at the second.
// A file that cannot be read or has no Vorbis track counts as not.
bool TrackAudioOnOnePage(const StreamFunctions* files, const char* fileName) {
  const FileValue file = files->open(fileName, 0, 0, 0);
  if (file == 0) return false;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  bool haveSerial = false;
  int serial = 0;
  int audioPages = 0;
  const long kChunk = 65536;
  for (;;) {
    char* buffer = ogg_sync_buffer(&sync, kChunk);
    const size_t got = buffer != nullptr ? files->read(buffer, 1, static_cast<size_t>(kChunk), file) : 0;
    if (got == 0) break;
    ogg_sync_wrote(&sync, static_cast<long>(got));
    ogg_page page;
    int result = 0;
    while ((result = ogg_sync_pageout(&sync, &page)) != 0 && audioPages < 2) {
      if (result < 0) continue;  // bytes skipped to the next page
      if (ogg_page_bos(&page) != 0 && !haveSerial && page.body_len >= 7 && page.body[0] == 1 &&
          std::memcmp(page.body + 1, "vorbis", 6) == 0) {
        haveSerial = true;
        serial = ogg_page_serialno(&page);
      } else if (haveSerial && ogg_page_serialno(&page) == serial && ogg_page_granulepos(&page) > 0) {
        ++audioPages;
      }
    }
    if (audioPages >= 2) break;
  }
  ogg_sync_clear(&sync);
  files->close(file);
  return audioPages == 1;
}

int OpenTheoraMovie(MovieRecord* record, const char* fileName, int* width, int* height, int loaderFlag) {
  const StreamFunctions* files = GetStreamFunctions();
  const FileValue file = files->open(fileName, 0, 0, 0);
  if (file == 0) return -1;
  TheoraDecoder* decoder = OpenTheoraDecoder(files, file, kMovieFrameStock, loaderFlag);
  if (decoder == nullptr) {
    files->close(file);
    return -1;
  }
  record->decoder = decoder;
  record->file = file;
  // The track streams from the file while it plays; only the Ogg Vorbis decoder is tried.
  SoundLoadSettings settings;
  CaptureSoundLoadSettings(&settings);
  settings.createKind = kCreateStreamFile;
  settings.exclusionFlags = ~kExcludeOggVorbis;
  settings.oggVariant = 1;
  record->sound = LoadSoundFileWithSettings(&settings, fileName, 1, -1, 0, loaderFlag);
  // Read on from where vorbisfile's open leaves it, a track whose only audio page comes after
  // pages of the picture gives nothing (a muxer puts a short track on one page, and at a low
  // bitrate one page holds seconds): such a track is decoded whole, from its start, whatever
  // its length. A track shorter than a stream's one-second ring gains nothing by streaming
  // either, and needs no look at the file's pages.
  const int length = record->sound >= 0 ? GetSoundLengthMs(record->sound) : -1;
  if (length >= 0 && (length < kShortTrackMs || TrackAudioOnOnePage(files, fileName))) {
    DeleteHandle(record->sound);
    settings.createKind = kCreateWhole;
    record->sound = LoadSoundFileWithSettings(&settings, fileName, 1, -1, 0, loaderFlag);
  }
  TheoraInfo info;
  GetTheoraInfo(decoder, &info);
  *width = info.width;
  *height = info.height;
  record->frameImage = GetTheoraFrameImage(decoder);
  // The decoder brought frame 0 into its picture and surface as it opened, but the image
  // this movie feeds has had none of it: the first take hands it over.
  decoder->imageConverted = 0;
  decoder->surfaceConverted = 0;
  return 0;
}

void PlayTheoraMovie(MovieRecord* record, int playType) {
  TheoraInfo info;
  GetTheoraInfo(record->decoder, &info);
  // The clock resumes at the shown frame's start, rounded up: a clock a hair short of it
  // would ask for the frame before, which counts as a step round the whole movie.
  const int64_t shown =
      static_cast<int64_t>(std::ceil(1000000.0 * GetTheoraCurrentFrame(record->decoder) / info.framesPerSecond));
  record->clockStart = MovieNowMicroseconds() - shown;
  if (record->sound < 0) return;
  // A track that has played to its end stands at its start again: played once more, it
  // would take the picture back to frame 0. A movie played once goes on by the clock
  // without it; a looping one starts it again and the picture comes round with it.
  const bool loops = (playType & kMovieLoopBit) != 0;
  if (record->soundEnded && !loops) return;
  record->soundEnded = 0;
  // A looping movie's track loops with it, so that its clock comes round again.
  PlaySoundHandle(record->sound, loops ? kPlayLoop : kPlayOnce, 0);
}

void UpdateTheoraMovie(MovieRecord* record) {
  TheoraDecoder* decoder = record->decoder;
  TheoraInfo info;
  GetTheoraInfo(decoder, &info);
  // While the track plays, its play time; once it has ended (a track shorter than the
  // picture, or the end of a movie played once) the clock started with it goes on.
  const int soundTime =
      record->sound >= 0 && IsSoundHandlePlaying(record->sound) == 1 ? GetSoundPlayTime(record->sound) : -1;
  const int64_t time = soundTime >= 0 ? int64_t{soundTime} * 1000 : MovieNowMicroseconds() - record->clockStart;
  const int last = info.frameCount - 1;
  int64_t wanted = static_cast<int64_t>(static_cast<double>(time) * info.framesPerSecond / 1000000.0);
  if (wanted < 0) wanted = 0;
  if (wanted > last) wanted = record->sound < 0 && Loops(record) ? wanted % info.frameCount : last;
  const int current = GetTheoraCurrentFrame(decoder);
  if (wanted != current) {
    const int step =
        wanted > current ? static_cast<int>(wanted) - current : info.frameCount - current + static_cast<int>(wanted);
    AdvanceTheoraFrames(decoder, step);
    record->playTime = static_cast<int>(time / 1000);
  } else if (current == last && !Loops(record) && record->sound < 0) {
    record->resume = 0;
    record->stopped = 1;
  }
}

void PauseTheoraMovie(MovieRecord* record) {
  if (record->sound < 0) return;
  // The movie plays: a track that does not has played to its end (the movie's own pause
  // and the window's come through here, before anything else stops it).
  if (IsSoundHandlePlaying(record->sound) != 1) record->soundEnded = 1;
  StopSoundHandle(record->sound);
}

void CloseTheoraMovie(MovieRecord* record) {
  // The thread stops reading the file before the file goes, through the table it was opened with.
  const StreamFunctions files = record->decoder->files;
  CloseTheoraDecoder(record->decoder);
  record->decoder = nullptr;
  files.close(record->file);
  record->file = 0;
  if (record->sound >= 0) DeleteHandle(record->sound);
  record->sound = -1;
  record->frameImage = nullptr;
}

void TheoraDeviceLost(MovieRecord* record) { MarkTheoraSurfaceLost(record->decoder); }

int TakeTheoraFrame(MovieRecord* record, void** surface) {
  TheoraDecoder* decoder = record->decoder;
  if (surface != nullptr && (GetTheoraYuvSurface(decoder) != nullptr || IsTheoraSurfaceLost(decoder) != 0)) {
    const int converted = ConvertTheoraFrame(decoder, 0, 1, 0);
    *surface = GetTheoraYuvSurface(decoder);
    if (*surface != nullptr) return converted == 1 ? 2 : 0;
    // The surface could not be made again: the frame goes as a picture.
  }
  return ConvertTheoraFrame(decoder, 1, 0, 0);
}

const MovieEngine kTheoraEngine = {OpenTheoraMovie,   PlayTheoraMovie,  PauseTheoraMovie,
                                   UpdateTheoraMovie, CloseTheoraMovie, TheoraDeviceLost,
                                   TakeTheoraFrame,   nullptr,          nullptr};

}  // namespace

const MovieEngine* GetTheoraMovieEngine() { return &kTheoraEngine; }
