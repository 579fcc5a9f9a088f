#include "engine/core/base/thread_functions.h"
#include "engine/media/movie/theora_decoder.h"

namespace {

// The longest the main thread waits for the thread, in 1 ms sleeps: far beyond any
// decode, short of a hang.
const int kWaitLimit = 5000;

// Asks the thread to pause and waits until it has (or has ended).
void PauseThread(TheoraDecoder* decoder) {
  const int token = ++decoder->lastPauseToken;
  decoder->pauseRequest = token;
  for (int waited = 0; waited < kWaitLimit; ++waited) {
    if (decoder->pausedToken.load() == token || decoder->state.load() == kTheoraExited) return;
    SleepMs(1);
  }
}

}  // namespace

int GetTheoraInfo(const TheoraDecoder* decoder, TheoraInfo* info) {
  info->framesPerSecond = static_cast<double>(decoder->info.fps_numerator) / decoder->info.fps_denominator;
  info->frameCount = decoder->frameCount;
  info->width = static_cast<int>(decoder->info.pic_width);
  info->height = static_cast<int>(decoder->info.pic_height);
  return 0;
}

int GetTheoraCurrentFrame(const TheoraDecoder* decoder) { return decoder->currentFrame.load(); }

void AdvanceTheoraFrames(TheoraDecoder* decoder, int n) {
  if (n <= 0) return;
  decoder->currentFrame = (decoder->currentFrame.load() + n) % decoder->frameCount;
  decoder->imageConverted = 0;
  decoder->surfaceConverted = 0;
}

void SeekTheoraFrame(TheoraDecoder* decoder, int frame) {
  if (!decoder->threadStarted) return;
  if (frame < 0) frame = 0;
  if (frame >= decoder->frameCount) frame = decoder->frameCount - 1;
  if (frame == decoder->currentFrame.load()) return;
  decoder->imageConverted = 0;
  decoder->surfaceConverted = 0;
  PauseThread(decoder);
  decoder->currentFrame = frame;
  decoder->seekTarget = frame;
  decoder->seekRequest = 1;
  decoder->pauseRequest = 0;
}

const TheoraFrameStockEntry* WaitForTheoraFrame(TheoraDecoder* decoder) {
  for (int waited = 0;; ++waited) {
    if (!decoder->threadStarted || decoder->state.load() == kTheoraExited) return nullptr;
    // The request before the state: a request taken up shows as the seeking state.
    if (decoder->seekRequest.load() == 0 && decoder->state.load() != kTheoraSeeking) {
      const int current = decoder->currentFrame.load();
      for (int i = 0; i < decoder->stockSize; ++i) {
        const TheoraFrameStockEntry& entry = decoder->stock[i];
        if (entry.inUse.load() != 0 && entry.frame.load() == current) return &entry;
      }
      if (decoder->decodeError.load() != 0) return nullptr;
    }
    if (waited == kWaitLimit) return nullptr;
    SleepMs(1);
  }
}
