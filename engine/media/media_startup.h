// The media system's start-up, shut-down and per-frame steps that the library calls, in
// its sequences and its window hooks: sound and sound conversion, MIDI music and movies.
// MIDI and movies are not built yet: their steps do nothing until they land.
#pragma once

// Sound conversion: msacm32 loaded by name. 0; -1 when already loaded or the DLL or an
// entry point is missing (the ACM decoders then refuse). Freeing gives -1 when not loaded.
int LoadAcmFunctions();
int FreeAcmFunctions();

// Sound: DirectSound at the priority level, the handle types and, with more than one
// processor, the sound stream thread. 0; -1 when already on or DirectSound cannot be set
// up (the library then runs without sound). Terminate gives -1 when off.
int InitSound();
int TerminateSound();
// One refill pass over every primed stream sound (the stream thread's, or the pump's on
// one processor). 0.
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
