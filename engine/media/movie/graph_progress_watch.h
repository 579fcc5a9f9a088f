// How long work on a movie's DirectShow graph (its build, its teardown) is waited for.
// Such work stops for good on some files inside the system's parsers, and a busy machine
// makes the same work slow: it is given up once it has made no progress (its thread
// running, its file being read, or the threads it started taking a share of a
// processor) for the stall limit, or once it has run for the ceiling whatever it does,
// never merely because it is slow.
#pragma once

#include <cstdint>

struct GraphProgressWatch {
  int64_t started;       // milliseconds, on the caller's clock
  int64_t lastProgress;  // when the progress count last changed
  uint64_t progress;     // the count last seen
  int64_t stallLimit;
  int64_t ceiling;
};

enum GraphWatchVerdict {
  kGraphWatchGoOn = 0,
  kGraphWatchStalled,     // no progress for the stall limit
  kGraphWatchPastCeiling  // progressing, but running for the ceiling
};

GraphProgressWatch StartGraphProgressWatch(int64_t now, uint64_t progress, int64_t stallLimit, int64_t ceiling);
// The verdict at `now`, given the work's progress count then (any count that only grows).
GraphWatchVerdict UpdateGraphProgressWatch(GraphProgressWatch* watch, int64_t now, uint64_t progress);
// How long to wait before the next look: `step`, or less when a limit comes first.
int64_t GraphWatchNextLook(const GraphProgressWatch& watch, int64_t now, int64_t step);

// The processor time of threads that cannot be watched one by one (the system parser's
// own, under Wine not even Windows threads), known only as a sum that other threads'
// time can creep into: it counts as progress each time it has grown by `least`
// milliseconds within `window` milliseconds. The little that unrelated threads take now
// and then, and the jitter of reading such times, never adds up to that; work that runs,
// even on a busy machine, does.
struct ProcessorShareMeter {
  int64_t windowStart;  // milliseconds, on the caller's clock
  int64_t timeAtStart;  // the processor time then, in milliseconds
  uint64_t busy;        // the times it grew by `least` within a window
  int64_t window;
  int64_t least;
};

ProcessorShareMeter StartProcessorShareMeter(int64_t now, int64_t processorTime, int64_t window, int64_t least);
// The count of busy windows at `now`, given the processor time then: a progress count.
uint64_t UpdateProcessorShareMeter(ProcessorShareMeter* meter, int64_t now, int64_t processorTime);
