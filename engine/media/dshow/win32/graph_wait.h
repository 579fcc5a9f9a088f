// Waiting for a running graph to finish, on the main thread: in short steps, pumping the
// window's messages between them, and never longer than the graph keeps making progress.
#pragma once

#include <windows.h>

#include <control.h>

enum GraphWaitResult {
  kGraphCompleted = 0,  // EC_COMPLETE
  kGraphAborted,        // EC_ERRORABORT
  kGraphQuit,           // the message pump saw the program end
  kGraphStalled,        // no progress for the stall limit
};

// Waits in steps of stepMilliseconds for the graph's completion. progress is a count the
// graph's streaming thread raises as it works (samples delivered); when it stays the same
// for stallMilliseconds the graph is given up as stalled.
GraphWaitResult WaitForGraphCompletion(IMediaEvent* event, const volatile LONG* progress, DWORD stepMilliseconds,
                                       DWORD stallMilliseconds);
