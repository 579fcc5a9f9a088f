#include "engine/media/movie/graph_progress_watch.h"

GraphProgressWatch StartGraphProgressWatch(int64_t now, uint64_t progress, int64_t stallLimit, int64_t ceiling) {
  return GraphProgressWatch{now, now, progress, stallLimit, ceiling};
}

GraphWatchVerdict UpdateGraphProgressWatch(GraphProgressWatch* watch, int64_t now, uint64_t progress) {
  if (progress != watch->progress) {
    watch->progress = progress;
    watch->lastProgress = now;
  }
  if (now - watch->started >= watch->ceiling) return kGraphWatchPastCeiling;
  if (now - watch->lastProgress >= watch->stallLimit) return kGraphWatchStalled;
  return kGraphWatchGoOn;
}

int64_t GraphWatchNextLook(const GraphProgressWatch& watch, int64_t now, int64_t step) {
  int64_t wait = step;
  const int64_t toStall = watch.lastProgress + watch.stallLimit - now;
  const int64_t toCeiling = watch.started + watch.ceiling - now;
  if (toStall < wait) wait = toStall;
  if (toCeiling < wait) wait = toCeiling;
  return wait > 0 ? wait : 0;
}

ProcessorShareMeter StartProcessorShareMeter(int64_t now, int64_t processorTime, int64_t window, int64_t least) {
  return ProcessorShareMeter{now, processorTime, 0, window, least};
}

uint64_t UpdateProcessorShareMeter(ProcessorShareMeter* meter, int64_t now, int64_t processorTime) {
  const bool grown = processorTime - meter->timeAtStart >= meter->least;
  if (grown) ++meter->busy;
  if (grown || now - meter->windowStart >= meter->window) {
    meter->windowStart = now;
    meter->timeAtStart = processorTime;
  }
  return meter->busy;
}
