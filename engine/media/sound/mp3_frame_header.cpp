#include "engine/media/sound/mp3_frame_header.h"

namespace {

// kbit/s by [MPEG-2][layer][bitrate index]; index 0 (free format) and 15 are refused.
const int kBitrates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};
const int kSampleRates[2][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}};

}  // namespace

int ParseMp3FrameHeader(const uint8_t* bytes, Mp3FrameHeader* header) {
  if (bytes[0] != 0xFF || (bytes[1] & 0xF0) != 0xF0) return -2;
  Mp3FrameHeader h = {};
  h.mpeg2 = (bytes[1] & 0x08) == 0 ? 1 : 0;
  const int layerCode = (bytes[1] >> 1) & 3;
  if (layerCode == 0) return -1;
  h.layer = 3 - layerCode;
  h.bitrateIndex = bytes[2] >> 4;
  h.sampleRateIndex = (bytes[2] >> 2) & 3;
  if (h.bitrateIndex == 0 || h.bitrateIndex == 15 || h.sampleRateIndex == 3) return -1;
  h.padding = (bytes[2] >> 1) & 1;
  h.channels = (bytes[3] >> 6) == 3 ? 1 : 2;
  h.bitrate = kBitrates[h.mpeg2][h.layer][h.bitrateIndex];
  h.sampleRate = kSampleRates[h.mpeg2][h.sampleRateIndex];
  if (h.layer == 0) {
    h.frameLength = (12000 * h.bitrate / h.sampleRate + h.padding) * 4;
    h.samplesPerFrame = 384;
  } else if (h.layer == 2 && h.mpeg2) {
    h.frameLength = 72000 * h.bitrate / h.sampleRate + h.padding;
    h.samplesPerFrame = 576;
  } else {
    h.frameLength = 144000 * h.bitrate / h.sampleRate + h.padding;
    h.samplesPerFrame = 1152;
  }
  *header = h;
  return 0;
}
