// The media system's start-up, shut-down and per-frame steps that the library calls, in
// its sequences and its window hooks: sound and sound conversion, MIDI music and movies.
// MIDI is not built yet: its steps do nothing until it lands.
//
// Each step sits with the module it serves:
//   sound/win32/acm_functions_win32.cpp   loading and freeing msacm32
//   win32/sound_startup.cpp               the sound system's start-up and shut-down
//   sound/stream_sound_refill.cpp         the stream sounds' refill pass
//   sound/sound_suspend.cpp               suspending the sounds
//   sound/sound_system.cpp                the software sound players' steps
//   win32/midi_startup.cpp                MIDI music
//   movie/yuv_tables.cpp                  the movies' colour-conversion tables
//   movie/movie_handles.cpp               the movie handles
//   movie/movie_play.cpp                  pausing and resuming every movie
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

// Movies. The YUV tables are built once (later calls do nothing); 0. The handle type:
// 0, or -1 when already registered (Init) or not registered (Terminate, which deletes
// every movie). CheckMovieSystem: 0 while the type is registered, else -1.
int InitYuvTables();
int InitMovieHandles();
int TerminateMovieHandles();
int CheckMovieSystem();
// Every playing movie paused (the window's deactivation), and those started again (its
// activation), in slot order. 0, or -1 when the movie handles are not set up.
int PauseAllMovies();
int PlayAllMovies();
