// A movie graph's file render (IGraphBuilder::RenderFile) on a thread of its own, waited
// for no longer than a time limit. Some damaged files (a motion-JPEG AVI cut inside its
// only frame) make the system's parsers wait forever inside RenderFile; waited for on the
// main thread, that would stop the program's message loop for good. A render that runs
// out of time is abandoned to its thread: the graph and whatever the caller hands over
// with it stay there, untouched by the caller, and are released by that thread should
// RenderFile ever return. (Under Wine, a thread still blocked in the parsers when the
// process ends can make that end crash, after the library's own end is complete.)
#pragma once

#include <windows.h>

#include <strmif.h>

enum MovieGraphRenderResult {
  kMovieGraphRendered = 0,
  kMovieGraphRenderFailed = -1,  // RenderFile refused the file, or no thread could be started
  kMovieGraphRenderTimedOut = 1,
};

// What an abandoned render takes over from the caller: references it releases (nulls may
// be among them) and a file it deletes once they are gone (the graph's reader has it
// open), empty for none.
struct MovieGraphHandOver {
  IUnknown* references[8];
  int count;
  WCHAR deleteFile[MAX_PATH];
};

// Renders the file into the graph and waits at most limitMilliseconds for it. When the
// time runs out, the caller's references in handOver (and its file) belong to the render
// from then on and the caller must not use them, nor the graph, again; otherwise
// handOver is left alone.
MovieGraphRenderResult RenderMovieGraphWithin(IGraphBuilder* graph, const WCHAR* fileName, DWORD limitMilliseconds,
                                              const MovieGraphHandOver& handOver);

// Makes the filter graph a movie is built in (CLSID_FilterGraph), or has the maker set in
// its place make it: a test's graph that renders slowly. Null sets the system's again.
using MovieGraphMaker = HRESULT (*)(IGraphBuilder** graph);
void SetMovieGraphMaker(MovieGraphMaker maker);
HRESULT MakeMovieGraph(IGraphBuilder** graph);
