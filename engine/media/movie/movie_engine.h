// The engines that play movies behind their handles. OpenMovie offers the file to each in
// turn: the library's Ogg Theora decoder first, then the platform's engine, if there is
// one. The handle layer keeps what is common (play type, stopped and resume flags, the
// frame callback); an engine keeps the rest in the record's engine fields.
//
// The Theora engine is in movie_theora_engine.cpp; the platform's in
// win32/platform_movie_engine_win32.cpp (Windows) and posix/platform_movie_engine_posix.cpp.
#pragma once

struct MovieRecord;

struct MovieEngine {
  // Opens the file for the record: its frame size out, the record's engine fields and
  // frame image set. 0, or -1 with nothing kept (another engine may then try).
  int (*open)(MovieRecord* record, const char* fileName, int* width, int* height, int loaderFlag);
  // Starts the movie at the frame it shows, with the play type (1 or more).
  void (*play)(MovieRecord* record, int playType);
  // Stops it where it stands.
  void (*pause)(MovieRecord* record);
  // Moves a playing movie to the frame of its clock; a movie that has ended is stopped
  // (stopped set, resume cleared).
  void (*update)(MovieRecord* record);
  // Lets go of everything the engine made for the record.
  void (*close)(MovieRecord* record);
  // The graphics device was lost: what the engine keeps on it goes.
  void (*deviceLost)(MovieRecord* record);
  // As TakeMovieFrame (movie.h).
  int (*takeFrame)(MovieRecord* record, void** surface);
  // The movies have all gone at the library's end: work the engine left to threads of
  // its own is settled. Null for none.
  void (*end)();
  // The library starts: what earlier programs left behind is cleared away. Null for none.
  void (*start)();
};

const MovieEngine* GetTheoraMovieEngine();
// The platform's engine, or null when the platform plays no other movies.
const MovieEngine* GetPlatformMovieEngine();
