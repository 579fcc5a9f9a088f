// The background music: a playlist of music files of which one plays at a time through
// the library's one music sound. A chosen track plays once or looping, or a random
// rotation goes on over the tracks that take part in it, never repeating one before
// every other has played in that cycle. A change of track may wait behind a fade-out of
// the one playing (55 a frame from 10000, so at most 182 frames); the new track starts
// at full volume. The volume is a percentage, given to the library on a logarithmic
// curve (0-10000). Step it once a frame with Update.
#pragma once

#include <string>
#include <vector>

class CZVMusicPlayer {
 public:
  enum Mode {
    kStopped = 0,
    kOnce = 1,
    kLoop = 2,
    kSequential = 3,
    kRandom = 4,
  };
  static constexpr int kFadeStart = 10000;
  static constexpr int kFadeStep = 55;

  struct Track {
    std::string path;      // empty: a free entry
    bool enabled = false;  // takes part in the rotation and in the sequential mode
    bool played = false;   // played in the rotation's current cycle
  };

  CZVMusicPlayer();
  ~CZVMusicPlayer();
  CZVMusicPlayer(const CZVMusicPlayer&) = delete;
  CZVMusicPlayer& operator=(const CZVMusicPlayer&) = delete;

  // Stopped, no track, an empty playlist, the random numbers seeded from the clock,
  // volume 100 (given to the library), no fade.
  void Reset();
  // Stops, then puts the path into a free entry (or a new one). The entry's index.
  int AddTrack(const std::string& path, bool enabled);
  // The first free entry, or a new one at the end.
  int AllocTrackSlot();
  // With fade: the entry plays (looping or once) when the playing track has faded out;
  // without: at once, in the once or loop mode. 0, or -1 (nothing changes) for an index
  // that names no track.
  int Play(bool loop, int index, bool fade);
  // Starts the random rotation with a track not yet played in this cycle. 0, or -1
  // (nothing changes) when no entry takes part in it.
  int PlayRandom();
  // The percentage, clamped to 0-100, and its library volume; the track plays on.
  void SetVolume(int volume);
  // Once a frame: runs the fade and moves on when a track has ended.
  void Update();
  // Stopped, and the sound stopped when a track is current (none is then).
  void Stop();

  // The next track of the mode from the one after the current (sequential: the next
  // enabled; random: one not yet played, starting a new cycle when all have), or -1.
  int PickNextTrack();
  int CountEnabled() const;
  int CountUnplayed() const;
  void ClearPlayedFlags();
  // The library volume of a percentage above 0: 5000 log10 (volume), truncated.
  static int VolumeToEngine(int volume);

  int GetMode() const { return m_mode; }
  int GetCurrent() const { return m_current; }
  int GetVolume() const { return m_volume; }
  int GetEngineVolume() const { return m_engineVolume; }
  int GetFadeCounter() const { return m_fade; }
  int GetPending() const { return m_pending; }
  int GetTrackCount() const { return int(m_tracks.size()); }
  const Track& GetTrack(int index) const { return m_tracks[index]; }

  // Where the rotation's random numbers come from (rand by default); for tests.
  void SetRandomSource(int (*random)()) { m_random = random; }

 private:
  bool IsTrack(int index) const;
  // Plays an entry from the start at the player's volume.
  void Start(int index, int playType);

  std::vector<Track> m_tracks;
  int m_mode = kStopped;
  int m_current = -1;
  int m_volume = 100;
  int m_engineVolume = 10000;
  int m_fade = -1;
  int m_pending = -1;
  bool m_pendingLoop = false;
  int (*m_random)() = nullptr;
};
