// Movies: handles (type 6, "ムービー", at most 100) whose frames feed an image. The
// graphics side opens one when an image is loaded from a file that is no picture, binds
// it to the image with a frame callback that brings the current frame into the image,
// and updates it before every draw of that image.
//
// A movie is played by one of its engines (movie_engine.h), tried in turn when it is
// opened: the library's Ogg Theora decoder, whose Vorbis track plays as a stream sound of
// the same file, then the platform's engine. A movie starts stopped; playing it starts a
// clock (its sound track's play time when it has one) from which each update picks the
// frame to show. Play type bit 2 loops; any other play type plays once, and a movie
// without loop bit and sound track stops once it has shown its last frame.
//
// Where the functions are:
//   movie_handles.cpp   the handle type (its start and end in media_startup.h),
//                       GetMovieRecord, ReleaseMovieRecord, the clock, the surface table
//   movie_open.cpp      OpenMovie
//   movie_play.cpp      PlayMovieHandle, PauseMovieHandle, PlayAllMovies, PauseAllMovies
//   movie_frame.cpp     UpdateMovieFrame, SetMovieFrameCallback, TakeMovieFrame,
//                       ReleaseMovieImage
#pragma once

#include <cstdint>

#include "engine/core/base/handle_manager.h"
#include "engine/core/files/stream_functions.h"

struct MovieEngine;
struct MovieRecord;
struct PixelImage;
struct TheoraDecoder;

const int kMaxMovieCount = 100;
// Play types: bit 2 loops; 0 counts as 1.
const int kMoviePlayOnce = 1;
const int kMovieLoopBit = 2;

// Called with the record and the value given with it whenever the movie is updated; it
// takes the current frame with TakeMovieFrame.
typedef int (*MovieFrameCallback)(MovieRecord* record, int userData);

struct MovieRecord {
  HandleHeader header;
  int playType;
  const MovieEngine* engine;  // what plays the movie
  void* engineData;           // the platform engine's own state
  TheoraDecoder* decoder;     // the Theora engine's decoder; null for another engine
  FileValue file;             // the file the decoder reads
  int sound;                  // the sound track, -1 for none
  int soundEnded;             // the track has played to its end: the movie goes on by the clock
  int64_t clockStart;         // microseconds at which frame 0 would have been shown
  int playTime;               // milliseconds of the last frame change
  int width;
  int height;
  int resume;              // PlayAllMovies may start it again
  int stopped;             // it is not playing
  int frameShown;          // an update has run
  PixelImage* frameImage;  // the current frame's picture
  MovieFrameCallback frameCallback;
  int userData;
};

// A new movie of the file, stopped, play type 1, its size in *width and *height. -1
// (logged) when no engine plays the file.
int OpenMovie(const char* fileName, int* width, int* height, int loaderFlag);
// The record, or null for anything but a live movie.
MovieRecord* GetMovieRecord(int handle);
// Starts (or resumes at the shown frame) a movie with the play type (-1 keeps its own; 0
// is 1). A movie that plays already is left alone, and so is, with fromAll set (the
// window's activation), one that the game paused itself. 0, or -1 for a bad handle.
int PlayMovieHandle(int handle, int playType, int fromAll);
// Holds the movie at the frame it has reached. A pause that is not from PauseAllMovies
// (the window's deactivation) also keeps PlayAllMovies from starting it again. 0, or -1.
int PauseMovieHandle(int handle, int fromAll);
// Advances a playing movie to the frame of its clock, then runs the frame callback. 0,
// or -1 for a bad handle.
int UpdateMovieFrame(int handle);
int SetMovieFrameCallback(int handle, MovieFrameCallback callback, int userData);
// For the frame callback: brings the current frame into the movie's YUV surface, when
// `surface` is given and the movie has one of the graphics device (movie_surface_calls.h),
// or else into record->frameImage. 2 when the surface (*surface) holds a frame not taken
// before, 1 when the picture does (after a device loss, the same frame again), 0 when
// neither.
int TakeMovieFrame(MovieRecord* record, void** surface);
// The graphics device was lost: what the movie keeps on it goes, to be made again at the
// next update, which brings the frame in again. 0, or -1.
int ReleaseMovieImage(int handle);
// The delete callback of type 6: the engine lets go of everything. 0.
int ReleaseMovieRecord(HandleHeader* record);

// The clock movies without a sound track play by, in microseconds (the library's clock
// unless set; tests set their own). Null puts the library's back.
typedef int64_t (*MovieClock)();
void SetMovieClock(MovieClock clock);
int64_t MovieNowMicroseconds();
