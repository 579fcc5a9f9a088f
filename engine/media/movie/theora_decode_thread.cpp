#include <cstddef>
#include <cstring>

#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/thread_functions.h"
#include "engine/media/movie/theora_decoder.h"

namespace {

// How far `frame` lies ahead of `from`, counting on from the last frame to the first.
int Ahead(const TheoraDecoder* decoder, int from, int frame) {
  const int distance = (frame - from) % decoder->frameCount;
  return distance < 0 ? distance + decoder->frameCount : distance;
}

// The frames the stock is for: the current one and those after it, as many as the stock
// holds (and the movie has).
int Window(const TheoraDecoder* decoder) {
  return decoder->stockSize < decoder->frameCount ? decoder->stockSize : decoder->frameCount;
}

bool InStock(const TheoraDecoder* decoder, int frame) {
  for (int i = 0; i < decoder->stockSize; ++i) {
    const TheoraFrameStockEntry& entry = decoder->stock[i];
    if (entry.inUse.load() != 0 && entry.frame.load() == frame) return true;
  }
  return false;
}

// Entries outside the window are given back. The current frame's is never among them, so
// the main thread may read it meanwhile.
void FreeStaleEntries(TheoraDecoder* decoder, int current) {
  const int window = Window(decoder);
  for (int i = 0; i < decoder->stockSize; ++i) {
    TheoraFrameStockEntry& entry = decoder->stock[i];
    if (entry.inUse.load() != 0 && Ahead(decoder, current, entry.frame.load()) >= window) entry.inUse = 0;
  }
}

TheoraFrameStockEntry* FreeEntry(TheoraDecoder* decoder) {
  for (int i = 0; i < decoder->stockSize; ++i) {
    if (decoder->stock[i].inUse.load() == 0) return &decoder->stock[i];
  }
  return nullptr;
}

// The first frame of the window that the stock lacks, or -1.
int WantedFrame(const TheoraDecoder* decoder, int current) {
  const int window = Window(decoder);
  for (int k = 0; k < window; ++k) {
    const int frame = (current + k) % decoder->frameCount;
    if (!InStock(decoder, frame)) return frame;
  }
  return -1;
}

// Reading starts again at the page at index `page`, with a fresh stream.
bool RestartAt(TheoraDecoder* decoder, int page) {
  ogg_sync_reset(&decoder->sync);
  ogg_stream_reset(&decoder->stream);
  decoder->outputFrame = -1;
  return decoder->files.seek(decoder->file, decoder->pages[page].offset, 0) == 0;
}

// Makes the frame the decoder's output: reading on from the decoded position, or from the
// beginning of the file when the frame lies behind it. false when the file ends first.
bool DecodeTo(TheoraDecoder* decoder, int frame) {
  if (frame <= decoder->decodedPosition) {
    if (!RestartAt(decoder, 0)) return false;
    decoder->decodedPosition = -1;
  }
  return DecodeTheoraPackets(decoder, frame - decoder->decodedPosition) >= 0;
}

// The decoder's planes into the entry, row by row (the decoder's stride need not be the
// width), which then holds the output frame.
bool StoreOutput(TheoraDecoder* decoder, TheoraFrameStockEntry* entry) {
  th_ycbcr_buffer buffer;
  if (decoder->outputFrame < 0 || th_decode_ycbcr_out(decoder->context, buffer) != 0) return false;
  for (int p = 0; p < 3; ++p) {
    const int width = buffer[p].width;
    const int height = buffer[p].height;
    const int bytes = width * height;
    if (entry->planeBytes[p] < bytes) {
      MemFree(entry->planes[p]);
      entry->planeBytes[p] = 0;
      entry->planes[p] = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(bytes), __FILE__, __LINE__));
      if (entry->planes[p] == nullptr) return false;
      entry->planeBytes[p] = bytes;
    }
    for (int row = 0; row < height; ++row) {
      std::memcpy(entry->planes[p] + static_cast<ptrdiff_t>(row) * width,
                  buffer[p].data + static_cast<ptrdiff_t>(row) * buffer[p].stride, static_cast<size_t>(width));
    }
  }
  entry->yWidth = buffer[0].width;
  entry->yHeight = buffer[0].height;
  entry->uvWidth = buffer[1].width;
  entry->uvHeight = buffer[1].height;
  entry->frame = decoder->outputFrame;
  entry->inUse = 1;
  return true;
}

// The seek: from the page before the one that completes the last key frame at or before
// the target (the key frame's packet may begin there), frames are read and, from that key
// frame on, decoded up to the target. false when no page holds the target (the thread
// then ends) ; a file that ends first sets the decode-error flag.
bool RunSeek(TheoraDecoder* decoder) {
  decoder->decodeError = 0;
  const int target = decoder->seekTarget.load();
  if (target < 0 || target >= decoder->frameCount) return false;
  int key = target;
  while (key > 0 && decoder->keyFrames[key] == 0) --key;
  int page = 0;
  while (page < decoder->pageCount && decoder->pages[page].firstFrame + decoder->pages[page].frames <= key) {
    ++page;
  }
  if (page == decoder->pageCount) return false;
  const int start = page > 0 ? page - 1 : 0;
  bool ok = RestartAt(decoder, start);
  int counter = decoder->pages[start].firstFrame;
  if (ok && start > 0) {
    // A packet that began on an earlier page is lost: the count starts after it.
    ogg_page first;
    for (;;) {
      const int result = ogg_sync_pageout(&decoder->sync, &first);
      if (result > 0) break;
      if (result == 0 && FeedOggSync(decoder, 4096) == 0) {
        ok = false;
        break;
      }
    }
    if (ok) {
      if (ogg_page_continued(&first)) ++counter;
      ogg_stream_pagein(&decoder->stream, &first);
    }
  }
  decoder->decodedPosition = counter - 1;
  if (!ok || DecodeTheoraPackets(decoder, target - decoder->decodedPosition) < 0) decoder->decodeError = 1;
  for (int i = 0; i < decoder->stockSize; ++i) decoder->stock[i].inUse = 0;
  decoder->decodedPosition = target;
  return true;
}

}  // namespace

int DecodeTheoraPackets(TheoraDecoder* decoder, int n) {
  if (n <= 0) return 0;
  // Frames before the last key frame of the range need not be decoded.
  int lastKey = -1;
  for (int frame = decoder->decodedPosition + 1; frame <= decoder->decodedPosition + n; ++frame) {
    if (frame < decoder->frameCount && decoder->keyFrames[frame] != 0) lastKey = frame;
  }
  int keyFrame = 0;
  for (int i = 0; i < n; ++i) {
    ogg_packet packet;
    for (;;) {
      const int result = ogg_stream_packetout(&decoder->stream, &packet);
      if (result > 0 && !th_packet_isheader(&packet)) break;
      if (result == 0 && !PullTheoraPage(decoder)) return -1;
    }
    const int frame = decoder->decodedPosition + 1;
    if (frame >= lastKey) {
      th_decode_packetin(decoder->context, &packet, nullptr);
      decoder->outputFrame = frame;
    }
    decoder->decodedPosition = frame;
    keyFrame = th_packet_iskeyframe(&packet) == 1 ? 1 : 0;
  }
  return keyFrame;
}

void TheoraDecodeThreadProc(void* argument) {
  TheoraDecoder* decoder = static_cast<TheoraDecoder*>(argument);
  while (decoder->exitRequest.load() == 0) {
    const int pause = decoder->pauseRequest.load();
    if (pause != 0) {
      decoder->state = kTheoraPaused;
      decoder->pausedToken = pause;
      SleepMs(1);
      continue;
    }
    if (decoder->seekRequest.load() != 0) {
      // The state first: whoever sees the request gone also sees the seek under way.
      decoder->state = kTheoraSeeking;
      decoder->seekRequest = 0;
      if (!RunSeek(decoder)) break;
      continue;
    }
    const int current = decoder->currentFrame.load();
    if (current < 0 || decoder->decodeError.load() != 0) {
      decoder->state = kTheoraDecoding;
      SleepMs(1);
      continue;
    }
    FreeStaleEntries(decoder, current);
    TheoraFrameStockEntry* entry = FreeEntry(decoder);
    const int wanted = entry != nullptr ? WantedFrame(decoder, current) : -1;
    if (wanted < 0) {
      decoder->state = kTheoraStockFull;
      SleepMs(1);
      continue;
    }
    decoder->state = kTheoraDecoding;
    if ((wanted != decoder->outputFrame && !DecodeTo(decoder, wanted)) || !StoreOutput(decoder, entry)) {
      decoder->decodeError = 1;
      continue;
    }
    SleepMs(0);
  }
  decoder->state = kTheoraExited;
}
