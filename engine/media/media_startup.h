// The media system's start-up, shut-down and per-frame steps that the library calls, in
// its sequences and its window hooks: sound and sound conversion, MIDI music and movies.
// MIDI and movies are not built yet: their steps do nothing until they land.
//
// Each step sits with the module it serves:
//   sound/win32/acm_functions_win32.cpp   loading and freeing msacm32
//   win32/sound_startup.cpp               the sound system's start-up and shut-down
//   sound/stream_sound_refill.cpp         the stream sounds' refill pass
//   sound/sound_suspend.cpp               suspending the sounds
//   sound/sound_system.cpp                the software sound players' steps
//   win32/midi_startup.cpp                MIDI music
//   win32/movie_startup.cpp               movies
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
