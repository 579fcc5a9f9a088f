// Plays sounds through the library for a driver script that records the sound sink, and
// afterwards compares the recording with what should have been heard.
//
//   sound_player.exe <mode> <fixtures folder> <reference out> <segments out>
//     tone           a 1 kHz tone at volume 255, then at volume 128 (about -3 dB)
//     loop           a quarter-second sound looped for 2 s
//     stream-thread  a 181-second Ogg Vorbis file, a stream sound refilled by the sound thread
//     stream-pump    the same, refilled by the message pump as on a one-processor machine
//     mp3-directshow the 1 kHz MP3 loaded with the ACM excluded, decoded by a DirectShow graph
//     movie          a Theora movie with a tone as its Vorbis track, loaded as an image and
//                    drawn every frame while it plays: the track is heard, and the frame on
//                    the screen stays with the track's play time (checked here, see PlayMovie)
//     short-movie-tracks  movies whose Vorbis track sits on one page: each is heard
//   sound_player.exe analyse <recording> <reference> <segments>
//   sound_player.exe convert-speed <fixtures folder>
//     seconds of audio converted per second: MP3 through the ACM and through a DirectShow
//     graph (the whole graph built and run for each), Ogg Vorbis through the converter and
//     through a plain vorbisfile loop (the converter's overhead)
//
// The player writes what each burst of sound should be (16-bit mono, 44100 Hz, the
// volume applied) one after the other into the reference file, and the length of each
// burst in samples, one a line, into the segments file. The analysis finds each burst in
// the recording after the silence before it, aligns it with its reference and requires
// every 50 ms window to match in shape (correlation) and in level (gain near 1): a gap, a
// repeat, a skip, a wrong pitch or a wrong volume fails it. A loaded machine makes the
// sound server fall behind now and then and insert a few milliseconds of exact zeros; such
// a dropout is passed over when the sound goes on exactly where it stopped.
#include "engine/core/base/win32/system_dll_table.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/base/clock.h"
#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/base/process_end.h"
#include "engine/core/base/system_dlls.h"
#include "engine/core/files/stream_data.h"
#include "engine/graphics/draw2d/pixel_transfer_read.h"
#include "engine/graphics/images/image_load.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/images/special_screens.h"
#include "engine/graphics/render_screen_selection.h"
#include "engine/library/game_library.h"
#include "engine/media/media_startup.h"
#include "engine/media/movie/movie.h"
#include "engine/media/pixel/pixel_image.h"
#include "engine/media/sound/sound.h"
#include "engine/media/sound/sound_converter.h"
#include "engine/media/sound/sound_record.h"
#include "engine/media/sound/vorbis_callbacks.h"
#include "engine/media/sound/win32/direct_sound_state.h"
#include "tests/graphics/win32/graphics_start_wait.h"
#include "tests/media/movie_fixtures.h"
#include "tests/media/sound_fixtures.h"

namespace {

const int kRate = 44100;
const double kPi = 3.14159265358979323846;
const int kWindow = kRate / 20;
const double kMinCorrelation = 0.95;
// Runs of this many exact zeros in a sound are the sound server's dropouts (on a loaded
// machine they come several a second and last up to some tens of milliseconds). One longer
// than the maximum (a stream ring that ran dry would leave a quarter of a second or more),
// or more silence in all than allowed, counts as the sound's own fault.
const size_t kDropoutMinimum = 8;
const size_t kDropoutMaximum = kRate / 5;
const size_t kInsertedMaximum = kRate;
const size_t kResumeSpan = 256;
const size_t kResumeMinimum = 64;
// What is heard of a sound stopped after some time may end this much earlier: the sound
// server's dropouts delay it.
const int kStopMargin = 1000;

using Samples = std::vector<int16_t>;

int Fail(const char* what) {
  std::printf("sound_player: %s\n", what);
  std::fflush(stdout);
  return 1;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes->insert(bytes->end(), buffer, buffer + n);
  std::fclose(f);
  return true;
}

bool WriteSamples(const std::string& path, const Samples& samples) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::fwrite(samples.data(), 2, samples.size(), f);
  return std::fclose(f) == 0;
}

Samples Tone(int frames, double hz, double amplitude) {
  Samples s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i)
    s[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * kPi * hz * i / kRate)));
  return s;
}

std::vector<uint8_t> Wave(const Samples& samples) {
  return sound_fixtures::PcmWave(sound_fixtures::AsBytes(samples), 1, kRate, 16);
}

std::string TempFile(const char* name, const std::vector<uint8_t>& bytes) {
  char folder[MAX_PATH];
  GetTempPathA(sizeof folder, folder);
  const std::string path = std::string(folder) + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return "";
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  if (std::fclose(f) != 0) return "";
  return path;
}

std::string TempWave(const char* name, const Samples& samples) { return TempFile(name, Wave(samples)); }

// The first seconds of a sound file as the converter decodes it (mono 16-bit expected).
bool Decode(const std::string& path, int frames, Samples* out, int exclusion = 0) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, &bytes)) return false;
  StreamData stream;
  if (MakeMemoryStreamData(&stream, bytes.data(), bytes.size()) != 0) return false;
  SoundConverter converter;
  bool ok = OpenSoundConverter(&converter, &stream, exclusion, 2, 0) == 0;
  if (ok) {
    ok = converter.outputFormat.channels == 1 && converter.outputFormat.samplesPerSec == kRate;
    out->assign(static_cast<size_t>(frames), 0);
    if (ok) ok = ReadSoundConverter(&converter, out->data(), frames * 2) == frames * 2;
    CloseSoundConverter(&converter);
  }
  stream.ops.close(stream.data);
  return ok;
}

// Sound without a window: the DLLs, COM, the ACM and DirectSound, with the sound thread of
// a machine with more than one processor.
bool StartSoundAlone() {
  LoadSystemDlls();
  SetProcessorCount(2);
  if (g_SystemDlls.CoInitializeEx != nullptr) g_SystemDlls.CoInitializeEx(nullptr, 0);
  LoadAcmFunctions();
  return InitSound() == 0;
}

void StopSoundAlone() {
  TerminateSound();
  FreeAcmFunctions();
  if (g_SystemDlls.CoUninitialize != nullptr) g_SystemDlls.CoUninitialize();
  FreeSystemDlls();
}

// The whole library with its window (320 x 240, windowed, running while inactive) and
// its log in the temporary folder.
bool StartLibrary(int bitsPerPixel) {
  char title[64];
  std::snprintf(title, sizeof title, "zv sound player %lu", GetCurrentProcessId());
  SetMainWindowTitle(title);
  SetRunWhileInactive(1);
  ChangeWindowMode(1);
  SetScreenMode(320, 240, bitsPerPixel, 60);
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  SetLogFolder(temp);
  if (EngineStartup() != 0) return false;
  // What the start leaves for its first frames would otherwise stall the plays timed here.
  return graphics_test::FinishGraphicsStartByPresenting();
}

// Waits while pumping: the library's pump with the window, else a plain sleep.
void Wait(int milliseconds, bool pump) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < static_cast<DWORD>(milliseconds)) {
    if (pump) ServiceWindowMessages();
    Sleep(5);
  }
}

struct Plan {
  Samples reference;
  std::vector<size_t> segments;
  void Add(const Samples& s) {
    reference.insert(reference.end(), s.begin(), s.end());
    segments.push_back(s.size());
  }
};

int PlayTone(Plan* plan) {
  const Samples tone = Tone(kRate * 8 / 10, 1000.0, 16000.0);
  const std::string path = TempWave("zv_sound_tone.wav", tone);
  if (!StartSoundAlone()) return Fail("InitSound failed");
  const int handle = LoadSoundFile(path.c_str(), 1, -1);
  if (handle < 0) return Fail("the tone did not load");
  // Full volume, then 128: 1000 x log10(128 / 255) = -299 hundredths of a decibel.
  const double gains[] = {1.0, std::pow(10.0, -299 / 2000.0)};
  const int volumes[] = {255, 128};
  for (int i = 0; i < 2; ++i) {
    SetSoundVolume(volumes[i], handle);
    if (PlaySoundHandle(handle, kPlayWait, 1) != 0) return Fail("the tone did not play");
    Samples expected(tone.size());
    for (size_t k = 0; k < tone.size(); ++k) expected[k] = static_cast<int16_t>(std::lround(tone[k] * gains[i]));
    plan->Add(expected);
    Sleep(400);
  }
  StopSoundAlone();
  DeleteFileA(path.c_str());
  return 0;
}

int PlayLoop(Plan* plan) {
  // A quarter of a second that is not a whole number of periods: a seam would show.
  const Samples piece = Tone(kRate / 4, 523.3, 12000.0);
  const std::string path = TempWave("zv_sound_loop.wav", piece);
  if (!StartSoundAlone()) return Fail("InitSound failed");
  const int handle = LoadSoundFile(path.c_str(), 1, -1);
  if (handle < 0) return Fail("the sound did not load");
  if (PlaySoundHandle(handle, kPlayLoop, 1) != 0) return Fail("the loop did not play");
  const int playMs = 2000;
  Sleep(playMs);
  StopSoundHandle(handle);
  const size_t heard = static_cast<size_t>(kRate) * (playMs - kStopMargin) / 1000;
  Samples expected;
  while (expected.size() < heard) expected.insert(expected.end(), piece.begin(), piece.end());
  expected.resize(heard);
  plan->Add(expected);
  Sleep(300);
  StopSoundAlone();
  DeleteFileA(path.c_str());
  return 0;
}

int PlayStream(const std::string& fixtures, bool pump, Plan* plan) {
  const std::string path = fixtures + "\\long181.ogg";
  const int playMs = 3200;
  Samples expected;
  if (!Decode(path, kRate * (playMs - kStopMargin) / 1000, &expected)) return Fail("the Ogg fixture does not decode");
  if (pump) {
    if (!StartLibrary(16)) return Fail("the library did not start");
    // As on a one-processor machine: no sound thread, the pump refills.
    TerminateSound();
    SetProcessorCount(1);
    if (InitSound() != 0) return Fail("InitSound failed");
    if (g_DirectSound.thread != nullptr) return Fail("a sound thread runs on one processor");
  } else if (!StartSoundAlone() || g_DirectSound.thread == nullptr) {
    return Fail("InitSound failed or started no sound thread");
  }
  const int handle = LoadSoundFile(path.c_str(), 1, -1);
  if (handle < 0) return Fail("the Ogg file did not load");
  SoundRecord* record = reinterpret_cast<SoundRecord*>(HandleLookup(handle));
  if (record->kind != kSoundStream) return Fail("a 181-second sound did not become a stream sound");
  std::printf("sound_player: stream sound of %d ms, %s refills\n", GetSoundLengthMs(handle), pump ? "pump" : "thread");
  if (PlaySoundHandle(handle, kPlayOnce, 1) != 0) return Fail("the stream sound did not play");
  Wait(playMs, pump);
  const int time = GetSoundPlayTime(handle);
  std::printf("sound_player: play time %d ms after %d ms\n", time, playMs);
  StopSoundHandle(handle);
  plan->Add(expected);
  Wait(200, pump);
  if (time < playMs / 2 || time > playMs + 500) return Fail("the play time is off");
  if (pump) {
    EngineShutdown();
  } else {
    StopSoundAlone();
  }
  return 0;
}

int PlayDirectShowMp3(const std::string& fixtures, Plan* plan) {
  const std::string path = fixtures + "\\tone1k.mp3";
  if (!StartSoundAlone()) return Fail("InitSound failed");
  // What the graph decodes: the two seconds that were encoded.
  Samples expected;
  if (!Decode(path, 2 * kRate, &expected, kExcludeMp3Acm)) return Fail("the MP3 does not decode through DirectShow");
  SoundLoadSettings settings;
  CaptureSoundLoadSettings(&settings);
  settings.exclusionFlags |= kExcludeMp3Acm;
  const int handle = LoadSoundFileWithSettings(&settings, path.c_str(), 1, -1, 0, 0);
  if (handle < 0) return Fail("the MP3 did not load through DirectShow");
  if (GetSoundLengthSamples(handle) != 2 * kRate) return Fail("the sound is not the graph's two seconds");
  if (PlaySoundHandle(handle, kPlayWait, 1) != 0) return Fail("the MP3 did not play");
  plan->Add(expected);
  Sleep(300);
  StopSoundAlone();
  return 0;
}

// The fixture frame (0..31) whose colour the movie drawn at the top left of the back
// screen shows, or -1 when the screen cannot be read.
int ShownFrameColour() {
  const int rect[4] = {32, 16, 33, 17};
  PixelImage locked = {};
  if (LockScreenPixels(rect, &locked, -1, 1, 0) != 0) return -1;
  const uint32_t argb = GetPixelImageArgb(&locked, 0, 0);
  UnlockScreenPixels();
  return movie_fixtures::NearestFrameColor(argb & 0xFFFFFF);
}

// Time twice as fast as the library's: the clock of a movie without a sound track.
int64_t DoubleSpeedClock() { return 2 * GetNowMicroseconds(); }

// The movie plays once, drawn every frame, while the sound sink is recorded: what should be
// heard is the tone its track was encoded from. The draw picks the frame of the play time
// it reads, so after every draw the frame on the screen is read back and set beside the
// track's play times just before the draw and after the read-back: a picture more than
// kFrameTolerance frames behind the first or ahead of the second, or stepping back, does
// not follow the sound's clock. (Set beside the second alone, a read-back that stalled on a
// busy machine counted against the player.) The movie's own clock is set to run twice as
// fast, so that a picture timed by it instead would soon run ahead of what is heard.
int PlayMovie(Plan* plan) {
  const int kFrameTolerance = 2;
  movie_fixtures::MovieRecipe recipe;
  recipe.frames = 96;
  recipe.fpsNumerator = 24;
  recipe.sound = true;
  recipe.toneHz = 660.0;
  const std::string path = TempFile("zv_sound_movie.ogv", movie_fixtures::EncodeMovie(recipe));
  if (path.empty()) return Fail("cannot write the movie");
  const int trackSamples = recipe.frames * kRate / recipe.fpsNumerator;
  if (!StartLibrary(32)) return Fail("the library did not start");
  SetMovieClock(DoubleSpeedClock);
  SetRenderScreen(kScreenBack);
  const int image = LoadImageFile(path.c_str(), 0);
  if (image < 0) return Fail("the movie did not load as an image");
  const int movie = GetImageRecord(image, 0)->movie;
  const MovieRecord* record = GetMovieRecord(movie);
  if (record == nullptr || record->sound < 0) return Fail("the movie image has no movie with a sound track");
  const int sound = record->sound;
  if (PlayMovieHandle(movie, kMoviePlayOnce, 0) != 0) return Fail("the movie did not play");
  if (IsSoundHandlePlaying(sound) != 1) return Fail("the movie's sound track does not play");
  const DWORD start = GetTickCount();
  const DWORD limit = static_cast<DWORD>(trackSamples / (kRate / 1000) + 3000);
  int samples = 0;
  int largestGap = 0;  // frames, positive when the picture is behind the sound
  int smallestGap = 0;
  int lastShown = 0;
  int heard = 0;
  while (GetTickCount() - start < limit) {
    ServiceWindowMessages();
    const int before = GetSoundPlayTime(sound);
    DrawImage(0, 0, image, 0);
    const int colour = ShownFrameColour();
    const int playing = IsSoundHandlePlaying(sound);
    const int time = GetSoundPlayTime(sound);
    PresentScreen();
    if (playing != 1) break;
    if (colour < 0) return Fail("the screen cannot be read");
    heard = time;
    const int earliest = static_cast<int>(int64_t{before} * recipe.fpsNumerator / 1000);
    const int expected = static_cast<int>(int64_t{time} * recipe.fpsNumerator / 1000);
    // The colours come round every 32 frames: the frame shown is the one of its colour
    // nearest to the sound's.
    const int shown = colour + 32 * static_cast<int>(std::lround((expected - colour) / 32.0));
    const int behind = earliest - shown;
    const int ahead = shown - expected;
    if (behind > largestGap) largestGap = behind;
    if (-ahead < smallestGap) smallestGap = -ahead;
    if (behind > kFrameTolerance || ahead > kFrameTolerance || shown < lastShown) {
      std::printf("sound_player: frame %d shown between %d and %d ms of the sound (frames %d to %d), after frame %d\n",
                  shown, before, time, earliest, expected, lastShown);
      return Fail("the picture does not follow the sound");
    }
    lastShown = shown;
    ++samples;
  }
  const DWORD elapsed = GetTickCount() - start;
  std::printf(
      "sound_player: movie: %d draws sampled over %lu ms, the sound heard to %d ms; the picture from %d frames "
      "behind to %d ahead of the sound\n",
      samples, static_cast<unsigned long>(elapsed), heard, largestGap, -smallestGap);
  if (IsSoundHandlePlaying(sound) == 1) return Fail("the sound track did not end");
  // A draw every few milliseconds: fewer samples than frames would test nothing.
  if (samples < recipe.frames) return Fail("too few draws were sampled");
  if (heard < 1000 * (recipe.frames - 4) / recipe.fpsNumerator) return Fail("the sound track ended early");
  // Once the track has ended, the picture rests on the last frame.
  DrawImage(0, 0, image, 0);
  if (ShownFrameColour() != (recipe.frames - 1) % 32) return Fail("the picture did not end on the last frame");
  PresentScreen();
  plan->Add(Tone(trackSamples, recipe.toneHz, 12000.0));
  DeleteHandle(image);
  Wait(200, true);
  EngineShutdown();
  DeleteFileA(path.c_str());
  return 0;
}

// Movies whose track sits whole on one Ogg page, as a muxer writes a short one: 0.3 s and
// 0.9 s among the picture's pages, and 0.3 s on the file's last page; at the lowest bitrate
// 1.5 s among the pages of a two-second picture. Each track is heard whole while its movie
// plays.
int PlayShortMovieTracks(Plan* plan) {
  struct Track {
    double seconds;
    bool pageLast;
    int frames;
    float quality;
  };
  const Track tracks[] = {
      {0.3, false, 24, 0.4f}, {0.9, false, 24, 0.4f}, {0.3, true, 24, 0.4f}, {1.5, false, 48, -0.1f}};
  if (!StartLibrary(32)) return Fail("the library did not start");
  for (const Track& track : tracks) {
    movie_fixtures::MovieRecipe recipe;
    recipe.sound = true;
    recipe.frames = track.frames;
    recipe.soundQuality = track.quality;
    recipe.toneHz = 660.0;
    recipe.soundSeconds = track.seconds;
    recipe.soundPacketsPerPage = 0;
    recipe.soundPageLast = track.pageLast;
    const std::string path = TempFile("zv_sound_short_track.ogv", movie_fixtures::EncodeMovie(recipe));
    if (path.empty()) return Fail("cannot write the movie");
    int width = 0;
    int height = 0;
    const int movie = OpenMovie(path.c_str(), &width, &height, 0);
    if (movie < 0) return Fail("the movie did not open");
    const MovieRecord* record = GetMovieRecord(movie);
    if (record == nullptr || record->sound < 0) return Fail("the movie has no sound track");
    const int sound = record->sound;
    if (PlayMovieHandle(movie, kMoviePlayOnce, 0) != 0) return Fail("the movie did not play");
    Wait(static_cast<int>(track.seconds * 1000) + 700, true);
    if (IsSoundHandlePlaying(sound) == 1) return Fail("the short track did not end");
    // What a plain decoder makes of the track: at the lowest bitrate the tone comes out bent.
    const sound_fixtures::Bytes trackFile = movie_fixtures::EncodeSoundTrack(recipe);
    sound_fixtures::PlainVorbis plain(&trackFile);
    if (!plain.open) return Fail("the track does not decode");
    const sound_fixtures::Bytes pcm = plain.ReadAll();
    if (pcm.size() != static_cast<size_t>(movie_fixtures::SoundTrackSamples(recipe)) * 2) {
      return Fail("the track decodes to another length");
    }
    Samples decoded(pcm.size() / 2);
    std::memcpy(decoded.data(), pcm.data(), pcm.size());
    plan->Add(decoded);
    DeleteHandle(movie);
    DeleteFileA(path.c_str());
  }
  EngineShutdown();
  return 0;
}

// --- analysis ---

Samples ReadSamples(const std::string& path) {
  std::vector<uint8_t> bytes;
  ReadFile(path, &bytes);
  Samples s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return s;
}

double Correlation(const int16_t* a, const int16_t* b, int n, double* gain) {
  double ab = 0, aa = 0, bb = 0;
  for (int i = 0; i < n; ++i) {
    ab += double(a[i]) * b[i];
    aa += double(a[i]) * a[i];
    bb += double(b[i]) * b[i];
  }
  *gain = bb > 0 ? std::sqrt(aa / bb) : 0;
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// The first run of at least kDropoutMinimum exact zeros in [from, to), or false.
bool FindDropout(const Samples& recording, size_t from, size_t to, size_t* start, size_t* end) {
  for (size_t i = from; i < to && i < recording.size(); ++i) {
    if (recording[i] != 0) continue;
    size_t j = i;
    while (j < recording.size() && recording[j] == 0) ++j;
    if (j - i >= kDropoutMinimum) {
      *start = i;
      *end = j;
      return true;
    }
    i = j;
  }
  return false;
}

// The lag near guess at which span samples of the recording best match the reference.
size_t Align(const Samples& recording, size_t guess, const int16_t* ref, int reach, int span, double* best) {
  *best = -2;
  size_t lag = guess;
  const size_t from = guess > static_cast<size_t>(reach) ? guess - reach : 0;
  for (size_t start = from; start <= guess + reach && start + span <= recording.size(); ++start) {
    double gain;
    const double c = Correlation(recording.data() + start, ref, span, &gain);
    if (c > *best) {
      *best = c;
      lag = start;
    }
  }
  return lag;
}

int Analyse(const std::string& recordingPath, const std::string& referencePath, const std::string& segmentsPath) {
  const Samples recording = ReadSamples(recordingPath);
  const Samples reference = ReadSamples(referencePath);
  std::vector<size_t> segments;
  FILE* f = std::fopen(segmentsPath.c_str(), "r");
  if (f == nullptr) return Fail("no segments file");
  unsigned long length;
  while (std::fscanf(f, "%lu", &length) == 1) segments.push_back(length);
  std::fclose(f);
  std::printf("sound_player: %.2f s recorded, %zu bursts expected\n", double(recording.size()) / kRate,
              segments.size());

  size_t from = 0;
  size_t refAt = 0;
  for (size_t s = 0; s < segments.size(); ++s) {
    const size_t n = segments[s];
    const int16_t* ref = reference.data() + refAt;
    // The burst begins at the first loud sample after the last one.
    size_t onset = from;
    while (onset < recording.size() && std::abs(recording[onset]) < 1500) ++onset;
    if (onset + n + kWindow > recording.size()) {
      std::printf("sound_player: burst %zu not found in the recording\n", s + 1);
      return 1;
    }
    double best;
    // The onset is within a few samples of the start. Dropouts right after it are stepped
    // over first: the measurement begins where the sound runs on undisturbed for a while,
    // at the reference position of the sound heard since the onset.
    size_t heardFrom = onset;
    size_t zeros = 0;
    int dropouts = 0;
    size_t gapStart, gapEnd;
    while (dropouts < 20 && FindDropout(recording, heardFrom, heardFrom + kResumeSpan, &gapStart, &gapEnd)) {
      zeros += gapEnd - gapStart;
      heardFrom = gapEnd;
      ++dropouts;
    }
    size_t refPos = heardFrom - onset - zeros;
    size_t span = kWindow;
    if (FindDropout(recording, heardFrom, heardFrom + kWindow, &gapStart, &gapEnd)) span = gapStart - heardFrom;
    size_t recPos = Align(recording, heardFrom, ref + refPos, 32, static_cast<int>(span), &best);
    const size_t start = recPos - refPos;
    size_t inserted = zeros;
    size_t anchor = recPos;  // dropouts before this are accounted for
    double worst = 2, minGain = 100, maxGain = 0;
    while (refPos + kWindow <= n) {
      double gain;
      const double c = Correlation(recording.data() + recPos, ref + refPos, kWindow, &gain);
      if (c >= kMinCorrelation) {
        if (c < worst) worst = c;
        if (gain < minGain) minGain = gain;
        if (gain > maxGain) maxGain = gain;
        recPos += kWindow;
        refPos += kWindow;
        continue;
      }
      // The sound server may fall behind and insert a moment of digital silence (in this
      // window or, too short to upset it, in the one before); the sound must then go on
      // exactly where it was. Anything else is a fault of what was played.
      const size_t offset = recPos - refPos;
      const size_t searchFrom = recPos > anchor + kWindow ? recPos - kWindow : anchor;
      if (!FindDropout(recording, searchFrom, recPos + kWindow, &gapStart, &gapEnd) ||
          gapEnd - gapStart > kDropoutMaximum || inserted + (gapEnd - gapStart) > kInsertedMaximum) {
        std::printf("sound_player: burst %zu goes wrong %.3f s in (correlation %.4f, gain %.3f)\n", s + 1,
                    double(refPos) / kRate, c, gain);
        return 1;
      }
      refPos = gapStart - offset;
      recPos = gapEnd;
      // Where the sound goes on for a while before the next dropout, the exact lag is
      // measured again there.
      size_t nextStart, nextEnd;
      size_t span = kResumeSpan;
      if (FindDropout(recording, gapEnd, gapEnd + kResumeSpan, &nextStart, &nextEnd)) span = nextStart - gapEnd;
      if (span >= kResumeMinimum) {
        recPos = Align(recording, gapEnd, ref + refPos, 8, static_cast<int>(span), &best);
        if (best < kMinCorrelation) {
          std::printf(
              "sound_player: burst %zu does not go on where it stopped after %.1f ms of silence at %.3f s "
              "(correlation %.4f)\n",
              s + 1, double(gapEnd - gapStart) * 1000 / kRate, double(refPos) / kRate, best);
          return 1;
        }
      }
      anchor = gapEnd;
      ++dropouts;
      inserted += gapEnd - gapStart;
    }
    std::printf(
        "sound_player: burst %zu at %.3f s, %.2f s long: worst window correlation %.4f, gain %.3f-%.3f; "
        "%d dropouts of the sound server (%.1f ms of silence) passed over\n",
        s + 1, double(start) / kRate, double(n) / kRate, worst, minGain, maxGain, dropouts,
        double(inserted) * 1000 / kRate);
    if (minGain < 0.85 || maxGain > 1.15) return 1;
    // The next burst is looked for after the rest of this one, shorter than a window.
    from = recPos + (n - refPos);
    refAt += n;
  }
  return 0;
}

// Converts the file whole, repeatedly, for about the given time; seconds of audio per second.
double ConvertSpeed(const std::string& path, int milliseconds, bool plainVorbis, int exclusion = 0) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, &bytes)) return -1;
  std::vector<uint8_t> buffer(65536);
  double audioSeconds = 0;
  LARGE_INTEGER frequency, begin, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&begin);
  do {
    StreamData stream;
    MakeMemoryStreamData(&stream, bytes.data(), bytes.size());
    if (plainVorbis) {
      OggVorbis_File file;
      ov_callbacks callbacks = StreamVorbisCallbacks();
      if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) return -1;
      const double rate = ov_info(&file, -1)->rate;
      int section = 0;
      int64_t frames = 0;
      long n;
      while ((n = ov_read(&file, reinterpret_cast<char*>(buffer.data()), 4096, 0, 2, 1, &section)) > 0) {
        frames += n / 2 / ov_info(&file, -1)->channels;
      }
      audioSeconds += double(frames) / rate;
      ov_clear(&file);
    } else {
      SoundConverter converter;
      if (OpenSoundConverter(&converter, &stream, exclusion, 2, 0) != 0) return -1;
      int64_t total = 0;
      int n;
      while ((n = ReadSoundConverter(&converter, buffer.data(), static_cast<int>(buffer.size()))) > 0) total += n;
      audioSeconds += double(total) / converter.outputFormat.avgBytesPerSec;
      CloseSoundConverter(&converter);
    }
    stream.ops.close(stream.data);
    QueryPerformanceCounter(&now);
  } while (double(now.QuadPart - begin.QuadPart) * 1000 / double(frequency.QuadPart) < milliseconds);
  return audioSeconds / (double(now.QuadPart - begin.QuadPart) / double(frequency.QuadPart));
}

int ConvertSpeeds(const std::string& fixtures) {
  if (LoadAcmFunctions() != 0) return Fail("no ACM");
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  const double mp3 = ConvertSpeed(fixtures + "\\tone1k.mp3", 300, false);
  const double graph = ConvertSpeed(fixtures + "\\tone440low.mp3", 1000, false, kExcludeMp3Acm);
  const double ogg = ConvertSpeed(fixtures + "\\long181.ogg", 300, false);
  const double plain = ConvertSpeed(fixtures + "\\long181.ogg", 300, true);
  FreeAcmFunctions();
  CoUninitialize();
  if (mp3 <= 0 || graph <= 0 || ogg <= 0 || plain <= 0) return Fail("a conversion failed");
  std::printf("sound_player: MP3 through the ACM: %.0f s of audio a second (%.1f ms a minute)\n", mp3, 60000 / mp3);
  std::printf(
      "sound_player: MP3 through a DirectShow graph: %.0f s a second (%.1f ms a minute), %.2f of the ACM's speed\n",
      graph, 60000 / graph, graph / mp3);
  std::printf("sound_player: Ogg Vorbis through the converter: %.0f s a second (%.1f ms a minute)\n", ogg, 60000 / ogg);
  std::printf(
      "sound_player: Ogg Vorbis, plain vorbisfile loop: %.0f s a second (%.1f ms a minute); "
      "the converter at %.2f of its speed\n",
      plain, 60000 / plain, ogg / plain);
  return 0;
}

}  // namespace

static int RunPlayer(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "convert-speed") == 0) return ConvertSpeeds(argv[2]);
  if (argc == 5 && std::strcmp(argv[1], "analyse") == 0) {
    const int result = Analyse(argv[2], argv[3], argv[4]);
    std::printf("sound_player: analysis %s\n", result == 0 ? "ok" : "FAILED");
    return result;
  }
  if (argc != 5) return Fail("usage: sound_player <mode> <fixtures> <reference out> <segments out>");
  const std::string mode = argv[1];
  Plan plan;
  int result = 1;
  if (mode == "tone") {
    result = PlayTone(&plan);
  } else if (mode == "loop") {
    result = PlayLoop(&plan);
  } else if (mode == "mp3-directshow") {
    result = PlayDirectShowMp3(argv[2], &plan);
  } else if (mode == "movie") {
    result = PlayMovie(&plan);
  } else if (mode == "short-movie-tracks") {
    result = PlayShortMovieTracks(&plan);
  } else if (mode == "stream-thread" || mode == "stream-pump") {
    result = PlayStream(argv[2], mode == "stream-pump", &plan);
  } else {
    return Fail("unknown mode");
  }
  if (result != 0) return result;
  if (!WriteSamples(argv[3], plan.reference)) return Fail("cannot write the reference");
  FILE* f = std::fopen(argv[4], "w");
  if (f == nullptr) return Fail("cannot write the segments");
  for (size_t n : plan.segments) std::fprintf(f, "%zu\n", n);
  std::fclose(f);
  std::printf("sound_player: %s played\n", mode.c_str());
  std::fflush(stdout);
  return 0;
}

// Ends as the game does (engine/core/base/process_end.h): with the player's result, not with
// Wine's kill of a process whose sound libraries' Unix exit handlers are slow to end.
int main(int argc, char** argv) { EndProcess(RunPlayer(argc, argv)); }
