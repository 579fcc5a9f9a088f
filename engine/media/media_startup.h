// The media system's start-up, shut-down and per-frame steps that the library calls, in
// its sequences and its window hooks: sound and sound conversion, MIDI music and movies. Not built yet: these do
// nothing until the sound, MIDI and movie modules land.
#pragma once

// Sound conversion (the audio compression manager).
int LoadAcmFunctions();
int FreeAcmFunctions();

// Sound.
int InitSound();
int TerminateSound();
int RefillAllStreamSounds();
int FeedAllSoftSoundPlayers();
// 1 stops every playing sound and remembers it; 0 restarts the remembered ones.
int SuspendSounds(int suspend);
int SuspendSoftSoundPlayers(int suspend);

// MIDI music.
int ProcessMidi();
int StopMidiMusic();
int HandleMidiNotify();

// Movies.
int InitYuvTables();
int InitMovieHandles();
int TerminateMovieHandles();
int CheckMovieSystem();
int PauseAllMovies();
int PlayAllMovies();
