// Sounds the media tests make for themselves: a RIFF writer, tones, MP3 frame streams with
// ID3 tags (headers and silent bodies, for the scan), an Ogg Vorbis encoder over
// vorbisenc, a plain vorbisfile loop to compare the converter with, and a small ACM codec
// of its own so that the ACM path runs in the native tree.
#pragma once

#include <vorbis/vorbisenc.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/files/stream_data.h"
#include "engine/media/sound/acm_functions.h"
#include "engine/media/sound/sound_converter.h"

namespace sound_fixtures {

using Bytes = std::vector<uint8_t>;

const double kPi = 3.14159265358979323846;

inline void Put16(Bytes* b, int v) {
  b->push_back(static_cast<uint8_t>(v));
  b->push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(Bytes* b, uint32_t v) {
  Put16(b, static_cast<int>(v & 0xFFFF));
  Put16(b, static_cast<int>(v >> 16));
}
inline void PutText(Bytes* b, const char* text) { b->insert(b->end(), text, text + std::strlen(text)); }

// Bytes of no format at all, from a xorshift generator: every byte value, sync patterns
// and headers among them by chance.
inline Bytes NoiseBytes(size_t size, uint32_t seed) {
  Bytes noise(size);
  uint32_t x = seed;
  for (uint8_t& b : noise) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<uint8_t>(x);
  }
  return noise;
}

// A chunk: id, size field (the body's length unless given), body and, for an odd body,
// the pad byte.
struct Chunk {
  std::string id;
  Bytes body;
  int64_t sizeField = -1;
};

inline Bytes FormatChunkBody(int tag, int channels, int rate, int bits, int chunkSize = 16, int blockAlign = -1,
                             int avgBytes = -1) {
  if (blockAlign < 0) blockAlign = channels * (bits / 8);
  if (avgBytes < 0) avgBytes = blockAlign * rate;
  Bytes b;
  Put16(&b, tag);
  Put16(&b, channels);
  Put32(&b, static_cast<uint32_t>(rate));
  Put32(&b, static_cast<uint32_t>(avgBytes));
  Put16(&b, blockAlign);
  Put16(&b, bits);
  if (chunkSize >= 18) Put16(&b, chunkSize - 18);
  while (static_cast<int>(b.size()) < chunkSize) b.push_back(0);
  return b;
}

inline Bytes Riff(const std::vector<Chunk>& chunks) {
  Bytes body;
  PutText(&body, "WAVE");
  for (const Chunk& c : chunks) {
    PutText(&body, c.id.c_str());
    Put32(&body, static_cast<uint32_t>(c.sizeField >= 0 ? c.sizeField : static_cast<int64_t>(c.body.size())));
    body.insert(body.end(), c.body.begin(), c.body.end());
    if (c.body.size() % 2 == 1) body.push_back(0);
  }
  Bytes file;
  PutText(&file, "RIFF");
  Put32(&file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// Interleaved 16-bit samples in which every frame and channel differs from its neighbours.
inline Bytes PatternPcm16(int frames, int channels) {
  Bytes b;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) Put16(&b, (i * 37 + c * 1001 + 11) & 0xFFFF);
  }
  return b;
}

inline std::vector<int16_t> Tone(int frames, int channels, int rate, double hz, double amplitude) {
  std::vector<int16_t> s;
  for (int i = 0; i < frames; ++i) {
    const double v = amplitude * std::sin(2 * kPi * hz * i / rate);
    for (int c = 0; c < channels; ++c) s.push_back(static_cast<int16_t>(std::lround(v)));
  }
  return s;
}

inline Bytes AsBytes(const std::vector<int16_t>& samples) {
  Bytes b;
  for (int16_t v : samples) Put16(&b, v);
  return b;
}

inline Bytes PcmWave(const Bytes& pcm, int channels, int rate, int bits) {
  return Riff({{"fmt ", FormatChunkBody(1, channels, rate, bits)}, {"data", pcm}});
}

// An MPEG audio frame header.
inline Bytes Mp3Header(int mpeg2, int layer, int bitrateIndex, int rateIndex, int padding, int mono) {
  const int layerCode = 3 - layer;
  return Bytes{0xFF, static_cast<uint8_t>(0xF0 | (mpeg2 ? 0 : 0x08) | (layerCode << 1) | 1),
               static_cast<uint8_t>((bitrateIndex << 4) | (rateIndex << 2) | (padding << 1)),
               static_cast<uint8_t>(mono ? 0xC0 : 0x00)};
}

// A frame of the given header and length, its body filled with a byte that holds no sync.
inline void AppendFrame(Bytes* b, const Bytes& header, int length) {
  b->insert(b->end(), header.begin(), header.end());
  for (int i = 4; i < length; ++i) b->push_back(0x55);
}

inline Bytes Id3v2Tag(int version, int flags, int bodySize) {
  Bytes b;
  PutText(&b, "ID3");
  b.push_back(static_cast<uint8_t>(version));
  b.push_back(0);
  b.push_back(static_cast<uint8_t>(flags));
  b.push_back(static_cast<uint8_t>((bodySize >> 21) & 0x7F));
  b.push_back(static_cast<uint8_t>((bodySize >> 14) & 0x7F));
  b.push_back(static_cast<uint8_t>((bodySize >> 7) & 0x7F));
  b.push_back(static_cast<uint8_t>(bodySize & 0x7F));
  // The body may hold anything but a sync pattern; 0xFF bytes followed by non-sync bytes
  // show that the search goes on past them.
  for (int i = 0; i < bodySize; ++i) b.push_back(i % 2 == 0 ? 0xFF : 0x00);
  if (version == 4 && (flags & 0x10) != 0) {
    PutText(&b, "3DI");
    for (int i = 0; i < 7; ++i) b.push_back(0xFF);
  }
  return b;
}

inline Bytes Id3v1Trailer() {
  Bytes b;
  PutText(&b, "TAG");
  // Sync-like bytes inside the trailer must not be taken for a frame.
  for (int i = 3; i < 128; ++i) b.push_back(i % 2 ? 0xFF : 0xFB);
  return b;
}

// The serial number of the Ogg Vorbis streams the fixtures encode.
const int kOggSerial = 12345;

// Encodes interleaved 16-bit samples as Ogg Vorbis (variable bitrate, quality 0.2), with
// a fixed serial number so that the bytes are the same on every run. With packetsPerPage
// a page ends after that many audio packets, as a muxer cuts the audio of a movie (else
// libogg fills pages of about 4 kB, which hold seconds of a quiet tone); a negative count
// keeps every packet for the last page (as far as its 255 lacing values go).
inline Bytes EncodeOggVorbis(const std::vector<int16_t>& samples, int channels, int rate, float quality = 0.2f,
                             int packetsPerPage = 0) {
  Bytes out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) return out;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, kOggSerial);
  ogg_packet header, comment, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  ogg_page page;
  auto emit = [&](int (*take)(ogg_stream_state*, ogg_page*)) {
    while (take(&os, &page) != 0) {
      out.insert(out.end(), page.header, page.header + page.header_len);
      out.insert(out.end(), page.body, page.body + page.body_len);
    }
  };
  emit(ogg_stream_flush);
  const int frames = static_cast<int>(samples.size()) / channels;
  const int chunk = 1024;
  int onPage = 0;
  for (int at = 0;; at += chunk) {
    // The last round writes nothing, which ends the stream.
    const int n = frames - at < chunk ? (frames - at > 0 ? frames - at : 0) : chunk;
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, n);
      for (int i = 0; i < n; ++i) {
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(at + i) * channels + c] / 32768.0f;
      }
    }
    vorbis_analysis_wrote(&vd, n);
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        if (packetsPerPage >= 0) {
          emit(packetsPerPage > 0 && ++onPage % packetsPerPage == 0 ? ogg_stream_flush : ogg_stream_pageout);
        }
      }
    }
    if (n == 0) break;
  }
  emit(ogg_stream_flush);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// A plain vorbisfile decoder over a memory block, for comparison.
struct PlainVorbis {
  const Bytes* bytes;
  size_t position = 0;
  OggVorbis_File file;
  bool open = false;

  static size_t Read(void* buffer, size_t size, size_t count, void* source) {
    PlainVorbis* self = static_cast<PlainVorbis*>(source);
    const size_t left = self->bytes->size() - self->position;
    size_t n = size * count < left ? size * count : left;
    n -= n % size;
    std::memcpy(buffer, self->bytes->data() + self->position, n);
    self->position += n;
    return n / size;
  }
  static int Seek(void* source, ogg_int64_t offset, int whence) {
    PlainVorbis* self = static_cast<PlainVorbis*>(source);
    const int64_t base = whence == 0 ? 0 : whence == 1 ? static_cast<int64_t>(self->position) : self->bytes->size();
    int64_t target = base + offset;
    if (target < 0) target = 0;
    if (target > static_cast<int64_t>(self->bytes->size())) target = self->bytes->size();
    self->position = static_cast<size_t>(target);
    return 0;
  }
  static long Tell(void* source) { return static_cast<long>(static_cast<PlainVorbis*>(source)->position); }

  explicit PlainVorbis(const Bytes* b) : bytes(b) {
    ov_callbacks callbacks = {Read, Seek, nullptr, Tell};
    open = ov_open_callbacks(this, &file, nullptr, 0, callbacks) == 0;
  }
  ~PlainVorbis() {
    if (open) ov_clear(&file);
  }
  // The rest of the stream as little-endian PCM of the given sample width, holes skipped.
  Bytes ReadAll(int bytesPerSample = 2) {
    Bytes out;
    char buffer[4096];
    for (;;) {
      int section = 0;
      const long n = ov_read(&file, buffer, sizeof buffer, 0, bytesPerSample, bytesPerSample == 1 ? 0 : 1, &section);
      if (n == OV_HOLE) continue;
      if (n <= 0) break;
      out.insert(out.end(), buffer, buffer + n);
    }
    return out;
  }
};

// A whole file's bytes; none when it cannot be read.
inline Bytes ReadAll(const std::string& path) {
  Bytes bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  return bytes;
}

// A stream over a memory block, closed with the object.
struct MemStream {
  StreamData data{};
  explicit MemStream(const Bytes& bytes) { MakeMemoryStreamData(&data, bytes.data(), bytes.size()); }
  ~MemStream() {
    if (data.data != nullptr) data.ops.close(data.data);
  }
};

// A converter opened over its own copy of the bytes, with the given decoders excluded
// (by default every decoder but the WAVE reader), closed with the object.
struct OpenConverter {
  Bytes bytes;
  MemStream stream;
  SoundConverter converter{};
  int result;
  explicit OpenConverter(const Bytes& source, int exclusion = ~kExcludeWave) : bytes(source), stream(bytes) {
    result = OpenSoundConverter(&converter, &stream.data, exclusion, 2, 0);
  }
  ~OpenConverter() { CloseSoundConverter(&converter); }
};

// Reads a converter to its end in pieces of the given size.
inline Bytes ReadToEnd(SoundConverter* converter, int piece = 1000) {
  Bytes out;
  std::vector<uint8_t> buffer(static_cast<size_t>(piece));
  for (;;) {
    const int n = ReadSoundConverter(converter, buffer.data(), piece);
    if (n <= 0) break;
    out.insert(out.end(), buffer.begin(), buffer.begin() + n);
  }
  return out;
}

// A small ACM codec: "delta" data (format tag 0x2222) carries one signed byte per sample,
// added to a running 16-bit value that the conversion stream keeps, so a stream that is
// not at its start decodes the same bytes differently. Its block align is the format's;
// a step converts whole blocks only, as far as the output has room. MP3 data (tag 85) is
// decoded the same way, one byte at a time, each sample written four times (more than
// the frame headers announce). Every call is counted.
struct FakeAcm {
  struct Stream {
    int running = 0;
    int blockAlign = 1;
    int repeat = 1;
  };
  static FakeAcm*& Current() {
    static FakeAcm* current = nullptr;
    return current;
  }
  int opened = 0;
  int closed = 0;
  int converts = 0;
  int maxStep = 0;  // the largest source length handed to a step
  int formatSize = 0;
  // A codec that takes its input and gives nothing back, as one that waits for a next
  // frame does when there is none.
  bool givesNothing = false;
  std::vector<SoundFormat> suggestedFrom;
  std::vector<Bytes> openedWith;  // the source format bytes of each open

  static const int kDeltaTag = 0x2222;
  static const int kMp3Repeat = 4;

  static int MaxFormatSize() { return Current()->formatSize; }
  static int Suggest(const SoundFormat* source, SoundFormat* pcm) {
    Current()->suggestedFrom.push_back(*source);
    if (source->formatTag != kDeltaTag && source->formatTag != 85) return -1;
    *pcm = MakePcmSoundFormat(source->channels, static_cast<int>(source->samplesPerSec), 16);
    return 0;
  }
  static int Open(const SoundFormat* source, const SoundFormat*, void** stream) {
    FakeAcm* self = Current();
    Stream* s = new Stream;
    s->blockAlign = source->formatTag == kDeltaTag ? source->blockAlign : 1;
    s->repeat = source->formatTag == kDeltaTag ? 1 : kMp3Repeat;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(source);
    self->openedWith.push_back(Bytes(bytes, bytes + 18 + source->extraSize));
    ++self->opened;
    *stream = s;
    return 0;
  }
  static int Close(void* stream) {
    ++Current()->closed;
    delete static_cast<Stream*>(stream);
    return 0;
  }
  static int Convert(void* stream, const uint8_t* source, int sourceBytes, uint8_t* output, int outputBytes,
                     int* sourceUsed, int* outputUsed) {
    FakeAcm* self = Current();
    Stream* s = static_cast<Stream*>(stream);
    ++self->converts;
    if (sourceBytes > self->maxStep) self->maxStep = sourceBytes;
    const int perByte = 2 * s->repeat;
    int blocks = sourceBytes / s->blockAlign;
    if (blocks * s->blockAlign * perByte > outputBytes) blocks = outputBytes / perByte / s->blockAlign;
    const int n = blocks * s->blockAlign;
    if (self->givesNothing) {
      *sourceUsed = n;
      *outputUsed = 0;
      return 0;
    }
    for (int i = 0; i < n; ++i) {
      s->running = static_cast<int16_t>(s->running + static_cast<int8_t>(source[i]) * 64);
      for (int r = 0; r < s->repeat; ++r) {
        output[perByte * i + 2 * r] = static_cast<uint8_t>(s->running);
        output[perByte * i + 2 * r + 1] = static_cast<uint8_t>(s->running >> 8);
      }
    }
    *sourceUsed = n;
    *outputUsed = perByte * n;
    return 0;
  }
  static int OutputSize(void* stream, int sourceBytes, int* outputBytes) {
    Stream* s = static_cast<Stream*>(stream);
    *outputBytes = sourceBytes / s->blockAlign * s->blockAlign * 2;
    return 0;
  }

  AcmFunctions table{MaxFormatSize, Suggest, Open, Close, Convert, OutputSize};
  FakeAcm() {
    Current() = this;
    InstallAcmFunctions(&table);
  }
  ~FakeAcm() {
    InstallAcmFunctions(nullptr);
    Current() = nullptr;
  }

  // What the codec makes of the bytes from a fresh stream.
  static Bytes Decode(const Bytes& source, int repeat = 1) {
    Bytes out;
    int running = 0;
    for (uint8_t b : source) {
      running = static_cast<int16_t>(running + static_cast<int8_t>(b) * 64);
      for (int r = 0; r < repeat; ++r) Put16(&out, running);
    }
    return out;
  }
};

}  // namespace sound_fixtures
