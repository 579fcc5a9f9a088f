// The build of a movie's graph: the file's source filter (movie_file_source.h) added to
// the graph and its output rendered, on a thread of its own, waited for while it makes
// progress (movie_graph_task.h). Some damaged files make the system's parsers wait for
// ever; a build that stops reading the file and running (its thread, and the parser's
// threads) for the stall limit, or that runs for the ceiling, is given up, and the graph
// with what the caller hands over stays with its thread.
#pragma once

#include <windows.h>

#include <strmif.h>

#include "engine/media/movie/win32/movie_file_source.h"
#include "engine/media/movie/win32/movie_graph_task.h"

enum MovieGraphRenderResult {
  kMovieGraphRendered = 0,
  kMovieGraphRenderFailed = -1,  // the graph refused the file, or no thread could be started
  kMovieGraphRenderStalled = 1,  // given up: no progress for the stall limit
  kMovieGraphRenderTooLong = 2,  // given up: still building at the ceiling
};

// Adds the source to the graph and renders its output. Given up, the caller's references
// in handOver (and its file) belong to the build from then on and the caller must not
// use them, nor the graph or the source, again; otherwise handOver is left alone. A
// render that fails takes the source out of the graph again.
MovieGraphRenderResult RenderMovieGraphWithin(IGraphBuilder* graph, D_CMovieFileSource* source,
                                              const MovieGraphLimits& limits, const MovieGraphHandOver& handOver);

// Makes the filter graph a movie is built in (CLSID_FilterGraph), or has the maker set in
// its place make it: a test's graph that renders slowly. Null sets the system's again.
using MovieGraphMaker = HRESULT (*)(IGraphBuilder** graph);
void SetMovieGraphMaker(MovieGraphMaker maker);
HRESULT MakeMovieGraph(IGraphBuilder** graph);
