// Movies the tests make for themselves with libtheora's encoder: frame k flat in a colour
// that names k (or two colours side by side, or a moving texture for the benchmarks), a
// key frame at a fixed interval, 4:2:0 or 4:4:4, with or without an Ogg Vorbis tone as
// sound track (its stream first or second); and a plain libtheora decode loop to hold the
// library's decoder against.
#pragma once

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/media/memory_files.h"
#include "tests/media/sound_fixtures.h"

namespace movie_fixtures {

using memory_files::MemoryFiles;

using Bytes = std::vector<uint8_t>;

// 32 colours at least 64 apart in a channel from each other: frame k shows
// FrameColor(k % 32), as 0xRRGGBB.
inline uint32_t FrameColor(int k) {
  static const int kLevels[4] = {48, 112, 176, 240};
  k = ((k % 32) + 32) % 32;
  const uint32_t r = static_cast<uint32_t>(kLevels[k & 3]);
  const uint32_t g = static_cast<uint32_t>(kLevels[(k >> 2) & 3]);
  const uint32_t b = (k >> 4) != 0 ? 192u : 64u;
  return r << 16 | g << 8 | b;
}

// The frame (0..31) whose colour is nearest to rgb.
inline int NearestFrameColor(uint32_t rgb) {
  int best = 0;
  int bestDistance = 1 << 30;
  for (int k = 0; k < 32; ++k) {
    const uint32_t c = FrameColor(k);
    int distance = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const int d = static_cast<int>((rgb >> shift) & 0xFF) - static_cast<int>((c >> shift) & 0xFF);
      distance += d * d;
    }
    if (distance < bestDistance) {
      bestDistance = distance;
      best = k;
    }
  }
  return best;
}

// The frame (0..31) whose colour rgb is, within `tolerance` in every channel (the codec's
// loss and the conversions'); -1 for a colour of no frame, such as the black of an image
// no frame was written into.
inline int FrameOfColor(uint32_t rgb, int tolerance = 24) {
  const int k = NearestFrameColor(rgb);
  const uint32_t c = FrameColor(k);
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((rgb >> shift) & 0xFF) - static_cast<int>((c >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return -1;
  }
  return k;
}

struct Yuv {
  uint8_t y, u, v;
};

// Studio-range BT.601, the inverse of the decoder's rules.
inline Yuv StudioYuv(uint32_t rgb) {
  const double r = (rgb >> 16) & 0xFF;
  const double g = (rgb >> 8) & 0xFF;
  const double b = rgb & 0xFF;
  auto level = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
  const double y = 16 + 0.257 * r + 0.504 * g + 0.098 * b;
  return Yuv{level(y), level(128 - 0.148 * r - 0.291 * g + 0.439 * b), level(128 + 0.439 * r - 0.368 * g - 0.071 * b)};
}

enum class Picture {
  kFlat,     // frame k in FrameColor(k) above a still band
  kHalves,   // left half FrameColor(k), right half FrameColor(k + 16), above the band
  kTexture,  // a moving texture: every block differs, every frame changes
};

struct MovieRecipe {
  int width = 64;
  int height = 48;
  int frames = 24;
  int fpsNumerator = 24;
  int fpsDenominator = 1;
  int keyInterval = 8;
  th_pixel_fmt format = TH_PF_420;
  Picture picture = Picture::kFlat;
  bool sound = false;
  bool soundFirst = false;  // the Vorbis stream's pages before the Theora stream's
  double toneHz = 440.0;
  double soundSeconds = 0;  // the track's length; 0: as long as the picture
  // Vorbis packets to a page, as muxers interleave a track; 0 puts the whole track on one
  // page, as a muxer does with a short one.
  int soundPacketsPerPage = 8;
  bool soundPageLast = false;  // the track's pages after every page of the picture
  float soundQuality = 0.4f;   // Vorbis quality, -0.1 (the lowest bitrate) to 1
  int quality = 48;            // 0-63
  // Pages hold at most this many bytes of packets, so that frames spread over many pages
  // and the larger packets continue from one page to the next.
  int pageBytes = 600;
};

// The planes of one frame, top row first, each as wide as its stride.
struct Planes {
  int width[3] = {};
  int height[3] = {};
  std::vector<uint8_t> plane[3];
  bool operator==(const Planes& other) const {
    for (int p = 0; p < 3; ++p) {
      if (width[p] != other.width[p] || height[p] != other.height[p] || plane[p] != other.plane[p]) return false;
    }
    return true;
  }
};

struct Page {
  Bytes bytes;
  bool bos;
  bool header;  // granule position 0: a page of header packets
  double time;  // seconds of the last sample or frame it completes
};

inline Bytes PageBytes(const ogg_page& page) {
  Bytes b(page.header, page.header + page.header_len);
  b.insert(b.end(), page.body, page.body + page.body_len);
  return b;
}

// The pages of an Ogg stream in a file image.
inline std::vector<ogg_page> ReadPages(const Bytes& file, ogg_sync_state* sync) {
  ogg_sync_init(sync);
  char* buffer = ogg_sync_buffer(sync, static_cast<long>(file.size()));
  std::memcpy(buffer, file.data(), file.size());
  ogg_sync_wrote(sync, static_cast<long>(file.size()));
  std::vector<ogg_page> pages;
  ogg_page page;
  while (ogg_sync_pageout(sync, &page) == 1) pages.push_back(page);
  return pages;
}

// Frame k's planes for the recipe.
inline void PaintFrame(const MovieRecipe& recipe, int k, th_ycbcr_buffer buffer) {
  for (int p = 0; p < 3; ++p) {
    const int shiftX = p == 0 ? 0 : (buffer[0].width != buffer[p].width ? 1 : 0);
    const int shiftY = p == 0 ? 0 : (buffer[0].height != buffer[p].height ? 1 : 0);
    for (int y = 0; y < buffer[p].height; ++y) {
      for (int x = 0; x < buffer[p].width; ++x) {
        const int px = x << shiftX;
        const int py = y << shiftY;
        uint8_t value = 0;
        if (recipe.picture == Picture::kTexture) {
          const int t = k * 3;
          value = p == 0 ? static_cast<uint8_t>(40 + ((px + t) * 7 + (py * 3) + ((px ^ py) & 31) * 2) % 180)
                         : static_cast<uint8_t>(96 + ((px / 8 + py / 8 + k) % 8) * 8);
        } else if (py >= recipe.height * 2 / 3) {
          // A still, detailed band: cheaper to carry over than to code again, so that the
          // encoder keeps its key frames where they were asked for.
          const int noise = (px * 37 + py * 91) ^ (px * py * 13);
          value = p == 0 ? static_cast<uint8_t>(32 + noise % 192) : static_cast<uint8_t>(100 + (noise >> 3) % 56);
        } else {
          const bool right = recipe.picture == Picture::kHalves && px >= recipe.width / 2;
          const Yuv c = StudioYuv(FrameColor(right ? k + 16 : k));
          value = p == 0 ? c.y : p == 1 ? c.u : c.v;
        }
        buffer[p].data[static_cast<size_t>(y) * buffer[p].stride + x] = value;
      }
    }
  }
}

// Lays a stream's packets out in pages of at most `pageBytes` bytes of body, cutting
// packets across pages wherever the room ends (libogg's own pager only cuts a packet when
// a page runs out of its 255 lacing values), so that small movies have pages that begin
// with the rest of a packet.
class OggPager {
 public:
  struct Out {
    Bytes bytes;
    bool bos;
    ogg_int64_t granule;
  };
  OggPager(int serial, int pageBytes) : serial_(serial), pageBytes_(std::max(pageBytes, 255)) {}
  void Add(const ogg_packet& packet) {
    const size_t bytes = static_cast<size_t>(packet.bytes);
    for (size_t at = 0;; at += 255) {
      const size_t length = std::min<size_t>(255, bytes - at);
      segments_.push_back(Segment{Bytes(packet.packet + at, packet.packet + at + length), length < 255,
                                  packet.granulepos, packet.e_o_s != 0});
      if (length < 255) break;
    }
  }
  // Every page of the packets added since the last call; the last one ends with them.
  std::vector<Out> Pages() {
    std::vector<Out> pages;
    size_t next = 0;
    bool continued = false;
    while (next < segments_.size()) {
      Bytes body;
      std::vector<uint8_t> lacing;
      ogg_int64_t granule = -1;
      bool eos = false;
      const bool startsContinued = continued;
      while (next < segments_.size() && lacing.size() < 255 &&
             (lacing.empty() || body.size() + segments_[next].bytes.size() <= static_cast<size_t>(pageBytes_))) {
        const Segment& segment = segments_[next++];
        body.insert(body.end(), segment.bytes.begin(), segment.bytes.end());
        lacing.push_back(static_cast<uint8_t>(segment.bytes.size()));
        continued = !segment.last;
        if (segment.last) granule = segment.granule;
        eos = eos || (segment.last && segment.eos);
      }
      Bytes header = {'O', 'g', 'g', 'S', 0};
      header.push_back(static_cast<uint8_t>((startsContinued ? 1 : 0) | (sequence_ == 0 ? 2 : 0) | (eos ? 4 : 0)));
      auto put = [&header](uint64_t value, int count) {
        for (int i = 0; i < count; ++i) header.push_back(static_cast<uint8_t>(value >> (8 * i)));
      };
      put(static_cast<uint64_t>(granule), 8);
      put(static_cast<uint32_t>(serial_), 4);
      put(static_cast<uint32_t>(sequence_), 4);
      put(0, 4);
      header.push_back(static_cast<uint8_t>(lacing.size()));
      header.insert(header.end(), lacing.begin(), lacing.end());
      ogg_page page{header.data(), static_cast<long>(header.size()), body.data(), static_cast<long>(body.size())};
      ogg_page_checksum_set(&page);
      Out out{header, sequence_ == 0, granule};
      out.bytes.insert(out.bytes.end(), body.begin(), body.end());
      pages.push_back(std::move(out));
      ++sequence_;
    }
    segments_.clear();
    return pages;
  }

 private:
  struct Segment {
    Bytes bytes;
    bool last;  // ends its packet
    ogg_int64_t granule;
    bool eos;
  };
  int serial_;
  int pageBytes_;
  int sequence_ = 0;
  std::vector<Segment> segments_;
};

// The Theora stream's pages, in order, with their times.
inline std::vector<Page> EncodeTheoraPages(const MovieRecipe& recipe) {
  th_info info;
  th_info_init(&info);
  info.frame_width = static_cast<ogg_uint32_t>((recipe.width + 15) & ~15);
  info.frame_height = static_cast<ogg_uint32_t>((recipe.height + 15) & ~15);
  info.pic_width = static_cast<ogg_uint32_t>(recipe.width);
  info.pic_height = static_cast<ogg_uint32_t>(recipe.height);
  info.fps_numerator = static_cast<ogg_uint32_t>(recipe.fpsNumerator);
  info.fps_denominator = static_cast<ogg_uint32_t>(recipe.fpsDenominator);
  info.aspect_numerator = 1;
  info.aspect_denominator = 1;
  info.colorspace = TH_CS_UNSPECIFIED;
  info.pixel_fmt = recipe.format;
  info.quality = recipe.quality;
  info.keyframe_granule_shift = 6;
  th_enc_ctx* encoder = th_encode_alloc(&info);
  std::vector<Page> pages;
  if (encoder == nullptr) return pages;
  ogg_uint32_t interval = static_cast<ogg_uint32_t>(recipe.keyInterval);
  th_encode_ctl(encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &interval, sizeof interval);
  th_comment comment;
  th_comment_init(&comment);
  ogg_packet packet;
  OggPager pager(54321, recipe.pageBytes);
  auto take = [&](bool header) {
    for (const OggPager::Out& out : pager.Pages()) {
      double time = 0;
      if (out.granule > 0) {
        const ogg_int64_t frame = (out.granule >> info.keyframe_granule_shift) +
                                  (out.granule & ((ogg_int64_t{1} << info.keyframe_granule_shift) - 1));
        time = static_cast<double>(frame) * recipe.fpsDenominator / recipe.fpsNumerator;
      } else if (!pages.empty()) {
        time = pages.back().time;
      }
      pages.push_back(Page{out.bytes, out.bos, header, time});
    }
  };
  // The first header alone on the beginning-of-stream page; the frames begin on a page of
  // their own after the other two.
  if (th_encode_flushheader(encoder, &comment, &packet) > 0) pager.Add(packet);
  take(true);
  while (th_encode_flushheader(encoder, &comment, &packet) > 0) pager.Add(packet);
  take(true);

  th_ycbcr_buffer buffer;
  std::vector<uint8_t> storage[3];
  for (int p = 0; p < 3; ++p) {
    const bool chroma = p > 0;
    buffer[p].width = static_cast<int>(info.frame_width) >> (chroma && recipe.format != TH_PF_444 ? 1 : 0);
    buffer[p].height = static_cast<int>(info.frame_height) >> (chroma && recipe.format == TH_PF_420 ? 1 : 0);
    buffer[p].stride = buffer[p].width;
    storage[p].assign(static_cast<size_t>(buffer[p].width) * buffer[p].height, 0);
    buffer[p].data = storage[p].data();
  }
  for (int k = 0; k < recipe.frames; ++k) {
    PaintFrame(recipe, k, buffer);
    th_encode_ycbcr_in(encoder, buffer);
    while (th_encode_packetout(encoder, k == recipe.frames - 1 ? 1 : 0, &packet) > 0) pager.Add(packet);
  }
  take(false);
  th_comment_clear(&comment);
  th_encode_free(encoder);
  th_info_clear(&info);
  return pages;
}

const int kSoundTrackRate = 44100;

// The samples of the track's tone, mono.
inline int SoundTrackSamples(const MovieRecipe& recipe) {
  if (recipe.soundSeconds > 0) return static_cast<int>(std::lround(recipe.soundSeconds * kSoundTrackRate));
  return static_cast<int>(int64_t{recipe.frames} * kSoundTrackRate * recipe.fpsDenominator / recipe.fpsNumerator);
}

// The track alone as an Ogg Vorbis file (a page for every soundPacketsPerPage packets).
inline Bytes EncodeSoundTrack(const MovieRecipe& recipe) {
  const int samples = SoundTrackSamples(recipe);
  const int perPage = recipe.soundPacketsPerPage > 0 ? recipe.soundPacketsPerPage : -1;
  return sound_fixtures::EncodeOggVorbis(sound_fixtures::Tone(samples, 1, kSoundTrackRate, recipe.toneHz, 12000.0), 1,
                                         kSoundTrackRate, recipe.soundQuality, perPage);
}

// A tone (as long as the movie unless the recipe says), mono 44100 Hz, as Ogg Vorbis pages.
inline std::vector<Page> EncodeSoundPages(const MovieRecipe& recipe) {
  const int rate = kSoundTrackRate;
  const Bytes ogg = EncodeSoundTrack(recipe);
  ogg_sync_state sync;
  std::vector<Page> pages;
  for (ogg_page& page : ReadPages(ogg, &sync)) {
    const ogg_int64_t granule = ogg_page_granulepos(&page);
    pages.push_back(Page{PageBytes(page), ogg_page_bos(&page) != 0, granule == 0,
                         granule > 0 ? static_cast<double>(granule) / rate : 0.0});
  }
  ogg_sync_clear(&sync);
  return pages;
}

// The movie file: beginning-of-stream pages first (the sound's first when asked), then the
// other header pages, then the data pages of both streams in time order.
inline Bytes EncodeMovie(const MovieRecipe& recipe) {
  const std::vector<Page> video = EncodeTheoraPages(recipe);
  const std::vector<Page> sound = recipe.sound ? EncodeSoundPages(recipe) : std::vector<Page>{};
  Bytes out;
  auto put = [&](const Page& page) { out.insert(out.end(), page.bytes.begin(), page.bytes.end()); };
  const std::vector<Page>& first = recipe.soundFirst ? sound : video;
  const std::vector<Page>& second = recipe.soundFirst ? video : sound;
  for (const Page& page : first) {
    if (page.bos) put(page);
  }
  for (const Page& page : second) {
    if (page.bos) put(page);
  }
  for (const std::vector<Page>* stream : {&first, &second}) {
    for (const Page& page : *stream) {
      if (page.header && !page.bos) put(page);
    }
  }
  size_t a = 0;
  size_t b = 0;
  auto skipHeaders = [](const std::vector<Page>& pages, size_t* at) {
    while (*at < pages.size() && pages[*at].header) ++*at;
  };
  skipHeaders(video, &a);
  skipHeaders(sound, &b);
  while (a < video.size() || b < sound.size()) {
    if (b >= sound.size() || (a < video.size() && (recipe.soundPageLast || video[a].time <= sound[b].time))) {
      put(video[a++]);
    } else {
      put(sound[b++]);
    }
  }
  return out;
}

// A plain libtheora decode of the whole file: every frame's planes (the whole frame),
// and each frame's key-frame flag.
struct PlainTheora {
  std::vector<Planes> frames;
  std::vector<bool> keyFrames;
  th_info info{};
  bool ok = false;

  explicit PlainTheora(const Bytes& file) {
    th_info_init(&info);
    th_comment comment;
    th_comment_init(&comment);
    th_setup_info* setup = nullptr;
    ogg_sync_state sync;
    std::vector<ogg_page> pages = ReadPages(file, &sync);
    ogg_stream_state stream;
    bool found = false;
    int headers = 0;
    th_dec_ctx* decoder = nullptr;
    for (ogg_page& page : pages) {
      if (ogg_page_bos(&page) && !found) {
        ogg_stream_state trial;
        ogg_stream_init(&trial, ogg_page_serialno(&page));
        ogg_stream_pagein(&trial, &page);
        ogg_packet packet;
        if (ogg_stream_packetout(&trial, &packet) == 1 && th_decode_headerin(&info, &comment, &setup, &packet) > 0) {
          stream = trial;
          found = true;
          headers = 1;
          continue;
        }
        ogg_stream_clear(&trial);
        continue;
      }
      if (!found || ogg_stream_pagein(&stream, &page) != 0) continue;
      ogg_packet packet;
      while (ogg_stream_packetout(&stream, &packet) == 1) {
        if (headers < 3) {
          if (th_decode_headerin(&info, &comment, &setup, &packet) > 0) ++headers;
          if (headers == 3) decoder = th_decode_alloc(&info, setup);
          continue;
        }
        if (decoder == nullptr) continue;
        keyFrames.push_back(th_packet_iskeyframe(&packet) == 1);
        th_decode_packetin(decoder, &packet, nullptr);
        th_ycbcr_buffer buffer;
        th_decode_ycbcr_out(decoder, buffer);
        Planes planes;
        for (int p = 0; p < 3; ++p) {
          planes.width[p] = buffer[p].width;
          planes.height[p] = buffer[p].height;
          for (int y = 0; y < buffer[p].height; ++y) {
            const uint8_t* row = buffer[p].data + static_cast<ptrdiff_t>(y) * buffer[p].stride;
            planes.plane[p].insert(planes.plane[p].end(), row, row + buffer[p].width);
          }
        }
        frames.push_back(std::move(planes));
      }
    }
    ok = decoder != nullptr;
    if (decoder != nullptr) th_decode_free(decoder);
    if (setup != nullptr) th_setup_free(setup);
    if (found) ogg_stream_clear(&stream);
    th_comment_clear(&comment);
    ogg_sync_clear(&sync);
  }
  ~PlainTheora() { th_info_clear(&info); }
};

}  // namespace movie_fixtures
