#include "engine/media/sound/mp3_stream_scan.h"

#include <cstdint>
#include <cstring>

#include "engine/media/image/image_loader_stream.h"

namespace {

const int kId3v2HeaderSize = 10;
const int kId3v1Size = 128;
const int kWindowSize = 4096;

// Reads the stream through a window, so that the byte-wise sync search does not cost one
// stream call per byte.
struct ByteWindow {
  StreamData* stream;
  int64_t size;
  int64_t start;  // stream position of bytes[0]
  int count;      // valid bytes in the window
  uint8_t bytes[kWindowSize];

  // The byte at the position, or -1 past the end or on a read failure.
  int At(int64_t position) {
    if (position < 0 || position >= size) return -1;
    if (position < start || position >= start + count) {
      if (!StreamSeekTo(stream, position)) return -1;
      const int64_t left = size - position;
      const int want = left < kWindowSize ? static_cast<int>(left) : kWindowSize;
      const size_t got = stream->ops.read(bytes, 1, static_cast<size_t>(want), stream->data);
      start = position;
      count = static_cast<int>(got);
      if (count == 0) return -1;
    }
    return bytes[position - start];
  }
};

}  // namespace

int64_t Id3v2TagLength(const uint8_t* bytes, int64_t size) {
  if (size < kId3v2HeaderSize || std::memcmp(bytes, "ID3", 3) != 0) return 0;
  const int version = bytes[3];
  const int flags = bytes[5];
  int64_t length = ((int64_t{bytes[6]} * 128 + bytes[7]) * 128 + bytes[8]) * 128 + bytes[9] + kId3v2HeaderSize;
  if (version == 4 && (flags & 0x10) != 0) length += kId3v2HeaderSize;
  return length;
}

int ScanMp3Stream(StreamData* stream, Mp3ScanResult* result) {
  ByteWindow window = {};
  window.stream = stream;
  window.size = MeasureStreamFromStart(stream);
  if (window.size < 0 || window.size > INT32_MAX) return -1;
  const int64_t fileSize = window.size;

  uint8_t head[kId3v2HeaderSize] = {};
  int64_t position = 0;
  if (fileSize >= kId3v2HeaderSize && StreamReadExact(stream, head, sizeof head)) {
    position = Id3v2TagLength(head, fileSize);
  }

  int64_t limit = 0;
  if (fileSize > kId3v1Size) {
    limit = fileSize;
    uint8_t tag[3] = {};
    if (StreamSeekTo(stream, fileSize - kId3v1Size) && StreamReadExact(stream, tag, sizeof tag) &&
        std::memcmp(tag, "TAG", 3) == 0) {
      limit = fileSize - kId3v1Size;
    }
  }

  Mp3ScanResult scan = {};
  int frames = 0;
  int64_t dataEnd = 0;
  while (position < limit) {
    const int byte = window.At(position);
    if (byte < 0) break;
    if (byte != 0xFF) {
      ++position;
      continue;
    }
    const int next = window.At(position + 1);
    if (next < 0) break;
    if ((next & 0xF0) != 0xF0) {
      position += 2;
      continue;
    }
    uint8_t bytes[4] = {0xFF, static_cast<uint8_t>(next), 0, 0};
    const int third = window.At(position + 2);
    const int fourth = window.At(position + 3);
    if (third < 0 || fourth < 0) break;
    bytes[2] = static_cast<uint8_t>(third);
    bytes[3] = static_cast<uint8_t>(fourth);
    Mp3FrameHeader header;
    if (ParseMp3FrameHeader(bytes, &header) != 0 || header.frameLength <= 0) return -1;
    if (frames == 0) {
      scan.dataStart = static_cast<int>(position);
      scan.first = header;
    }
    ++frames;
    scan.totalSamples += header.samplesPerFrame;
    const int64_t frameEnd = position + header.frameLength;
    dataEnd = frameEnd;
    if (frameEnd >= limit) {
      dataEnd = frameEnd < limit ? frameEnd : limit;
      break;
    }
    position = frameEnd;
  }
  if (frames == 0) return -1;
  scan.dataEnd = static_cast<int>(dataEnd);
  *result = scan;
  return 0;
}
