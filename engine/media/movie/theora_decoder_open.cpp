#include <cstring>
#include <new>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/media/movie/theora_decoder.h"

namespace {

const int kFeedBytes = 4096;
const int kIndexGrowth = 1000;
// Frames beyond this are left out of the index (about six days at 30 frames a second).
const int kMaxIndexedFrames = 1 << 24;

// The next page of any stream, feeding the sync from the file as needed. false at the end
// of the file.
bool NextPage(TheoraDecoder* decoder, ogg_page* page) {
  for (;;) {
    const int result = ogg_sync_pageout(&decoder->sync, page);
    if (result > 0) return true;
    if (result < 0) continue;  // bytes skipped to the next page
    if (FeedOggSync(decoder, kFeedBytes) == 0) return false;
  }
}

// The page index and the key-frame flags grow by a thousand entries at a time.
bool AppendPage(TheoraDecoder* decoder, int64_t offset) {
  if (decoder->pageCount == decoder->pageRoom) {
    const int room = decoder->pageRoom + kIndexGrowth;
    void* grown = MemRealloc(decoder->pages, sizeof(TheoraPageEntry) * room, __FILE__, __LINE__);
    if (grown == nullptr) {
      LogWrite("Theora ページ情報格納用メモリの確保に失敗しました\n");
      return false;
    }
    decoder->pages = static_cast<TheoraPageEntry*>(grown);
    decoder->pageRoom = room;
  }
  decoder->pages[decoder->pageCount++] = TheoraPageEntry{offset, decoder->frameCount, 0, 0};
  return true;
}

bool AppendFrame(TheoraDecoder* decoder, int keyFrame) {
  if (decoder->frameCount % kIndexGrowth == 0) {
    void* grown = MemRealloc(decoder->keyFrames, decoder->frameCount + kIndexGrowth, __FILE__, __LINE__);
    if (grown == nullptr) {
      LogWrite("Theora キーフレーム情報格納用メモリの確保に失敗しました\n");
      return false;
    }
    decoder->keyFrames = static_cast<uint8_t*>(grown);
  }
  decoder->keyFrames[decoder->frameCount] = static_cast<uint8_t>(keyFrame);
  TheoraPageEntry& page = decoder->pages[decoder->pageCount - 1];
  if (keyFrame) page.keyFrame = 1;
  ++page.frames;
  ++decoder->frameCount;
  return true;
}

// One pass over the whole file: every page that completes frame packets is indexed with
// its offset (bytes skipped between pages counted) and its first frame, and every frame's
// key-frame flag kept. false after an allocation failure (logged).
bool IndexPages(TheoraDecoder* decoder) {
  ogg_sync_reset(&decoder->sync);
  ogg_stream_reset(&decoder->stream);
  if (decoder->files.seek(decoder->file, 0, 0) != 0) return true;  // no frame: refused by the caller
  int64_t offset = 0;
  for (;;) {
    ogg_page page;
    const long length = ogg_sync_pageseek(&decoder->sync, &page);
    if (length == 0) {
      if (FeedOggSync(decoder, kFeedBytes) == 0) break;
      continue;
    }
    if (length < 0) {
      offset -= length;
      continue;
    }
    const int64_t pageOffset = offset;
    offset += length;
    if (ogg_stream_pagein(&decoder->stream, &page) != 0) continue;  // another stream's
    bool firstOnPage = true;
    ogg_packet packet;
    int result;
    while ((result = ogg_stream_packetout(&decoder->stream, &packet)) != 0) {
      if (result < 0 || th_packet_isheader(&packet)) continue;
      if (decoder->frameCount == kMaxIndexedFrames) return true;
      if (firstOnPage && !AppendPage(decoder, pageOffset)) return false;
      firstOnPage = false;
      if (!AppendFrame(decoder, th_packet_iskeyframe(&packet) == 1 ? 1 : 0)) return false;
    }
  }
  // Playing from the first page starts at the file's beginning, headers and all.
  if (decoder->pageCount > 0) decoder->pages[0].offset = 0;
  return true;
}

// What the headers announce, before anything of that size is made.
bool CheckInfo(const th_info& info) {
  if (info.fps_numerator == 0 || info.fps_denominator == 0) {
    LogWrite("Theora ムービーのフレームレートが０になっています\n");
    return false;
  }
  const int64_t frameBytes = int64_t{info.frame_width} * info.frame_height;
  if (info.pic_width == 0 || info.pic_height == 0 || info.frame_width > kMaxPixelImageSide ||
      info.frame_height > kMaxPixelImageSide || frameBytes * 4 > kMaxPixelImageBytes) {
    LogPrintf("Theora ムービーの画像サイズ %u x %u は扱えません", info.pic_width, info.pic_height);
    return false;
  }
  if (info.pixel_fmt != TH_PF_420 && info.pixel_fmt != TH_PF_422 && info.pixel_fmt != TH_PF_444) {
    LogWrite("Theora ムービーの画素形式に対応していません\n");
    return false;
  }
  return true;
}

bool MakeStock(TheoraDecoder* decoder, int size) {
  void* block = MemAllocZero(sizeof(TheoraFrameStockEntry) * size, __FILE__, __LINE__);
  if (block == nullptr) {
    LogWrite("Theora ムービーデコードフレームストック用のメモリ確保に失敗しました\n");
    return false;
  }
  decoder->stock = static_cast<TheoraFrameStockEntry*>(block);
  for (int i = 0; i < size; ++i) new (&decoder->stock[i]) TheoraFrameStockEntry();
  decoder->stockSize = size;
  return true;
}

}  // namespace

int FeedOggSync(TheoraDecoder* decoder, int n) {
  char* buffer = ogg_sync_buffer(&decoder->sync, n);
  if (buffer == nullptr) return 0;
  const size_t read = decoder->files.read(buffer, 1, static_cast<size_t>(n), decoder->file);
  const int got = read > static_cast<size_t>(n) ? n : static_cast<int>(read);
  ogg_sync_wrote(&decoder->sync, got);
  return got;
}

int PullTheoraPage(TheoraDecoder* decoder) {
  ogg_page page;
  if (!NextPage(decoder, &page)) return 0;
  ogg_stream_pagein(&decoder->stream, &page);
  return 1;
}

int ReadTheoraHeaders(TheoraDecoder* decoder) {
  // The beginning-of-stream pages come first: the one whose first packet is a Theora
  // header names the stream; the others (a sound track) are dropped.
  ogg_page page;
  for (;;) {
    if (!NextPage(decoder, &page)) return -1;
    if (!ogg_page_bos(&page)) break;
    if (decoder->streamReady) continue;
    ogg_stream_state trial;
    ogg_stream_init(&trial, ogg_page_serialno(&page));
    ogg_packet packet;
    if (ogg_stream_pagein(&trial, &page) == 0 && ogg_stream_packetout(&trial, &packet) == 1 &&
        th_decode_headerin(&decoder->info, &decoder->comment, &decoder->setup, &packet) > 0) {
      decoder->stream = trial;
      decoder->streamReady = 1;
      decoder->serial = ogg_page_serialno(&page);
      decoder->headerCount = 1;
    } else {
      ogg_stream_clear(&trial);
    }
  }
  if (!decoder->streamReady) return -1;
  ogg_stream_pagein(&decoder->stream, &page);
  while (decoder->headerCount < 3) {
    ogg_packet packet;
    const int result = ogg_stream_packetout(&decoder->stream, &packet);
    if (result < 0) return -1;
    if (result == 0) {
      if (!PullTheoraPage(decoder)) return -1;
      continue;
    }
    if (th_decode_headerin(&decoder->info, &decoder->comment, &decoder->setup, &packet) <= 0) return -1;
    ++decoder->headerCount;
  }
  return 1;
}

TheoraDecoder* OpenTheoraDecoder(const StreamFunctions* files, FileValue file, int stockSize, int loaderFlag) {
  if (files == nullptr || file == 0 || stockSize < 1) return nullptr;
  char magic[4] = {};
  if (files->read(magic, 1, sizeof magic, file) != sizeof magic || std::memcmp(magic, "OggS", 4) != 0) return nullptr;
  if (files->seek(file, 0, 0) != 0) return nullptr;

  void* block = MemAllocZero(sizeof(TheoraDecoder), __FILE__, __LINE__);
  if (block == nullptr) {
    LogWrite("Theora ムービーデコード処理用のメモリ確保に失敗しました\n");
    return nullptr;
  }
  TheoraDecoder* decoder = new (block) TheoraDecoder();
  decoder->currentFrame = -1;
  decoder->decodedPosition = -1;
  decoder->outputFrame = -1;
  decoder->state = kTheoraPaused;
  ogg_sync_init(&decoder->sync);
  th_info_init(&decoder->info);
  th_comment_init(&decoder->comment);
  decoder->files = *files;
  decoder->file = file;

  bool ok = ReadTheoraHeaders(decoder) == 1;
  if (!ok && decoder->headerCount > 0) LogWrite("Theora ムービーのヘッダーを読み込めませんでした\n");
  ok = ok && CheckInfo(decoder->info);
  if (ok) {
    decoder->context = th_decode_alloc(&decoder->info, decoder->setup);
    th_setup_free(decoder->setup);
    decoder->setup = nullptr;
    if (decoder->context == nullptr) LogWrite("Theora ムービーのヘッダーを読み込めませんでした\n");
    ok = decoder->context != nullptr;
  }
  ok = ok && IndexPages(decoder);
  if (ok && decoder->frameCount == 0) {
    LogWrite("Theora ムービーにフレームがありません\n");
    ok = false;
  }
  if (ok && CreateXrgb8PixelImage(static_cast<int>(decoder->info.pic_width), static_cast<int>(decoder->info.pic_height),
                                  &decoder->frameImage) != 0) {
    LogWrite("Theora ムービーデコードフレームストック用画像バッファの確保に失敗しました\n");
    ok = false;
  }
  ok = ok && MakeStock(decoder, stockSize);
  if (ok) {
    CreateTheoraYuvSurface(decoder, loaderFlag);
    if (StartMovieThread(&decoder->thread, TheoraDecodeThreadProc, decoder) != 0) {
      LogWrite("Theora ムービーデコード用スレッドの作成に失敗しました\n");
      ok = false;
    } else {
      decoder->threadStarted = 1;
    }
  }
  if (!ok) {
    CloseTheoraDecoder(decoder);
    return nullptr;
  }
  SeekTheoraFrame(decoder, 0);
  ConvertTheoraFrame(decoder, 1, 1, loaderFlag);
  return decoder;
}

int CloseTheoraDecoder(TheoraDecoder* decoder) {
  if (decoder == nullptr) return 0;
  if (decoder->threadStarted) {
    decoder->exitRequest = 1;
    JoinMovieThread(&decoder->thread);
    decoder->threadStarted = 0;
  }
  ReleaseTheoraYuvSurface(decoder, 0);
  for (int i = 0; i < decoder->stockSize; ++i) {
    for (uint8_t* plane : decoder->stock[i].planes) MemFree(plane);
  }
  MemFree(decoder->stock);
  MemFree(decoder->pages);
  MemFree(decoder->keyFrames);
  ReleasePixelImage(&decoder->frameImage);
  if (decoder->context != nullptr) th_decode_free(decoder->context);
  if (decoder->setup != nullptr) th_setup_free(decoder->setup);
  if (decoder->streamReady) ogg_stream_clear(&decoder->stream);
  th_comment_clear(&decoder->comment);
  th_info_clear(&decoder->info);
  ogg_sync_clear(&decoder->sync);
  decoder->~TheoraDecoder();
  MemFree(decoder);
  return 0;
}
