#include "game/ui/toolkit/music_player.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "game/ui/toolkit/library_calls.h"

namespace {

// Play types of the library's music sound.
const int kPlayOnce = 1;
const int kPlayLoop = 3;

// The player is made and ended while the library is not there (the main frame before
// start-up and after shut-down): an unbound call does nothing.
bool IsPlaying() { return g_UILibrary.IsSingleSoundPlaying && g_UILibrary.IsSingleSoundPlaying() > 0; }

void SetLibraryVolume(int volume) {
  if (g_UILibrary.SetSingleSoundVolume) g_UILibrary.SetSingleSoundVolume(volume);
}

void StopLibrarySound() {
  if (g_UILibrary.StopSingleSound) g_UILibrary.StopSingleSound();
}

}  // namespace

CZVMusicPlayer::CZVMusicPlayer() : m_random(std::rand) { Reset(); }

CZVMusicPlayer::~CZVMusicPlayer() { Stop(); }

void CZVMusicPlayer::Stop() {
  m_mode = kStopped;
  if (m_current >= 0) StopLibrarySound();
  m_current = -1;
}

void CZVMusicPlayer::Reset() {
  Stop();
  m_tracks.clear();
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  m_volume = 100;
  m_engineVolume = 10000;
  SetLibraryVolume(m_engineVolume);
  m_fade = -1;
  m_pending = -1;
  m_pendingLoop = false;
}

int CZVMusicPlayer::AllocTrackSlot() {
  for (int i = 0; i < GetTrackCount(); ++i)
    if (m_tracks[i].path.empty()) return i;
  m_tracks.emplace_back();
  return GetTrackCount() - 1;
}

int CZVMusicPlayer::AddTrack(const std::string& path, bool enabled) {
  Stop();
  const int index = AllocTrackSlot();
  m_tracks[index].path = path;
  m_tracks[index].enabled = enabled;
  return index;
}

bool CZVMusicPlayer::IsTrack(int index) const {
  return index >= 0 && index < GetTrackCount() && !m_tracks[index].path.empty();
}

void CZVMusicPlayer::Start(int index, int playType) {
  if (g_UILibrary.PlaySingleSoundFile) g_UILibrary.PlaySingleSoundFile(m_tracks[index].path.c_str(), playType);
  SetLibraryVolume(m_engineVolume);
  m_current = index;
}

int CZVMusicPlayer::Play(bool loop, int index, bool fade) {
  // A fade towards nothing would end in stopping whatever plays: an index that names
  // no track changes nothing.
  if (!IsTrack(index)) return -1;
  if (fade) {
    m_pendingLoop = loop;
    m_pending = index;
    m_fade = kFadeStart;
    return 0;
  }
  Stop();
  m_mode = loop ? kLoop : kOnce;
  Start(index, loop ? kPlayLoop : kPlayOnce);
  return 0;
}

int CZVMusicPlayer::PlayRandom() {
  if (CountEnabled() == 0) return -1;
  Stop();
  m_mode = kRandom;
  m_current = -1;
  const int next = PickNextTrack();
  if (next < 0) return -1;
  Start(next, kPlayOnce);
  return 0;
}

int CZVMusicPlayer::VolumeToEngine(int volume) {
  return static_cast<int>(5000.0f * std::log10(static_cast<float>(volume)));
}

void CZVMusicPlayer::SetVolume(int volume) {
  m_volume = volume < 0 ? 0 : (volume > 100 ? 100 : volume);
  m_engineVolume = m_volume == 0 ? 0 : VolumeToEngine(m_volume);
  SetLibraryVolume(m_engineVolume);
}

int CZVMusicPlayer::CountEnabled() const {
  int count = 0;
  for (const Track& track : m_tracks)
    if (track.enabled) ++count;
  return count;
}

int CZVMusicPlayer::CountUnplayed() const {
  int count = 0;
  for (const Track& track : m_tracks)
    if (track.enabled && !track.played) ++count;
  return count;
}

void CZVMusicPlayer::ClearPlayedFlags() {
  for (Track& track : m_tracks) track.played = false;
}

int CZVMusicPlayer::PickNextTrack() {
  const int n = GetTrackCount();
  if (n == 0 || CountEnabled() == 0) return -1;
  const int start = m_current < 0 ? 0 : m_current + 1;
  if (m_mode == kSequential) {
    for (int step = 0; step < n; ++step) {
      const int index = (start + step) % n;
      if (m_tracks[index].enabled) return index;
    }
    return -1;
  }
  if (m_mode != kRandom) return -1;
  int unplayed = CountUnplayed();
  if (unplayed == 0) {
    ClearPlayedFlags();  // a new cycle
    unplayed = CountUnplayed();
  }
  int skip = (m_random() % unplayed + unplayed) % unplayed;
  for (int step = 0; step < n; ++step) {
    const int index = (start + step) % n;
    if (!m_tracks[index].enabled || m_tracks[index].played) continue;
    if (skip-- == 0) return index;
  }
  return -1;
}

void CZVMusicPlayer::Update() {
  if (m_mode == kStopped) return;
  if (m_fade >= 0) {
    m_fade -= kFadeStep;
    if (m_fade < 0 || !IsPlaying()) {
      m_fade = -1;
      if (m_pending >= 0) {
        const int pending = m_pending;
        const bool loop = m_pendingLoop;
        m_pending = -1;
        m_pendingLoop = false;
        Play(loop, pending, false);
      } else {
        Stop();
      }
      return;
    }
    const int faded = m_volume * m_fade / kFadeStart;
    SetLibraryVolume(faded == 0 ? 0 : VolumeToEngine(faded));
  }
  switch (m_mode) {
    case kOnce:
      if (!IsPlaying()) m_mode = kStopped;  // the entry stays current
      return;
    case kLoop:
      return;
    case kSequential:
      if (IsPlaying()) return;
      break;
    case kRandom:
      if (IsPlaying()) return;
      if (IsTrack(m_current)) m_tracks[m_current].played = true;
      break;
    default:
      return;
  }
  const int next = PickNextTrack();
  if (next < 0) {
    Stop();
    return;
  }
  Start(next, kPlayOnce);
}
