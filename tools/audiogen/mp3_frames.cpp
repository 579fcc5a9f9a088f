#include "tools/audiogen/mp3_frames.h"

namespace audiogen {

namespace {

// Bit rates in kbit/s by [version is MPEG-1 ? 0 : 1][layer - 1][index].
const int kBitRates[2][3][16] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, -1},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, -1},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, -1},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1}},
};
const int kRates[3] = {44100, 48000, 32000};

struct Header {
  int version, layer, rate, channels, length, samples;
};

bool ParseHeader(const uint8_t* p, Header* h) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
  const int versionBits = (p[1] >> 3) & 3;
  const int layerBits = (p[1] >> 1) & 3;
  const int rateIndex = (p[2] >> 2) & 3;
  const int bitIndex = p[2] >> 4;
  if (versionBits == 1 || layerBits == 0 || rateIndex == 3) return false;
  h->version = versionBits == 3 ? 1 : (versionBits == 2 ? 2 : 25);
  h->layer = 4 - layerBits;
  const int family = h->version == 1 ? 0 : 1;
  const int kbps = kBitRates[family][h->layer - 1][bitIndex];
  if (kbps <= 0) return false;  // free format or a forbidden index
  h->rate = kRates[rateIndex] / (h->version == 1 ? 1 : (h->version == 2 ? 2 : 4));
  h->channels = (p[3] >> 6) == 3 ? 1 : 2;
  const int padding = (p[2] >> 1) & 1;
  if (h->layer == 1) {
    h->samples = 384;
    h->length = (12 * kbps * 1000 / h->rate + padding) * 4;
  } else {
    h->samples = (h->layer == 3 && h->version != 1) ? 576 : 1152;
    h->length = h->samples / 8 * kbps * 1000 / h->rate + padding;
  }
  return true;
}

}  // namespace

bool WalkMp3Frames(const std::vector<uint8_t>& bytes, Mp3Summary* summary, std::string* error) {
  *summary = Mp3Summary();
  size_t pos = 0;
  if (bytes.size() >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
    pos = 10 + ((bytes[6] & 0x7F) << 21 | (bytes[7] & 0x7F) << 14 | (bytes[8] & 0x7F) << 7 | (bytes[9] & 0x7F));
  }
  while (pos < bytes.size()) {
    Header h;
    if (pos + 4 > bytes.size() || !ParseHeader(&bytes[pos], &h)) {
      *error = "no frame header at byte " + std::to_string(pos);
      return false;
    }
    if (summary->frames == 0) {
      summary->version = h.version;
      summary->layer = h.layer;
      summary->sampleRate = h.rate;
      summary->channels = h.channels;
    } else if (h.version != summary->version || h.layer != summary->layer || h.rate != summary->sampleRate ||
               h.channels != summary->channels) {
      *error = "frame at byte " + std::to_string(pos) + " changes the stream's format";
      return false;
    }
    if (pos + h.length > bytes.size()) {
      *error = "last frame is cut short";
      return false;
    }
    pos += h.length;
    ++summary->frames;
    summary->samplesPerChannel += h.samples;
  }
  if (summary->frames == 0) {
    *error = "no frames";
    return false;
  }
  return true;
}

}  // namespace audiogen
